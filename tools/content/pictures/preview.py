"""A sample war map drawn the way the map view lays its sprites out, to look
at the ground, roads, scenery and cities together (--preview)."""
import random

from PIL import Image

W, H = 7, 18          # columns and rows of the sample map
CELL_W, ROW_H = 108, 27


def centre(x, y):
    """Cell centre in map pixels (y up), odd rows shifted right."""
    return x * CELL_W + (54 if y % 2 else 0), y * ROW_H


def neighbour(x, y, bit):
    even = y % 2 == 0
    return {1: (x - 1 if even else x, y + 1), 2: (x if even else x + 1, y + 1),
            4: (x - 1 if even else x, y - 1), 8: (x if even else x + 1, y - 1)}[bit]


OPPOSITE = {1: 8, 8: 1, 2: 4, 4: 2}


def sample_roads():
    joins = {}
    for start, steps in (((1, 1), [2, 2, 2, 1, 1, 2, 2, 2, 1, 2, 2, 2]),
                         ((3, 7), [1, 1, 1, 4, 4, 1, 1]), ((3, 7), [2, 2, 8, 2, 2])):
        x, y = start
        for bit in steps:
            nx, ny = neighbour(x, y, bit)
            joins[(x, y)] = joins.get((x, y), 0) | bit
            joins[(nx, ny)] = joins.get((nx, ny), 0) | OPPOSITE[bit]
            x, y = nx, ny
    return joins


def draw_map(pictures):
    cache = {}

    def pic(name):
        if name not in cache:
            cache[name] = pictures[name]() if name in pictures else None
        return cache[name]

    left, bottom = -CELL_W, -54
    width, height = (W + 1) * CELL_W - left, (H + 2) * ROW_H - bottom
    out = Image.new("RGBA", (width, height), (0, 0, 0, 255))

    def put(name, px, py, anchor=(0.5, 0.5)):
        im = pic(name)
        if im is None:
            return
        ix = px - left - anchor[0] * im.width
        iy = height - (py - bottom) - (1 - anchor[1]) * im.height
        out.alpha_composite(im, (int(round(ix)), int(round(iy))))

    cells = [(x, y) for x in range(-1, W + 1) for y in range(-2, H + 2)]
    for x, y in cells:
        put("surface.png", *centre(x, y))
    rng = random.Random(3)
    roads = sample_roads()
    cities = {(3, 7): 0, (1, 1): 1, (5, 13): 2, (4, 16): 2}
    for x, y in sorted(rng.sample(cells, int(len(cells) * 0.08))):
        put("surfaceZ%d.png" % rng.randrange(7), *centre(x, y), (0.5, 0.25))
    for (x, y), bits in sorted(roads.items()):
        put("line%d.png" % bits, *centre(x, y))
    free = [c for c in cells if c not in roads and c not in cities]
    sprites = []
    for x, y in rng.sample(free, int(len(free) * 0.45)):
        v = rng.randrange(27)
        near = any(abs(cx - x) <= 1 and abs(cy - y) <= 4 for cx, cy in cities) or any(
            abs(rx - x) <= 1 and abs(ry - y) <= 2 for rx, ry in roads)
        if v >= 8 or not near:
            sprites.append((centre(x, y)[1], "decorate%d.png" % v, centre(x, y), (0.5, 0.25)))
    for (x, y), kind in cities.items():
        sprites.append((centre(x, y)[1], "city%d.png" % kind, centre(x, y), (0.5, 0.3)))
    sprites.append((centre(2, 11)[1], "cityS0.png", centre(2, 11), (0.5, 0.3)))
    for _, name, (px, py), anchor in sorted(sprites, key=lambda s: (-s[0], s[1])):
        put(name, px, py, anchor)
    for x, y in cells:
        if x >= W - 1:
            put("see.png", *centre(x, y))
    return out
