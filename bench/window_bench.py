#!/usr/bin/env python3
"""Measures the game in a real window against the minimal SDL2 program in the same run.

Figures (each also printed as a ratio to the minimal program where one makes sense):
  idle   whole-process CPU while the menu sits idle
  play   main-thread CPU while a committed replay plays
  first  exec to the first frame presented
  save   lateness of frames while statistics are written, with every fsync slowed by 50 ms
  pace   p99 of |frame-start interval - 33.3 ms| during play

The minimal program draws as the game does: SDL's software renderer, presented without GL. For
the idle menu it clears and presents every frame; for play it copies one picture of the
letterboxed content's size a frame; for the first frame it does the latter.

Runs on the X display numbered --display (its Xvfb and openbox started here when none runs there;
by default the first free number from 140), every program pinned to --cores (default: the two
least busy cores of the machine).
Usage: bench/window_bench.py [--game build/driftblock] [--compare OTHER_BINARY ...] [--seconds N]
                             [--display N] [--cores LIST]
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
FRAME_NS = 1e9 / 30


def build_helpers(work):
    shim = os.path.join(work, "present_shim.so")
    minimal = os.path.join(work, "minimal_window")
    subprocess.check_call(["cc", "-O2", "-shared", "-fPIC", "-o", shim, os.path.join(HERE, "window", "present_shim.c"), "-ldl"])
    flags = subprocess.check_output(["pkg-config", "--cflags", "--libs", "sdl2"], text=True).split()
    subprocess.check_call(["c++", "-O2", "-o", minimal, os.path.join(HERE, "window", "minimal_window.cpp")] + flags)
    return shim, minimal


def display_taken(number):
    return os.path.exists("/tmp/.X11-unix/X%d" % number) or os.path.exists("/tmp/.X%d-lock" % number)


def free_display():
    return next(n for n in range(140, 400) if not display_taken(n))


def start_display(number, screen="2560x1600"):
    """Points DISPLAY at the X display of that number, starting Xvfb and openbox on it when none
    runs there yet; returns what it started, to be stopped afterwards."""
    display = ":%d" % number
    os.environ["DISPLAY"] = display
    if display_taken(number):
        return []
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", screen + "x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        if os.path.exists("/tmp/.X11-unix/X%d" % number):
            break
        time.sleep(0.05)
    wm = subprocess.Popen(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(0.5)
    return [wm, xvfb]


def free_cores(count):
    """The count least busy cores over a short look at /proc/stat, as a taskset list."""
    def sample():
        idle = {}
        with open("/proc/stat") as f:
            for line in f:
                name, *fields = line.split()
                if name.startswith("cpu") and name != "cpu":
                    idle[int(name[3:])] = int(fields[3]) + int(fields[4])
        return idle
    first = sample()
    time.sleep(0.5)
    second = sample()
    idlest = sorted(second, key=lambda cpu: first[cpu] - second[cpu])[:count]
    return ",".join(str(cpu) for cpu in sorted(idlest))


PIN = []


def pin(cores):
    """Every program started from here on runs on these cores (a taskset list)."""
    PIN[:] = ["taskset", "-c", cores] if cores else []


def cpu_seconds(pid, tid=None):
    """CPU time of one thread, or of every thread the process has now, in seconds, to the
    nanosecond the scheduler counts (the clock ticks of /proc/PID/stat are too coarse for an idle
    screen)."""
    tasks = [tid] if tid else os.listdir("/proc/%d/task" % pid)
    total = 0
    for task in tasks:
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                total += int(f.read().split()[0])
        except (FileNotFoundError, ProcessLookupError):
            pass
    return total / 1e9


class Program:
    """One run of a program in the window with the present shim preloaded."""

    def __init__(self, shim, argv, work, tag, fsync_ms=0):
        self.presents = os.path.join(work, tag + ".presents")
        if os.path.exists(self.presents):
            os.remove(self.presents)
        env = dict(os.environ, LD_PRELOAD=shim, BENCH_PRESENT_LOG=self.presents,
                   BENCH_FSYNC_DELAY_MS=str(fsync_ms))
        self.started = time.monotonic_ns()
        self.proc = subprocess.Popen(PIN + argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def present_times(self):
        try:
            with open(self.presents) as f:
                return [int(line) for line in f if line.strip()]
        except FileNotFoundError:
            return []

    def wait_first_present(self, timeout=20):
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            times = self.present_times()
            if times:
                return times[0]
            if self.proc.poll() is not None:
                break
            time.sleep(0.002)
        raise RuntimeError("no frame presented by " + " ".join(self.proc.args))

    def wake_ups(self):
        """Context switches of every thread so far: the times the process went to sleep and woke."""
        total = 0
        for task in os.listdir("/proc/%d/task" % self.proc.pid):
            try:
                with open("/proc/%d/task/%s/status" % (self.proc.pid, task)) as f:
                    for line in f:
                        if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                            total += int(line.split()[1])
            except FileNotFoundError:
                pass
        return total

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()


def game_argv(binary, data, extra):
    return [binary, "--data-dir", data] + extra


def fresh_dir(work, tag):
    path = os.path.join(work, tag)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def measure_idle(shim, argv, work, tag, seconds, wake_ups=None):
    """Whole-process CPU (% of a core) of a screen left alone; with a list for wake_ups, also
    appends the process's wake-ups a second."""
    p = Program(shim, argv, work, tag)
    p.wait_first_present()
    time.sleep(1.5)
    before, woke = cpu_seconds(p.proc.pid), p.wake_ups()
    time.sleep(seconds)
    used = cpu_seconds(p.proc.pid) - before
    if wake_ups is not None:
        wake_ups.append((p.wake_ups() - woke) / seconds)
    p.stop()
    return 100 * used / seconds


