#!/usr/bin/env python3
"""Draws every picture of the game under res/ from the shapes in
tools/content/pictures/.

    tools/content/make_pictures.py              rewrite the pictures
    tools/content/make_pictures.py --check      exit 1 if a picture is out of date
    tools/content/make_pictures.py --preview F  also draw a sample war map into F
    tools/content/make_pictures.py --only GLOB  rewrite only the matching pictures

The output is the same byte for byte on every run: no random source without a
fixed seed, no time stamps, fixed PNG and JPEG settings. Edit the drawing code,
never the pictures. Needs Python 3 with Pillow and the DejaVu fonts.
"""
import argparse
import fnmatch
import io
import os
import sys

try:
    from PIL import Image
except ImportError:
    print("make_pictures: Pillow is missing (install python3-pil)", file=sys.stderr)
    sys.exit(77)  # the test harness counts this as skipped

sys.dont_write_bytecode = True  # keep the source tree clean when run as a test
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from pictures import catalogue  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
RES = os.path.join(ROOT, "res")


def encode(name, image):
    """The file bytes of one picture. PNGs keep their alpha; JPEGs are opaque."""
    out = io.BytesIO()
    if name.endswith(".jpg"):
        image.convert("RGB").save(out, "JPEG", quality=90, optimize=False, progressive=False,
                                  subsampling=0)
    else:
        image.save(out, "PNG", optimize=False, compress_level=9)
    return out.getvalue()


def same_pixels(a, b):
    """True when two encoded pictures decode to the same pixels (a different
    zlib may pack the same PNG differently)."""
    ia, ib = Image.open(io.BytesIO(a)), Image.open(io.BytesIO(b))
    return ia.size == ib.size and ia.convert("RGBA").tobytes() == ib.convert("RGBA").tobytes()


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true", help="compare with the files instead of writing")
    ap.add_argument("--out", default=RES, help="folder to write into (default: res/)")
    ap.add_argument("--only", help="only pictures whose name matches this pattern")
    ap.add_argument("--preview", help="draw a sample war map into this PNG file")
    args = ap.parse_args()

    pictures = catalogue.pictures()
    stale, total = [], 0
    for name in sorted(pictures):
        if args.only and not fnmatch.fnmatch(name, args.only):
            continue
        data = encode(name, pictures[name]())
        total += len(data)
        path = os.path.join(args.out, name)
        if args.check:
            try:
                with open(path, "rb") as f:
                    old = f.read()
            except OSError:
                stale.append(name + " (missing)")
                continue
            if old != data and not same_pixels(old, data):
                stale.append(name)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        try:
            with open(path, "rb") as f:
                if f.read() == data:
                    continue
        except OSError:
            pass
        with open(path, "wb") as f:
            f.write(data)
    if args.preview:
        from pictures import preview
        preview.draw_map(pictures).save(args.preview)
    if args.check:
        for name in stale:
            print("make_pictures: out of date: res/%s" % name, file=sys.stderr)
        if stale:
            print("make_pictures: run tools/content/make_pictures.py and commit the pictures",
                  file=sys.stderr)
            return 1
        print("make_pictures: %d pictures up to date (%d bytes)" % (len(pictures), total))
    return 0


if __name__ == "__main__":
    sys.exit(main())
