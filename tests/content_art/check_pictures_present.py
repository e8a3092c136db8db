#!/usr/bin/env python3
"""Checks that every picture the client loads by name is in res/ and is a
readable PNG or JPEG: the pictures of the sprite-frame table, the pictures the
screens name (fixed names and numbered families), and the pictures the data
tables name (resource, building and help icons, treasure icon numbers, soldier
kinds, hero types, VIP reward money kinds).

    check_pictures_present.py [RES_DIR]
"""
import os
import struct
import sys
import xml.etree.ElementTree as ET

# Pictures the screens load by name; a range gives the numbers of a family.
SCREEN_PICTURES = [
    ("UI_wjbz_dikuang_004.png", None), ("UI_wjbz_dikuang_004_b.png", None),
    ("UI_wjbz_dikuang_004_c.png", None), ("surface.png", None), ("see.png", None),
    ("surfaceZ%d.png", range(0, 7)), ("decorate%d.png", range(0, 27)), ("line%d.png", range(1, 16)),
    ("moveLine.png", None), ("cityS0.png", None), ("cityInfo16_0_%d.png", range(0, 4)),
    ("cityInfo16_1.png", None), ("hero16_%d.png", range(0, 4)), ("smallCity.png", None),
    ("cityInfo0_%d.png", range(0, 4)), ("hero%d.png", range(0, 4)), ("sCity%d.png", range(1, 5)),
    ("sCityS%d.png", range(1, 5)), ("attackType%d.png", range(0, 3)), ("flagIcon%d.png", range(0, 11)),
    ("mMoney%d.png", range(0, 4)), ("vip.png", None), ("mailOn.png", None),
]


def screen_pictures():
    for name, numbers in SCREEN_PICTURES:
        if numbers is None:
            yield name, "screens"
        else:
            for n in numbers:
                yield name % n, "screens"


def records(xml_dir, file_name, tag):
    return ET.parse(os.path.join(xml_dir, file_name)).getroot().iter(tag)


def data_pictures(xml_dir):
    for r in records(xml_dir, "spriteFrame.xml", "spriteFrame"):
        yield r.get("imageFile"), "spriteFrame.xml frame " + r.get("frameName")
    for r in records(xml_dir, "warMoney.xml", "warMoney"):
        yield r.get("icon"), "warMoney.xml icon"
        yield r.get("smallIcon"), "warMoney.xml smallIcon"
    for r in records(xml_dir, "building.xml", "building"):
        yield r.get("icon"), "building.xml icon"
    for r in records(xml_dir, "help.xml", "help"):
        yield r.get("icon"), "help.xml icon"
    for r in records(xml_dir, "treasureSkill.xml", "treasureSkill"):
        yield "treasureIcon/icon_%s.jpg" % r.get("icon"), "treasureSkill.xml icon"
    for r in records(xml_dir, "soldier.xml", "soldier"):
        yield "soldier%s.png" % r.get("id"), "soldier.xml kind"
    for r in records(xml_dir, "hero.xml", "hero"):
        yield "hero%s.png" % r.get("type"), "hero.xml type"
    for r in records(xml_dir, "vip.xml", "vip"):
        yield "mMoney%s.png" % r.get("price").split(",")[0], "vip.xml price kind"


def picture_problem(path):
    """None for a readable picture, else what is wrong with it."""
    try:
        with open(path, "rb") as f:
            head = f.read(32)
    except OSError:
        return "missing"
    if path.endswith(".png"):
        if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
            return "not a PNG file"
        w, h = struct.unpack(">II", head[16:24])
        return None if w > 0 and h > 0 else "empty PNG"
    if path.endswith(".jpg"):
        return None if head[:3] == b"\xff\xd8\xff" else "not a JPEG file"
    return "neither .png nor .jpg"


def main():
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    res = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "res")
    wanted = {}
    for name, source in list(screen_pictures()) + list(data_pictures(os.path.join(res, "xml"))):
        wanted.setdefault(name, source)
    bad = [(n, s, picture_problem(os.path.join(res, n))) for n, s in sorted(wanted.items())]
    bad = [b for b in bad if b[2]]
    for name, source, problem in bad:
        print("check_pictures_present: res/%s (%s): %s" % (name, source, problem), file=sys.stderr)
    if bad:
        return 1
    print("check_pictures_present: %d pictures present" % len(wanted))
    return 0


if __name__ == "__main__":
    sys.exit(main())
