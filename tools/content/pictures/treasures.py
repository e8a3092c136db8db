"""Class-treasure skill icons treasureIcon/icon_N.jpg: a framed square whose
colour tells the attribute the treasure works on (red Might, blue Tactics,
green Stewardship, purple Charisma, gold all of them) and the treasure drawn
in front."""
import math

from .canvas import (ATTRIBUTE, Canvas, CLOTH, GOLD, GOLD_DARK, INK, SILVER, SILVER_DARK, SS,
                     WHITE, WOOD, WOOD_DARK, darker, lighter)
from . import icons

SIZE = 64
M, T, S, C = ATTRIBUTE
ALL = (196, 150, 40)


def compass(t, u):
    t.circle(20 * u, 20 * u, 13 * u, GOLD)
    t.circle(20 * u, 20 * u, 10 * u, CLOTH)
    t.poly([(20 * u, 11 * u), (23 * u, 20 * u), (20 * u, 29 * u), (17 * u, 20 * u)], (200, 50, 40))
    t.poly([(20 * u, 20 * u), (23 * u, 20 * u), (20 * u, 29 * u), (17 * u, 20 * u)], SILVER_DARK)


def horn(t, u):
    t.poly([(7 * u, 14 * u), (12 * u, 10 * u), (30 * u, 24 * u), (33 * u, 31 * u), (26 * u, 30 * u)], (230, 214, 170))
    t.ellipse(9.5 * u, 12 * u, 3.5 * u, 4.5 * u, WOOD_DARK)
    t.stroke([(18 * u, 17 * u), (15 * u, 22 * u)], GOLD_DARK, 1.6 * u)


def girdle(t, u):
    t.rect(5 * u, 16 * u, 35 * u, 24 * u, WOOD)
    t.rect(15 * u, 13 * u, 25 * u, 27 * u, GOLD, radius=2 * u)
    t.rect(18 * u, 16 * u, 22 * u, 24 * u, WOOD_DARK)


def owl(t, u):
    t.stroke([(12 * u, 4 * u), (20 * u, 12 * u), (28 * u, 4 * u)], GOLD_DARK, 1.2 * u, caps=False)
    t.ellipse(20 * u, 23 * u, 11 * u, 12 * u, (150, 110, 70))
    for x in (15.5, 24.5):
        t.circle(x * u, 20 * u, 4 * u, WHITE)
        t.circle(x * u, 20 * u, 1.8 * u, INK)
    t.poly([(18.5 * u, 24 * u), (21.5 * u, 24 * u), (20 * u, 27 * u)], GOLD)


def book(t, u, cover=(60, 120, 70)):
    t.rect(9 * u, 7 * u, 31 * u, 33 * u, cover, radius=2 * u)
    t.rect(12 * u, 9 * u, 31 * u, 31 * u, CLOTH)
    t.rect(9 * u, 7 * u, 13 * u, 33 * u, darker(cover, 0.2))
    icons.coin(t, u, 22 * u, 20 * u, 6 * u, mark=None)


def tongue(t, u):
    t.ellipse(20 * u, 17 * u, 14 * u, 10 * u, SILVER)
    t.poly([(12 * u, 24 * u), (10 * u, 33 * u), (19 * u, 26 * u)], SILVER)
    for x in (14, 20, 26):
        t.circle(x * u, 17 * u, 1.8 * u, SILVER_DARK)


def scroll(t, u):
    t.rect(10 * u, 8 * u, 30 * u, 32 * u, CLOTH)
    t.ellipse(20 * u, 8 * u, 11 * u, 3 * u, darker(CLOTH, 0.15))
    t.ellipse(20 * u, 32 * u, 11 * u, 3 * u, darker(CLOTH, 0.15))
    for y in (14, 18, 22):
        t.stroke([(14 * u, y * u), (26 * u, y * u)], WOOD, 1 * u)
    t.circle(24 * u, 27 * u, 3.2 * u, (190, 40, 40))


def oath(t, u):
    icons.soldier_shield(t, u)
    icons.star(t, 20 * u, 18 * u, 5 * u, GOLD)


def mask(t, u):
    t.poly([(7 * u, 12 * u), (33 * u, 12 * u), (30 * u, 26 * u), (20 * u, 33 * u), (10 * u, 26 * u)], (210, 60, 50))
    for x in (14, 26):
        t.ellipse(x * u, 19 * u, 3.5 * u, 2.2 * u, INK)
    t.stroke([(20 * u, 12 * u), (20 * u, 28 * u)], darker((210, 60, 50), 0.3), 1.4 * u, caps=False)


