"""Dialog controls: button plates in four colours (confirm, neutral, danger,
back), the check box and its tick, the slider's bar, fill and knob (under
res/ui/), and the list row backgrounds that the list helpers switch between
(normal, selected, marked). The layouts stretch plates, bars and rows to
their boxes, so the pictures keep thin borders and plain middles."""
from .canvas import Canvas, GOLD, INK, WHITE, darker, lighter, rgba

BUTTON_W, BUTTON_H = 200, 56
BUTTONS = {"green": (64, 140, 72), "blue": (62, 92, 150), "red": (170, 54, 44), "grey": (86, 92, 108)}


def button(colour):
    c = Canvas(BUTTON_W, BUTTON_H)
    c.grect(1, 2, BUTTON_W - 1, BUTTON_H - 1, darker(colour, 0.45), darker(colour, 0.55), radius=9)
    c.grect(1, 1, BUTTON_W - 1, BUTTON_H - 4, lighter(colour, 0.22), darker(colour, 0.12), radius=9,
            line=darker(colour, 0.5), width=1.6)
    c.rect(7, 4, BUTTON_W - 7, BUTTON_H * 0.42, (255, 255, 255, 38), radius=6)
    return c.image()


def check_box():
    c = Canvas(36, 36)
    c.grect(2, 2, 34, 34, (24, 28, 40), (44, 50, 66), radius=6, line=(176, 142, 82), width=2)
    return c.image()


def check_tick():
    c = Canvas(36, 36)
    with c.outlined(1.2, INK) as t:
        t.stroke([(9, 19), (15, 26), (28, 9)], (110, 220, 110), 4.5)
    return c.image()


TAB_W, TAB_H = 56, 84


def tab(selected):
    """A tab of the side menu, standing out from the menu's right edge: flat
    on its left side, rounded on its right. The selected tab is the lit one."""
    c = Canvas(TAB_W, TAB_H)
    top, bottom = ((96, 80, 40), (68, 56, 28)) if selected else ((44, 54, 82), (28, 34, 52))
    rim = (226, 188, 92) if selected else (150, 118, 66)
    c.grect(-12, 1, TAB_W - 1, TAB_H - 1, top, bottom, radius=12, line=rim, width=2)
    c.rect(0, 4, 3, TAB_H - 4, bottom)
    return c.image()


def slider_bar():
    c = Canvas(240, 16)
    c.grect(1, 3, 239, 13, (20, 24, 34), (52, 58, 74), radius=5, line=(12, 14, 20), width=1)
    return c.image()


def slider_fill():
    c = Canvas(240, 16)
    c.grect(1, 3, 239, 13, lighter(GOLD, 0.2), darker(GOLD, 0.25), radius=5)
    return c.image()


def slider_knob():
    c = Canvas(28, 28)
    c.circle(14, 15, 11, rgba(INK, 120))
    c.gellipse(14, 13, 11, 11, WHITE, (190, 196, 210), INK, 1.4)
    c.circle(14, 13, 4, (176, 142, 82))
    return c.image()


ROW_W, ROW_H = 64, 32
# Row background: (border, top of the fill, bottom of the fill).
ROWS = {"UI_wjbz_dikuang_004.png": ((72, 86, 122), (38, 46, 70), (29, 35, 54)),
        "UI_wjbz_dikuang_004_c.png": ((226, 188, 92), (96, 80, 40), (68, 56, 28)),
        "UI_wjbz_dikuang_004_b.png": ((100, 192, 112), (40, 84, 52), (28, 60, 38))}


def row(border, top, bottom):
    """Rows are stretched far more across than up, so the rim runs along
    the top and bottom edges only."""
    c = Canvas(ROW_W, ROW_H)
    c.grect(0, 0, ROW_W, ROW_H, top, bottom)
    c.rect(0, 0, ROW_W, 1, lighter(border, 0.2))
    c.rect(0, ROW_H - 1, ROW_W, ROW_H, border)
    return c.image()


def pictures():
    out = {"ui/check_box.png": check_box, "ui/check_tick.png": check_tick, "ui/slider_bar.png": slider_bar,
           "ui/slider_fill.png": slider_fill, "ui/slider_knob.png": slider_knob,
           "ui/tab.png": lambda: tab(False), "ui/tab_on.png": lambda: tab(True)}
    for name, colours in ROWS.items():
        out[name] = lambda colours=colours: row(*colours)
    for name, colour in BUTTONS.items():
        out["ui/button_%s.png" % name] = lambda colour=colour: button(colour)
    return out
