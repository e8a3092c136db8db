"""Every picture the generator writes: file name under res/ to a function
that draws it."""
from . import battle, cities, effects, figures, flags, ground, icons, monarch, scenery, treasures, ui


def pictures():
    out = {}
    for module in (ground, scenery, cities, icons, treasures, effects, ui, battle, figures, flags, monarch):
        for name, draw in module.pictures().items():
            assert name not in out, name
            out[name] = draw
    return out
