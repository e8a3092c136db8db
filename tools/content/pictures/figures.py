"""Figures of the animations: the seven soldier kinds of the battle view and
the two army figures of the map (an army led by heroes, a supply convoy).

Every figure is drawn facing right, in two views: "front" (walking towards
the lower right of the screen, face and chest showing) and "back" (towards
the upper right, back showing). The animation layouts mirror them for the
two left-facing directions. Figures stand on the point FOOT of their picture
(the sprite's anchor), y pointing down in the drawing code."""
import math

from .canvas import (Canvas, CLOTH, GOLD, GOLD_DARK, INK, IRON, IRON_DARK, ROOF_BLUE, SHADOW, SILVER,
                     SILVER_DARK, STONE, WHITE, WOOD, WOOD_DARK, darker, lighter, rgba)

OUTLINE = 1.0
SKIN = (236, 192, 150)
HAIR = (92, 62, 40)
HORSE = (150, 100, 62)
HORSE_DARK = (96, 62, 38)

SOLDIER_W, SOLDIER_H = 48, 56
SOLDIER_FOOT = (18, 50)       # the feet, a little left of the middle: weapons reach forward
ARMY_W, ARMY_H = 88, 76
ARMY_FOOT = (40, 66)


# ------------------------------------------------------------ people
class Person:
    """One person standing at (x, y) facing right, in units u (a person is
    about 30 units tall). lean tilts the body forward, bob lifts it, step
    (-1..1) spreads the legs."""

    def __init__(self, x, y, u, tunic, back=False, lean=0.0, bob=0.0, step=0.0, legs=None):
        self.x, self.y, self.u = x, y, u
        self.tunic, self.back = tunic, back
        self.lean, self.bob, self.step = lean, bob, step
        self.legs = legs or darker(tunic, 0.35)
        self.hip = (x, y - (12 - bob) * u)
        self.neck = (x + lean * 6 * u, y - (23 - bob) * u)
        self.head = (x + lean * 8 * u, y - (27.5 - bob) * u)
        self.shoulder = (self.neck[0] + 0.5 * u, self.neck[1] + 1.5 * u)

    def far_leg(self, t):
        u = self.u
        t.stroke([self.hip, (self.x - self.step * 4 * u - 1 * u, self.y - 0.5 * u)], self.legs, 3.4 * u)

    def near_leg(self, t):
        u = self.u
        t.stroke([self.hip, (self.x + self.step * 4 * u + 1 * u, self.y - 0.5 * u)], lighter(self.legs, 0.1),
                 3.6 * u)
        t.ellipse(self.x + self.step * 4 * u + 2 * u, self.y - 0.6 * u, 2.4 * u, 1.2 * u, WOOD_DARK)

    def torso(self, t, cape=None):
        u = self.u
        hx, hy = self.hip
        nx, ny = self.neck
        pts = [(hx - 4.2 * u, hy + 1.5 * u), (nx - 4 * u, ny), (nx + 3.6 * u, ny), (hx + 4.4 * u, hy + 1.5 * u)]
        t.gpoly(pts, lighter(self.tunic, 0.18), darker(self.tunic, 0.12))
        t.stroke([(hx - 4 * u, hy), (hx + 4.2 * u, hy)], darker(self.tunic, 0.45), 1.4 * u, caps=False)
        if cape and self.back:
            t.gpoly([(nx - 4.5 * u, ny), (nx + 2 * u, ny), (hx - 1 * u, hy + 3 * u), (hx - 6 * u, hy + 3 * u)],
                    lighter(cape, 0.15), darker(cape, 0.2))

    def face(self, t, helmet=None, hair=HAIR, hood=None, hat=None):
        u = self.u
        cx, cy = self.head
        if hood:
            t.circle(cx - 0.4 * u, cy, 5.0 * u, hood)
        if self.back:
            t.circle(cx, cy, 4.2 * u, hair if not helmet else helmet)
        else:
            t.circle(cx, cy, 4.2 * u, SKIN)
            t.circle(cx + 1.9 * u, cy - 0.5 * u, 0.65 * u, INK)
            t.pieslice(cx, cy, 4.3 * u, 4.3 * u, 180, 300, hair)
        if helmet:
            t.pieslice(cx, cy + 0.5 * u, 4.7 * u, 4.9 * u, 180, 360, helmet)
            t.stroke([(cx - 5 * u, cy + 0.5 * u), (cx + 5 * u, cy + 0.5 * u)], darker(helmet, 0.3), 1.1 * u)
        if hood and not self.back:
            t.pieslice(cx, cy, 5.0 * u, 5.0 * u, 110, 290, hood)
        if hat:
            t.ellipse(cx, cy - 2.6 * u, 6.8 * u, 1.7 * u, hat)
            t.pieslice(cx, cy - 2.4 * u, 3.8 * u, 3.8 * u, 180, 360, hat)
            t.stroke([(cx - 1 * u, cy - 5 * u), (cx - 6 * u, cy - 9 * u)], (220, 60, 50), 1.2 * u)

    def arm(self, t, hand, near=True):
        """An arm from the shoulder to the hand point, bent a little."""
        u = self.u
        sx, sy = self.shoulder if near else (self.shoulder[0] - 2.5 * u, self.shoulder[1] + 0.5 * u)
        hx, hy = hand
        mx, my = (sx + hx) / 2 + 0.5 * u, (sy + hy) / 2 + 2 * u
        colour = lighter(self.tunic, 0.1) if near else darker(self.tunic, 0.1)
        t.stroke([(sx, sy), (mx, my), (hx, hy)], colour, 2.8 * u)
        t.circle(hx, hy, 1.5 * u, SKIN)


