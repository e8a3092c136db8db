"""List and dialog icons: hero types, soldier kinds, war resources, account
money kinds, VIP, buildings, battle commands, power flags, help pages and the
city-level mark. Round badges stand for people (hero types), rounded squares
for troops; resources are drawn as the thing itself."""
import math

from .canvas import (ATTRIBUTE, Canvas, CLOTH, GOLD, GOLD_DARK, INK, IRON, IRON_DARK, ROOF,
                     ROOF_BLUE, SILVER, SILVER_DARK, STONE, WALL, WHITE, WOOD, WOOD_DARK, darker,
                     lighter)


def badge(c, colour, square=False):
    """The round (or rounded-square) plate behind a symbol, filling c."""
    s = c.w
    m = max(1.0, s / 20.0)
    if square:
        c.grect(m, m, s - m, s - m, lighter(colour, 0.25), darker(colour, 0.2), radius=s * 0.2,
                line=INK, width=m)
    else:
        c.gellipse(s / 2, s / 2, s / 2 - m, s / 2 - m, lighter(colour, 0.25), darker(colour, 0.2), INK, m)
    c.ellipse(s / 2, s * 0.3, s * 0.28, s * 0.1, (255, 255, 255, 50))


def symbol_icon(size, colour, draw, square=False, plate=True):
    """A badge with a symbol: draw(t, u) paints in units u = size / 40 on a 40-unit grid."""
    c = Canvas(size, size)
    if plate:
        badge(c, colour, square)
    with c.outlined(max(0.8, size / 28.0)) as t:
        draw(t, size / 40.0)
    return c.image()


# ------------------------------------------------------------ hero types
def sword(t, u, x0, y0, x1, y1, blade=SILVER):
    ang = math.atan2(y1 - y0, x1 - x0)
    nx, ny = -math.sin(ang), math.cos(ang)
    gx, gy = x0 + (x1 - x0) * 0.28, y0 + (y1 - y0) * 0.28
    t.poly([(gx + nx * 2.2 * u, gy + ny * 2.2 * u), (x1, y1), (gx - nx * 2.2 * u, gy - ny * 2.2 * u)], blade)
    t.stroke([(gx + nx * 5 * u, gy + ny * 5 * u), (gx - nx * 5 * u, gy - ny * 5 * u)], GOLD, 2.4 * u)
    t.stroke([(x0, y0), (gx, gy)], WOOD_DARK, 2.6 * u)


def hero_might(t, u):
    sword(t, u, 10 * u, 31 * u, 31 * u, 9 * u)
    sword(t, u, 30 * u, 31 * u, 9 * u, 9 * u)


def hero_tactics(t, u):
    cx, cy = 20 * u, 29 * u
    for i in range(7):
        a0 = math.radians(200 + i * 20)
        a1 = math.radians(200 + (i + 1) * 20)
        t.poly([(cx, cy), (cx + 17 * u * math.cos(a0), cy + 17 * u * math.sin(a0)),
                (cx + 17 * u * math.cos(a1), cy + 17 * u * math.sin(a1))], CLOTH if i % 2 else WHITE)
    t.circle(cx, cy, 2.5 * u, WOOD_DARK)


def hero_stewardship(t, u):
    t.stroke([(12 * u, 31 * u), (25 * u, 16 * u)], WOOD, 3.2 * u)
    t.poly([(19 * u, 9 * u), (31 * u, 19 * u), (28 * u, 23 * u), (16 * u, 13 * u)], IRON)
    t.circle(29 * u, 29 * u, 5 * u, GOLD)


def hero_charisma(t, u):
    t.poly([(9 * u, 28 * u), (9 * u, 13 * u), (15 * u, 20 * u), (20 * u, 10 * u), (25 * u, 20 * u),
            (31 * u, 13 * u), (31 * u, 28 * u)], GOLD)
    t.rect(9 * u, 27 * u, 31 * u, 31 * u, GOLD_DARK)
    t.circle(20 * u, 22 * u, 2.2 * u, (220, 40, 60))


HERO_SYMBOLS = [hero_might, hero_tactics, hero_stewardship, hero_charisma]


