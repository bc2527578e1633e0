#!/usr/bin/env python3
"""Checks that the includes between the game's folders run one way only.

    program/ -> autoplay/ -> app/ -> screens/ -> level/ -> scene/ -> stats/ -> runtime/ -> platform/

Each folder may include its own headers and those of the folders to its right (screens/ may skip
level/, and so on); platform/ includes nothing of the game. program/ is the one place that knows
everything: it chooses what drives the game. No folder but platform/ includes an SDL header: the
scenes and the rest of the game reach SDL through platform/'s own interfaces. Names every
offending line and fails.
"""
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

ORDER = ["program", "autoplay", "app", "screens", "level", "scene", "stats", "runtime", "platform"]
ALLOWED = {folder: set(ORDER[index:]) for index, folder in enumerate(ORDER)}
# Platform adapters that still draw or move runtime objects; each is to be cut loose.
TEMPORARY = {"platform": {"runtime"}}
for folder, extra in TEMPORARY.items():
    ALLOWED[folder] |= extra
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
    return found


def main() -> int:
    files = subprocess.run(["git", "ls-files", "--", "*.cpp", "*.h"], cwd=ROOT, check=True, capture_output=True,
                           text=True).stdout.split()
    problems = []
    checked = 0
    for path in files:
        if path.split("/", 1)[0] not in ALLOWED:
            continue  # tests/, bench/ and tools may include anything
        checked += 1
        problems += problems_in(path, (ROOT / path).read_text(encoding="utf-8"))
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"check_includes: {len(problems)} includes against the folder order", file=sys.stderr)
        return 1
    print(f"check_includes: {checked} files, every include in order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
