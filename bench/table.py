#!/usr/bin/python3
"""Every cost figure of the game beside its fair baseline, in one run and one table.

Each row: the figure, the game's value, the baseline's value (a program that does the same work
by the same path as the least the game could do: same renderer, same window size, a moving
frame), their ratio, and the aim the ratio or the value is held to.

  draw        one frame of play drawn into a 960 x 740 window on the software renderer, against one
              copy of a content-sized picture into it (Google Benchmark, bench/draw_bench.cpp)
  play        whole-process CPU while the normal replay plays in a real window, at 960 x 740 and in
              desktop fullscreen at 2560 x 1600, against a program that copies one picture a frame
  idle        whole-process CPU and wake-ups a second of the menu left alone, against a program that
              clears and presents every frame
  first       exec to the first frame presented, against the picture-copying program
  start-up    headless --until 0, exec to exit, against a program that does nothing but link the
              same libraries
  autoplay    the autoplayer's headless search per mode on two cores: wall, user and system time,
              forks, and whether it still finds the committed replay
  web         the gzipped wasm, and the page's time in the browser's frame callbacks per game frame
              with a level in play, against a minimal SDL page that copies one picture a frame
              (bench/web/build.sh; needs the web build, ./web.sh --build-only)

Needs Xvfb, openbox, xdotool and perf (apt-get install xvfb openbox xdotool linux-perf) and a build with the benchmarks
(-DDRIFTBLOCK_BENCH=ON). Pass --quick for shorter measurements; --skip NAME (repeatable) leaves a
group out.

With --before BUILD every figure is measured for that build too, group by group in the same run,
and printed in a column beside the game's (the baseline and ratio are the current build's).

Usage: bench/table.py [--build build] [--before BUILD] [--display N] [--cores LIST] [--autoplay-cores LIST]
                      [--quick]
"""
import argparse
import gzip
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import window_bench as wb  # noqa: E402

REPLAY = os.path.join(ROOT, "tests", "replays", "normal.input")


class Table:
    def __init__(self):
        self.rows = []

    def add(self, figure, game, baseline=None, aim=""):
        self.rows.append((figure, game, baseline, aim))

    def print(self, before=None):
        """With `before` (a table of the same figures from an earlier build, measured in the same
        run), its values stand in a column of their own beside the game's."""
        fmt = lambda v: "%10s" % "-" if v is None else "%10.2f" % v
        earlier = {figure: game for figure, game, _, _ in before.rows} if before else None
        print("%-52s %s%10s %10s %7s  %s" % ("figure", "%10s " % "before" if before else "", "game", "baseline",
                                             "ratio", "aim"))
        for figure, game, baseline, aim in self.rows:
            ratio = "%7.2f" % (game / baseline) if game is not None and baseline else "%7s" % "-"
            first = fmt(earlier.get(figure)) + " " if earlier is not None else ""
            print("%-52s %s%s %s %s  %s" % (figure, first, fmt(game), fmt(baseline), ratio, aim))
        sys.stdout.flush()


def measure_draw(build, table):
    bench = os.path.join(build, "driftblock-bench")
    out = subprocess.run(wb.PIN + [bench, "--benchmark_filter=BM_(Draw(LevelFrame|Baseline)|LevelFrame|BareBox2DFrame)",
                                   "--benchmark_format=json", "--benchmark_repetitions=3"],
                         capture_output=True, text=True, check=True).stdout
    runs = {}
    for b in json.loads(out)["benchmarks"]:
        if b.get("aggregate_name") == "median":
            per_item = b["cpu_time"] * {"ms": 1e3, "us": 1, "ns": 1e-3}[b["time_unit"]]
            if "items_per_second" in b:
                per_item = 1e6 / b["items_per_second"]
            runs[b["run_name"].split("/")[0]] = per_item
    table.add("draw a frame of play, 960x740 (us)", runs.get("BM_DrawLevelFrame"), runs.get("BM_DrawBaseline"),
              "the floor is the baseline")
    table.add("step a frame of play, headless (us)", runs.get("BM_LevelFrame"), runs.get("BM_BareBox2DFrame"),
              "baseline: the same bodies in a bare Box2D world")


