"""Map ground: the cell tile, the fog, the ground marks, the road pieces, the
march-path point and the small-map city.

A map cell is a diamond 108 pixels wide and 54 high, centred on its sprite.
Ground and road pieces are 112 by 58 so that neighbouring cells overlap by two
pixels and the map shows no seams when the view scales it."""
import math
import random

from PIL import Image

from .canvas import (Canvas, DIRT, DIRT_DARK, GRASS, GRASS_DARK, GRASS_LIGHT, STONE, STONE_DARK,
                     WATER, WATER_LIGHT, WHITE, darker, lighter, rgba)

TILE_W, TILE_H = 112, 58
CELL_HALF_W, CELL_HALF_H = 54, 27

# Direction bits of a road and the pixel offset of the neighbour's centre
# (y pointing down in the picture: bits 1 and 2 lead up the screen).
ROAD_DIRECTIONS = [(1, (-54, -27)), (2, (54, -27)), (4, (-54, 27)), (8, (54, 27))]
# A road's strokes in drawing order, (colour, width): the dark edge, the dirt
# and a light rut along the middle. The battle view's city ends use them too.
ROAD_LAYERS = ((DIRT_DARK, 15), (DIRT, 10), (lighter(DIRT, 0.18), 3))


def diamond(cx, cy, hw, hh):
    return [(cx, cy - hh), (cx + hw, cy), (cx, cy + hh), (cx - hw, cy)]


def diamond_mask(canvas, hw, hh):
    m, d = canvas.new_mask()
    d.polygon(canvas._pts(diamond(canvas.w / 2, canvas.h / 2, hw, hh)), fill=255)
    return m


def surface():
    c = Canvas(TILE_W, TILE_H)
    cx, cy = TILE_W / 2, TILE_H / 2
    c.gpoly(diamond(cx, cy, TILE_W / 2, TILE_H / 2), lighter(GRASS, 0.06), darker(GRASS, 0.04))
    rng = random.Random(11)
    for _ in range(70):
        x, y = rng.uniform(8, TILE_W - 8), rng.uniform(4, TILE_H - 4)
        if abs(x - cx) / (CELL_HALF_W - 4) + abs(y - cy) / (CELL_HALF_H - 3) > 1:
            continue
        colour = GRASS_DARK if rng.random() < 0.6 else GRASS_LIGHT
        c.stroke([(x, y), (x + rng.uniform(-1.2, 1.2), y - rng.uniform(1.5, 3))], rgba(colour, 150), 1.0)
    return c.image()


FOG_COLOUR, FOG_ALPHA, FOG_RAMP = (30, 36, 52), 0.66, 3.0


def fog():
    """Fog over a cell the player does not see: dark, but cities show through.
    The edge fades over a band where neighbouring fog cells overlap, shaped so
    that two overlapping cells add up to the same darkness as one."""
    w, h = 2 * CELL_HALF_W + 6, 2 * CELL_HALF_H + 4
    im = Image.new("RGBA", (w, h), FOG_COLOUR + (0,))
    depth = -math.log(1.0 - FOG_ALPHA)
    across = CELL_HALF_W * CELL_HALF_H / math.hypot(CELL_HALF_W, CELL_HALF_H)
    centres = [(0, 0), (-54, -27), (54, -27), (-54, 27), (54, 27), (-108, 0), (108, 0), (0, -54), (0, 54)]

    def share(dx, dy):
        inside = (1.0 - abs(dx) / CELL_HALF_W - abs(dy) / CELL_HALF_H) * across  # pixels to the edge
        return min(1.0, max(0.0, (inside + FOG_RAMP) / (2 * FOG_RAMP)))

    for y in range(h):
        for x in range(w):
            dx, dy = x + 0.5 - w / 2, y + 0.5 - h / 2
            own = share(dx, dy)
            total = sum(share(dx - cx, dy - cy) for cx, cy in centres)
            alpha = 1.0 - math.exp(-depth * own / total) if own > 0 else 0.0
            im.putpixel((x, y), FOG_COLOUR + (int(round(alpha * 255)),))
    return im


def road(bits):
    """The road piece of a road cell joined in the directions of bits: every
    piece draws the whole way to its neighbours' centres and is cut to its own
    diamond, so the halves of neighbouring pieces meet exactly."""
    c = Canvas(TILE_W, TILE_H)
    cx, cy = TILE_W / 2, TILE_H / 2
    ends = [(cx + dx, cy + dy) for bit, (dx, dy) in ROAD_DIRECTIONS if bits & bit]
    for colour, width in ROAD_LAYERS:
        for end in ends:
            c.stroke([(cx, cy), end], colour, width)
    c.clip(diamond_mask(c, TILE_W / 2, TILE_H / 2))
    return c.image()