def measure_first(shim, argv, work, tag):
    p = Program(shim, argv, work, tag)
    first = p.wait_first_present()
    p.stop()
    return (first - p.started) / 1e6


def lateness(times):
    """Frame-start lateness from present times: how much each interval exceeds one frame, in ms."""
    return [max(0.0, (b - a - FRAME_NS) / 1e6) for a, b in zip(times, times[1:])]


def click_arena(pid):
    """Taps the middle of the window, as a player who just brought the window up would: a level that
    saw its window lose focus while it opened waits for a touch before it goes on."""
    if not shutil.which("xdotool"):
        return
    windows = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(pid)],
                             capture_output=True, text=True, timeout=10).stdout.split()
    if windows:
        shape = subprocess.run(["xdotool", "getwindowgeometry", "--shell", windows[0]],
                               capture_output=True, text=True, timeout=10).stdout
        size = dict(line.split("=", 1) for line in shape.split() if "=" in line)
        x, y = int(size.get("WIDTH", 960)) // 2, int(size.get("HEIGHT", 740)) // 2
        subprocess.run(["xdotool", "mousemove", "--window", windows[0], str(x), str(y), "click", "1"],
                       capture_output=True, timeout=10)


def measure_play(shim, argv, work, tag, seconds, fsync_ms=0, game=True, whole=False):
    """CPU (% of a core) of the main thread, or with whole of the whole process, during play, with
    the present times and the frame intervals' distances from a frame."""
    p = Program(shim, argv, work, tag, fsync_ms)
    p.wait_first_present()
    if game:
        time.sleep(0.5)
        click_arena(p.proc.pid)
    time.sleep(1.0)
    settled = time.monotonic_ns()
    tid = None if whole else p.proc.pid
    before = cpu_seconds(p.proc.pid, tid)
    time.sleep(seconds)
    used = cpu_seconds(p.proc.pid, tid) - before
    p.stop()
    # Only the frames of steady play count: not the start-up, nor the tap that brought the window up.
    times = [t for t in p.present_times() if t >= settled]
    intervals = [abs((b - a) - FRAME_NS) / 1e6 for a, b in zip(times, times[1:])]
    return 100 * used / seconds, times, intervals


