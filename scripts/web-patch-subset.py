#!/usr/bin/python3
"""Applies the parts of a Debian source package's patch series that touch the given files.

  web-patch-subset.py TREE PATH...

TREE holds the given PATHs (relative to the package's root) and the package's debian/ folder;
each patch of debian/patches/series is split into its files' diffs, and those of the PATHs
are applied in the series' order (scripts/web-libs.sh unpacks only a few files of glibc)."""

import pathlib
import re
import subprocess
import sys


def file_diffs(text):
    """The diff of each file in a patch: {path: text}, paths without their a/ or b/."""
    diffs, path, lines = {}, None, []
    for line in text.splitlines(keepends=True):
        if line.startswith("--- ") and lines and lines[-1].startswith("diff "):
            lines.pop()
        if line.startswith("diff ") or (line.startswith("--- ") and path is not None):
            if path is not None:
                diffs.setdefault(path, []).extend(lines)
            path, lines = None, []
        if line.startswith("+++ "):
            name = line[4:].split("\t")[0].strip()
            path = re.sub(r"^[^/]+/", "", name, count=1)
        lines.append(line)
    if path is not None:
        diffs.setdefault(path, []).extend(lines)
    return {p: "".join(l) for p, l in diffs.items()}


def main():
    tree = pathlib.Path(sys.argv[1])
    wanted = set(sys.argv[2:])
    patches = tree / "debian" / "patches"
    applied = 0
    for entry in (patches / "series").read_text().splitlines():
        name = entry.split("#", 1)[0].strip().split(" ")[0]
        if not name:
            continue
        for path, diff in file_diffs((patches / name).read_text(errors="replace")).items():
            if path in wanted:
                subprocess.run(["patch", "-s", "-p1", "-d", str(tree)], input=diff.encode(),
                               check=True)
                print("skyrotor web: %s: %s" % (name, path))
                applied += 1
    print("skyrotor web: %d parts of Debian's patches applied" % applied)


if __name__ == "__main__":
    main()