def hero_icon(kind, size):
    return symbol_icon(size, ATTRIBUTE[kind], HERO_SYMBOLS[kind])


# ------------------------------------------------------------ soldier kinds
def spear(t, u, x0, y0, x1, y1, head=SILVER, reach=6.0):
    t.stroke([(x0, y0), (x1, y1)], WOOD, 2.4 * u)
    ang = math.atan2(y1 - y0, x1 - x0)
    nx, ny = -math.sin(ang), math.cos(ang)
    tip = (x1 + math.cos(ang) * reach * u, y1 + math.sin(ang) * reach * u)
    t.poly([(x1 + nx * 3 * u, y1 + ny * 3 * u), tip, (x1 - nx * 3 * u, y1 - ny * 3 * u)], head)


def bow(t, u, long=False):
    h = 14 if long else 11
    t.arc(14 * u, 20 * u, 10 * u, h * u, 290, 70, WOOD, 3 * u)
    top = (14 * u + 10 * u * math.cos(math.radians(290)), 20 * u + h * u * math.sin(math.radians(290)))
    bottom = (top[0], 40 * u - top[1])
    t.stroke([top, bottom], CLOTH, 1 * u)
    arrows = (20, 14, 26) if long else (20,)
    for y in arrows:
        t.stroke([(10 * u, y * u), (30 * u, y * u)], WOOD_DARK, 1.6 * u)
        t.poly([(30 * u, (y - 2.5) * u), (35 * u, y * u), (30 * u, (y + 2.5) * u)], SILVER)


def soldier_spearmen(t, u):
    spear(t, u, 9 * u, 33 * u, 28 * u, 12 * u)


def soldier_archers(t, u):
    bow(t, u)


def soldier_shield(t, u):
    t.poly([(11 * u, 9 * u), (29 * u, 9 * u), (29 * u, 22 * u), (20 * u, 33 * u), (11 * u, 22 * u)], ROOF_BLUE)
    t.poly([(17 * u, 9 * u), (23 * u, 9 * u), (23 * u, 30 * u), (20 * u, 33 * u), (17 * u, 30 * u)], SILVER)


def soldier_halberd(t, u):
    t.stroke([(10 * u, 34 * u), (28 * u, 8 * u)], WOOD, 2.4 * u)
    t.poly([(22 * u, 12 * u), (32 * u, 12 * u), (31 * u, 22 * u), (20 * u, 17 * u)], SILVER)
    t.poly([(26 * u, 10 * u), (31 * u, 3 * u), (29 * u, 11 * u)], SILVER)


def soldier_cavalry(t, u):
    horse = (150, 104, 66)
    t.poly([(12 * u, 34 * u), (14 * u, 18 * u), (21 * u, 8 * u), (24 * u, 4 * u), (25 * u, 9 * u),
            (33 * u, 19 * u), (31 * u, 23 * u), (24 * u, 20 * u), (24 * u, 34 * u)], horse)
    t.poly([(14 * u, 18 * u), (21 * u, 8 * u), (18 * u, 10 * u), (12 * u, 20 * u), (11 * u, 30 * u)],
           (70, 46, 30))
    t.circle(24 * u, 13 * u, 1.3 * u, INK)


def soldier_longbow(t, u):
    bow(t, u, long=True)


def soldier_catapult(t, u):
    t.stroke([(8 * u, 28 * u), (32 * u, 28 * u)], WOOD, 3 * u)
    t.stroke([(14 * u, 28 * u), (20 * u, 20 * u), (26 * u, 28 * u)], WOOD_DARK, 2 * u)
    t.stroke([(20 * u, 21 * u), (31 * u, 8 * u)], WOOD, 2.4 * u)
    t.circle(31 * u, 8 * u, 3.5 * u, STONE)
    for x in (11, 29):
        t.circle(x * u, 31 * u, 3.6 * u, WOOD_DARK)
        t.circle(x * u, 31 * u, 1.2 * u, GOLD)