def shadow(c, x, y, rx):
    c.ellipse(x, y, rx, rx * 0.32, SHADOW)


def polar(x, y, length, degrees):
    """The point at `length` from (x, y) in a direction (0 is right, 90 is up)."""
    a = math.radians(degrees)
    return x + length * math.cos(a), y - length * math.sin(a)


def spear_shaft(t, u, grip, degrees, back, front, head=SILVER, width=1.6):
    """A shaft through the grip point at an angle, reaching `front` units ahead
    and `back` units behind, with a leaf-shaped head."""
    x0, y0 = polar(*grip, -back * u, degrees)
    x1, y1 = polar(*grip, front * u, degrees)
    t.stroke([(x0, y0), (x1, y1)], WOOD, width * u)
    tip = polar(x1, y1, 5 * u, degrees)
    left = polar(x1, y1, 1.8 * u, degrees + 90)
    right = polar(x1, y1, 1.8 * u, degrees - 90)
    t.poly([left, tip, right, polar(x1, y1, -1.5 * u, degrees)], head)
    return (x1, y1)


def halberd(t, u, grip, degrees):
    end = spear_shaft(t, u, grip, degrees, 8, 17, width=1.8)
    ax, ay = polar(*end, -3 * u, degrees)
    blade = [polar(ax, ay, 1 * u, degrees - 90), polar(ax, ay, 5.5 * u, degrees - 80),
             polar(ax, ay, 6 * u, degrees - 115), polar(polar(ax, ay, 4 * u, degrees - 180)[0],
                                                        polar(ax, ay, 4 * u, degrees - 180)[1], 1 * u, degrees - 90)]
    t.poly(blade, SILVER)
    t.poly([polar(ax, ay, 1 * u, degrees + 90), polar(ax, ay, 3.5 * u, degrees + 100),
            polar(ax, ay, 1.5 * u, degrees + 160)], SILVER_DARK)


def round_shield(t, u, cx, cy, colour, r=5.2):
    t.ellipse(cx, cy, r * 0.7 * u, r * u, colour)
    t.ellipse(cx, cy, r * 0.7 * u, r * u, None, darker(colour, 0.4), 1.0 * u)
    t.circle(cx + 0.3 * u, cy, 1.3 * u, GOLD)


