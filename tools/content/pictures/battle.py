"""The ground behind the battle view, one picture per orientation of the
battle layout (war/battleground0.png and war/battleground1.png, 1280 x 720):
grass with soft patches, the road between the two city ends at the screen's
left and right edges, and scenery along the top and bottom borders, away
from the battle points.

Orientation 0 has its higher city on the left (the road runs down to the
right), orientation 1 on the right; the second is the mirror of the first."""
import random

from PIL import Image, ImageDraw, ImageFilter, ImageOps

from .canvas import DIRT, DIRT_DARK, GRASS, GRASS_DARK, GRASS_LIGHT, darker, lighter, mix, rgba
from . import scenery

W, H = 1280, 720
# The road in picture pixels (y down) for orientation 0: from the left city
# end to the right one, through gentle bends.
ROAD = [(-20, 300), (90, 312), (260, 330), (460, 352), (640, 360), (820, 368), (1020, 390), (1190, 408),
        (1300, 418)]
# Scenery along the borders: (picture, x, y of its foot), kept out of the
# points' columns in the middle of the screen.
SCENERY = [("decorate1.png", 70, 120), ("decorate8.png", 180, 70), ("decorate13.png", 1215, 120),
           ("decorate2.png", 1180, 600), ("decorate11.png", 1250, 690), ("decorate19.png", 40, 690),
           ("decorate6.png", 110, 660), ("decorate15.png", 640, 712), ("decorate24.png", 350, 700),
           ("decorate22.png", 930, 706), ("decorate9.png", 1250, 250), ("decorate18.png", 30, 470)]


def _ground(rng):
    """Grass with large soft patches of lighter and darker green."""
    im = Image.new("RGBA", (W, H), rgba(GRASS))
    patches = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    d = ImageDraw.Draw(patches)
    for _ in range(70):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        rx, ry = rng.uniform(40, 150), rng.uniform(20, 70)
        colour = GRASS_DARK if rng.random() < 0.55 else GRASS_LIGHT
        d.ellipse([x - rx, y - ry, x + rx, y + ry], fill=rgba(colour, 90))
    im.alpha_composite(patches.filter(ImageFilter.GaussianBlur(28)))
    # A light vignette keeps the eye in the middle of the field.
    shade = Image.new("L", (W, H), 0)
    ImageDraw.Draw(shade).rectangle([0, 0, W, H], outline=90, width=70)
    shade = shade.filter(ImageFilter.GaussianBlur(60))
    im.alpha_composite(Image.merge("RGBA", (Image.new("L", (W, H), 20),) * 3 + (shade,)))
    return im


def _tufts(im, rng):
    d = ImageDraw.Draw(im)
    for _ in range(900):
        x, y = rng.uniform(0, W), rng.uniform(0, H)
        colour = darker(GRASS, 0.18) if rng.random() < 0.6 else lighter(GRASS, 0.2)
        d.line([(x, y), (x + rng.uniform(-1.5, 1.5), y - rng.uniform(2, 4))], fill=rgba(colour, 160), width=1)


def _road(im):
    layer = Image.new("RGBA", (W * 2, H * 2), (0, 0, 0, 0))
    d = ImageDraw.Draw(layer)
    pts = [(x * 2, y * 2) for x, y in ROAD]
    for colour, width in ((rgba(DIRT_DARK, 255), 64), (rgba(DIRT, 255), 50), (rgba(lighter(DIRT, 0.15), 255), 14)):
        d.line(pts, fill=colour, width=width, joint="curve")
        for x, y in pts:
            d.ellipse([x - width / 2, y - width / 2, x + width / 2, y + width / 2], fill=colour)
    layer = layer.resize((W, H), Image.BOX).filter(ImageFilter.GaussianBlur(1.2))
    im.alpha_composite(layer)


def _ruts(im, rng):
    """Wheel ruts and stones along the road."""
    d = ImageDraw.Draw(im)
    for (x0, y0), (x1, y1) in zip(ROAD, ROAD[1:]):
        for _ in range(12):
            t = rng.random()
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t + rng.uniform(-9, 9)
            d.ellipse([x - 2, y - 1.2, x + 2, y + 1.2], fill=rgba(mix(DIRT_DARK, DIRT, 0.4), 200))


def battleground(position, pictures):
    rng = random.Random(41)
    im = _ground(rng)
    _tufts(im, rng)
    _road(im)
    _ruts(im, rng)
    for name, x, y in SCENERY:
        piece = pictures[name]()
        # Decorations stand on the point three quarters down their picture.
        im.alpha_composite(piece, (int(x - piece.width / 2), int(y - piece.height * 0.75)))
    # Opaque, as the view shows it over its black frame: an opaque picture is
    # copied, where one with any translucent pixel is blended every frame.
    im = Image.alpha_composite(Image.new("RGBA", (W, H), (0, 0, 0, 255)), im)
    return im if position == 0 else ImageOps.mirror(im)


def pictures():
    found = scenery.pictures()
    return {"war/battleground%d.png" % p: (lambda p=p: battleground(p, found)) for p in (0, 1)}
