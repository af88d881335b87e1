#!/usr/bin/env python3
"""Checks the include graph of the program's sources (src/ and res/).

A header and its source are one unit. The check fails when units include one another in a
cycle, when folders do, or when a file includes a layer above its own:
domain < platform < screens < app, and the ids and templates in res/ belong to the screens.
Usage: includegraph.py [REPO_ROOT]
"""
import os
import re
import sys

ROOTS = {"domain": "src/domain", "platform": "src/platform", "screens": "src/screens",
         "app": "src/app", "ids": "res/ids", "dialogs": "res/dialogs"}
LAYER_OF_ROOT = {"domain": 0, "platform": 1, "screens": 2, "ids": 2, "dialogs": 2, "app": 3}
LAYER_NAMES = ["domain", "platform", "screens", "app"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def layer_of(path):
    for root, folder in ROOTS.items():
        if path.startswith(folder + "/"):
            return LAYER_OF_ROOT[root]
    return None


def resolve(inc):
    first = inc.split("/", 1)[0]
    if first in ROOTS and "/" in inc:
        return ROOTS[first] + "/" + inc.split("/", 1)[1]
    return None


def strongly_connected(graph):
    """Tarjan's algorithm, iterative; returns the components with more than one node."""
    index, low, on_stack, stack, out = {}, {}, set(), [], []
    counter = 0
    for start in graph:
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph.get(child, ())))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    n = stack.pop()
                    on_stack.discard(n)
                    component.append(n)
                    if n == node:
                        break
                if len(component) > 1:
                    out.append(sorted(component))
    return out


def main():
    top = sys.argv[1] if len(sys.argv) > 1 else os.getcwd()
    os.chdir(top)
    files = []
    for folder in ("src", "res"):
        for dirpath, _, names in os.walk(folder):
            files += [os.path.join(dirpath, n) for n in names if n.endswith((".h", ".cpp"))]
    problems = []
    units, folders = {}, {}
    for path in sorted(files):
        unit = os.path.splitext(path)[0]
        units.setdefault(unit, set())
        folders.setdefault(os.path.dirname(path), set())
        text = open(path, encoding="utf-8").read()
        for inc in INCLUDE.findall(text):
            target = resolve(inc)
            if target is None:
                continue
            if not os.path.exists(target):
                problems.append(f"{path}: includes {inc}, which is not there")
                continue
            mine, theirs = layer_of(path), layer_of(target)
            if mine is not None and theirs is not None and theirs > mine:
                problems.append(f"{path} ({LAYER_NAMES[mine]}) includes {inc} ({LAYER_NAMES[theirs]})")
            other = os.path.splitext(target)[0]
            if other != unit:
                units[unit].add(other)
            if os.path.dirname(target) != os.path.dirname(path):
                folders[os.path.dirname(path)].add(os.path.dirname(target))
    for kind, graph in (("units", units), ("folders", folders)):
        for component in strongly_connected(graph):
            problems.append(f"include cycle among {kind}: " + " -> ".join(component))
    for p in problems:
        print(p)
    print(f"{len(units)} units in {len(folders)} folders; "
          f"{'no' if not problems else len(problems)} problem{'' if len(problems) == 1 else 's'}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