def tower_shield(t, u, cx, cy):
    w, h = 5.5 * u, 9.5 * u
    pts = [(cx - w, cy - h), (cx + w, cy - h), (cx + w, cy + h * 0.55), (cx, cy + h), (cx - w, cy + h * 0.55)]
    t.gpoly(pts, lighter(ROOF_BLUE, 0.2), darker(ROOF_BLUE, 0.2))
    t.poly([(cx - 1.4 * u, cy - h), (cx + 1.4 * u, cy - h), (cx + 1.4 * u, cy + h * 0.88), (cx, cy + h),
            (cx - 1.4 * u, cy + h * 0.88)], SILVER)


def short_sword(t, u, grip, degrees):
    tip = polar(*grip, 9 * u, degrees)
    t.stroke([grip, tip], SILVER, 1.6 * u)
    t.stroke([polar(*grip, 1.8 * u, degrees + 90), polar(*grip, 1.8 * u, degrees - 90)], GOLD_DARK, 1.2 * u)


def bow(t, u, grip, drawn, tall=False):
    """A bow held upright in front at the grip; drawn (0..1) pulls the string back."""
    gx, gy = grip
    h = (12 if tall else 9) * u
    bend = 3.2 * u
    top, bottom = (gx - bend * 0.4, gy - h), (gx - bend * 0.4, gy + h)
    t.stroke([top, (gx + bend, gy - h * 0.5), (gx + bend * 1.1, gy), (gx + bend, gy + h * 0.5), bottom],
             WOOD, 1.6 * u)
    pull = (gx - (1 + drawn * 7) * u, gy)
    t.stroke([top, pull, bottom], CLOTH, 0.6 * u, caps=False)
    return pull


def arrow(t, u, x0, y0, length=11, degrees=0.0):
    x1, y1 = polar(x0, y0, length * u, degrees)
    t.stroke([(x0, y0), (x1, y1)], WOOD_DARK, 0.9 * u)
    t.poly([polar(x1, y1, 2.2 * u, degrees), polar(x1, y1, 1.1 * u, degrees + 90),
            polar(x1, y1, 1.1 * u, degrees - 90)], IRON)
    t.poly([(x0, y0), polar(x0, y0, 2 * u, degrees + 150), polar(x0, y0, 2.5 * u, degrees)], WHITE)


# ------------------------------------------------------------ horses
def horse(t, u, x, y, phase, back=False, colour=HORSE, gallop=False):
    """A horse standing (or stepping, by phase 0..3) with its hooves on the
    line y, its chest at x + 10u, facing right; returns the saddle point."""
    dark = darker(colour, 0.35)
    swing = [0.0, 1.0, 0.0, -1.0][phase % 4] * (5 if gallop else 3)
    lift = [0.0, 1.2, 0.0, 1.2][phase % 4] if gallop else 0.0
    by = y - (16 + lift) * u  # the middle of the body
    legs_top = by + 3 * u
    # legs: far pair first, then the body, then the near pair
    for dx, sgn in ((-8, 1), (7, -1)):
        foot = (x + (dx + sgn * swing * 0.6) * u, y - 0.6 * u)
        t.stroke([(x + dx * u, legs_top), (x + (dx + sgn * swing * 0.3) * u, by + 9 * u), foot], dark, 2.1 * u)
    tail_sw = [0, 1, 0, -1][phase % 4]
    t.stroke([(x - 11.5 * u, by - 2 * u), (x - 15 * u, by + 2 * u + tail_sw * u), (x - 14.5 * u, by + 9 * u)],
             darker(colour, 0.5), 2.6 * u)
    t.gellipse(x - 1 * u, by, 12.5 * u, 5.4 * u, lighter(colour, 0.2), darker(colour, 0.15))
    neck = [(x + 6 * u, by - 3 * u), (x + 11 * u, by - 14 * u), (x + 15.5 * u, by - 13.5 * u), (x + 11.5 * u, by + 2 * u)]
    t.gpoly(neck, lighter(colour, 0.2), colour)
    head = [(x + 11 * u, by - 15.5 * u), (x + 14 * u, by - 16 * u), (x + 21.5 * u, by - 10.5 * u),
            (x + 20.5 * u, by - 8.3 * u), (x + 16.5 * u, by - 9.3 * u), (x + 12.5 * u, by - 11 * u)]
    t.gpoly(head, lighter(colour, 0.15), darker(colour, 0.1))
    t.poly([(x + 12.5 * u, by - 15.5 * u), (x + 13.2 * u, by - 18.5 * u), (x + 14.3 * u, by - 15.6 * u)],
           darker(colour, 0.2))  # ear
    t.stroke([(x + 7 * u, by - 4 * u), (x + 11.5 * u, by - 15 * u)], darker(colour, 0.5), 2 * u)  # mane
    if not back:
        t.circle(x + 15.8 * u, by - 13 * u, 0.65 * u, INK)
    for dx, sgn in ((-6.5, -1), (8, 1)):
        foot = (x + (dx + sgn * swing) * u, y - 0.6 * u)
        t.stroke([(x + dx * u, legs_top), (x + (dx + sgn * swing * 0.5) * u, by + 9 * u), foot], colour, 2.3 * u)
        t.ellipse(foot[0] + 0.3 * u, foot[1], 1.5 * u, 0.8 * u, INK)
    return (x - 1 * u, by - 4.5 * u)  # the saddle


