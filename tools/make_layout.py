#!/usr/bin/python3
"""Writes level/levels/level1/layout.json, the layout of the game's shipped level.

Run from anywhere:  /usr/bin/python3 tools/make_layout.py [--out PATH]

The kinds (which are hazards) and the trigger chain (which wall swallows each trigger, in chain
order) are read from the level's own kinds.json and triggers.json, the files the game reads.

The output is deterministic (no randomness, fixed order). Every object is written as one line of a
JSON array, in creation order: the opening batch, then the platforms, circles and spikes of the
woken batches batch after batch, then the killer blocks cheaterBlock6 to cheaterBlock66.

Before writing, the script checks the placements that it chooses itself for playability: no two
platforms of one batch overlap while they wait (they would burst apart when made solid), no hazard
rides on the top face of a platform that drifts with it, and no woken platform runs into one of an
earlier batch on the way through the arena. The rules every level keeps are checked by the game
when it loads the level; the shipped level's own design (counts, bounds, visibility, ...) by its
tests in tests/level/.
"""

import argparse
import json
import math
import os
import sys

DOWN = "Down"
UP = "Up"

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LEVEL_DIR = os.path.join(ROOT, "level", "levels", "level1")


def read_level_file(name):
    with open(os.path.join(LEVEL_DIR, name), encoding="utf-8") as f:
        return json.load(f)


KIND_TABLE = read_level_file("kinds.json")
KINDS = tuple(k["kind"] for k in KIND_TABLE)
HAZARDS = {k["kind"] for k in KIND_TABLE if k["hazard"]}
# Which wall swallows each trigger, in chain order.
TRIGGER_WALLS = {row["trigger"]: row["wall"] for row in read_level_file("triggers.json")}

# Platforms up to blueWall23 (those of the opening batch and the first two woken ones) are lighter
# than their kind: the player block pushes them about more.
LIGHT_PLATFORM_DENSITY = 200
LAST_LIGHT_PLATFORM = 23


def kind_of(name):
    for kind in KINDS:
        if name.startswith(kind) and (name == kind or name[len(kind):].isdigit()):
            return kind
    raise ValueError("no kind for " + name)


def number_of(name):
    rest = name[len(kind_of(name)):]
    return int(rest) if rest else 1


def obj(name, w, h, x, y, rot, direction, scale):
    return {"name": name, "width": w, "height": h, "x": x, "y": y, "rotation": rot,
            "direction": direction, "gravityScale": scale}


def spike(name, x, y, rot, direction, scale):
    return obj(name, 15, 15, x, y, rot, direction, scale)


# The opening batch, running from the start, in creation order.
OPENING = [
    obj("blueWall", 50, 30, 150, 100, 0, DOWN, 0.1),
    spike("orangeTriangle", 185, 60, 0, DOWN, 0.1),
    obj("blueWall2", 60, 25, 220, 25, 0, DOWN, 0.1),
    spike("orangeTriangle2", 270, 0, 0, DOWN, 0.1),
    obj("blueWall3", 55, 25, 300, -50, 0, DOWN, 0.1),
    spike("orangeTriangle3", 345, -70, 0, DOWN, 0.1),
    spike("orangeTriangle4", 345, -225, 180, DOWN, 0.1),
    spike("orangeTriangle11", 385, -330, 180, DOWN, 0.1),
    spike("orangeTriangle12", 310, -525, 180, DOWN, 0.08),
    obj("blueWall4", 50, 25, 385, -90, 0, None, 0.1),
    obj("blueWall5", 100, 25, 280, -165, 0, None, 0.1),
    obj("blueWall6", 100, 25, 150, -35, 0, DOWN, 0.01),
    obj("cheaterBlock", 150, 50, 350, -35, 180, DOWN, 0.01),
    obj("cheaterBlock2", 150, 50, 350, -120, 180, DOWN, 0.01),
    spike("orangeTriangle5", 220, -30, 90, DOWN, 0.01),
    spike("orangeTriangle6", 70, -30, 0, DOWN, 0.01),
    spike("orangeTriangle7", 130, -60, 180, DOWN, 0.1),
    spike("orangeTriangle8", 80, -30, 180, DOWN, 0.1),
    spike("orangeTriangle9", 180, -80, 180, DOWN, 0.1),
    spike("orangeTriangle10", 220, -130, 180, DOWN, 0.1),
    obj("blueWall7", 45, 25, 85, -100, 0, DOWN, 0.01),
    obj("blueWall8", 45, 25, 155, -165, 0, DOWN, 0.01),
    obj("blueWall9", 45, 25, 85, -235, 0, DOWN, 0.01),
    spike("orangeTriangle13", 120, -2000, 180, DOWN, 0.1),
    spike("orangeTriangle14", 120, -2500, 180, DOWN, 0.1),
    spike("orangeTriangle15", 120, -3000, 180, DOWN, 0.1),
    spike("orangeTriangle16", 120, -3700, 180, DOWN, 0.1),
    obj("cheaterBlock3", 100, 50, 100, -400, 180, DOWN, 0.01),
    obj("cheaterBlock5", 150, 50, 300, -280, 180, DOWN, 0.01),
    spike("orangeTriangle18", 400, -300, 180, DOWN, 0.01),
    spike("orangeTriangle19", 200, -150, 180, DOWN, 0.01),
    spike("orangeTriangle20", 260, -200, 180, DOWN, 0.01),
    spike("orangeTriangle21", 340, -250, 180, DOWN, 0.01),
    spike("orangeTriangle22", 100, -400, 180, DOWN, 0.008),
    spike("orangeTriangle23", 150, -450, 180, DOWN, 0.008),
    spike("orangeTriangle24", 200, -500, 180, DOWN, 0.008),
    spike("orangeTriangle25", 280, -500, 180, DOWN, 0.008),
    spike("orangeTriangle26", 380, -300, 180, DOWN, 0.008),
    obj("blueWall10", 90, 25, 180, 740, 0, UP, -0.0085),
]


