#!/usr/bin/env python3
"""Writes an input script (--play-input) of a seeded touch storm: up to ten fingers and
the mouse pressing, sliding and lifting at random over the screen, as the robustness test
does. Used to measure frame costs under load:

  make_storm_script.py --frames 3600 --keep-out 0,500,160,720 --out storm.json
  tapland --headless --scene MgWhackAHamsterLandscape --frames 3600 --stats \
          --play-input storm.json
"""
import argparse
import json
import random


def storm(frames, width, height, seed, keep_out=None):
    rng = random.Random(seed)
    fingers = [None] * 10  # position while down
    mouse_down, mouse = False, (width / 2, height / 2)
    events = []

    def anywhere():
        while True:
            p = (rng.uniform(0, width), rng.uniform(0, height))
            if not keep_out or not (keep_out[0] <= p[0] <= keep_out[2] and
                                    keep_out[1] <= p[1] <= keep_out[3]):
                return p

    def jitter(p):
        return (min(max(p[0] + rng.gauss(0, 40), 0), width),
                min(max(p[1] + rng.gauss(0, 40), 0), height))

    def add(frame, finger, phase, p):
        events.append({"frame": frame, "finger": finger, "phase": phase,
                       "x": round(p[0], 1), "y": round(p[1], 1)})

    for frame in range(1, frames + 1):
        for f in range(10):
            p = fingers[f]
            if p is None:
                if rng.random() < 0.06:
                    fingers[f] = anywhere()
                    add(frame, f, "Began", fingers[f])
            elif rng.random() < 0.12:
                add(frame, f, "Ended", p)
                fingers[f] = None
            elif rng.random() < 0.5:
                fingers[f] = jitter(p)
                add(frame, f, "Moved", fingers[f])
        if not mouse_down:
            if rng.random() < 0.05:
                mouse, mouse_down = anywhere(), True
                add(frame, -1, "Began", mouse)
            elif rng.random() < 0.2:
                mouse = jitter(mouse)
                add(frame, -1, "Moved", mouse)
        elif rng.random() < 0.15:
            add(frame, -1, "Ended", mouse)
            mouse_down = False
        elif rng.random() < 0.5:
            mouse = jitter(mouse)
            add(frame, -1, "Moved", mouse)
    return {"events": events}


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--frames", type=int, default=3600)
    ap.add_argument("--width", type=int, default=1280)
    ap.add_argument("--height", type=int, default=720)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--keep-out", metavar="X0,Y0,X1,Y1",
                    help="no press starts in this rectangle of pixels (origin bottom-left), "
                         "e.g. the back button, so that the storm stays in one scene")
    ap.add_argument("--out", required=True)
    a = ap.parse_args()
    keep_out = [float(v) for v in a.keep_out.split(",")] if a.keep_out else None
    with open(a.out, "w") as f:
        json.dump(storm(a.frames, a.width, a.height, a.seed, keep_out), f)


if __name__ == "__main__":
    main()
