"""Drawing surface shared by every picture: shapes are drawn four times larger
and scaled down at the end, which gives smooth edges without depending on the
anti-aliasing of the drawing library. Coordinates are final pixels (floats
allowed), y pointing down."""
import contextlib

from PIL import Image, ImageDraw, ImageFilter, ImageFont

SS = 4  # supersampling factor
FONT_DIR = "/usr/share/fonts/truetype/dejavu"

# One palette for the whole set.
INK = (38, 30, 26, 255)          # outlines
WHITE = (255, 255, 255, 255)
SHADOW = (20, 24, 16, 70)        # ground shadows under scenery
GRASS = (112, 152, 74)
GRASS_DARK = (88, 128, 60)
GRASS_LIGHT = (136, 174, 88)
DIRT = (196, 162, 112)
DIRT_DARK = (122, 92, 58)
STONE = (168, 166, 160)
STONE_DARK = (104, 102, 104)
WOOD = (150, 102, 60)
WOOD_DARK = (98, 64, 38)
ROOF = (186, 68, 48)
ROOF_BLUE = (70, 96, 150)
WALL = (222, 204, 168)
GOLD = (246, 196, 58)
GOLD_DARK = (176, 122, 24)
SILVER = (214, 220, 228)
SILVER_DARK = (128, 136, 150)
IRON = (140, 150, 164)
IRON_DARK = (78, 86, 100)
LEAF = (70, 132, 58)
LEAF_DARK = (44, 96, 44)
PINE = (46, 104, 70)
PINE_DARK = (28, 74, 52)
WATER = (78, 142, 198)
WATER_LIGHT = (150, 200, 236)
CLOTH = (232, 224, 204)

# Badge colours per hero attribute (0 Might, 1 Tactics, 2 Stewardship, 3 Charisma).
ATTRIBUTE = [(196, 58, 48), (56, 102, 186), (70, 146, 76), (140, 76, 170)]


def rgba(c, a=255):
    return c if len(c) == 4 else (c[0], c[1], c[2], a)


def mix(a, b, t):
    """Colour between a (t = 0) and b (t = 1)."""
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def lighter(c, t=0.35):
    return mix(rgba(c), (255, 255, 255, rgba(c)[3]), t)


def darker(c, t=0.35):
    return mix(rgba(c), (0, 0, 0, rgba(c)[3]), t)


def font(size):
    return ImageFont.truetype("%s/DejaVuSans-Bold.ttf" % FONT_DIR, max(1, int(round(size * SS))),
                              layout_engine=ImageFont.Layout.BASIC)


