#!/usr/bin/env python3
"""Checks that platform/ knows no game: no word of the game in its code or its comments.

platform/ holds the adapters to SDL, SDL_mixer, Box2D, the file system, the OS and the browser;
what the game calls its objects, their kinds and tags, its panels, its level and icon files and its
statistics belong to the folders above it, which hand platform/ plain values (files to draw, user
data of bodies, marks of the game's folder). The words below are the game's own; each is matched
case-insensitively where a word or a hump of a camel-case name begins, so "blueWall117",
"setArenaInPlay" and "percentage" are found, and "AxisEvent" is not taken for "isEven". Names every
offending line and fails.

    tools/check_platform_words.py
"""
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent

# The game's words, each with what it stands for in the message.
GAME_WORDS = {
    "blueWall": "an object kind",
    "blueCircle": "an object kind",
    "orangeTriangle": "an object kind",
    "cheaterBlock": "an object kind",
    "finishLine": "an object of the level",
    "greenBlock": "the player block's picture",
    "player block": "the player block",
    "playerBlock": "the player block",
    "myName": "an object tag",
    "isEven": "an object tag (progress step)",
    "level1": "the level's files",
    "levels/": "the level's files",
    "panel": "the side panels, the game's controls",
    "arena": "the level's arena",
    "spike": "the spike walls",
    "percent": "the progress and the statistics",
    "statistic": "the statistics",
    "leadingNumber": "a statistics rule",
    "savedSound": "the sound setting's file",
    "banner": "an advert",
    "interstitial": "an advert",
    "celebration": "a screen",
    "blind": "a play mode",
}
# A word begins after anything but a letter or digit, or at an upper-case letter after a lower-case one.
PATTERN = re.compile("(?:(?<![A-Za-z0-9])|(?<=[a-z])(?=[A-Z]))(?i:" +
                     "|".join(re.escape(word) for word in GAME_WORDS) + ")")
BY_LOWER = {word.lower(): word for word in GAME_WORDS}


def problems_in(path: str, text: str) -> list:
    found = []
    for number, line in enumerate(text.splitlines(), 1):
        for match in PATTERN.finditer(line):
            word = BY_LOWER[match.group(0).lower()]
            found.append(f'{path}:{number}: "{match.group(0)}" is a word of the game ({GAME_WORDS[word]}); '
                         "platform/ takes such things from the folders above it as plain values")
    return found


# How the words are matched, checked before every run: (text, whether it holds a game word).
MATCHING = [
    ('"blueWall117"', True),
    ("setArenaInPlay", True),
    ("the percentage shown", True),
    ("object.isEven", True),
    ("MYNAME", True),
    ('"level/level1.json"', True),
    ("handleAxis(const SDL_ControllerAxisEvent& motion)", False),  # "isEven" inside "AxisEvent"
    ("SDL_GetPrefPath", False),
    ("a spinning wheel", False),
]


def main() -> int:
    for text, expected in MATCHING:
        if bool(PATTERN.search(text)) != expected:
            print(f"check_platform_words: the matcher {'misses' if expected else 'wrongly finds'} a game word in "
                  f"{text!r}", file=sys.stderr)
            return 1
    files = subprocess.run(["git", "ls-files", "--", "platform"], cwd=ROOT, check=True, capture_output=True,
                           text=True).stdout.split()
    problems = []
    for path in files:
        problems += problems_in(path, (ROOT / path).read_text(encoding="utf-8"))
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"check_platform_words: {len(problems)} game words in platform/, which must know no game",
              file=sys.stderr)
        return 1
    print(f"check_platform_words: {len(files)} files in platform/, no game word")
    return 0


if __name__ == "__main__":
    sys.exit(main())