def rider(t, u, seat, tunic, back, helmet, cape=None, bob=0.0):
    """A rider sitting at the seat point; returns the near hand."""
    sx, sy = seat
    sy -= bob * u
    p = Person(sx, sy + 10 * u, u, tunic, back=back)
    t.stroke([(sx, sy), (sx + 3 * u, sy + 5 * u), (sx + 2 * u, sy + 8 * u)], darker(tunic, 0.35), 3 * u)
    p.torso(t, cape=cape)
    p.face(t, helmet=helmet)
    return p


# ------------------------------------------------------------ soldiers
def _spearmen(t, u, x, y, view, action, frame):
    back = view == "back"
    tunic = (150, 112, 64)
    lean, grip_dx, angle = 0.0, 0.0, 70.0
    if action == "attack":
        lean, grip_dx, angle = [(0.15, -2, 50), (0.5, 6, 8), (0.25, 2, 30)][frame]
    bob = 0.5 if action == "wait" and frame == 1 else 0.0
    p = Person(x, y, u, tunic, back=back, lean=lean, bob=bob, step=0.6 if action == "attack" else 0.2)
    p.far_leg(t)
    if back:
        round_shield(t, u, p.neck[0] - 3 * u, p.neck[1] + 6 * u, (170, 120, 60))
    p.torso(t)
    p.near_leg(t)
    p.face(t, helmet=(130, 96, 60))
    if not back:
        round_shield(t, u, p.neck[0] + 3.5 * u, p.neck[1] + 6.5 * u, (170, 120, 60))
    grip = (p.neck[0] + (4 + grip_dx) * u, p.neck[1] + 5 * u)
    spear_shaft(t, u, grip, angle, 7, 13)
    p.arm(t, grip)


def _archers(t, u, x, y, view, action, frame, tall=False):
    back = view == "back"
    tunic = (60, 96, 56) if tall else (76, 124, 62)
    drawn = 0.0
    if action == "attack":
        drawn = [1.0, 0.0, 0.2][frame]
    bob = 0.5 if action == "wait" and frame == 1 else 0.0
    p = Person(x, y, u, tunic, back=back, bob=bob, step=0.3)
    p.far_leg(t)
    if back:
        t.rect(p.neck[0] - 5 * u, p.neck[1] - 1 * u, p.neck[0] - 2.5 * u, p.neck[1] + 8 * u, WOOD_DARK)
        for k in range(3):
            t.stroke([(p.neck[0] - 4.4 * u + k * 0.9 * u, p.neck[1] - 1 * u),
                      (p.neck[0] - 4.8 * u + k * 0.9 * u, p.neck[1] - 3.5 * u)], WHITE, 0.8 * u)
    p.torso(t)
    p.near_leg(t)
    if tall:
        p.face(t, hat=(70, 52, 36))
    else:
        p.face(t, hood=darker(tunic, 0.15))
    grip = (p.neck[0] + 8 * u, p.neck[1] + 3.5 * u)
    p.arm(t, grip, near=False)
    pull = bow(t, u, grip, drawn, tall=tall)
    if action == "attack" and frame == 0:
        arrow(t, u, pull[0], pull[1], 10)
    elif action == "attack" and frame == 1:
        arrow(t, u, grip[0] + 6 * u, grip[1] - 1 * u, 9, 4)
    p.arm(t, pull if drawn > 0 else (p.neck[0] + 3 * u, p.neck[1] + 7 * u))