def move_point():
    """A point of the march-path preview; the map tints it by side."""
    c = Canvas(64, 32)
    c.ellipse(32, 16, 29, 13.5, (255, 255, 255, 70), (60, 60, 60, 160), 7)
    c.ellipse(32, 16, 28, 12.5, None, WHITE, 4.5)
    c.ellipse(32, 16, 6, 3, WHITE)
    return c.image()


def small_city():
    """A city on the small map: white, so that the owner's colour tints it."""
    c = Canvas(64, 64)
    c.circle(32, 32, 27, WHITE, (50, 50, 50), 6)
    c.circle(32, 32, 9, (210, 210, 210))
    return c.image()


# ------------------------------------------------------------ ground marks
def _tufts(c, rng, n, cx, cy, spread, colour):
    for _ in range(n):
        x, y = cx + rng.uniform(-spread, spread), cy + rng.uniform(-spread / 2, spread / 2)
        for lean in (-1.6, 0, 1.6):
            c.stroke([(x, y), (x + lean, y - rng.uniform(3, 5))], colour, 1.2)


def _flowers(c, rng, n, cx, cy, spread, petal):
    for _ in range(n):
        x, y = cx + rng.uniform(-spread, spread), cy + rng.uniform(-spread / 2, spread / 2)
        c.stroke([(x, y + 3), (x, y)], GRASS_DARK, 1)
        c.circle(x, y, 1.8, petal)
        c.circle(x, y, 0.7, (250, 220, 80))


def ground_mark(n):
    """Flat marks on the grass; the sprite's anchor lies a quarter of the way up."""
    rng = random.Random(100 + n)
    if n == 0:
        c = Canvas(44, 28)
        _tufts(c, rng, 5, 22, 20, 14, darker(GRASS, 0.25))
    elif n == 1:
        c = Canvas(60, 32)
        pts = [(30 + 24 * (0.8 + 0.2 * rng.random()) * cos, 23 + 9 * (0.8 + 0.2 * rng.random()) * sin)
               for cos, sin in _circle_dirs(12)]
        c.poly(pts, rgba(DIRT, 200))
        for _ in range(9):
            c.circle(30 + rng.uniform(-16, 16), 23 + rng.uniform(-5, 5), rng.uniform(0.8, 1.6),
                     rgba(DIRT_DARK, 170))
    elif n == 2:
        c = Canvas(44, 28)
        for _ in range(4):
            x, y, r = 22 + rng.uniform(-13, 13), 20 + rng.uniform(-4, 4), rng.uniform(2.2, 3.6)
            c.ellipse(x, y + 0.8, r, r * 0.55, (40, 40, 30, 70))
            c.gellipse(x, y, r, r * 0.6, lighter(STONE, 0.2), STONE_DARK, darker(STONE_DARK, 0.3), 0.7)
    elif n in (3, 4):
        c = Canvas(44, 28)
        _tufts(c, rng, 3, 22, 21, 12, darker(GRASS, 0.2))
        _flowers(c, rng, 6, 22, 20, 13, (250, 212, 60) if n == 3 else (226, 200, 246))
    elif n == 5:
        c = Canvas(68, 36)
        c.ellipse(34, 27, 30, 8, rgba(darker(GRASS, 0.12), 150))
        _tufts(c, rng, 4, 34, 27, 20, darker(GRASS, 0.3))
    else:
        c = Canvas(52, 28)
        c.ellipse(26, 21, 22, 6.5, rgba(DIRT_DARK, 120))
        c.gellipse(26, 20.5, 19, 5, WATER_LIGHT, WATER)
        c.ellipse(20, 19.5, 5, 1.2, (255, 255, 255, 120))
    return c.image()


def _circle_dirs(n):
    return [(math.cos(2 * math.pi * i / n), math.sin(2 * math.pi * i / n)) for i in range(n)]


def pictures():
    out = {"surface.png": surface, "see.png": fog, "moveLine.png": move_point,
           "smallCity.png": small_city}
    for n in range(7):
        out["surfaceZ%d.png" % n] = lambda n=n: ground_mark(n)
    for bits in range(1, 16):
        out["line%d.png" % bits] = lambda bits=bits: road(bits)
    return out