# Soldier kind: (symbol, raised from levies (100) or veterans (99)).
SOLDIERS = {100: (soldier_spearmen, 100), 101: (soldier_archers, 100), 200: (soldier_shield, 100),
            201: (soldier_halberd, 99), 202: (soldier_cavalry, 99), 203: (soldier_longbow, 99),
            300: (soldier_catapult, 99)}
LEVY, VETERAN = (150, 112, 64), (70, 92, 134)


def soldier_icon(kind, size=40):
    draw, resource = SOLDIERS[kind]
    return symbol_icon(size, LEVY if resource == 100 else VETERAN, draw, square=True)


# ------------------------------------------------------------ war resources
def coin(t, u, x, y, r, face=GOLD, rim=GOLD_DARK, mark="G"):
    t.ellipse(x, y + 1.5 * u, r, r * 0.96, rim)
    t.gellipse(x, y, r, r * 0.96, lighter(face, 0.3), face)
    t.ellipse(x, y, r * 0.72, r * 0.7, None, rim, 1.0 * u)
    if mark:
        t.text(x, y + 0.2 * u, mark, r * 1.0, darker(rim, 0.15))


def res_gold(t, u):
    coin(t, u, 15 * u, 25 * u, 9 * u)
    coin(t, u, 25 * u, 18 * u, 10 * u)


def ingot(t, u, x, y, w, colour, dark):
    t.poly([(x - w, y + 4 * u), (x - w + 3 * u, y - 3 * u), (x + w - 3 * u, y - 3 * u), (x + w, y + 4 * u)], colour)
    t.poly([(x - w + 3 * u, y - 3 * u), (x + w - 3 * u, y - 3 * u), (x + w - 4.5 * u, y - 0.5 * u),
            (x - w + 4.5 * u, y - 0.5 * u)], lighter(colour, 0.3))
    t.stroke([(x - w, y + 4 * u), (x + w, y + 4 * u)], dark, 1 * u)


def res_iron(t, u):
    ingot(t, u, 14 * u, 29 * u, 10 * u, IRON, IRON_DARK)
    ingot(t, u, 27 * u, 29 * u, 10 * u, IRON, IRON_DARK)
    ingot(t, u, 20.5 * u, 21 * u, 10 * u, lighter(IRON, 0.1), IRON_DARK)


def res_horses(t, u):
    t.arc(20 * u, 19 * u, 12 * u, 13 * u, 140, 400, IRON, 6 * u)
    for a in (170, 215, 325, 370):
        x = 20 * u + 12 * u * math.cos(math.radians(a))
        y = 19 * u + 13 * u * math.sin(math.radians(a))
        t.circle(x, y, 1.0 * u, INK)


def helmet(t, u, colour, crest=None):
    t.pieslice(20 * u, 24 * u, 12 * u, 14 * u, 180, 360, colour)
    t.rect(8 * u, 23 * u, 32 * u, 27 * u, darker(colour, 0.2))
    t.rect(18.5 * u, 20 * u, 21.5 * u, 32 * u, darker(colour, 0.25))
    if crest:
        t.poly([(14 * u, 11 * u), (20 * u, 4 * u), (27 * u, 9 * u), (21 * u, 12 * u)], crest)


def res_veterans(t, u):
    helmet(t, u, SILVER, crest=(200, 44, 40))


def res_levies(t, u):
    helmet(t, u, (186, 150, 96))
    spear(t, u, 30 * u, 36 * u, 33 * u, 10 * u, reach=5)


RESOURCES = {0: res_gold, 10: res_iron, 11: res_horses, 99: res_veterans, 100: res_levies}


def resource_icon(kind, size):
    return symbol_icon(size, None, RESOURCES[kind], plate=False)


# ------------------------------------------------------------ account money
def money_silver(t, u):
    coin(t, u, 14 * u, 26 * u, 9 * u, SILVER, SILVER_DARK, "S")
    coin(t, u, 25 * u, 19 * u, 10 * u, SILVER, SILVER_DARK, "S")