def _shield_guard(t, u, x, y, view, action, frame):
    back = view == "back"
    tunic = (70, 92, 150)
    push, sword_angle = 0.0, 60.0
    if action == "attack":
        push, sword_angle = [(1.5, 80), (4.5, 20), (1.0, 40)][frame]
    bob = 0.5 if action == "wait" and frame == 1 else 0.0
    p = Person(x, y, u, tunic, back=back, lean=push * 0.06, bob=bob, step=0.4)
    p.far_leg(t)
    if back:
        tower_shield(t, u, p.neck[0] + (3 + push) * u, p.neck[1] + 8 * u)
    p.torso(t)
    p.near_leg(t)
    p.face(t, helmet=SILVER_DARK)
    grip = (p.neck[0] + 5 * u, p.neck[1] + 5 * u)
    short_sword(t, u, grip, sword_angle)
    p.arm(t, grip)
    if not back:
        tower_shield(t, u, p.neck[0] + (5 + push) * u, p.neck[1] + 8 * u)


def _halberdiers(t, u, x, y, view, action, frame):
    back = view == "back"
    tunic = (126, 130, 146)
    angle, lean = 88.0, 0.0
    if action == "attack":
        angle, lean = [(120, -0.1), (20, 0.4), (55, 0.15)][frame]
    bob = 0.5 if action == "wait" and frame == 1 else 0.0
    p = Person(x, y, u, tunic, back=back, lean=lean, bob=bob, step=0.4)
    p.far_leg(t)
    p.torso(t, cape=(150, 40, 40))
    p.near_leg(t)
    p.face(t, helmet=IRON)
    grip = (p.neck[0] + 4 * u, p.neck[1] + 5 * u)
    halberd(t, u, grip, angle)
    p.arm(t, grip)


def _cavalry(t, u, x, y, view, action, frame):
    back = view == "back"
    lunge = 0.0
    angle = 62.0
    phase = 0
    if action == "attack":
        lunge, angle, phase = [(0, 40, 1), (4, 4, 2), (2, 20, 3)][frame]
    elif frame == 1:
        phase = 2
    hx = x + lunge * u
    seat = horse(t, u * 0.82, hx, y, phase, back=back, gallop=action == "attack")
    p = rider(t, u * 0.82, seat, (160, 50, 48), back, SILVER_DARK, cape=(160, 50, 48))
    grip = (p.neck[0] + 3 * u, p.neck[1] + 5 * u)
    spear_shaft(t, u, grip, angle, 8, 15, width=1.6)
    p.arm(t, grip)


def _catapult(t, u, x, y, view, action, frame):
    back = view == "back"
    arm_angle = 160.0
    if action == "attack":
        arm_angle = [170, 80, 115][frame]
    elif frame == 1:
        arm_angle = 158
    # frame and wheels
    bx, by = x + 4 * u, y - 4 * u
    t.stroke([(bx - 12 * u, by), (bx + 12 * u, by)], WOOD, 3 * u)
    t.stroke([(bx - 4 * u, by), (bx, by - 10 * u), (bx + 4 * u, by)], WOOD_DARK, 2.2 * u)
    pivot = (bx, by - 9 * u)
    tip = polar(*pivot, 15 * u, arm_angle)
    t.stroke([polar(*pivot, -4 * u, arm_angle), tip], WOOD, 2.2 * u)
    cup = polar(*tip, 1.5 * u, arm_angle - 90)
    t.circle(cup[0], cup[1], 2 * u, WOOD_DARK)
    if not (action == "attack" and frame >= 1):
        t.circle(cup[0], cup[1] - 1 * u, 2.2 * u, STONE)
    else:
        stone = polar(*tip, 6 * u, arm_angle - 60)
        t.circle(stone[0], stone[1], 2.2 * u, STONE)
    for wx in (bx - 9 * u, bx + 9 * u):
        t.circle(wx, by + 1 * u, 3.4 * u, WOOD_DARK)
        t.circle(wx, by + 1 * u, 1.1 * u, GOLD)
    # the engineer pulling the rope, behind in the front view
    p = Person(x - 10 * u, y, u * 0.8, (140, 104, 70), back=back, lean=0.2 if action == "attack" else 0.0)
    p.far_leg(t)
    p.torso(t)
    p.near_leg(t)
    p.face(t, helmet=(120, 90, 60))
    p.arm(t, (p.neck[0] + 5 * u, p.neck[1] + 5 * u))


