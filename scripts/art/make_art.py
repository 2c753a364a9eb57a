#!/usr/bin/env python3
"""The game's models and textures, made from code: every file under assets/models and
assets/textures comes from here, and nothing is downloaded. Run it to rewrite them:

    python3 scripts/art/make_art.py --out assets

It prints each file it writes (relative to --out) and how it was made; the art-up-to-date test
compares the committed files with a fresh run. Only Python's standard library is used (zlib and
struct for PNG, json and struct for glTF 2.0), so the output is the same on every machine.

Models are glTF 2.0 (.gltf JSON with one .bin buffer and PNG images beside it), in metres, +Y
up, facing +Z, each part a named node so game code can find it (the engine mirrors X into its
left-handed space when it loads them). The models live in store_goods.py (what the shop
sells and the boxes it comes in), store_fixtures.py (the shop, its counter, the street and the
customers) and kit_art.py (the horror kit's house props and creature).
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import kit_art  # noqa: E402
import store_fixtures  # noqa: E402
import store_goods  # noqa: E402
from paint import TEXTURES  # noqa: E402


def build():
    """Every file, relative to the assets folder, with a line on how it was made."""
    out = {}
    for module in (store_goods, store_fixtures, kit_art):
        for model in module.models():
            parts = [n["name"] for n in model.doc["nodes"]]
            how = "glTF 2.0 %s: %d triangles, %d parts (%s%s)" % (
                model.name, model.triangles(), len(parts), ", ".join(parts[:6]),
                ", ..." if len(parts) > 6 else "")
            for name, data in model.files().items():
                out["models/" + name] = (data, how)
    for name, (canvas, how) in TEXTURES.items():
        out["textures/%s.png" % name] = (canvas.png(), how)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="the assets folder to write into")
    args = parser.parse_args()
    for rel, (data, how) in sorted(build().items()):
        path = os.path.join(args.out, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        print(rel + "\t" + how)


if __name__ == "__main__":
    main()
