#!/usr/bin/env python3
"""Writes every generated scene into assets/scenes/ (and templates into assets/templates/).

    python3 scripts/scenes/build.py            # into the repository's assets folder
    python3 scripts/scenes/build.py --out DIR  # into DIR/scenes and DIR/templates

The generated files are committed; a test regenerates them into a temporary folder and fails when
they differ, so edit the modules here and run this script rather than editing the JSON.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, HERE)

import gameplay  # noqa: E402
import gameplay_counter  # noqa: E402
import gameplay_customers  # noqa: E402
import gameplay_orders  # noqa: E402
import gameplay_shelves  # noqa: E402
import kit_demo_cellar  # noqa: E402
import kit_demo_house  # noqa: E402
import kit_hud  # noqa: E402
import kit_loading  # noqa: E402
import kit_menu  # noqa: E402
import loading  # noqa: E402
import main_menu  # noqa: E402
import timeline  # noqa: E402
from scenelib import scene_file, template_file  # noqa: E402

# In build order (assets/build.json lists them the same way).
SCENES = [loading, timeline, main_menu, gameplay, kit_menu, kit_loading, kit_demo_house, kit_demo_cellar]
# Templates: each has NAME and root().
TEMPLATES = (gameplay_shelves.TEMPLATES + gameplay_orders.TEMPLATES + gameplay_customers.TEMPLATES
             + gameplay_counter.TEMPLATES + kit_hud.TEMPLATES)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(HERE, "..", "..", "assets"),
                        help="the assets folder to write into")
    args = parser.parse_args()
    written = []
    for module in SCENES:
        written.append(write(args.out, "scenes", module.NAME, scene_file(module.NAME, module.objects())))
    for module in TEMPLATES:
        written.append(write(args.out, "templates", module.NAME,
                             template_file(module.NAME, module.root())))
    for path in written:
        print(os.path.relpath(path, args.out))


def write(root, folder, name, content):
    path = os.path.join(root, folder, name + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(content)
    return path


if __name__ == "__main__":
    main()