class Canvas:
    def __init__(self, w, h, background=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.im = Image.new("RGBA", (w * SS, h * SS), rgba(background))
        self.draw = ImageDraw.Draw(self.im)

    # ------------------------------------------------------------ shapes
    def _paint(self, colour, paint):
        """Runs paint(draw) with the colour; a see-through colour is drawn on
        its own layer and laid over, so that it blends instead of replacing."""
        if colour is None or rgba(colour)[3] == 255:
            paint(self.draw)
            return
        layer = Image.new("RGBA", self.im.size, (0, 0, 0, 0))
        paint(ImageDraw.Draw(layer))
        self.im.alpha_composite(layer)

    @staticmethod
    def _pts(pts):
        return [(x * SS, y * SS) for x, y in pts]

    def poly(self, pts, fill=None, line=None, width=1.0):
        if fill is not None:
            self._paint(fill, lambda d: d.polygon(self._pts(pts), fill=rgba(fill)))
        if line is not None:
            self.stroke(list(pts) + [pts[0]], line, width)

    def ellipse(self, cx, cy, rx, ry, fill=None, line=None, width=1.0):
        box = [(cx - rx) * SS, (cy - ry) * SS, (cx + rx) * SS, (cy + ry) * SS]
        if fill is not None:
            self._paint(fill, lambda d: d.ellipse(box, fill=rgba(fill)))
        if line is not None:
            self._paint(line, lambda d: d.ellipse(box, outline=rgba(line), width=int(round(width * SS))))

    def circle(self, cx, cy, r, fill=None, line=None, width=1.0):
        self.ellipse(cx, cy, r, r, fill, line, width)

    def rect(self, x0, y0, x1, y1, fill=None, line=None, width=1.0, radius=0.0):
        box = [x0 * SS, y0 * SS, x1 * SS, y1 * SS]
        w = int(round(width * SS))
        for colour, kw in ((fill, {"fill": fill and rgba(fill)}), (line, {"outline": line and rgba(line), "width": w})):
            if colour is not None:
                self._paint(colour, lambda d, kw=kw: d.rounded_rectangle(box, radius * SS, **kw) if radius > 0
                            else d.rectangle(box, **kw))

    def stroke(self, pts, colour, width, caps=True):
        """A polyline with round joints and, when caps is true, round ends."""
        p = self._pts(pts)
        w = width * SS

        def paint(d):
            d.line(p, fill=rgba(colour), width=max(1, int(round(w))), joint="curve")
            if caps:
                r = w / 2.0
                for x, y in (p[0], p[-1]):
                    d.ellipse([x - r, y - r, x + r, y + r], fill=rgba(colour))
        self._paint(colour, paint)

    def arc(self, cx, cy, rx, ry, start, end, colour, width):
        box = [(cx - rx) * SS, (cy - ry) * SS, (cx + rx) * SS, (cy + ry) * SS]
        self._paint(colour, lambda d: d.arc(box, start, end, fill=rgba(colour),
                                            width=max(1, int(round(width * SS)))))

    def pieslice(self, cx, cy, rx, ry, start, end, fill):
        box = [(cx - rx) * SS, (cy - ry) * SS, (cx + rx) * SS, (cy + ry) * SS]
        self._paint(fill, lambda d: d.pieslice(box, start, end, fill=rgba(fill)))

    def text(self, x, y, s, size, fill=WHITE, line=None, width=1.0):
        """Text centred on (x, y), with an optional outline of the given width."""
        self._paint(fill, lambda d: d.text((x * SS, y * SS), s, font=font(size), fill=rgba(fill),
                                           anchor="mm", stroke_width=int(round(width * SS)) if line else 0,
                                           stroke_fill=line and rgba(line)))

    # ------------------------------------------------------------ fills
    def gradient_mask(self, mask, top, bottom, y0=0.0, y1=None):
        """Paints a vertical gradient from y0 (top colour) to y1 (bottom
        colour) through a mask image of the canvas's working size."""
        y1 = self.h if y1 is None else y1
        ramp = Image.new("RGBA", (1, self.h * SS))
        for y in range(self.h * SS):
            t = min(1.0, max(0.0, (y / SS - y0) / max(1e-6, y1 - y0)))
            ramp.putpixel((0, y), rgba(mix(rgba(top), rgba(bottom), t)))
        layer = ramp.resize((self.w * SS, self.h * SS), Image.NEAREST)
        clear = Image.new("RGBA", layer.size, (0, 0, 0, 0))
        self.im.alpha_composite(Image.composite(layer, clear, mask))

    def new_mask(self):
        m = Image.new("L", self.im.size, 0)
        return m, ImageDraw.Draw(m)

    def gpoly(self, pts, top, bottom, line=None, width=1.0, y0=None, y1=None):
        """Polygon filled with a vertical gradient over its own height."""
        m, d = self.new_mask()
        d.polygon(self._pts(pts), fill=255)
        ys = [p[1] for p in pts]
        self.gradient_mask(m, top, bottom, min(ys) if y0 is None else y0, max(ys) if y1 is None else y1)
        if line is not None:
            self.stroke(list(pts) + [pts[0]], line, width)

    def gellipse(self, cx, cy, rx, ry, top, bottom, line=None, width=1.0):
        m, d = self.new_mask()
        d.ellipse([(cx - rx) * SS, (cy - ry) * SS, (cx + rx) * SS, (cy + ry) * SS], fill=255)
        self.gradient_mask(m, top, bottom, cy - ry, cy + ry)
        if line is not None:
            self.ellipse(cx, cy, rx, ry, None, line, width)

    def grect(self, x0, y0, x1, y1, top, bottom, radius=0.0, line=None, width=1.0):
        m, d = self.new_mask()
        if radius > 0:
            d.rounded_rectangle([x0 * SS, y0 * SS, x1 * SS, y1 * SS], radius * SS, fill=255)
        else:
            d.rectangle([x0 * SS, y0 * SS, x1 * SS, y1 * SS], fill=255)
        self.gradient_mask(m, top, bottom, y0, y1)
        if line is not None:
            self.rect(x0, y0, x1, y1, None, line, width, radius)

    # ------------------------------------------------------------ layers
    def layer(self):
        return Canvas(self.w, self.h)

    @contextlib.contextmanager
    def outlined(self, width=1.5, colour=INK):
        """A fresh layer for one object: what is drawn on it gets its outline
        (see outline) and is then laid over this canvas."""
        t = self.layer()
        yield t
        t.outline(width, colour)
        self.paste(t)

    def paste(self, other, opacity=1.0):
        im = other.im
        if opacity < 1.0:
            im = im.copy()
            im.putalpha(im.getchannel("A").point(lambda v: int(v * opacity)))
        self.im.alpha_composite(im)

    def clip(self, mask):
        """Keeps only what lies inside mask (an L image of the working size)."""
        a = Image.composite(self.im.getchannel("A"), Image.new("L", self.im.size, 0), mask)
        self.im.putalpha(a)

    def outline(self, width=1.5, colour=INK):
        """Puts a rim of the given width (final pixels) around everything drawn
        so far: the cartoon outline that every object of the set has."""
        alpha = self.im.getchannel("A")
        grown = alpha.filter(ImageFilter.GaussianBlur(width * SS * 0.5))
        grown = grown.point(lambda v: min(255, v * 5))
        grown = Image.composite(Image.new("L", alpha.size, 255), grown, alpha)
        rim = Image.new("RGBA", self.im.size, rgba(colour))
        rim.putalpha(grown.point(lambda v: v * rgba(colour)[3] // 255))
        rim.alpha_composite(self.im)
        self.im = rim
        self.draw = ImageDraw.Draw(self.im)

    def image(self, mode="RGBA"):
        out = self.im.resize((self.w, self.h), Image.BOX)
        return out if mode == "RGBA" else out.convert(mode)