def staircase_copy(platforms, killers, spikes, late_killer):
    """One copy of the sinking staircase that batches blueWall89, blueWall97 and blueWall105 lay
    in the same place; the second and third copies add a killer block that falls fast."""
    steps = [(160, 260), (230, 205), (305, 145), (390, 75), (285, 10), (205, -60), (130, -130), (60, -200)]
    members = [obj(name, 60, 25, x, y, 0, DOWN, 0.03) for name, (x, y) in zip(platforms, steps)]
    members += [spike(name, x, y, 180, DOWN, 0.05)
                for name, (x, y) in zip(spikes, [(340, -250), (220, -400), (100, -550)])]
    members.append(obj(killers[0], 300, 75, 300, -170, 225, DOWN, 0.03))
    if late_killer:
        members.append(obj(late_killer, 300, 75, 180, -400, 135, DOWN, 0.19))
    return members


def names(prefix, first, last, step=1):
    return ["%s%d" % (prefix, n) for n in range(first, last + 1, step)]


# The woken batches in the order of the trigger chain, each with its members. Members of one batch
# are listed platforms first, then circles, killer blocks and spikes; the writer moves the killer
# blocks from cheaterBlock6 on to the end of the file.
BATCHES = [
    ("blueWall9", [
        # A stair waiting below the bottom wall; blueWall11 rises fast and wakes the next stair.
        obj("blueWall11", 90, 25, 290, 360, 0, UP, -0.09),
        obj("blueWall12", 90, 25, 385, 370, 0, UP, -0.028),
        obj("blueWall13", 60, 25, 295, 400, 0, UP, -0.015),
        obj("blueWall14", 60, 25, 258, 430, 0, UP, -0.015),
        obj("blueWall15", 60, 25, 220, 460, 0, UP, -0.015),
        obj("blueWall16", 60, 25, 180, 490, 0, UP, -0.015),
        obj("blueWall17", 60, 25, 145, 520, 0, UP, -0.015),
        obj("blueWall18", 140, 30, 126, 610, 0, UP, -0.015),
        obj("cheaterBlock4", 85, 25, 380, 400, 0, UP, -0.015),
        spike("orangeTriangle17", 120, 360, 0, UP, -3.5),
    ]),
    ("blueWall11", [
        obj("blueWall19", 60, 25, 240, 450, 0, UP, -0.015),
        obj("blueWall20", 60, 25, 270, 480, 0, UP, -0.015),
        obj("blueWall21", 60, 25, 300, 510, 0, UP, -0.015),
        obj("blueWall22", 60, 25, 330, 540, 0, UP, -0.015),
        obj("blueWall23", 60, 25, 360, 570, 0, UP, -0.015),
        obj("cheaterBlock0", 130, 25, 130, 450, 0, UP, -0.015),
        spike("orangeTriangle18", 110, -20, 180, DOWN, 0.022),
        spike("orangeTriangle19", 170, -60, 180, DOWN, 0.022),
        spike("orangeTriangle20", 210, -100, 180, DOWN, 0.022),
    ]),
    ("blueWall18", [
        obj("blueWall24", 250, 25, 300, 315, 0, UP, -0.015),
        obj("blueWall25", 120, 25, 110, 425, 0, UP, -0.015),
        obj("blueWall26", 120, 25, 280, 425, 135, UP, -0.015),
        # The zigzag keeps its 150-degree platforms left of the killer column at x 350, so that no
        # raised end of a platform reaches into a killer block that rises with it.
        obj("blueWall27", 120, 25, 190, 530, 150, UP, -0.015),
        obj("blueWall28", 120, 25, 105, 610, 35, UP, -0.015),
        obj("blueWall29", 120, 25, 215, 690, 150, UP, -0.015),
        obj("blueWall30", 120, 25, 120, 770, 35, UP, -0.015),
        obj("blueWall31", 120, 25, 250, 845, 150, UP, -0.015),
        obj("blueWall32", 120, 25, 130, 920, 35, UP, -0.015),
        obj("cheaterBlock9", 150, 50, 350, 480, 0, UP, -0.015),
        obj("cheaterBlock10", 150, 50, 350, 710, 0, UP, -0.015),
        obj("cheaterBlock11", 150, 50, 350, 880, 0, UP, -0.015),
        spike("orangeTriangle21", 390, -50, 180, DOWN, 0.1),
        spike("orangeTriangle22", 290, -167, 180, DOWN, 0.05),
        spike("orangeTriangle23", 190, -283, 180, DOWN, 0.05),
        spike("orangeTriangle24", 90, -400, 180, DOWN, 0.05),
    ]),
    ("blueWall30", [
        obj("blueWall33", 125, 25, 280, 360, 0, UP, -0.1),
        obj("cheaterBlock6", 150, 50, 160, 360, 0, UP, -0.02),
        obj("cheaterBlock7", 150, 50, 160, 500, 0, UP, -0.02),
        obj("cheaterBlock8", 150, 50, 160, 640, 0, UP, -0.02),
    ]),
    ("blueWall32", [
        obj("blueWall34", 80, 25, 385, 100, 0, DOWN, 0.05),
        obj("blueWall35", 60, 25, 315, 400, 0, UP, -0.04),
        obj("blueWall36", 80, 25, 385, -150, 0, DOWN, 0.04),
    ]),
    ("blueWall35", [
        obj("blueWall37", 60, 25, 295, 300, 0, UP, -0.04),
        obj("blueWall38", 60, 25, 150, 430, 0, UP, -0.04),
        obj("blueWall39", 60, 25, 85, 570, 0, UP, -0.04),
        obj("blueWall40", 60, 25, 180, 750, 0, UP, -0.04),
        # The killer blocks keep to the right half, clear of the climb on the left.
        obj("cheaterBlock12", 150, 50, 350, 425, 0, UP, -0.04),
        obj("cheaterBlock13", 200, 50, 320, 650, 0, UP, -0.04),
        obj("cheaterBlock14", 150, 50, 330, 880, 0, UP, -0.04),
        spike("orangeTriangle25", 270, 370, 0, UP, -0.04),
        spike("orangeTriangle26", 220, 390, 0, UP, -0.04),
        spike("orangeTriangle27", 120, 470, 0, UP, -0.04),
        spike("orangeTriangle28", 120, 510, 0, UP, -0.04),
    ]),
    ("blueWall38", [
        obj("blueWall41", 80, 25, 270, 130, 0, DOWN, 0.02),
        obj("blueWall42", 100, 25, 175, 360, 0, UP, -0.02),
        obj("blueWall43", 90, 25, 360, 540, 0, UP, -0.02),
        obj("blueWall44", 200, 25, 152, 540, 0, UP, -0.02),
        obj("cheaterBlock15", 150, 50, 350, 390, 0, UP, -0.04),
        obj("cheaterBlock16", 150, 50, 350, 590, 0, UP, -0.04),
        obj("cheaterBlock17", 150, 50, 350, 790, 0, UP, -0.04),
        spike("orangeTriangle29", 115, 430, 0, UP, -0.02),
        spike("orangeTriangle30", 115, 470, 0, UP, -0.02),
    ]),
    ("blueWall42", [
        # Layers staggered so that a rider can step off the right end of each onto the next one.
        obj("blueWall45", 260, 25, 180, 340, 0, UP, -0.07),
        obj("blueWall46", 45, 25, 360, 340, 0, UP, -0.07),
        obj("blueWall47", 90, 25, 100, 490, 0, UP, -0.04),
        obj("blueWall48", 100, 25, 300, 490, 0, UP, -0.04),
        obj("blueWall49", 100, 25, 150, 690, 0, UP, -0.04),
        obj("blueWall50", 80, 25, 380, 690, 0, UP, -0.04),
    ] + [obj(name, 195, 25, x, y, 0, UP, -0.04)
         for name, x, y in zip(names("blueWall", 51, 55), range(160, 241, 20), range(890, 1011, 30))]
      + [obj(name, 195, 25, x, y, 0, UP, -0.04)
         for name, x, y in zip(names("blueWall", 56, 61), range(330, 239, -18), range(1210, 1361, 30))]),
    ("blueWall56", [obj(name, 195, 25, x, y, 0, UP, -0.2)
                    for name, x, y in zip(names("blueWall", 62, 66), range(155, 236, 20), range(300, 421, 30))]
     + [obj(name, 195, 25, x, y, 0, UP, -0.18)
        for name, x, y in zip(names("blueWall", 67, 71), range(330, 249, -20), range(600, 721, 30))]
     + [obj(name, 195, 25, x, y, 0, UP, -0.14)
        for name, x, y in zip(names("blueWall", 72, 76), range(155, 236, 20), range(890, 1011, 30))]),
    ("blueWall72", [
        # Ledges right of the two rising walls, 75 apart: a rider climbs them or drops down them.
        obj("blueWall77", 60, 25, 387, 310, 0, UP, -0.14),
        obj("blueWall78", 60, 25, 280, 385, 0, UP, -0.14),
        obj("blueWall79", 60, 25, 387, 460, 0, UP, -0.14),
        obj("blueWall80", 60, 25, 280, 535, 0, UP, -0.14),
        obj("blueWall81", 400, 25, 235, 460, 90, UP, -0.14),
        obj("blueWall82", 400, 25, 200, 660, 90, UP, -0.14),
        obj("cheaterBlock18", 100, 50, 120, 360, 0, UP, -0.14),
        obj("cheaterBlock19", 100, 50, 120, 460, 0, UP, -0.14),
        obj("cheaterBlock20", 100, 40, 260, 900, 315, UP, -0.14),
        obj("cheaterBlock21", 100, 40, 300, 1000, 315, UP, -0.14),
        obj("cheaterBlock22", 100, 40, 300, 1100, 315, UP, -0.14),
    ]),
    ("blueWall82", [
        obj("blueWall83", 115, 25, 110, 275, 0, UP, -0.04),
        # A sinking zigzag 60 to 70 apart in height; the right-hand steps stay low enough under the
        # tilted killer block above them that a jump from them does not reach it.
        obj("blueWall84", 80, 25, 230, -65, 0, DOWN, 0.03),
        obj("blueWall85", 80, 25, 330, -125, 0, DOWN, 0.03),
        obj("blueWall86", 80, 25, 220, -190, 0, DOWN, 0.03),
        obj("blueWall87", 70, 25, 310, -255, 0, DOWN, 0.03),
        obj("blueWall88", 80, 25, 215, -335, 0, DOWN, 0.03),
        obj("blueWall89", 70, 25, 140, -430, 0, DOWN, 0.03),
        obj("blueWall90", 60, 25, 80, -485, 0, DOWN, 0.03),
        obj("cheaterBlock23", 130, 50, 110, 375, 0, UP, -0.04),
        obj("cheaterBlock24", 130, 50, 110, 500, 0, UP, -0.04),
        obj("cheaterBlock25", 300, 75, 300, -485, 225, DOWN, 0.03),
        obj("cheaterBlock26", 300, 75, 180, -1155, 135, DOWN, 0.03),
        # Spikes beside the zigzag, away from the hops between its steps.
        spike("orangeTriangle31", 130, -100, 0, DOWN, 0.03),
        spike("orangeTriangle32", 400, -190, 0, DOWN, 0.03),
        spike("orangeTriangle33", 110, -255, 0, DOWN, 0.03),
        spike("orangeTriangle34", 400, -300, 0, DOWN, 0.03),
    ]),
    ("blueWall89", staircase_copy(names("blueWall", 91, 98), ["cheaterBlock27"],
                                  names("orangeTriangle", 35, 37), None)),
    ("blueWall97", staircase_copy(names("blueWall", 99, 106), ["cheaterBlock28"],
                                  names("orangeTriangle", 38, 40), "cheaterBlock29")),
    ("blueWall105", staircase_copy(names("blueWall", 107, 114), ["cheaterBlock30"],
                                   names("orangeTriangle", 41, 43), "cheaterBlock31")),
    ("blueWall113", [
        obj("blueWall115", 120, 25, 220, 280, 195, UP, -0.06),
        obj("blueWall116", 100, 25, 360, 480, 125, UP, -0.06),
        obj("blueWall117", 130, 25, 220, 660, 190, UP, -0.06),
        obj("blueWall118", 120, 25, 110, 900, 190, UP, -0.06),
        obj("cheaterBlock32", 60, 45, 80, -100, 0, DOWN, 0.19),
        obj("cheaterBlock33", 200, 45, 180, 450, 15, UP, -0.06),
        obj("cheaterBlock34", 200, 45, 330, 650, 305, UP, -0.06),
    ]),
    ("blueWall117", [
        obj("blueWall119", 140, 25, 360, 280, 0, UP, -0.06),
        # Narrow enough that the spikes pointing at them stay clear of a block standing on the end.
        obj("blueWall120", 50, 25, 250, 400, 0, UP, -0.06),
        obj("blueWall121", 50, 25, 350, 550, 0, UP, -0.06),
        obj("cheaterBlock35", 200, 45, 300, 80, 195, UP, -0.06),
        obj("cheaterBlock36", 140, 45, 160, 290, 15, UP, -0.06),
        spike("orangeTriangle44", 200, 360, 90, UP, -0.06),
        spike("orangeTriangle45", 210, 412, 90, UP, -0.06),
        spike("orangeTriangle46", 240, 463, 90, UP, -0.06),
        spike("orangeTriangle47", 290, 510, 90, UP, -0.06),
    ]),
    ("blueWall119", [
        # The row at y 320 is kept narrow so that each tiny killer block has a clear gap on both
        # sides; the others step down alternately left and right.
        obj("blueWall122", 80, 25, 375, 320, 0, UP, -0.02),
        obj("blueWall123", 40, 25, 260, 320, 0, UP, -0.02),
        obj("blueWall124", 40, 25, 160, 320, 0, UP, -0.02),
        obj("blueWall125", 90, 25, 75, 480, 0, UP, -0.02),
        obj("blueWall126", 100, 25, 330, 560, 0, UP, -0.02),
        obj("blueWall127", 70, 25, 390, 700, 0, UP, -0.02),
        obj("blueWall128", 80, 25, 150, 800, 0, UP, -0.02),
        obj("blueWall129", 60, 25, 395, 1400, 0, UP, -0.02),
        obj("blueCircle2", 120, 120, 360, 880, 0, UP, -0.02),
        obj("blueCircle3", 120, 120, 255, 950, 0, UP, -0.02),
        obj("blueCircle4", 120, 120, 110, 1030, 0, UP, -0.02),
        obj("blueCircle5", 240, 240, 240, 1230, 0, UP, -0.02),
        obj("cheaterBlock37", 40, 25, 210, 320, 0, UP, -0.02),
        obj("cheaterBlock38", 25, 25, 305, 320, 0, UP, -0.02),
        obj("cheaterBlock39", 185, 30, 260, 380, 0, UP, -0.02),
        obj("cheaterBlock40", 225, 50, 160, 680, 0, UP, -0.02),
        obj("cheaterBlock41", 180, 20, 340, 1015, 0, UP, -0.02),
        obj("cheaterBlock42", 270, 75, 195, 1300, 0, UP, -0.02),
    ]),
    ("blueCircle5", [
        obj("blueWall130", 80, 25, 270, 300, 0, UP, -0.06),
        obj("blueWall131", 60, 25, 190, -20, 0, DOWN, 0.07),
        obj("blueWall132", 80, 25, 350, 950, 0, UP, -0.06),
        obj("blueWall133", 80, 25, 250, 1060, 0, UP, -0.06),
        obj("blueCircle6", 110, 110, 100, 550, 0, UP, -0.06),
        obj("blueCircle7", 110, 110, 180, 675, 0, UP, -0.06),
        obj("blueCircle8", 110, 110, 260, 800, 0, UP, -0.06),
        obj("cheaterBlock43", 100, 25, 370, 300, 0, UP, -0.06),
        obj("cheaterBlock44", 235, 100, 180, 825, 0, UP, -0.06),
        obj("cheaterBlock45", 100, 25, 370, 1100, 0, UP, -0.06),
        obj("cheaterBlock56", 200, 50, 330, -120, 0, DOWN, 0.06),
    ]),
    ("blueCircle8", [
        obj("blueWall134", 100, 25, 100, 180, 0, DOWN, 0.01),
        obj("blueWall135", 100, 25, 210, 380, 0, UP, -0.02),
        obj("blueWall136", 100, 25, 100, -80, 0, DOWN, 0.01),
        obj("blueWall137", 100, 25, 210, 830, 0, UP, -0.02),
        obj("blueWall138", 100, 25, 100, -280, 0, DOWN, 0.01),
        obj("blueWall139", 100, 25, 210, 1190, 0, UP, -0.02),
        obj("blueWall140", 100, 25, 100, -480, 0, DOWN, 0.01),
        obj("blueWall141", 100, 25, 210, 1550, 0, UP, -0.02),
    ] + [obj(name, 200, 50, 330, y, 0, UP, -0.06)
         for name, y in zip(names("cheaterBlock", 46, 55), range(290, 2991, 300))] + [
        obj("cheaterBlock57", 300, 100, 280, 1300, 270, UP, -0.02),
        obj("cheaterBlock58", 300, 100, 190, 1730, 270, UP, -0.02),
        obj("cheaterBlock59", 300, 100, 100, 1830, 270, UP, -0.02),
    ]),
    ("blueWall139", [obj(name, 200, 25, 350 if i % 2 == 0 else 215, 400 + 300 * i, 130 if i % 2 == 0 else 50,
                         UP, -0.13)
                     for i, name in enumerate(names("blueWall", 142, 148))]
     + [obj(name, 130, 130, 110 if i % 2 == 0 else 350, 2800 + 700 * i, 0, UP, -0.13)
        for i, name in enumerate(names("blueCircle", 9, 14))]),
    ("blueCircle14", [
        # Symmetric about x 240: pairs of equal width, singles centred.
        obj("blueWall149", 140, 25, 240, 290, 0, UP, -0.05),
        obj("blueWall150", 100, 25, 100, 440, 0, UP, -0.05),
        obj("blueWall151", 100, 25, 380, 440, 0, UP, -0.05),
        obj("blueWall152", 120, 25, 240, 510, 0, UP, -0.05),
        obj("blueWall153", 120, 25, 130, 740, 0, UP, -0.05),
        obj("blueWall154", 120, 25, 350, 740, 0, UP, -0.05),
        obj("blueWall155", 140, 25, 240, 910, 0, UP, -0.05),
        obj("blueWall156", 120, 25, 130, 1040, 0, UP, -0.05),
        obj("blueWall157", 120, 25, 350, 1040, 0, UP, -0.05),
        obj("blueWall158", 240, 25, 190, 1580, 0, UP, -0.05),
        obj("blueWall159", 120, 25, 130, 1340, 0, UP, -0.05),
        obj("blueWall160", 120, 25, 350, 1340, 0, UP, -0.05),
        obj("blueWall161", 240, 25, 320, 1830, 330, UP, -0.05),
    ] + [spike(name, x, y, 0, UP, -0.15)
         for name, x, y in zip(names("orangeTriangle", 48, 52), (100, 132, 165, 198, 230),
                               (600, 1138, 1675, 2212, 2750))]),
    ("blueWall158", [obj("blueWall162", 140, 25, 130, 200, 0, DOWN, 0.009)]
     # Steps 50 wide, 66 apart in height and 45 to 100 apart sideways: one hop each. The lowest ones
     # keep left of x 205, where blueWall161 of the batch before still sweeps up through the arena.
     + [obj(name, 50, 25, x, round(200 - 920 * i / 14), 0, DOWN, 0.009)
        for i, (name, x) in enumerate(zip(names("blueWall", 163, 176),
                                          (175, 80, 175, 275, 360, 275, 175, 80, 175, 275, 360, 275, 180, 230)),
                                      start=1)]
     + [obj("blueWall184", 10, 10, 230, -1280, 0, DOWN, 0.009)]),
    ("blueWall161", [
        obj("cheaterBlock60", 200, 70, 330, 150, 0, DOWN, 0.009),
        obj("cheaterBlock61", 200, 70, 330, -40, 0, DOWN, 0.009),
    ] + [obj(name, 100, 40, 330 if i % 2 == 0 else 130, round(-800 - 2050 * i / 4), 180, DOWN, 0.02)
         for i, name in enumerate(names("cheaterBlock", 62, 66))]),
    ("blueWall184", [
        obj("blueWall199", 60, 25, 90, 180, 0, DOWN, 0.008),
        obj("blueWall200", 60, 25, 150, 110, 0, DOWN, 0.008),
    ] + [obj(name, 230 if i % 2 == 0 else 210, 25, 310 if i % 2 == 0 else 160, 40 - 70 * i, 0, DOWN, 0.008)
         for i, name in enumerate(names("blueWall", 201, 209))]),
]


