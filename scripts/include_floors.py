#!/usr/bin/env python3
"""Checks that the folders under src/ include each other one way only.

Prints every quoted #include that reaches a folder on a higher floor, the folder pairs they
join, and the cycles of the folder graph. Exits 1 when there is any of them.

    scripts/include_floors.py [SRC_DIR] [--floors platform,core,...]
"""
import argparse
import re
import sys
from pathlib import Path

# Lowest first: a folder may include its own floor and the ones below it.
FLOORS = ["platform", "core", "parser", "files", "shell", "solver", "gfx", "ui", "shellui", "app"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/[^"]+"')


def folder_includes(src):
    """Yields (file, line number, including folder, included folder) for every cross-folder include."""
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        folder = path.relative_to(src).parts[0]
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = INCLUDE.match(line)
            if match and match.group(1) != folder and (src / match.group(1)).is_dir():
                yield path.relative_to(src), number, folder, match.group(1)


def cycles(edges):
    """The strongly connected components of more than one folder (Tarjan, iterative enough here)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    nodes = sorted({a for a, _ in edges} | {b for _, b in edges})
    succ = {n: sorted({b for a, b in edges if a == n}) for n in nodes}

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in succ[node]:
            if nxt not in index:
                visit(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            component = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                component.append(top)
                if top == node:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    for node in nodes:
        if node not in index:
            visit(node)
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("src", nargs="?", default=Path(__file__).resolve().parent.parent / "src", type=Path)
    parser.add_argument("--floors", default=",".join(FLOORS), help="folders, lowest first")
    args = parser.parse_args()
    floors = {name: rank for rank, name in enumerate(args.floors.split(","))}

    includes = list(folder_includes(args.src))
    unknown = sorted({f for _, _, f, t in includes for f in (f, t) if f not in floors})
    upward = [i for i in includes if i[2] in floors and i[3] in floors and floors[i[3]] > floors[i[2]]]
    for path, number, folder, target in upward:
        print(f"{path}:{number}: {folder} includes {target}, a higher floor")
    pairs = sorted({(f, t) for _, _, f, t in upward})
    loops = cycles({(f, t) for _, _, f, t in includes})
    for loop in loops:
        print("cycle: " + " <-> ".join(loop))
    for name in unknown:
        print(f"folder {name} has no floor")
    print(f"{len(upward)} upward include lines, {len(pairs)} folder pairs, {len(loops)} cross-folder cycles")
    return 1 if upward or loops or unknown else 0


if __name__ == "__main__":
    sys.exit(main())
