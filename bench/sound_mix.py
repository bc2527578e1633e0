#!/usr/bin/python3
"""Measures the game's sound in a window, through SDL's disk audio driver, for one or more builds
side by side in one run:

  clipping  the normal replay (tests/replays/normal.input) played whole with sound on: samples at
            or past full scale, and the share of 100 ms windows that hold any
  latency   a jump key pressed 20 times in the practice arena, under Xvfb: from the key event to
            the first sound the mixer writes

Usage: bench/sound_mix.py [--only clipping|latency] LABEL=PATH/TO/driftblock [LABEL=...]
The clipping run lasts as long as the replay plays (about five minutes); every build is measured at
the same time. Needs Xvfb, openbox and python3-xlib (Debian packages) for the latency run.
"""
import argparse
import array
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RATE = 44100
CHANNELS = 2
REPLAY = os.path.join(ROOT, "tests", "replays", "normal.input")


def read_samples(path):
    """The disk driver writes raw samples in the mixer's format: 32-bit floats or 16-bit integers.
    Floats of a real mix lie within a few units of zero; integers read as floats do not."""
    data = open(path, "rb").read()
    floats = array.array("f")
    floats.frombytes(data[: len(data) // 4 * 4])
    sample = floats[:: max(1, len(floats) // 20000)]
    if sample and all(abs(v) < 16 for v in sample):
        return "f32", floats, 1.0
    ints = array.array("h")
    ints.frombytes(data[: len(data) // 2 * 2])
    return "s16", ints, 32767


def clipping(label, samples, full):
    frames = len(samples) // CHANNELS
    window = RATE // 10
    clipped = 0
    windows_with = 0
    for start in range(0, frames, window):
        chunk = samples[start * CHANNELS : (start + window) * CHANNELS]
        if full == 1.0:
            n = sum(1 for v in chunk if v >= 1.0 or v <= -1.0)
        else:
            n = sum(1 for v in chunk if v >= 32767 or v <= -32768)
        clipped += n
        windows_with += n > 0
    windows = max(1, (frames + window - 1) // window)
    peak = max((abs(v) for v in samples), default=0) / (1.0 if full == 1.0 else 32768)
    return {"seconds": frames / RATE, "clipped": clipped, "windows": 100.0 * windows_with / windows, "peak": peak}


def run_clipping(builds, work):
    until = int(open(REPLAY).read().split("\n")[-2].split()[0]) + 3000
    procs = []
    for label, binary in builds:
        out = os.path.join(work, "replay-%s.raw" % label)
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=out)
        data = os.path.join(work, "replay-data-%s" % label)
        os.makedirs(data)
        cmd = [binary, "--data-dir", data, "--input", REPLAY, "--until", str(until)]
        procs.append((label, out, subprocess.Popen(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)))
    results = {}
    for label, out, proc in procs:
        _, err = proc.communicate()
        if proc.returncode != 0:
            sys.exit("%s: exit %d: %s" % (label, proc.returncode, err.decode(errors="replace")))
        fmt, samples, full = read_samples(out)
        results[label] = dict(clipping(label, samples, full), format=fmt)
    return results


class SizeLog(threading.Thread):
    """Polls the size of the disk driver's file: when each sample was written, on the monotonic clock."""

    def __init__(self, path):
        super().__init__(daemon=True)
        self.path, self.log, self.running = path, [], True

    def run(self):
        last = -1
        while self.running:
            try:
                size = os.stat(self.path).st_size
            except OSError:
                size = 0
            if size != last:
                self.log.append((time.monotonic(), size))
                last = size
            time.sleep(0.0002)

    def written_at(self, byte):
        for t, size in self.log:
            if size > byte:
                return t
        return None

    def size_at(self, when):
        size = 0
        for t, s in self.log:
            if t > when:
                break
            size = s
        return size


def run_latency(label, binary, work, display):
    from Xlib import X, display as xdisplay
    from Xlib.ext import xtest

    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    env = dict(os.environ, DISPLAY=display)
    wm = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(0.5)
    out = os.path.join(work, "latency-%s.raw" % label)
    data = os.path.join(work, "latency-data-%s" % label)
    os.makedirs(data)
    script = os.path.join(work, "howto.input")
    with open(script, "w") as f:
        f.write("500 tap 380 244\n")  # the menu's how-to button: the practice arena, no music
    game_env = dict(env, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=out)
    game = subprocess.Popen([binary, "--data-dir", data, "--input", script], env=game_env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    log = SizeLog(out)
    log.start()
    d = xdisplay.Display(display)
    try:
        time.sleep(4.0)  # the window, the fade into the arena, the audio device
        q = d.keysym_to_keycode(ord("q"))
        e = d.keysym_to_keycode(ord("e"))
        presses = []
        for i in range(20):
            code = q if i % 2 == 0 else e  # left and right in turn keep the block off the walls
            xtest.fake_input(d, X.KeyPress, code)
            d.sync()
            presses.append(time.monotonic())
            time.sleep(0.08)
            xtest.fake_input(d, X.KeyRelease, code)
            d.sync()
            time.sleep(0.52 + 0.037 * (i % 7))  # spread over the frame and buffer phases
        time.sleep(0.5)
    finally:
        game.terminate()
        game.wait()
        log.running = False
        wm.terminate()
        xvfb.terminate()
    fmt, samples, full = read_samples(out)
    width = 4 if fmt == "f32" else 2
    threshold = 0.002 * (1.0 if fmt == "f32" else 32768)
    latencies = []
    for pressed in presses:
        start = log.size_at(pressed) // width  # samples already written when the key went down
        first = next((i for i in range(start, len(samples)) if abs(samples[i]) > threshold), None)
        if first is None:
            continue
        written = log.written_at(first * width)
        if written is not None:
            latencies.append(1000.0 * (written - pressed))
    return {"presses": len(presses), "heard": len(latencies), "latencies": sorted(latencies), "format": fmt}


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--only", choices=["clipping", "latency"])
    parser.add_argument("builds", nargs="+", help="LABEL=PATH")
    args = parser.parse_args()
    builds = [tuple(b.split("=", 1)) for b in args.builds]
    work = tempfile.mkdtemp(prefix="driftblock-sound-")
    try:
        if args.only != "clipping":
            threads, latency = [], {}
            for n, (label, binary) in enumerate(builds):
                t = threading.Thread(target=lambda l=label, b=binary, n=n: latency.__setitem__(
                    l, run_latency(l, b, work, ":%d" % (90 + n))))
                t.start()
                threads.append(t)
            for t in threads:
                t.join()
            print("jump latency, key event to the first sound written by the mixer (ms):")
            print("  %-10s %6s %6s %6s %6s %s" % ("build", "median", "p90", "max", "heard", "format"))
            for label, _ in builds:
                r = latency[label]
                ls = r["latencies"] or [float("nan")]
                print("  %-10s %6.1f %6.1f %6.1f %3d/%-2d %s" % (label, ls[len(ls) // 2], ls[int(len(ls) * 0.9)],
                                                             ls[-1], r["heard"], r["presses"], r["format"]))
        if args.only != "latency":
            clip = run_clipping(builds, work)
            print("normal replay with sound on:")
            print("  %-10s %8s %10s %16s %6s %s" % ("build", "seconds", "clipped", "windows clipped", "peak", "format"))
            for label, _ in builds:
                r = clip[label]
                print("  %-10s %8.1f %10d %15.1f%% %6.3f %s" % (label, r["seconds"], r["clipped"], r["windows"],
                                                               r["peak"], r["format"]))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