def ranges(*spans):
    out = set()
    for prefix, first, last in spans:
        out.update(names(prefix, first, last))
    return out


# Waiting objects created visible; every other waiting platform, circle and killer block starts
# invisible, and every waiting spike visible.
VISIBLE_WAITING = ranges(("blueWall", 11, 23), ("blueWall", 27, 33), ("blueWall", 35, 36), ("blueWall", 38, 40),
                         ("blueWall", 44, 44), ("blueWall", 47, 61), ("blueWall", 64, 76), ("blueWall", 84, 90),
                         ("blueWall", 118, 118), ("cheaterBlock", 0, 0), ("cheaterBlock", 4, 4),
                         ("cheaterBlock", 6, 34))

RUNNING_IDENTITIES = {"blueWall", "blueWall4", "blueWall5", "blueWall7", "blueWall9", "blueWall10"}


def is_progress_step(name):
    kind, n = kind_of(name), number_of(name)
    if kind == "blueWall":
        return (n <= 184 and n % 2 == 0) or 199 <= n <= 209
    return kind == "cheaterBlock" and 62 <= n <= 66


def finish(record, batch):
    kind = kind_of(record["name"])
    waiting = batch != "opening"
    hazard = kind in HAZARDS
    out = {"name": record["name"], "kind": kind}
    for key in ("width", "height", "x", "y", "rotation"):
        out[key] = record[key]
    if record["direction"] is not None:
        out["direction"] = record["direction"]
    if is_progress_step(record["name"]):
        out["isEven"] = True
    if not hazard and (waiting or record["name"] in RUNNING_IDENTITIES):
        out["myName"] = record["name"]
    if not waiting:
        out["visible"] = True
    else:
        out["visible"] = kind == "orangeTriangle" or record["name"] in VISIBLE_WAITING
    out["gravityScale"] = record["gravityScale"]
    if kind == "blueWall" and number_of(record["name"]) <= LAST_LIGHT_PLATFORM:
        out["density"] = LIGHT_PLATFORM_DENSITY
    out["state"] = "waiting" if waiting else "running"
    out["batch"] = batch
    return out