def money_merit(t, u):
    t.poly([(13 * u, 4 * u), (19 * u, 4 * u), (22 * u, 16 * u), (16 * u, 18 * u)], (190, 48, 48))
    t.poly([(27 * u, 4 * u), (21 * u, 4 * u), (18 * u, 16 * u), (24 * u, 18 * u)], ROOF_BLUE)
    coin(t, u, 20 * u, 25 * u, 10 * u, (222, 150, 84), (150, 88, 40), None)
    star(t, 20 * u, 25 * u, 6 * u, (250, 226, 150))


def money_gem(t, u):
    gem = (88, 170, 236)
    top = [(9 * u, 15 * u), (14 * u, 8 * u), (26 * u, 8 * u), (31 * u, 15 * u)]
    t.poly(top + [(20 * u, 34 * u)], gem)
    t.poly(top, lighter(gem, 0.35))
    t.poly([(14 * u, 15 * u), (20 * u, 34 * u), (26 * u, 15 * u)], lighter(gem, 0.15))
    t.poly([(15 * u, 10 * u), (19 * u, 10 * u), (17 * u, 13 * u)], WHITE)


def money_jade(t, u):
    jade = (86, 176, 120)
    pts = [(20 * u + 14 * u * math.cos(math.radians(a)), 20 * u + 14 * u * math.sin(math.radians(a)))
           for a in range(30, 390, 60)]
    t.poly(pts, jade)
    t.circle(20 * u, 20 * u, 8.5 * u, lighter(jade, 0.25))
    t.circle(20 * u, 20 * u, 3.2 * u, darker(jade, 0.35))


MONEY = [money_silver, money_merit, money_gem, money_jade]


def money_icon(kind, size=40):
    return symbol_icon(size, None, MONEY[kind], plate=False)


def vip_icon(size=40):
    def draw(t, u):
        t.text(20 * u, 21 * u, "VIP", 13 * u, WHITE, line=darker(GOLD_DARK, 0.3), width=1.2 * u)
    return symbol_icon(size, GOLD, draw)


def mail_mark(size=24):
    """The red badge on the mail button while mail is waiting."""
    def draw(t, u):
        t.text(20 * u, 21 * u, "!", 26 * u, WHITE, line=darker(ROOF, 0.4), width=1.2 * u)
    return symbol_icon(size, ROOF, draw)


def star(t, cx, cy, r, fill, points=5, inner=0.45):
    pts = []
    for i in range(points * 2):
        a = math.radians(-90 + i * 180.0 / points)
        rr = r if i % 2 == 0 else r * inner
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    t.poly(pts, fill)


def level_icon(size=20):
    return symbol_icon(size, None, lambda t, u: star(t, 20 * u, 21 * u, 17 * u, GOLD), plate=False)


# ------------------------------------------------------------ buildings
def building_hall(t, u):
    t.rect(6 * u, 18 * u, 34 * u, 34 * u, WALL)
    t.poly([(4 * u, 18 * u), (20 * u, 7 * u), (36 * u, 18 * u)], ROOF)
    for x in (10, 16, 24, 30):
        t.rect((x - 1.2) * u, 21 * u, (x + 1.2) * u, 32 * u, lighter(WALL, 0.3))
    t.rect(17.5 * u, 25 * u, 22.5 * u, 34 * u, WOOD_DARK)
    t.stroke([(20 * u, 7 * u), (20 * u, 1.5 * u)], WOOD_DARK, 1 * u)
    t.poly([(20 * u, 1.5 * u), (26 * u, 3 * u), (20 * u, 4.5 * u)], (200, 48, 40))


def building_market(t, u):
    t.rect(8 * u, 19 * u, 32 * u, 33 * u, WOOD)
    for i in range(4):
        t.poly([((7 + i * 6.5) * u, 12 * u), ((13.5 + i * 6.5) * u, 12 * u), ((13.5 + i * 6.5) * u, 20 * u),
                ((7 + i * 6.5) * u, 20 * u)], (212, 60, 48) if i % 2 == 0 else CLOTH)
    for x, col in ((13, (230, 120, 40)), (20, (120, 180, 60)), (27, (230, 200, 60))):
        t.circle(x * u, 23 * u, 2.6 * u, col)


