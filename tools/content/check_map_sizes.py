#!/usr/bin/env python3
"""Checks that every map pattern of res/xml/pattern.xml yields its cities.

War maps are generated at war start by placing the cities of each start group
at random cells drawn from the war's random table, refusing a cell that has
another city within four diagonal steps and giving up on a group after as many
consecutive misses as the table has values. A pattern that is too small for
its city counts therefore yields fewer cities than it asks for, and a map with
fewer than three cities cannot lay its roads.

This script replays that placement for many random tables and reports, per
pattern, the fewest cities of each group that were placed. It reads the
attributes by position, as the game does.

    tools/content/check_map_sizes.py [--tables N] [--size S] [pattern.xml]

Exits with status 1 when some run placed fewer cities than a pattern asks for.
"""
import argparse
import random
import sys
import xml.etree.ElementTree as ET


def centre(x, y):
    return (x * 108 + (54 if y % 2 else 0), y * 27)


def space_has_city(cities, x, y, r):
    """Whether a city stands within r diagonal steps of (x, y)."""
    cx, cy = centre(x, y)
    for (ox, oy) in cities:
        px, py = centre(ox, oy)
        if abs(px - cx) <= r * 54 and abs(py - cy) <= r * 27:
            return True
    return False


class Rand:
    def __init__(self, table):
        self.table = table
        self.index = 0

    def draw(self):
        self.index += 1
        if self.index == len(self.table):
            self.index = 0
        return self.table[self.index]


def place(pattern, rand):
    """Returns the number of cities placed per start group (one half for a
    mirrored pattern)."""
    width = pattern["width"]
    height = pattern["height"] // 2 if pattern["mirrored"] & 1 else pattern["height"]
    specials = [10, 11] * pattern["specialPairs"]
    cities = []
    placed_per_group = []
    for count in pattern["cityCounts"]:
        placed = misses = 0
        while placed < count:
            if width - 4 <= 0 or height - 4 <= 0:
                break
            x = (rand.draw() & 0xFFFFFFFF) % (width - 4) + 2
            y = (rand.draw() & 0xFFFFFFFF) % (height - 4) + 2
            if misses >= 2 * len(rand.table):
                break
            if space_has_city(cities, x, y, 4):
                misses += 2
                continue
            cities.append((x, y))
            rand.draw()  # name
            rand.draw()  # grade
            if specials:
                i = (rand.draw() & 0xFFFFFFFF) % len(specials)
                del specials[i]
            placed += 1
            misses = 0
        placed_per_group.append(placed)
    return placed_per_group


def read_patterns(path):
    patterns = []
    for element in ET.parse(path).getroot():
        values = list(element.attrib.values())
        if len(values) < 17:
            continue
        number = lambda i: int(values[i])
        patterns.append({
            "id": number(0), "name": values[1],
            "width": number(5), "height": number(6), "mirrored": number(7),
            "cityCounts": [number(9), number(10), number(11)],
            "specialPairs": number(12),
        })
    return patterns


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tables", type=int, default=500, help="random tables per pattern")
    parser.add_argument("--size", type=int, default=128,
                        help="values per random table (the server sends at least this many)")
    parser.add_argument("pattern_file", nargs="?", default="res/xml/pattern.xml")
    args = parser.parse_args()

    generator = random.Random(20261223)
    failed = False
    for pattern in read_patterns(args.pattern_file):
        fewest = list(pattern["cityCounts"])
        for _ in range(args.tables):
            table = [generator.randint(-32768, 32767) for _ in range(args.size)]
            placed = place(pattern, Rand(table))
            fewest = [min(a, b) for a, b in zip(fewest, placed)]
        factor = 2 if pattern["mirrored"] & 1 else 1
        total = sum(fewest) * factor
        ok = fewest == pattern["cityCounts"] and total >= 3
        failed |= not ok
        print("%-4d %-28s %3dx%-3d asks %-12s fewest %-12s total %3d %s" % (
            pattern["id"], pattern["name"], pattern["width"], pattern["height"],
            pattern["cityCounts"], fewest, total, "ok" if ok else "TOO SMALL"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