def late_killer(record):
    return kind_of(record["name"]) == "cheaterBlock" and number_of(record["name"]) >= 6


def build():
    layout = [finish(r, "opening") for r in OPENING]
    for batch, members in BATCHES:
        layout += [finish(r, batch) for r in members if not late_killer(r)]
    killers = [(number_of(r["name"]), finish(r, batch)) for batch, members in BATCHES for r in members
               if late_killer(r)]
    layout += [record for _, record in sorted(killers, key=lambda pair: pair[0])]
    return layout


# --- geometry of the playability checks ---------------------------------------------------------

def outline(record):
    """The body's outline as a polygon (a circle as a 32-gon), in content units."""
    x, y = record["x"], record["y"]
    if record["kind"] == "blueCircle":
        r = record["width"] / 2
        return [(x + r * math.cos(2 * math.pi * k / 32), y + r * math.sin(2 * math.pi * k / 32)) for k in range(32)]
    hw, hh = record["width"] / 2, record["height"] / 2
    a = math.radians(record["rotation"])
    c, s = math.cos(a), math.sin(a)
    return [(x + c * px - s * py, y + s * px + c * py) for px, py in ((-hw, -hh), (hw, -hh), (hw, hh), (-hw, hh))]


def overlap(p, q, margin=0.0):
    """Separating-axis test of two convex polygons; `margin` shrinks the overlap that counts."""
    for poly in (p, q):
        for i in range(len(poly)):
            (x1, y1), (x2, y2) = poly[i], poly[(i + 1) % len(poly)]
            nx, ny = y1 - y2, x2 - x1
            length = math.hypot(nx, ny)
            nx, ny = nx / length, ny / length
            pa = [nx * px + ny * py for px, py in p]
            qa = [nx * px + ny * py for px, py in q]
            if max(pa) <= min(qa) + margin or max(qa) <= min(pa) + margin:
                return False
    return True