def p99(values):
    if not values:
        return float("nan")
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(0.99 * len(ordered)))]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--game", default=os.path.join(ROOT, "build", "driftblock"))
    parser.add_argument("--compare", action="append", default=[], help="another build of the game, measured beside it")
    parser.add_argument("--seconds", type=float, default=8, help="length of each CPU measurement")
    parser.add_argument("--repeat", type=int, default=5, help="runs of the first-frame measurement")
    parser.add_argument("--save-seconds", type=float, default=25,
                        help="length of the slow-disk measurement (the replay saves a progress step at 5, 16, 19 and 25 s)")
    parser.add_argument("--replay", default=os.path.join(ROOT, "tests", "replays", "normal.input"))
    parser.add_argument("--display", type=int, default=None, help="X display number (default: a free one)")
    parser.add_argument("--cores", default=None, help="taskset list of cores (default: the two least busy)")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="driftblock-window-bench-")
    helpers = []
    try:
        pin(args.cores or free_cores(2))
        helpers = start_display(args.display if args.display is not None else free_display())
        shim, minimal = build_helpers(work)
        games = [("game", os.path.abspath(args.game))] + [("compare%d" % i, os.path.abspath(b)) for i, b in enumerate(args.compare)]
        play_until = str(int((args.seconds + 4) * 1000))
        results = {}

        # Side by side: every figure is taken for each program in turn before the next figure.
        idle = {"minimal": measure_idle(shim, [minimal, "--mode", "clear"], work, "min-idle", args.seconds),
                "minimal --still": measure_idle(shim, [minimal, "--still"], work, "min-still", args.seconds)}
        for name, binary in games:
            idle[name] = measure_idle(shim, game_argv(binary, fresh_dir(work, name + "-idle"), []), work, name + "-idle", args.seconds)
        results["idle"] = idle

        first = {"minimal": []}
        for name, _ in games:
            first[name] = []
        for _ in range(args.repeat):
            first["minimal"].append(measure_first(shim, [minimal], work, "min-first"))
            for name, binary in games:
                first[name].append(measure_first(shim, game_argv(binary, fresh_dir(work, name + "-first"), []), work, name + "-first"))
        results["first"] = {k: statistics.median(v) for k, v in first.items()}

        play, pace = {}, {}
        cpu, _, intervals = measure_play(shim, [minimal, "--until", play_until], work, "min-play", args.seconds, game=False)
        play["minimal"], pace["minimal"] = cpu, p99(intervals)
        for name, binary in games:
            cpu, _, intervals = measure_play(shim, game_argv(binary, fresh_dir(work, name + "-play"), ["--input", args.replay]),
                                             work, name + "-play", args.seconds)
            play[name], pace[name] = cpu, p99(intervals)
        results["play"], results["pace"] = play, pace

        save = {}
        for name, binary in games:
            _, times, _ = measure_play(shim, game_argv(binary, fresh_dir(work, name + "-save"), ["--input", args.replay]),
                                       work, name + "-save", args.save_seconds, fsync_ms=50)
            late = lateness(times)
            save[name] = max(late) if late else float("nan")
        results["save"] = save

        ref = lambda table: table.get("minimal") or float("nan")
        print("%-44s %12s %12s %8s" % ("figure", "program", "value", "ratio"))
        rows = [("idle menu, whole-process CPU (% of a core)", "idle", ref(idle)),
                ("play, main-thread CPU (% of a core)", "play", ref(play)),
                ("exec to first frame presented (ms)", "first", ref(results["first"])),
                ("pacing: p99 |interval - 33.3 ms| (ms)", "pace", None),
                ("fsync slowed by 50 ms: latest frame (ms late)", "save", None)]
        for label, key, reference in rows:
            for program, value in results[key].items():
                ratio = "%8.2f" % (value / reference) if reference else "%8s" % "-"
                print("%-44s %12s %12.2f %s" % (label, program, value, ratio))
    finally:
        for proc in helpers:
            proc.terminate()
            proc.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
