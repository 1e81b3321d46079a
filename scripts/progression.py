#!/usr/bin/env python3
"""How many stars open each normal stage, and the `SpecialCount` that makes the game's star rule
ask for exactly that many.

The game opens stage n when (n - 1) * 2.7 + SpecialCount <= the stars of stages 1 to n - 1, in
single precision (the menu's StageManager; a stage's next-stage button tests the same with its
NotAllow and SpecialNumber). We want an average of two stars a stage with two to spare, so the
rule's 2.7 is pulled down by a negative SpecialCount. Read by scripts/make-menu-scene and
scripts/make-stage-scenes; `--table` prints the table of docs/stages.md.
"""

import struct
import sys


def _single(x):
    return struct.unpack("f", struct.pack("f", x))[0]


_RULE_FACTOR = _single(2.7)


def rule_passes(stage, special_count, stars_before):
    """The game's own test, rounded the way single-precision floats round."""
    product = _single(_single(float(stage - 1)) * _RULE_FACTOR)
    return _single(product + _single(float(special_count))) <= float(stars_before)


def stars_needed(stage):
    """The stars of stages 1 to stage - 1 that open `stage`."""
    if stage <= 1:
        return 0
    return max(stage - 1, 2 * (stage - 1) - 2)


def special_count(stage):
    """The largest SpecialCount for which the rule passes with stars_needed(stage) stars, so
    that one star fewer fails."""
    need = stars_needed(stage)
    count = need - 3 * (stage - 1)
    while rule_passes(stage, count + 1, need):
        count += 1
    assert rule_passes(stage, count, need) and (need == 0 or not rule_passes(stage, count, need - 1))
    return count


def main():
    if sys.argv[1:] != ["--table"]:
        sys.exit("usage: progression.py --table")
    print("| Stage | stars needed | `SpecialCount` |")
    print("|---|---|---|")
    for stage in range(1, 25):
        print(f"| {stage} | {stars_needed(stage)} | {special_count(stage)} |")


if __name__ == "__main__":
    main()