def measure_replay(game, work, runs, table):
    """CPU of the normal replay played whole, headless (every frame's logic and physics)."""
    times = []
    for _ in range(runs):
        data = wb.fresh_dir(work, "replay")
        proc = subprocess.Popen(wb.PIN + [game, "--headless", "--data-dir", data, "--input", REPLAY],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, _, usage = os.wait4(proc.pid, 0)
        times.append((usage.ru_utime + usage.ru_stime) * 1e3)
    table.add("headless normal replay, CPU (ms, median)", statistics.median(times), None, "")


def measure_window(shim, minimal, game, work, seconds, repeat, table):
    data = lambda tag: wb.fresh_dir(work, tag)
    until = str(int((seconds + 4) * 1000))
    for size, extra in (("960x740", []), ("2560x1600", ["--fullscreen"])):
        base, _, _ = wb.measure_play(shim, [minimal, "--until", until] + extra, work, "min-play", seconds, game=False,
                                     whole=True)
        cpu, _, _ = wb.measure_play(shim, [game, "--data-dir", data("play"), "--input", REPLAY] + extra, work,
                                    "game-play", seconds, whole=True)
        table.add("play, whole-process CPU at %s (%% of a core)" % size, cpu, base, "<= 1.3x")
    wake_game, wake_base = [], []
    base = wb.measure_idle(shim, [minimal, "--mode", "clear"], work, "min-idle", seconds, wake_base)
    cpu = wb.measure_idle(shim, [game, "--data-dir", data("idle")], work, "game-idle", seconds, wake_game)
    table.add("idle menu, whole-process CPU (% of a core)", cpu, base, "<= 0.5x and <= 0.2%")
    table.add("idle menu, wake-ups a second", wake_game[0], wake_base[0], "")
    firsts, bases = [], []
    for _ in range(repeat):
        bases.append(wb.measure_first(shim, [minimal], work, "min-first"))
        firsts.append(wb.measure_first(shim, [game, "--data-dir", data("first")], work, "game-first"))
    table.add("exec to first frame presented (ms, median)", statistics.median(firsts), statistics.median(bases),
              "<= 1.3x")


def linked_libraries(binary):
    """The game's own libraries (its NEEDED entries) as the paths the loader finds."""
    needed = [line.split("[", 1)[1].rstrip("]").strip() for line in
              subprocess.run(["readelf", "-d", binary], capture_output=True, text=True, check=True).stdout.splitlines()
              if "(NEEDED)" in line]
    found = {}
    for line in subprocess.run(["ldd", binary], capture_output=True, text=True, check=True).stdout.splitlines():
        parts = line.split()
        if len(parts) >= 3 and parts[1] == "=>":
            found[parts[0]] = parts[2]
    return [found[name] for name in needed if name in found]


def wall_ms(argv, runs):
    times = []
    for _ in range(runs):
        start = time.monotonic_ns()
        subprocess.run(wb.PIN + argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times.append((time.monotonic_ns() - start) / 1e6)
    return statistics.median(times)


def measure_start_up(game, work, runs, table):
    link_only = os.path.join(work, "link_only")
    source = os.path.join(work, "link_only.cpp")
    with open(source, "w") as f:
        f.write("int main() { return 0; }\n")
    libraries = linked_libraries(game)
    subprocess.run(["c++", "-O2", "-o", link_only, source, "-Wl,--no-as-needed"] + libraries, check=True)
    data = wb.fresh_dir(work, "start-up")
    env_game = [game, "--headless", "--until", "0", "--data-dir", data]
    wall_ms(env_game, 3)
    base = wall_ms([link_only], runs)
    value = wall_ms(env_game, runs)
    table.add("headless --until 0, exec to exit (ms, median)", value, base, "<= 1.3x")
    maps = subprocess.run(["ldd", game], capture_output=True, text=True).stdout.count("=>")
    table.add("libraries the loader maps at start", maps, None, "")


def measure_autoplay(game, work, cores, table):
    for mode in ("normal", "blind"):
        data = wb.fresh_dir(work, "autoplay-" + mode)
        record = os.path.join(work, mode + ".input")
        count = os.path.join(work, mode + ".forks")
        # The kernel's own count of the processes the search started, through perf's tracepoint.
        argv = ["taskset", "-c", cores, "perf", "stat", "-x", ",", "-e", "sched:sched_process_fork", "-o", count,
                "--", game, "--headless", "--autoplay", mode, "--record", record, "--data-dir", data]
        start = time.monotonic()
        proc = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, _, usage = os.wait4(proc.pid, 0)
        wall = time.monotonic() - start
        forks = None
        with open(count) as f:
            for line in f:
                fields = line.split(",")
                if len(fields) > 2 and "sched_process_fork" in line and fields[0].strip().isdigit():
                    forks = int(fields[0])
        same = subprocess.run(["cmp", "-s", record, os.path.join(ROOT, "tests", "replays", mode + ".input")]).returncode == 0
        table.add("autoplay %s on 2 cores: wall (s)" % mode, wall, None, "<= 12 s; plan %s" %
                  ("same as tests/replays" if same else "DIFFERS from tests/replays"))
        table.add("autoplay %s: user (s)" % mode, usage.ru_utime, None, "")
        table.add("autoplay %s: system (s)" % mode, usage.ru_stime, None, "")
        table.add("autoplay %s: forks" % mode, forks, None, "")
        table.add("autoplay %s: page faults (thousands)" % mode, usage.ru_minflt / 1e3, None, "")


def measure_web(site, minimal_site, work, seconds, table):
    wasm = os.path.join(site, "driftblock.wasm")
    if not os.path.exists(wasm):
        table.add("web: wasm gzipped (MB)", None, None, "no web build in " + site + " (./web.sh --build-only)")
        return minimal_site
    with open(wasm, "rb") as f:
        size = len(gzip.compress(f.read(), 9)) / 1e6
    table.add("web: wasm gzipped (MB)", size, None, "<= 0.8 MB")
    if not minimal_site:
        minimal_site = subprocess.run([os.path.join(HERE, "web", "build.sh"), os.path.join(work, "minimal-site")],
                                      capture_output=True, text=True, check=True).stdout.split()[-1]
    import web_frame_time
    game = web_frame_time.frame_time(site, seconds, play=True)
    base = web_frame_time.frame_time(minimal_site, seconds)
    table.add("web: frame-callback time per game frame (ms)", game, base, "<= 2x")
    return minimal_site


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default=os.path.join(ROOT, "build"), help="build folder with the benchmarks")
    parser.add_argument("--display", type=int, default=None, help="X display number (default: a free one)")
    parser.add_argument("--cores", default=None, help="taskset list for the window and start-up figures "
                        "(default: the two least busy cores)")
    parser.add_argument("--autoplay-cores", default=None, help="the two cores of the autoplayer's search "
                        "(default: --cores)")
    parser.add_argument("--before", default=None, help="an earlier build folder measured beside it")
    parser.add_argument("--web-site", default=os.path.join(ROOT, "build-web", "site"))
    parser.add_argument("--web-site-before", default=None, help="the earlier build's web site (with --before)")
    parser.add_argument("--web-minimal", default=None,
                        help="folder of the minimal SDL page (default: built here by bench/web/build.sh)")
    parser.add_argument("--quick", action="store_true", help="shorter measurements")
    parser.add_argument("--skip", action="append", default=[],
                        choices=["draw", "window", "start-up", "autoplay", "web"])
    args = parser.parse_args()

    cores = args.cores or wb.free_cores(2)
    wb.pin(cores)
    seconds, repeat, runs = (4, 3, 10) if args.quick else (8, 5, 25)
    work = tempfile.mkdtemp(prefix="driftblock-table-")
    # The earlier build first, then this one, group by group.
    sides = [(args.before, args.web_site_before, Table())] if args.before else []
    sides.append((args.build, args.web_site, Table()))
    helpers = []
    print("cores %s, autoplayer on %s" % (cores, args.autoplay_cores or cores))
    try:
        if "draw" not in args.skip:
            for build, _, table in sides:
                measure_draw(build, table)
        if "window" not in args.skip:
            helpers = wb.start_display(args.display if args.display is not None else wb.free_display())
            print("display %s" % os.environ["DISPLAY"])
            shim, minimal = wb.build_helpers(work)
            for build, _, table in sides:
                measure_window(shim, minimal, game_in(build), work, seconds, repeat, table)
        if "start-up" not in args.skip:
            for build, _, table in sides:
                measure_start_up(game_in(build), work, runs, table)
                measure_replay(game_in(build), work, 5, table)
        if "web" not in args.skip:
            minimal_site = args.web_minimal
            for _, site, table in sides:
                if site:
                    minimal_site = measure_web(site, minimal_site, work, seconds, table)
        if "autoplay" not in args.skip:
            for build, _, table in sides:
                measure_autoplay(game_in(build), work, args.autoplay_cores or cores, table)
        sides[-1][2].print(sides[0][2] if args.before else None)
    finally:
        for proc in helpers:
            proc.terminate()
            proc.wait()
        shutil.rmtree(work, ignore_errors=True)


def game_in(build):
    return os.path.abspath(os.path.join(build, "driftblock"))


if __name__ == "__main__":
    sys.exit(main())
