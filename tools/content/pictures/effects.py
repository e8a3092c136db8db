"""Pieces for the animation layouts under res/animation/: the selection
cursor (white, the map tints it by side), the three hit effects of the
battle view (blade, arrow, blast) with the flying arrow and the smoke of the
blast, and the frames of the flame of a held territory."""
import math

from .canvas import Canvas, GOLD, INK, IRON, SILVER, WHITE, WOOD_DARK, darker, lighter, rgba
from .icons import star

ARROW = "animation/hitArrow/arrow.png"
SMOKE = "animation/hitBlast/smoke.png"
FLAME_FRAMES = 4
FLAME_W, FLAME_H = 40, 52
FLAME_ANCHOR = (0.5, 6 / 52)  # the fire's foot, six pixels above the bottom


def cursor():
    """A ring with four corner marks lying flat around a cell's centre."""
    c = Canvas(120, 60)
    c.ellipse(60, 30, 52, 24, None, (60, 60, 60, 150), 6)
    c.ellipse(60, 30, 52, 24, None, WHITE, 3.5)
    for x, y, dx, dy in ((4, 30, 1, 0), (116, 30, -1, 0), (60, 3, 0, 1), (60, 57, 0, -1)):
        c.poly([(x, y), (x + dx * 10 + dy * 6, y + dy * 6 + dx * 5), (x + dx * 10 - dy * 6, y + dy * 6 - dx * 5)],
               WHITE)
    return c.image()


def burst(points, inner, outer, colour, core):
    c = Canvas(64, 64)
    star(c, 32, 32, outer, rgba(colour, 230), points, inner / outer)
    c.circle(32, 32, inner * 0.8, core)
    return c


def hit_blade():
    c = burst(6, 10, 26, lighter(SILVER, 0.2), WHITE)
    c.stroke([(12, 52), (52, 12)], WHITE, 4)
    c.stroke([(16, 52), (52, 16)], (200, 40, 40, 200), 1.5)
    return c.image()


def hit_arrow():
    c = burst(8, 8, 20, (250, 230, 160), WHITE)
    c.stroke([(6, 58), (34, 30)], WOOD_DARK, 2.5)
    c.poly([(30, 26), (40, 24), (38, 34)], IRON)
    return c.image()


def hit_blast():
    c = burst(10, 14, 30, (240, 120, 30), GOLD)
    c.circle(32, 32, 7, WHITE)
    return c.image()


def flying_arrow():
    """An arrow in flight pointing right; its tip at 80% of the width."""
    c = Canvas(40, 12)
    with c.outlined(0.8, INK) as t:
        t.stroke([(3, 6), (30, 6)], WOOD_DARK, 1.6)
        t.poly([(29, 2.5), (36, 6), (29, 9.5)], IRON)
        t.poly([(2, 2), (8, 6), (2, 10), (5, 6)], WHITE)
    return c.image()


def smoke():
    c = Canvas(64, 64)
    for dx, dy, r, a in ((-10, 4, 14, 150), (9, 2, 15, 150), (0, -8, 16, 170), (0, 6, 13, 120)):
        c.circle(32 + dx, 32 + dy, r, (110, 104, 98, a))
    c.circle(28, 24, 7, (170, 164, 156, 110))
    return c.image()


def flame_name(k):
    return "animation/flame/flame%d.png" % k


def flame(k):
    """A campfire: logs and three tongues of fire that flicker with k."""
    c = Canvas(FLAME_W, FLAME_H)
    cx, base = FLAME_W / 2, FLAME_H - 6
    c.ellipse(cx, base, 14, 4, (20, 24, 16, 90))
    phase = k * 2 * math.pi / FLAME_FRAMES
    with c.outlined(1.0, INK) as t:
        t.stroke([(cx - 11, base + 1), (cx + 9, base - 4)], WOOD_DARK, 4)
        t.stroke([(cx + 11, base + 1), (cx - 9, base - 4)], darker(WOOD_DARK, 0.1), 4)
    for scale, colour in ((1.0, (232, 86, 30)), (0.72, (250, 160, 40)), (0.42, (255, 236, 140))):
        pts = []
        for i in range(17):
            a = math.pi * i / 16
            sway = math.sin(phase + i * 0.7) * 2.2 * scale
            rx, ry = 11 * scale, (30 + 5 * math.sin(phase * 1.0 + 1.3)) * scale
            pts.append((cx - math.cos(a) * rx + sway * math.sin(a), base - 3 - math.sin(a) ** 0.6 * ry *
                        (0.35 + 0.65 * (1 - abs(math.cos(a))))))
        tip = (cx + math.sin(phase) * 3 * scale, base - 3 - (34 + 4 * math.sin(phase * 2)) * scale)
        c.poly([pts[0]] + pts[1:8] + [tip] + pts[9:], rgba(colour, 235))
    return c.image()


def pictures():
    out = {"animation/cursor.png": cursor, "animation/hitBlade.png": hit_blade,
           "animation/hitArrow.png": hit_arrow, "animation/hitBlast.png": hit_blast, ARROW: flying_arrow,
           SMOKE: smoke}
    for k in range(FLAME_FRAMES):
        out[flame_name(k)] = lambda k=k: flame(k)
    return out