SOLDIERS = {
    100: _spearmen, 101: _archers, 200: _shield_guard, 201: _halberdiers, 202: _cavalry,
    203: lambda t, u, x, y, view, action, frame: _archers(t, u, x, y, view, action, frame, tall=True),
    300: _catapult,
}
# Frames per action of the battle figures.
SOLDIER_FRAMES = {"wait": 2, "attack": 3}


def soldier(kind, view, action, frame):
    c = Canvas(SOLDIER_W, SOLDIER_H)
    x, y = SOLDIER_FOOT
    shadow(c, x + (4 if kind in (202, 300) else 1), y, 12 if kind in (202, 300) else 8)
    with c.outlined(OUTLINE) as t:
        SOLDIERS[kind](t, 1.0, x, y, view, action, frame)
    return c.image()


# ------------------------------------------------------------ army figures of the map
def _hero_army(t, u, x, y, view, action, frame):
    back = view == "back"
    phase = frame if action == "move" else (0 if frame == 0 else 2)
    walk = [0.4, -0.4, 0.4, -0.4][frame % 4] if action == "move" else 0.0
    # two spearmen behind the rider (up and to the left of it)
    for dx, dy in ((-20, -7), (-9, -11)):
        p = Person(x + dx * u, y + dy * u, u * 0.72, (150, 112, 64), back=back, step=walk,
                   bob=abs(walk) * 0.8)
        p.far_leg(t)
        p.torso(t)
        p.near_leg(t)
        p.face(t, helmet=(130, 96, 60))
        grip = (p.neck[0] + 3 * u * 0.72, p.neck[1] + 4 * u * 0.72)
        spear_shaft(t, u * 0.72, grip, 78, 6, 14)
        p.arm(t, grip)
    seat = horse(t, u, x + 8 * u, y, phase, back=back, colour=(230, 226, 216), gallop=False)
    p = rider(t, u, seat, (176, 40, 44), back, GOLD, cape=(176, 40, 44), bob=0.6 if phase in (1, 3) else 0)
    # the hero's standard: a tall pole with a gold-fringed pennant
    pole = (p.neck[0] - 4 * u, p.neck[1] + 6 * u)
    top = (pole[0] - 1 * u, pole[1] - 26 * u)
    t.stroke([pole, top], WOOD_DARK, 1.5 * u)
    wave = [0, 1.5, 0, -1.5][frame % 4] if action == "move" else [0, 1][frame % 2]
    t.poly([(top[0], top[1] + 1 * u), (top[0] + 14 * u, top[1] + (3 + wave) * u), (top[0] + 11 * u,
            top[1] + (6 + wave) * u), (top[0] + 15 * u, top[1] + (9 + wave) * u), (top[0], top[1] + 10 * u)], WHITE)
    t.stroke([(top[0], top[1] + 1 * u), (top[0] + 14 * u, top[1] + (3 + wave) * u)], GOLD, 1.1 * u)
    t.circle(top[0], top[1], 1.6 * u, GOLD)
    grip = (p.neck[0] + 4 * u, p.neck[1] + 5 * u)
    short_sword(t, u, grip, 70)
    p.arm(t, grip)


