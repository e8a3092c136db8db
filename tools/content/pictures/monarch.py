"""The monarch map (monarch/map.png), the plaque of a held territory
(monarch/territory.png) and the road pieces of the territories
(monarch/road<a>_<b>.png). Road <a>_<b> is the half of the road between
territories a and b that starts at a and ends half way; it is drawn in white
so that the map screen can tint it.

POSITIONS is where each territory of res/xml/territory.xml stands on the
1280 x 720 map, in design units (origin bottom-left, y up); ROADS the
neighbours each territory's roads lead to. tools/content/make_monarch_map.py
writes the map layout from the same tables."""
import math
import random

from .canvas import (Canvas, DIRT, DIRT_DARK, GOLD, GOLD_DARK, GRASS, GRASS_DARK, GRASS_LIGHT, INK, STONE,
                     STONE_DARK, WATER, WATER_LIGHT, darker, lighter, mix)
from . import scenery

MAP_W, MAP_H = 1280, 720
# The picture is drawn at half the design size and stretched by the layout.
PICTURE_SCALE = 2

POSITIONS = {
    1: (150, 300), 2: (260, 500), 3: (330, 220), 4: (450, 470), 5: (530, 210), 6: (640, 480),
    7: (720, 230), 8: (830, 470), 9: (900, 210), 10: (1010, 460), 11: (1080, 220), 12: (1170, 420),
}
ROADS = {
    1: (2, 3), 2: (1, 3, 4), 3: (1, 2, 5), 4: (2, 5, 6), 5: (3, 4, 7), 6: (4, 7, 8),
    7: (5, 6, 9), 8: (6, 9, 10), 9: (7, 8, 11), 10: (8, 11, 12), 11: (9, 10, 12), 12: (10, 11),
}
ROAD_WIDTH = 7
ROAD_PAD = 6  # around the road inside its picture
PLAQUE = 72


def road_name(a, b):
    return "monarch/road%d_%d.png" % (a, b)


def road_box(a, b):
    """The picture box of road piece a -> b in design units: left, bottom,
    width, height, and the piece's two ends inside it (y down)."""
    (x0, y0), (x1, y1) = POSITIONS[a], POSITIONS[b]
    mx, my = (x0 + x1) / 2, (y0 + y1) / 2
    left, right = min(x0, mx) - ROAD_PAD, max(x0, mx) + ROAD_PAD
    bottom, top = min(y0, my) - ROAD_PAD, max(y0, my) + ROAD_PAD
    w, h = int(math.ceil(right - left)), int(math.ceil(top - bottom))
    ends = [(x0 - left, top - y0), (mx - left, top - my)]
    return left, bottom, w, h, ends


def road(a, b):
    _, _, w, h, ends = road_box(a, b)
    c = Canvas(w, h)
    c.stroke(ends, darker((255, 255, 255), 0.45), ROAD_WIDTH + 2)
    c.stroke(ends, (255, 255, 255), ROAD_WIDTH - 1)
    # stepping stones along the road
    (ax, ay), (bx, by) = ends
    length = math.hypot(bx - ax, by - ay)
    for i in range(1, int(length // 18) + 1):
        t = i * 18 / length
        c.circle(ax + (bx - ax) * t, ay + (by - ay) * t, 1.4, (214, 214, 214))
    return c.image()


def plaque():
    c = Canvas(PLAQUE, PLAQUE)
    r = PLAQUE / 2 - 3
    cx = cy = PLAQUE / 2
    c.ellipse(cx, cy + 4, r, r * 0.5, (20, 24, 16, 90))
    with c.outlined(1.6, INK) as t:
        t.gellipse(cx, cy, r, r * 0.62, lighter(GOLD, 0.2), GOLD_DARK)
        t.gellipse(cx, cy - 1, r - 6, r * 0.62 - 5, lighter(STONE, 0.25), STONE_DARK)
    return c.image()


def _land_shape(w, h):
    """The outline of the land: the sea bites in at the top and the bottom."""
    top, bottom = [], []
    steps = 40
    for i in range(steps + 1):
        x = w * i / steps
        top.append((x, h * (0.06 + 0.04 * math.sin(i * 0.9) + 0.03 * math.sin(i * 2.3))))
        bottom.append((x, h * (0.93 - 0.04 * math.sin(i * 0.7 + 1) - 0.02 * math.sin(i * 3.1))))
    return top + bottom[::-1]


def background():
    w, h = MAP_W // PICTURE_SCALE, MAP_H // PICTURE_SCALE
    c = Canvas(w, h, WATER)
    rng = random.Random(1208)
    for _ in range(60):  # waves
        x, y = rng.uniform(0, w), rng.choice((rng.uniform(0, h * 0.1), rng.uniform(h * 0.9, h)))
        c.arc(x, y, 5, 2, 200, 340, WATER_LIGHT, 0.8)
    with c.outlined(1.5, darker(GRASS_DARK, 0.3)) as t:
        t.gpoly(_land_shape(w, h), GRASS_LIGHT, GRASS)
    # the regions of the four tiers, a shade apart
    for tier, x0 in enumerate((0, w * 0.28, w * 0.52, w * 0.76)):
        c.rect(x0, h * 0.12, x0 + w * 0.24, h * 0.88, mix(GRASS, DIRT, 0.12 * tier)[:3] + (40,), radius=18)
    # a river winding across the land
    river = [(w * i / 20, h * (0.5 + 0.18 * math.sin(i * 0.55))) for i in range(21)]
    c.stroke(river, darker(WATER, 0.15), 5)
    c.stroke(river, WATER, 3.2)
    # hills, mountains and forests away from the territories
    spots = [(x / PICTURE_SCALE, (MAP_H - y) / PICTURE_SCALE) for x, y in POSITIONS.values()]

    def free(x, y, room):
        return all(math.hypot(x - sx, y - sy) > room for sx, sy in spots)

    for _ in range(400):
        x, y = rng.uniform(10, w - 10), rng.uniform(h * 0.16, h * 0.86)
        if not free(x, y, 34):
            continue
        roll = rng.random()
        if roll < 0.15:
            scenery.mountain(c, x, y, rng.uniform(22, 34), rng.uniform(16, 24))
        elif roll < 0.45:
            scenery.pine(c, x, y, rng.uniform(9, 14))
        elif roll < 0.55:
            scenery.hill(c, x, y, rng.uniform(18, 28), rng.uniform(6, 10))
        else:
            c.circle(x, y, rng.uniform(0.8, 1.6), darker(GRASS, 0.2))
    # dirt clearings where the territories stand
    for sx, sy in spots:
        c.ellipse(sx, sy + 4, 26, 13, DIRT[:3] + (120,))
        c.ellipse(sx, sy + 4, 26, 13, None, DIRT_DARK[:3] + (120,), 0.8)
    return c.image()


def pictures():
    out = {"monarch/map.png": background, "monarch/territory.png": plaque}
    for a, ends in ROADS.items():
        for b in ends:
            out[road_name(a, b)] = lambda a=a, b=b: road(a, b)
    return out