def robe(t, u):
    t.poly([(13 * u, 6 * u), (27 * u, 6 * u), (34 * u, 14 * u), (30 * u, 18 * u), (28 * u, 15 * u),
            (29 * u, 34 * u), (11 * u, 34 * u), (12 * u, 15 * u), (10 * u, 18 * u), (6 * u, 14 * u)], (70, 130, 80))
    t.poly([(16 * u, 6 * u), (20 * u, 14 * u), (24 * u, 6 * u)], CLOTH)
    t.stroke([(20 * u, 14 * u), (20 * u, 34 * u)], GOLD, 1.4 * u, caps=False)


def torc(t, u):
    t.arc(20 * u, 20 * u, 13 * u, 12 * u, 120, 420, GOLD, 4 * u)
    for a in (120, 60):
        x, y = 20 * u + 13 * u * math.cos(math.radians(a)), 20 * u + 12 * u * math.sin(math.radians(a))
        t.circle(x, y, 3.5 * u, (200, 50, 40))


def lamp(t, u):
    t.poly([(6 * u, 24 * u), (14 * u, 18 * u), (30 * u, 18 * u), (34 * u, 14 * u), (32 * u, 22 * u),
            (26 * u, 28 * u), (12 * u, 28 * u)], GOLD)
    t.rect(16 * u, 28 * u, 24 * u, 32 * u, GOLD_DARK)
    t.poly([(6 * u, 24 * u), (4 * u, 16 * u), (8 * u, 10 * u), (9 * u, 18 * u)], (250, 170, 50))


def scales(t, u):
    t.stroke([(20 * u, 6 * u), (20 * u, 32 * u)], GOLD_DARK, 2 * u)
    t.stroke([(8 * u, 11 * u), (32 * u, 11 * u)], GOLD_DARK, 2 * u)
    for x in (8, 32):
        t.stroke([(x * u, 11 * u), ((x - 5) * u, 22 * u), ((x + 5) * u, 22 * u), (x * u, 11 * u)], GOLD_DARK, 0.8 * u)
        t.pieslice(x * u, 22 * u, 6 * u, 4 * u, 0, 180, GOLD)
    t.rect(13 * u, 31 * u, 27 * u, 34 * u, GOLD)


def rising_star(t, u):
    icons.star(t, 20 * u, 21 * u, 15 * u, GOLD)
    t.stroke([(5 * u, 34 * u), (12 * u, 27 * u)], WHITE, 1.6 * u)
    t.stroke([(10 * u, 36 * u), (15 * u, 31 * u)], WHITE, 1.2 * u)


def seal(t, u, colour=(190, 40, 40)):
    t.rect(16 * u, 6 * u, 24 * u, 18 * u, WOOD, radius=3 * u)
    t.rect(10 * u, 18 * u, 30 * u, 24 * u, WOOD_DARK)
    t.ellipse(20 * u, 30 * u, 12 * u, 4 * u, colour)


def medal(t, u):
    icons.money_merit(t, u)


def twin_banner(t, u):
    for x, col in ((11, (200, 50, 40)), (23, (50, 90, 190))):
        t.stroke([(x * u, 36 * u), (x * u, 5 * u)], WOOD_DARK, 2 * u)
        t.poly([(x * u, 6 * u), ((x + 11) * u, 9 * u), (x * u, 17 * u)], col)


def steward_seal(t, u):
    seal(t, u, GOLD)
    icons.coin(t, u, 30 * u, 12 * u, 5 * u, mark=None)


# Icon number: (symbol, colour of the plate).
TREASURES = {
    1: (icons.command_attack, M), 2: (icons.hero_tactics, T), 3: (compass, S), 4: (horn, C),
    5: (girdle, M), 6: (owl, T), 7: (book, S), 8: (tongue, C), 9: (scroll, S), 10: (oath, M),
    11: (mask, M), 12: (robe, S), 13: (icons.hero_charisma, ALL), 14: (torc, M), 15: (lamp, C),
    16: (scales, M), 17: (scales, S), 18: (rising_star, ALL), 19: (seal, S), 20: (medal, M),
    21: (twin_banner, T), 22: (steward_seal, S),
}


def treasure_icon(n):
    draw, colour = TREASURES[n]
    c = Canvas(SIZE, SIZE, darker(colour, 0.55))
    c.grect(3, 3, SIZE - 3, SIZE - 3, lighter(colour, 0.1), darker(colour, 0.35), radius=6)
    c.rect(1.5, 1.5, SIZE - 1.5, SIZE - 1.5, None, GOLD_DARK, 2.5, radius=7)
    c.rect(4, 4, SIZE - 4, SIZE - 4, None, (255, 236, 170, 120), 1, radius=5)
    u = (SIZE - 12) / 40.0
    sub = Canvas(SIZE, SIZE)
    draw(sub, u)
    sub.outline(1.6)
    # Centre the symbol's 40-unit grid in the frame.
    c.im.alpha_composite(sub.im, (6 * SS, 6 * SS))
    return c.image("RGB")


def pictures():
    return {"treasureIcon/icon_%d.jpg" % n: (lambda n=n: treasure_icon(n)) for n in TREASURES}
