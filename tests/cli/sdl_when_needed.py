#!/usr/bin/env python3
"""SDL2 and the libraries it brings are loaded only by a run that draws.

    sdl_when_needed.py EXE WORK

A headless flight that draws nothing loads neither SDL2 nor any of the image, font and sound
libraries, as the dynamic loader itself reports them (LD_DEBUG=files); the same flight ending in
a screenshot opens SDL2 and SDL2_image when it draws and writes the picture.
"""

import pathlib
import subprocess
import sys
from checks import expect, fail

DRAWING = ("libSDL2-2.0", "libSDL2_image", "libSDL2_ttf", "libSDL2_mixer", "libvorbis",
           "libogg", "libasound", "libpulse", "libX11")


def loaded(exe, *args):
    env = {"LD_DEBUG": "files", "PATH": "/usr/bin:/bin"}
    run = subprocess.run([exe, *map(str, args)], capture_output=True, text=True, timeout=120,
                         env=env)
    if run.returncode != 0:
        fail(f"{' '.join(map(str, args))} exited {run.returncode}: {run.stderr[-2000:]}")
    return {line.split("file=")[1].split()[0] for line in run.stderr.splitlines()
            if "file=" in line}


def main():
    exe, work = sys.argv[1], pathlib.Path(sys.argv[2])
    subprocess.run(["rm", "-rf", str(work)], check=True)
    work.mkdir(parents=True)
    flight = ["--headless", "--scene", "Gallery_Balloons", "--frames", "90", "--data-dir",
              work / "data"]
    quiet = loaded(exe, *flight)
    drawn = [name for name in quiet if name.startswith(DRAWING)]
    expect(not drawn, f"a run that draws nothing loaded {sorted(drawn)}")

    shot = work / "shot.png"
    drawing = loaded(exe, *flight, "--screenshot", shot)
    expect(shot.is_file(), "the screenshot was not written")
    for needed in ("libSDL2-2.0", "libSDL2_image"):
        expect(any(name.startswith(needed) for name in drawing),
               f"the run that drew a screenshot did not load {needed}")


if __name__ == "__main__":
    main()