def _wagon_wheel(t, u, cx, cy, r, turn):
    t.circle(cx, cy, r, WOOD_DARK)
    t.circle(cx, cy, r * 0.72, lighter(WOOD, 0.1))
    for k in range(4):
        a = turn + k * 45
        t.stroke([polar(cx, cy, r * 0.7, a), polar(cx, cy, r * 0.7, a + 180)], WOOD_DARK, 1.1 * u, caps=False)
    t.circle(cx, cy, 1.4 * u, IRON_DARK)


def _convoy(t, u, x, y, view, action, frame):
    back = view == "back"
    phase = frame if action == "move" else (0 if frame == 0 else 2)
    turn = frame * 22.5 if action == "move" else 0
    # the wagon behind the horse
    wx, wy = x - 14 * u, y
    t.rect(wx - 14 * u, wy - 15 * u, wx + 12 * u, wy - 7 * u, WOOD, radius=1.5 * u)
    t.rect(wx - 14 * u, wy - 10 * u, wx + 12 * u, wy - 8.5 * u, WOOD_DARK)
    cover = [(wx - 13 * u, wy - 15 * u), (wx - 12 * u, wy - 25 * u), (wx - 4 * u, wy - 28 * u),
             (wx + 5 * u, wy - 27 * u), (wx + 11 * u, wy - 23 * u), (wx + 11 * u, wy - 15 * u)]
    t.gpoly(cover, lighter(CLOTH, 0.05), darker(CLOTH, 0.18))
    for k in (-6, 1.5):
        t.stroke([(wx + k * u, wy - 27.5 * u), (wx + k * u, wy - 15 * u)], darker(CLOTH, 0.3), 0.9 * u,
                 caps=False)
    if back:
        for bx in (-12, -6):
            t.rect(wx + bx * u, wy - 19 * u, wx + (bx + 5) * u, wy - 15 * u, (168, 120, 70))
    _wagon_wheel(t, u, wx - 8 * u, wy - 4.5 * u, 4.6 * u, turn)
    _wagon_wheel(t, u, wx + 7 * u, wy - 4.5 * u, 4.6 * u, turn + 20)
    t.stroke([(wx + 12 * u, wy - 9 * u), (x + 6 * u, y - 13 * u)], WOOD_DARK, 1.4 * u)  # shaft
    seat = horse(t, u * 0.85, x + 10 * u, y, phase, back=back, colour=(120, 84, 52))
    # the driver on the wagon's front
    p = Person(wx + 8 * u, wy - 14 * u, u * 0.7, (110, 120, 80), back=back)
    p.torso(t)
    p.face(t, hat=None, hood=None, helmet=None)
    p.arm(t, (p.neck[0] + 6 * u, p.neck[1] + 6 * u))
    del seat


ARMIES = {"armyHero": _hero_army, "armyTransport": _convoy}
ARMY_FRAMES = {"wait": 2, "move": 4}


def army(name, view, action, frame):
    c = Canvas(ARMY_W, ARMY_H)
    x, y = ARMY_FOOT
    c.ellipse(x - 2, y - 1, 30, 7, SHADOW)
    with c.outlined(OUTLINE + 0.2) as t:
        ARMIES[name](t, 1.0, x, y, view, action, frame)
    return c.image()


def frame_name(layout, view, action, frame):
    """The picture of one frame: animation/<layout>/<view>_<action><frame>.png."""
    return "animation/%s/%s_%s%d.png" % (layout, view, action, frame)


def pictures():
    out = {}
    for kind in SOLDIERS:
        for view in ("front", "back"):
            for action, n in SOLDIER_FRAMES.items():
                for f in range(n):
                    out[frame_name("soldier%d" % kind, view, action, f)] = (
                        lambda kind=kind, view=view, action=action, f=f: soldier(kind, view, action, f))
    for name in ARMIES:
        for view in ("front", "back"):
            for action, n in ARMY_FRAMES.items():
                for f in range(n):
                    out[frame_name(name, view, action, f)] = (
                        lambda name=name, view=view, action=action, f=f: army(name, view, action, f))
    return out