def lifted(poly, dy):
    return [(px, py - dy) for px, py in poly]


# Pairs that the level's arrangement itself places so: the hazard sits against, inside or on the
# platform by design, not by a choice made here.
FIXED_CONFLICTS = {
    ("blueWall117", "cheaterBlock34"),
    ("blueCircle3", "cheaterBlock41"),
    ("blueCircle5", "cheaterBlock42"),
    ("blueCircle8", "cheaterBlock44"),
    ("blueWall139", "cheaterBlock57"),
}


def playability_problems(layout):
    problems = []
    by_batch = {}
    for record in layout:
        if record["state"] == "waiting":
            by_batch.setdefault(record["batch"], []).append(record)
    for batch, members in by_batch.items():
        solid = [r for r in members if r["kind"] not in HAZARDS]
        hazards = [r for r in members if r["kind"] in HAZARDS]
        for i, a in enumerate(solid):
            for b in solid[i + 1:]:
                if overlap(outline(a), outline(b)):
                    problems.append("%s: platforms %s and %s overlap" % (batch, a["name"], b["name"]))
        for p in solid:
            for h in hazards:
                if h["gravityScale"] != p["gravityScale"] or (p["name"], h["name"]) in FIXED_CONFLICTS:
                    continue
                # The space a 20-unit block standing on the platform takes, and the platform itself.
                if any(overlap(lifted(outline(p), dy), outline(h)) for dy in (0, 10, 20, 30)):
                    problems.append("%s: %s rides on or in %s" % (batch, h["name"], p["name"]))
    return problems


