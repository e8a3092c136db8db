"""Cities: the map pictures of the three map-city kinds (city0..2, for the
city widget templates), the founded camp (cityS0), the battle view's city ends
by figure direction (sCity1..4, sCityS1..4: 1 up-right, 2 down-right,
3 down-left, 4 up-left, the road leaving towards the battle), and the small
city-kind icons of the information lists (cityInfo16_0_k) and of the agent
dialog (cityInfo0_k)."""
from .canvas import (Canvas, CLOTH, GOLD, ROOF, ROOF_BLUE, SHADOW, STONE, STONE_DARK, WALL, WOOD,
                     WOOD_DARK, darker, lighter, rgba)
from .ground import ROAD_LAYERS
from .icons import badge

OUTLINE = 1.4
BANNER = (200, 48, 40)


def wall(t, x0, x1, top, bottom, colour=STONE, merlons=True):
    t.grect(x0, top, x1, bottom, lighter(colour, 0.12), darker(colour, 0.18))
    if merlons:
        step = 6.0
        x = x0
        while x + step / 2 <= x1:
            t.rect(x, top - 4, min(x1, x + step / 2), top, colour)
            x += step
    for row in range(1, int((bottom - top) // 8) + 1):
        t.stroke([(x0, top + row * 8), (x1, top + row * 8)], rgba(STONE_DARK, 120), 0.7, caps=False)


def tower(t, x, top, bottom, w, roof=ROOF):
    wall(t, x - w / 2, x + w / 2, top, bottom, merlons=False)
    t.gpoly([(x - w / 2 - 2, top), (x, top - w * 1.05), (x + w / 2 + 2, top)], lighter(roof, 0.15),
            darker(roof, 0.2))
    t.rect(x - 1.6, top + 5, x + 1.6, top + 10, (40, 34, 36), radius=1.5)


def flag(t, x, y, h=14, colour=BANNER):
    t.stroke([(x, y), (x, y - h)], WOOD_DARK, 1.2)
    t.poly([(x, y - h), (x + 9, y - h + 3), (x, y - h + 6)], colour)


def house(t, x, y, w, h, roof=ROOF):
    t.grect(x - w / 2, y - h, x + w / 2, y, lighter(WALL, 0.1), darker(WALL, 0.12))
    t.gpoly([(x - w / 2 - 2, y - h), (x - w * 0.2, y - h - w * 0.45), (x + w * 0.2, y - h - w * 0.45),
             (x + w / 2 + 2, y - h)], lighter(roof, 0.15), darker(roof, 0.15))
    t.rect(x - w * 0.12, y - h * 0.55, x + w * 0.12, y, WOOD_DARK)


def tent(t, x, y, w, colour=CLOTH):
    t.gpoly([(x - w / 2, y), (x, y - w * 0.75), (x + w / 2, y)], lighter(colour, 0.1), darker(colour, 0.15))
    t.poly([(x, y - w * 0.75), (x + w / 2, y), (x + w * 0.1, y)], rgba(darker(colour, 0.2)))
    t.poly([(x - w * 0.1, y), (x, y - w * 0.35), (x + w * 0.1, y)], (70, 52, 40))


def palisade(t, x0, x1, y, h):
    x = x0
    while x <= x1:
        t.poly([(x - 2, y), (x - 2, y - h), (x, y - h - 3), (x + 2, y - h), (x + 2, y)], WOOD)
        x += 4.2
    t.stroke([(x0 - 2, y - h * 0.6), (x1 + 2, y - h * 0.6)], WOOD_DARK, 1, caps=False)


def draw_city(t, x, y, kind):
    """A map city of the kind standing on (x, y): 0 capital, 1 town, 2 fort."""
    if kind == 0:
        tower(t, x - 8, y - 60, y - 26, 18, ROOF_BLUE)
        wall(t, x - 20, x + 6, y - 46, y - 26)
        flag(t, x - 8, y - 79, 12)
        wall(t, x - 46, x + 46, y - 24, y)
        tower(t, x - 46, y - 34, y + 2, 14)
        tower(t, x + 46, y - 34, y + 2, 14)
        tower(t, x + 22, y - 42, y - 20, 12)
        t.rect(x - 7, y - 14, x + 7, y, (60, 44, 34), radius=6)
    elif kind == 1:
        house(t, x - 22, y - 12, 20, 16)
        house(t, x + 18, y - 14, 22, 18, ROOF_BLUE)
        house(t, x - 2, y - 22, 18, 20)
        flag(t, x - 2, y - 50, 10)
        wall(t, x - 40, x + 40, y - 10, y, merlons=False)
        t.rect(x - 5, y - 9, x + 5, y, (60, 44, 34), radius=4)
    else:
        palisade(t, x - 34, x + 34, y, 14)
        tower(t, x, y - 50, y - 4, 20)
        flag(t, x, y - 71, 11)


def draw_camp(t, x, y):
    tent(t, x - 16, y - 8, 26, (226, 214, 186))
    tent(t, x + 16, y - 10, 24, (206, 190, 160))
    tent(t, x, y - 2, 30)
    flag(t, x + 30, y - 8, 26)
    palisade(t, x - 36, x - 24, y + 2, 9)
    palisade(t, x + 22, x + 34, y + 4, 9)


def city_picture(kind):
    w, h = ((132, 120), (112, 96), (96, 100))[kind]
    c = Canvas(w, h)
    x, y = w / 2, h * 0.78
    c.ellipse(x, y + 1, w * 0.44, h * 0.1, SHADOW)
    with c.outlined(OUTLINE) as t:
        draw_city(t, x, y, kind)
    return c.image()


def camp_picture():
    c = Canvas(96, 72)
    x, y = 48, 56
    c.ellipse(x, y, 42, 9, SHADOW)
    with c.outlined(OUTLINE) as t:
        draw_camp(t, x, y)
    return c.image()


# Figure direction index to the corner the road leaves by (picture y down).
ROAD_EXIT = {1: (1, -1), 2: (1, 1), 3: (-1, 1), 4: (-1, -1)}


def battle_end(direction, founded):
    """A city end of the battle view, its road leaving towards the fight."""
    c = Canvas(144, 120)
    sx, sy = ROAD_EXIT[direction]
    x, y = 72 - sx * 15, 92  # the city stands back from the side it faces
    end = (72 + sx * 74, 86 + sy * 36)
    start = (x, y - 6)
    for colour, width in ROAD_LAYERS:
        c.stroke([start, end], colour, width)
    c.ellipse(x, y, 50, 12, SHADOW)
    with c.outlined(OUTLINE) as t:
        if founded:
            draw_camp(t, x, y)
        else:
            draw_city(t, x, y, 0)
    return c.image()


def kind_symbol(t, cx, cy, s, kind):
    """City kind symbol in a square of side s around (cx, cy)."""
    u = s / 20.0
    if kind == 0:
        t.rect(cx - 7 * u, cy - 2 * u, cx + 7 * u, cy + 7 * u, STONE)
        for dx in (-7, -2, 3):
            t.rect(cx + dx * u, cy - 5 * u, cx + (dx + 4) * u, cy - 2 * u, STONE)
        t.poly([(cx - 6 * u, cy - 5 * u), (cx - 4 * u, cy - 9 * u), (cx, cy - 6 * u), (cx + 4 * u, cy - 9 * u),
                (cx + 6 * u, cy - 5 * u)], GOLD)
        t.rect(cx - 2 * u, cy + 2 * u, cx + 2 * u, cy + 7 * u, (60, 44, 34))
    elif kind == 1:
        t.rect(cx - 7 * u, cy, cx + 1 * u, cy + 7 * u, WALL)
        t.poly([(cx - 8 * u, cy), (cx - 3 * u, cy - 5 * u), (cx + 2 * u, cy)], ROOF)
        t.rect(cx + 1 * u, cy - 2 * u, cx + 7 * u, cy + 7 * u, WALL)
        t.poly([(cx, cy - 2 * u), (cx + 4 * u, cy - 7 * u), (cx + 8 * u, cy - 2 * u)], ROOF_BLUE)
    elif kind == 2:
        t.rect(cx - 4 * u, cy - 5 * u, cx + 4 * u, cy + 7 * u, STONE)
        for dx in (-4, -1, 2):
            t.rect(cx + dx * u, cy - 8 * u, cx + (dx + 2) * u, cy - 5 * u, STONE)
        t.rect(cx - 1.2 * u, cy - 2 * u, cx + 1.2 * u, cy + 1 * u, (40, 34, 36))
    else:
        t.poly([(cx - 8 * u, cy + 7 * u), (cx, cy - 7 * u), (cx + 8 * u, cy + 7 * u)], CLOTH)
        t.poly([(cx - 2 * u, cy + 7 * u), (cx, cy + 1 * u), (cx + 2 * u, cy + 7 * u)], (70, 52, 40))
        t.stroke([(cx, cy - 7 * u), (cx, cy - 10 * u)], WOOD_DARK, 1.2 * u)


KIND_BADGE = [(176, 138, 60), (126, 110, 92), (104, 112, 120), (120, 132, 80)]


def kind_icon(kind, size):
    c = Canvas(size, size)
    badge(c, KIND_BADGE[kind])
    with c.outlined(max(0.8, size / 32.0)) as t:
        kind_symbol(t, size / 2, size / 2 + size * 0.02, size * 0.82, kind)
    return c.image()


def pictures():
    out = {"cityS0.png": camp_picture}
    for kind in range(3):
        out["city%d.png" % kind] = lambda kind=kind: city_picture(kind)
    for d in range(1, 5):
        out["sCity%d.png" % d] = lambda d=d: battle_end(d, False)
        out["sCityS%d.png" % d] = lambda d=d: battle_end(d, True)
    for kind in range(4):
        out["cityInfo16_0_%d.png" % kind] = lambda kind=kind: kind_icon(kind, 20)
        out["cityInfo0_%d.png" % kind] = lambda kind=kind: kind_icon(kind, 32)
    return out