def building_treasury(t, u):
    t.rect(7 * u, 18 * u, 33 * u, 33 * u, WOOD)
    t.pieslice(20 * u, 18 * u, 13 * u, 8 * u, 180, 360, lighter(WOOD, 0.15))
    for x in (7, 31):
        t.rect(x * u, 10 * u, (x + 2) * u, 33 * u, GOLD_DARK)
    t.rect(7 * u, 18 * u, 33 * u, 20 * u, GOLD_DARK)
    t.rect(17.5 * u, 19 * u, 22.5 * u, 25 * u, GOLD)


def building_forge(t, u):
    t.poly([(6 * u, 20 * u), (30 * u, 20 * u), (26 * u, 25 * u), (12 * u, 25 * u)], IRON)
    t.poly([(6 * u, 20 * u), (2 * u, 18 * u), (8 * u, 18 * u)], IRON)
    t.rect(14 * u, 25 * u, 24 * u, 30 * u, IRON_DARK)
    t.rect(10 * u, 30 * u, 28 * u, 34 * u, IRON_DARK)
    t.stroke([(24 * u, 17 * u), (34 * u, 6 * u)], WOOD, 2.4 * u)
    t.poly([(28 * u, 4 * u), (34 * u, 10 * u), (37 * u, 6 * u), (32 * u, 1 * u)], IRON)
    t.poly([(13 * u, 19 * u), (15 * u, 12 * u), (18 * u, 16 * u), (20 * u, 10 * u), (22 * u, 19 * u)],
           (250, 150, 40))


def building_stud(t, u):
    t.rect(7 * u, 17 * u, 33 * u, 34 * u, (176, 64, 48))
    t.poly([(5 * u, 18 * u), (12 * u, 8 * u), (28 * u, 8 * u), (35 * u, 18 * u)], darker((176, 64, 48), 0.3))
    t.rect(15 * u, 22 * u, 25 * u, 34 * u, CLOTH)
    t.stroke([(15 * u, 22 * u), (25 * u, 34 * u)], (176, 64, 48), 1.4 * u)
    t.stroke([(25 * u, 22 * u), (15 * u, 34 * u)], (176, 64, 48), 1.4 * u)
    t.arc(20 * u, 14 * u, 3.5 * u, 3.5 * u, 150, 390, IRON, 1.8 * u)


BUILDINGS = {0: building_hall, 1: building_market, 2: building_treasury, 10: building_forge, 11: building_stud}


def building_icon(kind, size=56):
    return symbol_icon(size, (196, 176, 132), BUILDINGS[kind], square=True)


# ------------------------------------------------------------ battle commands
def command_attack(t, u):
    sword(t, u, 9 * u, 31 * u, 32 * u, 8 * u)


def command_resupply(t, u):
    t.rect(16 * u, 7 * u, 24 * u, 33 * u, WHITE)
    t.rect(7 * u, 16 * u, 33 * u, 24 * u, WHITE)


def command_change(t, u):
    t.arc(20 * u, 20 * u, 11 * u, 11 * u, 200, 340, WHITE, 3.5 * u)
    t.arc(20 * u, 20 * u, 11 * u, 11 * u, 20, 160, WHITE, 3.5 * u)
    t.poly([(27 * u, 9 * u), (36 * u, 14 * u), (27 * u, 19 * u)], WHITE)
    t.poly([(13 * u, 21 * u), (4 * u, 26 * u), (13 * u, 31 * u)], WHITE)


COMMANDS = [(command_attack, (196, 58, 48)), (command_resupply, (70, 146, 76)), (command_change, (56, 102, 186))]


def command_icon(n, size=32):
    draw, colour = COMMANDS[n]
    return symbol_icon(size, colour, draw)


# ------------------------------------------------------------ power flags
# 0 to 3 are team 0 (warm colours), 4 to 9 team 1 (cool colours), 10 the neutral power.
FLAG_COLOURS = [(206, 46, 40), (232, 124, 30), (222, 182, 40), (196, 52, 140),
                (44, 84, 206), (40, 164, 210), (30, 146, 124), (92, 64, 178), (150, 84, 210), (60, 150, 64),
                (150, 150, 146)]


