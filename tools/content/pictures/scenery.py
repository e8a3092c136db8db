"""Map decorations decorate0..26. The map view anchors each a quarter of the
way up from its bottom edge, so every picture stands on the point at three
quarters of its height, centred. Numbers 0 to 7 are the large pieces (the map
keeps them away from cities and roads); 8 to 26 are small ones."""
import math
import random

from .canvas import (Canvas, DIRT, DIRT_DARK, GRASS, GRASS_LIGHT, LEAF, LEAF_DARK, PINE, PINE_DARK,
                     SHADOW, STONE, STONE_DARK, WATER, WATER_LIGHT, WOOD, WOOD_DARK, darker,
                     lighter, mix, rgba)

OUTLINE = 1.3
MUSHROOM_STEM = (238, 228, 206)


def base(c):
    return c.w / 2, c.h * 0.75


def shadow(c, x, y, rx, ry=None):
    c.ellipse(x, y, rx, ry if ry is not None else rx * 0.42, SHADOW)


# ------------------------------------------------------------ pieces
def pine(c, x, y, height, colour=PINE, trunk=WOOD):
    """A conifer standing at (x, y)."""
    w = height * 0.42
    with c.outlined(OUTLINE) as t:
        t.rect(x - w * 0.09, y - height * 0.2, x + w * 0.09, y, trunk)
        for top, bottom, half in ((0.0, 0.45, 0.62), (0.22, 0.7, 0.82), (0.42, 0.88, 1.0)):
            y0, y1 = y - height * (1 - top), y - height * (1 - bottom)
            pts = [(x, y0), (x + w * half, y1), (x - w * half, y1)]
            t.gpoly(pts, lighter(colour, 0.22), darker(colour, 0.15))
            t.poly([(x, y0), (x + w * half, y1), (x + w * half * 0.15, y1)], rgba(darker(colour, 0.3), 110))


def broadleaf(c, x, y, r, colour=LEAF, trunk=WOOD, fruit=None, rng=None):
    """A round-crowned tree of crown radius r standing at (x, y)."""
    with c.outlined(OUTLINE) as t:
        crown_y = y - r * 1.55
        t.poly([(x - r * 0.16, y), (x - r * 0.1, crown_y), (x + r * 0.1, crown_y), (x + r * 0.16, y)], trunk)
        for dx, dy, rr in ((-0.45, 0.15, 0.62), (0.45, 0.15, 0.62), (0, -0.3, 0.75), (0, 0.25, 0.6)):
            t.gellipse(x + dx * r, crown_y + dy * r, rr * r, rr * r * 0.92, lighter(colour, 0.25), darker(colour, 0.2))
        t.ellipse(x - r * 0.25, crown_y - r * 0.45, r * 0.28, r * 0.18, rgba(lighter(colour, 0.45), 150))
        if fruit:
            rng = rng or random.Random(1)
            for _ in range(6):
                t.circle(x + rng.uniform(-0.7, 0.7) * r, crown_y + rng.uniform(-0.5, 0.4) * r, r * 0.09, fruit)


def bush(c, x, y, r, colour=LEAF, berries=None):
    with c.outlined(OUTLINE) as t:
        for dx, dy, rr in ((-0.5, -0.2, 0.6), (0.5, -0.2, 0.6), (0, -0.55, 0.7)):
            t.gellipse(x + dx * r, y + dy * r, rr * r, rr * r * 0.85, lighter(colour, 0.2), darker(colour, 0.2))
        if berries:
            for dx, dy in ((-0.5, -0.3), (0.2, -0.7), (0.55, -0.15), (-0.1, -0.25)):
                t.circle(x + dx * r, y + dy * r, r * 0.12, berries)


def rock(c, x, y, r, colour=STONE, moss=False):
    with c.outlined(OUTLINE) as t:
        pts = [(x - r, y), (x - r * 0.8, y - r * 0.7), (x - r * 0.2, y - r * 1.05), (x + r * 0.55, y - r * 0.85),
               (x + r, y - r * 0.2), (x + r * 0.8, y + r * 0.1)]
        t.gpoly(pts, lighter(colour, 0.2), darker(colour, 0.25))
        t.poly([(x - r * 0.8, y - r * 0.7), (x - r * 0.2, y - r * 1.05), (x + r * 0.55, y - r * 0.85),
                (x + r * 0.1, y - r * 0.45)], rgba(lighter(colour, 0.35)))
        if moss:
            t.poly([(x - r * 0.75, y - r * 0.68), (x - r * 0.2, y - r * 1.02), (x + r * 0.2, y - r * 0.9),
                    (x - r * 0.3, y - r * 0.6)], rgba(LEAF))


