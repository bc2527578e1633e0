#!/usr/bin/env python3
"""Checks that the includes between the game's folders run one way only.

    program/ -> autoplay/ -> app/ -> screens/ -> level/ -> scene/ -> stats/ -> runtime/ -> platform/

Each folder may include its own headers and those of the folders to its right (screens/ may skip
level/, and so on); platform/ includes nothing of the game. program/ is the one place that knows
everything: it chooses what drives the game. No folder but platform/ includes an SDL header: the
scenes and the rest of the game reach SDL through platform/'s own interfaces. The folders desktop/,
web/ and headless/ (inside platform/, and program/) are the variants one build picks from: a
variant's headers are included by that variant alone. No two files include each other, however
long the way round. Names every offending line (and every loop) and fails.
"""
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

ORDER = ["program", "autoplay", "app", "screens", "level", "scene", "stats", "runtime", "platform"]
ALLOWED = {folder: set(ORDER[index:]) for index, folder in enumerate(ORDER)}
NO_SDL = set(ALLOWED) - {"platform"}

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def problems_in(path: str, text: str) -> list:
    folder = path.split("/", 1)[0]
    allowed = set(ALLOWED[folder])
    found = []
    for number, line in enumerate(text.splitlines(), 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        kind, name = match.groups()
        where = f"{path}:{number}: "
        if kind == "<":
            if folder in NO_SDL and re.match(r"SDL2?[/_.]|SDL\.h", name):
                found.append(where + f"{folder}/ includes the SDL header <{name}>; SDL stays behind platform/")
            continue
        top = name.split("/", 1)[0]
        if "/" not in name or top == "..":
            found.append(where + f'"{name}": include game headers by their path from the repository root')
        elif top not in allowed:
            found.append(where + f'{folder}/ includes "{name}", against the one-way order of the folders')
        elif variant_of(name) and variant_of(name) != variant_of(path):
            found.append(where + f'"{name}" belongs to the build variant {variant_of(name)}/: only that variant '
                         "includes it")
    return found


# The folders of the build variants: the one a build takes, inside platform/ (and program/).
VARIANTS = {"desktop", "web", "headless"}


def variant_of(path: str) -> str:
    """The build variant a file belongs to (platform/desktop, program/web, ...), or ""."""
    parts = path.split("/")
    return "/".join(parts[:2]) if len(parts) > 2 and parts[1] in VARIANTS else ""


def includes_of(text: str) -> list:
    return [m.group(2) for m in map(INCLUDE.match, text.splitlines()) if m and m.group(1) == '"']


def include_loops(graph: dict) -> list:
    """Every set of files that include each other, however long the way round (Tarjan's strongly
    connected components), each as one way round it."""
    index, low, on_stack, stack, loops = {}, {}, set(), [], []

    def visit(node: str) -> None:
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for target in graph[node]:
            if target not in index:
                visit(target)
                low[node] = min(low[node], low[target])
            elif target in on_stack:
                low[node] = min(low[node], index[target])
        if low[node] == index[node]:
            members = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                members.append(member)
                if member == node:
                    break
            if len(members) > 1 or node in graph[node]:
                loops.append(way_round(graph, sorted(members)))

    for node in sorted(graph):
        if node not in index:
            visit(node)
    return loops


def way_round(graph: dict, members: list) -> list:
    """The shortest way round a set of files that include each other: from the first back to it."""
    inside, start = set(members), members[0]
    came_from = {}
    frontier = [start]
    while frontier:
        following = []
        for node in frontier:
            for target in graph[node]:
                if target == start:
                    path = [node]
                    while path[-1] != start:
                        path.append(came_from[path[-1]])
                    return path[::-1] + [start]
                if target in inside and target not in came_from:
                    came_from[target] = node
                    following.append(target)
        frontier = following
    return members


def main() -> int:
    files = subprocess.run(["git", "ls-files", "--", "*.cpp", "*.h"], cwd=ROOT, check=True, capture_output=True,
                           text=True).stdout.split()
    problems = []
    checked = 0
    graph = {}
    for path in files:
        if path.split("/", 1)[0] not in ALLOWED:
            continue  # tests/, bench/ and tools may include anything
        checked += 1
        text = (ROOT / path).read_text(encoding="utf-8")
        problems += problems_in(path, text)
        graph[path] = includes_of(text)
    for path in graph:
        graph[path] = [name for name in graph[path] if name in graph]
    for loop in include_loops(graph):
        problems.append("include loop: " + " -> ".join(loop))
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"check_includes: {len(problems)} problems with the includes", file=sys.stderr)
        return 1
    print(f"check_includes: {checked} files, every include in order, no include loop")
    return 0


if __name__ == "__main__":
    sys.exit(main())