def emblem(t, u, n, cx, cy, r):
    if n == 10:
        t.rect(cx - r, cy - r * 0.35, cx + r, cy + r * 0.35, WHITE)
        return
    shape = n % 5
    if shape == 0:
        t.circle(cx, cy, r * 0.8, WHITE)
    elif shape == 1:
        star(t, cx, cy, r, WHITE)
    elif shape == 2:
        t.rect(cx - r * 0.28, cy - r, cx + r * 0.28, cy + r, WHITE)
        t.rect(cx - r, cy - r * 0.28, cx + r, cy + r * 0.28, WHITE)
    elif shape == 3:
        t.poly([(cx, cy - r), (cx + r * 0.8, cy), (cx, cy + r), (cx - r * 0.8, cy)], WHITE)
    else:
        t.poly([(cx, cy - r), (cx + r, cy + r * 0.8), (cx - r, cy + r * 0.8)], WHITE)
    if n >= 5 and n < 10:
        t.circle(cx, cy, r * 0.3, FLAG_COLOURS[n])


def flag_icon(n, size=32):
    def draw(t, u):
        colour = FLAG_COLOURS[n]
        t.stroke([(8 * u, 37 * u), (8 * u, 3 * u)], WOOD_DARK, 2.6 * u)
        t.circle(8 * u, 3 * u, 2.2 * u, GOLD)
        t.gpoly([(9 * u, 6 * u), (24 * u, 3 * u), (36 * u, 8 * u), (35 * u, 27 * u), (22 * u, 23 * u),
                 (9 * u, 26 * u)], lighter(colour, 0.2), darker(colour, 0.2))
        emblem(t, u, n, 22 * u, 15 * u, 6 * u)
    return symbol_icon(size, None, draw, plate=False)


# ------------------------------------------------------------ help pages
def help_map(t, u):
    t.poly([(6 * u, 10 * u), (15 * u, 6 * u), (25 * u, 10 * u), (34 * u, 6 * u), (34 * u, 30 * u),
            (25 * u, 34 * u), (15 * u, 30 * u), (6 * u, 34 * u)], (236, 220, 176))
    t.stroke([(10 * u, 28 * u), (16 * u, 20 * u), (24 * u, 24 * u), (30 * u, 12 * u)], (190, 60, 50), 1.8 * u)
    t.circle(30 * u, 12 * u, 2.6 * u, (190, 60, 50))


def help_city(t, u):
    building_hall(t, u)


def help_battle(t, u):
    hero_might(t, u)


def help_corps(t, u):
    hero_charisma(t, u)


HELP = [(help_map, (90, 130, 170)), (help_city, (176, 138, 60)), (help_battle, (196, 58, 48)),
        (help_corps, (140, 76, 170))]


def help_icon(n, size=48):
    draw, colour = HELP[n]
    return symbol_icon(size, colour, draw)


def pictures():
    out = {"vip.png": vip_icon, "cityInfo16_1.png": level_icon, "mailOn.png": mail_mark}
    for k in range(4):
        out["hero%d.png" % k] = lambda k=k: hero_icon(k, 40)
        out["hero16_%d.png" % k] = lambda k=k: hero_icon(k, 20)
        out["mMoney%d.png" % k] = lambda k=k: money_icon(k)
        out["helpIcon%d.png" % k] = lambda k=k: help_icon(k)
    for kind in SOLDIERS:
        out["soldier%d.png" % kind] = lambda kind=kind: soldier_icon(kind)
    for kind in RESOURCES:
        out["money%d.png" % kind] = lambda kind=kind: resource_icon(kind, 40)
        out["moneyS%d.png" % kind] = lambda kind=kind: resource_icon(kind, 20)
    for kind in BUILDINGS:
        out["building%d.png" % kind] = lambda kind=kind: building_icon(kind)
    for n in range(3):
        out["attackType%d.png" % n] = lambda n=n: command_icon(n)
    for n in range(11):
        out["flagIcon%d.png" % n] = lambda n=n: flag_icon(n)
    return out