def mountain(c, x, y, w, h, snow=True, colour=(142, 132, 120)):
    with c.outlined(OUTLINE) as t:
        peak = (x + w * 0.05, y - h)
        t.gpoly([peak, (x + w / 2, y), (x - w / 2, y)], lighter(colour, 0.1), darker(colour, 0.1))
        t.poly([peak, (x + w / 2, y), (x + w * 0.1, y)], rgba(darker(colour, 0.28)))
        if snow:
            s = 0.32
            sx, sy = peak[0], peak[1]
            left = (sx - (sx - (x - w / 2)) * s, sy + h * s)
            right = (sx + ((x + w / 2) - sx) * s, sy + h * s)
            t.poly([peak, right, (sx + w * 0.06, sy + h * s * 0.75), (sx - w * 0.02, sy + h * s * 1.1),
                    (sx - w * 0.09, sy + h * s * 0.8), left], (246, 248, 252))


def hill(c, x, y, w, h, colour=GRASS):
    """A grassy mound: a tall half-ellipse on a flat one, so its foot is round."""
    with c.outlined(OUTLINE) as t:
        dome = [(x + w / 2 * math.cos(math.radians(a)), y - h * math.sin(math.radians(a))) for a in range(0, 181, 6)]
        foot = [(x + w / 2 * math.cos(math.radians(a)), y + h * 0.18 * math.sin(math.radians(a)))
                for a in range(186, 360, 6)]
        t.gpoly(dome[::-1] + foot[::-1], lighter(colour, 0.12), darker(colour, 0.05))
        shade = [(x + w * 0.1 + w * 0.4 * math.cos(math.radians(a)), y - h * 0.9 * math.sin(math.radians(a)))
                 for a in range(0, 91, 6)]
        t.poly([(x + w * 0.1, y + h * 0.17)] + shade + [(x + w / 2, y)], rgba(darker(colour, 0.12)))


def reeds(c, x, y, n, rng):
    with c.outlined(0.8) as t:
        for i in range(n):
            dx = (i - n / 2) * 2.4 + rng.uniform(-0.8, 0.8)
            hgt = rng.uniform(9, 15)
            t.stroke([(x + dx, y), (x + dx + rng.uniform(-2, 2), y - hgt)], darker(GRASS, 0.2), 1.4)
            if i % 2 == 0:
                t.stroke([(x + dx, y - hgt + 1), (x + dx, y - hgt + 4)], WOOD_DARK, 2.2)


