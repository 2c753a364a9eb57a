#!/usr/bin/env python3
"""Fails when a source includes across the layering rules. Usage: check_layering.py REPO_ROOT

- Layers: app -> store -> kit -> platform. platform never includes kit, store or the app; kit
  never includes store or the app; store never includes the app.
- Floors inside platform (FLOORS below, lowest first): a folder includes only folders on its own
  place or below it, so no two engine folders include each other.
- Outside libraries are named only where they are adapted (LIBRARIES below), and no store source
  reaches nlohmann's JSON, not even through an engine header; nor does a kit source outside its
  save and configuration code through an engine header.
bench/ is checked like the game's own code (it may name the libraries its raw baselines measure).
"""
import os
import re
import sys

# Lowest first. Each entry is a folder (or a single file, without extension) under platform/; a
# longer entry wins over the folder that holds it. Entries of one floor are ordered too: an entry
# may include those before it on its floor.
FLOORS = [
    ("core", ["core"]),
    ("io", ["io", "app"]),
    ("object", ["object"]),
    ("scene and loop", ["loop", "scene"]),
    ("services", ["physics", "nav", "animation", "audio", "render", "input"]),
    ("ui", ["ui", "ui/touch", "services"]),
    ("adapters", ["adapters", "render/gl"]),
]

# Library header pattern -> where it may be named (prefixes of paths under the root).
NLOHMANN = re.compile(r"[<\"]nlohmann/|\bnlohmann::")
JSON_PLACES = [
    "platform/io/",
    "platform/scene/",                    # the scene codecs
    "platform/app/PreferencesStore.cpp",  # data-file codecs
    "platform/nav/NavMeshBuildSettings.cpp",
    "platform/render/gltf/",              # the model loader
    "kit/save/", "kit/config/", "kit/core/ISaveable.h",
    "app/",
    "bench/kit_files.cpp",                # the raw baseline of the save benchmark
    "bench/model_load.cpp",               # tinygltf alone, the model-load benchmark's baseline
]
LIBRARIES = [
    (re.compile(r"[<\"](btBulletDynamicsCommon|btBulletCollisionCommon|BulletCollision/|BulletDynamics/|LinearMath/)"),
     ["platform/physics/bullet/", "bench/"]),
    (re.compile(r"[<\"](Recast|Detour|DetourCrowd|DetourNavMesh)[A-Za-z]*\.h"), ["platform/nav/"]),
    (re.compile(r"[<\"](SDL2?/|SDL\.h)"), ["platform/adapters/sdl2/"]),
    (re.compile(r"[<\"](GL/|GLES[23]?/|KHR/|epoxy/)"), ["platform/render/gl/"]),
    (re.compile(r"[<\"]openssl/"), ["platform/io/"]),
    (re.compile(r"[<\"](png\.h|libpng)"), ["platform/io/"]),
    (re.compile(r"[<\"](ft2build\.h|freetype)|FT_FREETYPE_H"), ["platform/render/gl/"]),
]

SCANNED = ["platform", "kit", "store", "app", "bench"]
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>|(\w+))')


def floor_table():
    rank, floor_of = {}, {}
    for floor, entries in FLOORS:
        for name in entries:
            rank[name] = len(rank)
            floor_of[name] = floor
    return rank, floor_of


RANK, FLOOR_OF = floor_table()


def engine_entry(rel):
    """The FLOORS entry a platform path belongs to, or None."""
    if not rel.startswith("platform/"):
        return None
    inner = rel[len("platform/"):]
    stem = os.path.splitext(inner)[0]
    best = None
    for name in RANK:
        if stem == name or inner.startswith(name + "/"):
            if best is None or len(name) > len(best):
                best = name
    return best


def sources(root):
    for top in SCANNED:
        for base, _, files in os.walk(os.path.join(root, top)):
            for f in sorted(files):
                if f.endswith((".h", ".hpp", ".cpp")):
                    path = os.path.join(base, f)
                    yield os.path.relpath(path, root).replace(os.sep, "/")


def read_lines(root, rel, cache={}):
    if rel not in cache:
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            cache[rel] = f.read().splitlines()
    return cache[rel]


def includes(root, rel):
    """(line, project path or None, the include text) for each include of a file."""
    out = []
    for line in read_lines(root, rel):
        m = INCLUDE.match(line)
        if not m:
            continue
        quoted = m.group(1)
        target = None
        if quoted:
            for cand in (quoted, os.path.normpath(os.path.join(os.path.dirname(rel), quoted))):
                if os.path.isfile(os.path.join(root, cand)):
                    target = cand.replace(os.sep, "/")
                    break
        out.append((line.strip(), target))
    return out


def names_nlohmann(root, rel):
    return any(NLOHMANN.search(line) for line in read_lines(root, rel)
               if not line.lstrip().startswith("//"))


def allowed(rel, places):
    return any(rel.startswith(p) for p in places)


def json_path(root, rel, follow, memo):
    """The chain of project headers from `rel` to one that names nlohmann, or None."""
    if rel in memo:
        return memo[rel]
    memo[rel] = None  # include guards: a cycle reaches nothing new
    for _, target in includes(root, rel):
        if not target or not follow(target):
            continue
        if names_nlohmann(root, target):
            memo[rel] = [target]
            return memo[rel]
        rest = json_path(root, target, follow, memo)
        if rest:
            memo[rel] = [target] + rest
            return memo[rel]
    return None


def check(root):
    errors = []
    memo_all, memo_engine = {}, {}
    for rel in sources(root):
        src = engine_entry(rel)
        for line, target in includes(root, rel):
            word = re.search(r'[<"]([^">]+)[">]', line)
            inc = word.group(1) if word else ""
            if rel.startswith("platform/") and re.match(r"(kit|store|app)/", inc):
                errors.append(f"{rel}: platform includes a higher layer: {line}")
            if rel.startswith("kit/") and re.match(r"(store|app)/", inc):
                errors.append(f"{rel}: kit includes a higher layer: {line}")
            if rel.startswith("store/") and inc.startswith("app/"):
                errors.append(f"{rel}: store includes the app: {line}")
            dst = engine_entry(inc) if inc.startswith("platform/") else None
            if src and dst and RANK[dst] > RANK[src]:
                errors.append(f"{rel}: the {FLOOR_OF[src]} floor ({src}) includes {dst}, which is above it: {line}")
            for pattern, places in LIBRARIES:
                if pattern.search(line) and not allowed(rel, places):
                    errors.append(f"{rel}: library header outside {', '.join(places)}: {line}")
        if names_nlohmann(root, rel) and not allowed(rel, JSON_PLACES):
            errors.append(f"{rel}: names nlohmann outside the codecs and the save and configuration code")
        if rel.startswith("store/"):
            chain = json_path(root, rel, lambda t: True, memo_all)
            if chain:
                errors.append(f"{rel}: reaches nlohmann through {' -> '.join(chain)}")
        elif rel.startswith("kit/") and not allowed(rel, JSON_PLACES):
            chain = json_path(root, rel, lambda t: t.startswith("platform/"), memo_engine)
            if chain:
                errors.append(f"{rel}: reaches nlohmann through {' -> '.join(chain)}")
    return errors


def main():
    if len(sys.argv) != 2:
        print("usage: check_layering.py REPO_ROOT", file=sys.stderr)
        return 2
    errors = check(sys.argv[1])
    if errors:
        print("Layering violations:")
        for e in errors:
            print("  " + e)
        return 1
    print("layering: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
