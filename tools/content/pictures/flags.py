"""Waving flags of the power slots (animation/flag<n>/wave<k>.png): a pole
with a gold knob and a cloth in the slot's colour (those of the flag icons:
0 to 3 team 0 in warm colours, 4 to 9 team 1 in cool colours, 10 the neutral
power in grey). The pole stands on the point POLE_FOOT of the picture; the
flag layout writes the power's short name on the cloth, in NAME_COLOUR."""
import math

from .canvas import Canvas, GOLD, GOLD_DARK, INK, WOOD_DARK, darker, lighter
from .icons import FLAG_COLOURS

FLAG_W, FLAG_H = 44, 54
POLE_X = 5
POLE_FOOT = (POLE_X, 51)
CLOTH_TOP, CLOTH_H, CLOTH_W = 6, 19, 34
FRAMES = 4
SLOTS = len(FLAG_COLOURS)
NEUTRAL = SLOTS - 1


def name_colour(n):
    """Dark letters on a light cloth, white ones on a dark cloth."""
    r, g, b = FLAG_COLOURS[n]
    return (40, 30, 26) if 0.299 * r + 0.587 * g + 0.114 * b > 150 else (255, 255, 255)


def cloth_point(s, v, phase):
    """A point of the cloth at s (0 at the pole, 1 at the fly) and v (0 top,
    1 bottom): a travelling wave whose height grows towards the fly."""
    wave = math.sin(s * 5.0 - phase) * 2.8 * s
    droop = s * s * 1.7
    return (POLE_X + 1 + s * CLOTH_W * (1 - 0.04 * math.cos(s * 5.0 - phase)),
            CLOTH_TOP + v * CLOTH_H + wave + droop)


def flag_frame(n, k):
    c = Canvas(FLAG_W, FLAG_H)
    colour = FLAG_COLOURS[n]
    phase = k * 2 * math.pi / FRAMES
    steps = 12
    top = [cloth_point(i / steps, 0, phase) for i in range(steps + 1)]
    bottom = [cloth_point(i / steps, 1, phase) for i in range(steps, -1, -1)]
    c.ellipse(POLE_FOOT[0], POLE_FOOT[1], 5, 1.6, (20, 24, 16, 90))
    with c.outlined(1.2, INK) as t:
        t.stroke([(POLE_X, POLE_FOOT[1]), (POLE_X, 4)], WOOD_DARK, 2.2)
        t.gpoly(top + bottom, lighter(colour, 0.18), darker(colour, 0.2))
        # shading of the folds: darker where the cloth turns away
        for i in range(steps):
            s0, s1 = i / steps, (i + 1) / steps
            slope = math.cos((s0 + s1) / 2 * 5.0 - phase)
            if slope < 0:
                quad = [cloth_point(s0, 0, phase), cloth_point(s1, 0, phase), cloth_point(s1, 1, phase),
                        cloth_point(s0, 1, phase)]
                t.poly(quad, darker(colour, 0.22)[:3] + (int(-slope * 110),))
        t.circle(POLE_X, 4, 2.6, GOLD)
        t.circle(POLE_X - 0.6, 3.4, 0.9, lighter(GOLD, 0.5))
        t.stroke([(POLE_X - 2.5, POLE_FOOT[1]), (POLE_X + 2.5, POLE_FOOT[1])], GOLD_DARK, 1.4)
    return c.image()


def frame_name(n, k):
    return "animation/flag%d/wave%d.png" % (n, k)


def pictures():
    return {frame_name(n, k): (lambda n=n, k=k: flag_frame(n, k)) for n in range(len(FLAG_COLOURS))
            for k in range(FRAMES)}