# ------------------------------------------------------------ the decorations
def big(n):
    rng = random.Random(200 + n)
    if n == 0:
        c = Canvas(160, 116)
        x, y = base(c)
        shadow(c, x, y + 2, 70, 16)
        mountain(c, x + 28, y + 4, 80, 62, snow=False, colour=(130, 122, 112))
        mountain(c, x - 16, y + 8, 104, 84)
    elif n == 1:
        c = Canvas(140, 124)
        x, y = base(c)
        shadow(c, x, y + 2, 60, 15)
        mountain(c, x, y + 6, 120, 96)
    elif n == 2:
        c = Canvas(150, 112)
        x, y = base(c)
        shadow(c, x, y + 4, 64, 18)
        for dx, dy, hgt in ((-30, -8, 50), (8, -12, 58), (36, -4, 48), (-46, 8, 44), (-8, 6, 54),
                            (28, 14, 46)):
            pine(c, x + dx, y + dy, hgt, mix(PINE, PINE_DARK, rng.random() * 0.5))
    elif n == 3:
        c = Canvas(150, 104)
        x, y = base(c)
        shadow(c, x, y + 4, 62, 17)
        for dx, dy, r in ((-28, -8, 15), (14, -10, 17), (40, 4, 13), (-42, 10, 13), (0, 10, 16)):
            broadleaf(c, x + dx, y + dy, r, mix(LEAF, LEAF_DARK, rng.random() * 0.6))
    elif n == 4:
        c = Canvas(150, 76)
        x, y = base(c)
        c.ellipse(x, y - 4, 62, 21, rgba(DIRT_DARK))
        c.ellipse(x, y - 5, 59, 19, rgba(DIRT))
        c.gellipse(x, y - 5, 54, 16, WATER_LIGHT, WATER)
        for dx in (-28, 6, 30):
            c.ellipse(x + dx, y - 9 + abs(dx) * 0.08, 9, 1.4, (255, 255, 255, 110))
        reeds(c, x - 44, y + 2, 5, rng)
        reeds(c, x + 46, y + 0, 4, rng)
        reeds(c, x + 10, y + 12, 6, rng)
    elif n == 5:
        c = Canvas(124, 84)
        x, y = base(c)
        shadow(c, x, y + 2, 52, 14)
        rock(c, x - 20, y - 4, 20)
        rock(c, x + 18, y - 8, 26, moss=True)
        rock(c, x - 2, y + 8, 14, colour=(150, 146, 140))
        bush(c, x + 40, y + 6, 8)
    elif n == 6:
        c = Canvas(150, 80)
        x, y = base(c)
        shadow(c, x, y + 2, 66, 14)
        hill(c, x + 24, y + 2, 84, 36, GRASS_LIGHT)
        hill(c, x - 20, y + 8, 100, 44)
        bush(c, x - 40, y + 10, 7)
        pine(c, x + 44, y + 2, 26)
    else:
        c = Canvas(96, 116)
        x, y = base(c)
        shadow(c, x, y + 2, 38, 12)
        with c.outlined(OUTLINE) as t:
            t.grect(x - 16, y - 62, x + 16, y, lighter(STONE, 0.1), darker(STONE, 0.15))
            t.poly([(x - 16, y - 62), (x - 10, y - 70), (x - 4, y - 62), (x + 3, y - 74), (x + 9, y - 62),
                    (x + 16, y - 67), (x + 16, y - 62)], STONE)
            for row in range(5):
                t.stroke([(x - 16, y - 12 * row - 6), (x + 16, y - 12 * row - 6)], STONE_DARK, 0.8, caps=False)
            t.rect(x - 5, y - 46, x + 5, y - 34, (40, 36, 40), radius=4)
            t.rect(x - 6, y - 16, x + 6, y, (50, 40, 34), radius=5)
        rock(c, x - 26, y + 6, 9)
        rock(c, x + 22, y + 4, 11, moss=True)
    return c.image()


