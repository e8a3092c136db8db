#!/usr/bin/env python3
"""Checks every layout under res/ (files ending in .csb): it is well-formed
XML with a <Layout> root, every picture it names (node pictures and the
frames of its timeline) is a file under res/, and every timeline track
targets a node of the layout by its name path.

    check_layout_files.py [RES_DIR]
"""
import os
import sys
import xml.etree.ElementTree as ET

# Attributes that name a picture, by element.
PICTURE_ATTRIBUTES = {
    "Panel": ("image",), "ListView": ("image",), "ImageView": ("image",), "Sprite": ("image",),
    "Button": ("normal", "pressed", "disabled"), "CheckBox": ("background", "cross"),
    "Slider": ("bar", "progress", "ball"), "LoadingBar": ("image",),
}


def node_paths(element, prefix=""):
    """Name paths of the nodes below element that a look-up by path reaches
    ('Panel_a/Sprite_b'): a nameless node and what lies below it are not."""
    for child in element:
        name = child.get("name", "")
        if child.tag == "Timeline" or not name:
            continue
        yield prefix + name
        yield from node_paths(child, prefix + name + "/")


def problems(res, rel):
    try:
        root = ET.parse(os.path.join(res, rel)).getroot()
    except ET.ParseError as e:
        yield "cannot be parsed: %s" % e
        return
    if root.tag != "Layout":
        yield "the root element is <%s>, not <Layout>" % root.tag
        return
    wanted = []
    for e in root.iter():
        for attr in PICTURE_ATTRIBUTES.get(e.tag, ()):
            if e.get(attr):
                wanted.append((e.get(attr), "<%s %s>" % (e.tag, attr)))
    paths = set(node_paths(root))
    for timeline in root.findall("Timeline"):
        names = [a.get("name") for a in timeline.findall("Animation")]
        if len(names) != len(set(names)):
            yield "an animation name is repeated"
        for a in timeline.findall("Animation"):
            if float(a.get("end", 0)) <= float(a.get("start", 0)):
                yield "animation %s is empty" % a.get("name")
        for track in timeline.findall("Track"):
            target = track.get("target", "")
            if target and target not in paths:
                yield "track target %s is not a node of the layout" % target
            if track.get("property") == "frame":
                for key in track.findall("Key"):
                    wanted.append((key.get("value", ""), "frame of " + (target or "the root")))
    for picture, where in wanted:
        if not os.path.isfile(os.path.join(res, picture)):
            yield "picture %s (%s) is missing" % (picture, where)


def main():
    root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    res = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "res")
    layouts = sorted(os.path.relpath(os.path.join(d, f), res)
                     for d, _, files in os.walk(res) for f in files if f.endswith(".csb"))
    bad = 0
    for rel in layouts:
        for problem in problems(res, rel):
            print("check_layout_files: res/%s: %s" % (rel, problem), file=sys.stderr)
            bad += 1
    if bad:
        return 1
    print("check_layout_files: %d layouts, every picture and track target found" % len(layouts))
    return 0


if __name__ == "__main__":
    sys.exit(main())
