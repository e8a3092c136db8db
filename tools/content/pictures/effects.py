"""Pieces for the animation layouts under res/animation/: the selection
cursor (white, the map tints it by side) and the three hit effects of the
battle view (blade, arrow, blast)."""
from .canvas import Canvas, GOLD, IRON, SILVER, WHITE, WOOD_DARK, lighter, rgba
from .icons import star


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


def pictures():
    return {"animation/cursor.png": cursor, "animation/hitBlade.png": hit_blade,
            "animation/hitArrow.png": hit_arrow, "animation/hitBlast.png": hit_blast}