FULL_GRAVITY = 294.0  # content units per second squared
FRAME = 1 / 30
BOTTOM_WALL_TOP, TOP_WALL_BOTTOM = 310, 10

# Woken platforms that meet a still rising platform of the batch before by a few units: both places
# are fixed by the level's arrangement, and the two only nudge each other apart.
FIXED_CROSSINGS = {("blueWall23", "blueWall24"), ("blueWall40", "blueWall42")}


def y_extent(record):
    ys = [py for _, py in outline(record)]
    return min(ys), max(ys)


def wake_times(layout):
    """When each batch wakes, with every object drifting freely from its waiting place (the
    platforms are hundreds of times heavier than the player block, which barely moves them)."""
    last = {record["name"]: record for record in layout}
    wake = {"opening": 0.0}
    for trigger, wall in TRIGGER_WALLS.items():
        record = last[trigger]
        top, bottom = y_extent(record)
        distance = BOTTOM_WALL_TOP - bottom if wall == "bottom" else top - TOP_WALL_BOTTOM
        acceleration = FULL_GRAVITY * abs(record["gravityScale"])
        wake[trigger] = wake[record["batch"]] + math.sqrt(2 * max(distance, 0) / acceleration)
    return wake


def crossing_problems(layout):
    """Solid platforms of different batches (or drifts) that run into each other, frame by frame
    from the start until the last batch has had time to sink through the arena."""
    wake = wake_times(layout)
    solid = [r for r in layout if r["kind"] not in HAZARDS]
    shapes = [(r, outline(r), y_extent(r)) for r in solid]
    gone, found, problems = set(), set(), []
    frames = int((max(wake.values()) + 60) / FRAME)
    for frame in range(frames):
        t = frame * FRAME
        moving = []
        for r, shape, (top, bottom) in shapes:
            if r["name"] in gone or t < wake[r["batch"]]:
                continue
            dy = 0.5 * FULL_GRAVITY * r["gravityScale"] * (t - wake[r["batch"]]) ** 2
            swallowed = (r.get("direction") == DOWN and bottom + dy >= BOTTOM_WALL_TOP) or \
                        (r.get("direction") == UP and top + dy <= TOP_WALL_BOTTOM)
            if swallowed:
                gone.add(r["name"])
                continue
            moving.append((r, shape, top + dy, bottom + dy, dy))
        for i, (a, shape_a, top_a, bottom_a, dy_a) in enumerate(moving):
            for b, shape_b, top_b, bottom_b, dy_b in moving[i + 1:]:
                if a["batch"] == b["batch"] and a["gravityScale"] == b["gravityScale"]:
                    continue  # they keep their distance
                pair = (a["name"], b["name"])
                if pair in found or pair in FIXED_CROSSINGS or bottom_a < top_b or bottom_b < top_a:
                    continue
                if overlap(lifted(shape_a, -dy_a), lifted(shape_b, -dy_b)):
                    found.add(pair)
                    problems.append("%.1f s: %s (batch %s) runs into %s (batch %s)"
                                    % (t, a["name"], a["batch"], b["name"], b["batch"]))
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(LEVEL_DIR, "layout.json"))
    args = parser.parse_args()

    if [batch for batch, _ in BATCHES] != list(TRIGGER_WALLS):
        sys.stderr.write("the batches are not those of triggers.json, in its order\n")
        return 1
    layout = build()
    problems = playability_problems(layout) + crossing_problems(layout)
    if problems:
        sys.stderr.write("\n".join(problems) + "\n")
        return 1
    lines = [json.dumps(record, separators=(", ", ": ")) for record in layout]
    with open(args.out, "w", encoding="utf-8") as out:
        out.write("[\n" + ",\n".join(lines) + "\n]\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