def small(n):
    rng = random.Random(300 + n)
    if n == 8:
        c = Canvas(40, 64)
        x, y = base(c)
        shadow(c, x, y, 12)
        pine(c, x, y, 44)
    elif n == 9:
        c = Canvas(40, 80)
        x, y = base(c)
        shadow(c, x, y, 12)
        pine(c, x, y, 58, darker(PINE, 0.1))
    elif n == 10:
        c = Canvas(60, 68)
        x, y = base(c)
        shadow(c, x, y + 1, 22)
        pine(c, x - 9, y - 3, 42)
        pine(c, x + 10, y + 3, 36, mix(PINE, LEAF, 0.3))
    elif n in (11, 12, 13, 14):
        colour = {11: LEAF_DARK, 12: LEAF, 13: (214, 128, 46), 14: (150, 176, 70)}[n]
        trunk = (236, 232, 222) if n == 14 else WOOD
        c = Canvas(48, 68)
        x, y = base(c)
        shadow(c, x, y, 14)
        broadleaf(c, x, y, 13 if n != 12 else 12, colour, trunk, fruit=(214, 52, 40) if n == 12 else None,
                  rng=rng)
    elif n in (15, 16):
        c = Canvas(40, 32)
        x, y = base(c)
        shadow(c, x, y, 12)
        bush(c, x, y, 10, LEAF if n == 15 else LEAF_DARK, berries=(210, 40, 60) if n == 16 else None)
    elif n == 17:
        c = Canvas(36, 32)
        x, y = base(c)
        shadow(c, x, y, 11)
        rock(c, x, y, 10)
    elif n == 18:
        c = Canvas(48, 36)
        x, y = base(c)
        shadow(c, x, y, 16)
        rock(c, x - 7, y - 1, 9, colour=(160, 156, 150))
        rock(c, x + 9, y + 2, 6)
    elif n == 19:
        c = Canvas(44, 40)
        x, y = base(c)
        shadow(c, x, y, 14)
        rock(c, x, y, 13, colour=(136, 136, 128), moss=True)
    elif n == 20:
        c = Canvas(32, 28)
        x, y = base(c)
        shadow(c, x, y, 10)
        with c.outlined(OUTLINE) as t:
            t.grect(x - 7, y - 9, x + 7, y, WOOD, WOOD_DARK)
            t.ellipse(x, y - 9, 7, 3, (214, 178, 124))
            t.ellipse(x, y - 9, 3.5, 1.4, None, WOOD, 0.8)
    elif n == 21:
        c = Canvas(44, 64)
        x, y = base(c)
        shadow(c, x, y, 12)
        with c.outlined(OUTLINE) as t:
            col = (112, 88, 70)
            t.stroke([(x, y), (x, y - 34)], col, 4)
            t.stroke([(x, y - 20), (x - 10, y - 32), (x - 13, y - 40)], col, 2.5)
            t.stroke([(x, y - 26), (x + 9, y - 36), (x + 14, y - 38)], col, 2.2)
            t.stroke([(x, y - 34), (x + 3, y - 44)], col, 2)
            t.stroke([(x - 10, y - 32), (x - 4, y - 40)], col, 1.6)
    elif n == 22:
        c = Canvas(36, 32)
        x, y = base(c)
        c.ellipse(x, y, 14, 4, rgba(WATER, 180))
        reeds(c, x, y + 1, 7, rng)
    elif n == 23:
        c = Canvas(32, 24)
        x, y = base(c)
        with c.outlined(0.9) as t:
            for dx, dy, r in ((-6, 0, 4.5), (3, 1, 5.5), (8, -1, 3.5)):
                t.rect(x + dx - r * 0.3, y + dy - r * 1.2, x + dx + r * 0.3, y + dy, MUSHROOM_STEM)
                t.pieslice(x + dx, y + dy - r * 1.1, r, r * 0.8, 180, 360, (200, 52, 40))
                t.circle(x + dx - r * 0.35, y + dy - r * 1.35, r * 0.18, (250, 240, 230))
    elif n == 24:
        c = Canvas(48, 28)
        x, y = base(c)
        shadow(c, x, y + 1, 18, 5)
        with c.outlined(OUTLINE) as t:
            t.poly([(x - 16, y - 2), (x + 10, y - 10), (x + 13, y - 4), (x - 13, y + 4)], WOOD)
            t.poly([(x - 16, y - 2), (x + 10, y - 10), (x + 11, y - 8), (x - 15, y)], lighter(WOOD, 0.2))
            t.ellipse(x + 11.5, y - 7, 2.4, 3.4, (214, 178, 124))
    elif n == 25:
        c = Canvas(40, 40)
        x, y = base(c)
        shadow(c, x, y, 14)
        with c.outlined(OUTLINE) as t:
            hay = (226, 190, 92)
            t.gpoly([(x - 13, y), (x - 11, y - 14), (x - 4, y - 22), (x + 4, y - 22), (x + 11, y - 14),
                     (x + 13, y)], lighter(hay, 0.2), darker(hay, 0.2))
            for dx in (-7, 0, 7):
                t.stroke([(x + dx, y - 2), (x + dx * 0.7, y - 18)], darker(hay, 0.3), 0.8)
    else:
        c = Canvas(32, 76)
        x, y = base(c)
        shadow(c, x, y, 9)
        with c.outlined(OUTLINE) as t:
            t.rect(x - 1.5, y - 8, x + 1.5, y, WOOD)
            t.gellipse(x, y - 28, 8, 22, lighter(PINE, 0.25), darker(PINE, 0.1))
            t.ellipse(x - 2.5, y - 36, 2.5, 9, rgba(lighter(PINE, 0.4), 120))
    return c.image()


def pictures():
    out = {}
    for n in range(27):
        out["decorate%d.png" % n] = (lambda n=n: big(n)) if n < 8 else (lambda n=n: small(n))
    return out
