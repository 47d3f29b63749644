#!/usr/bin/env python3
"""Start-up figures of the real game: first frame, loaded and first window (ms from process
start, as the game reports them with -timings), RssAnon and VmRSS when the first window is up,
the CPU time the process had used at its first frame, and the CPU the idle title menu uses.
Runs the release build under its own Xvfb, N runs (7 by default) with -nosplash, and prints each
run and the medians, then the same first-frame figures of a bare SDL + OpenGL program
(bench/first_frame_floor) for comparison.

  bench/startup.py [--build build/release] [--runs 7] [--idle-seconds 5]

Build first: cmake --preset release && cmake --build --preset release -j 2
"""
import argparse
import os
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import time


def status_kb(pid, field):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def one_run(binary, workdir, env, idle_seconds):
    with tempfile.TemporaryDirectory() as user:
        env = dict(env, XDG_DATA_HOME=user)
        game = subprocess.Popen([binary, "-nosplash", "-timings"], cwd=workdir, env=env,
                                stderr=subprocess.PIPE, text=True)
        timings = {}
        first_frame_cpu = None
        for line in game.stderr:
            match = re.match(r"timing (\S+) (\d+)", line)
            if match:
                timings[match.group(1)] = int(match.group(2))
                if match.group(1) == "first-frame":
                    first_frame_cpu = cpu_seconds(game.pid) * 1000.0
            if "first-window" in timings:
                break
        rss_anon = status_kb(game.pid, "RssAnon")
        vm_rss = status_kb(game.pid, "VmRSS")
        time.sleep(1.5)  # the title's show effect ends, the menu is idle
        before = cpu_seconds(game.pid)
        time.sleep(idle_seconds)
        idle = (cpu_seconds(game.pid) - before) / idle_seconds * 100.0
        game.send_signal(signal.SIGTERM)
        game.stderr.read()
        code = game.wait(timeout=30)
        return dict(first_frame=timings.get("first-frame"), first_frame_cpu=first_frame_cpu, loaded=timings.get("loaded"),
                    first_window=timings.get("first-window"), rss_anon_mb=rss_anon / 1024.0,
                    vm_rss_mb=vm_rss / 1024.0, idle_cpu_percent=idle, exit=code)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--build", default=os.path.join(root, "build", "release"))
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--idle-seconds", type=float, default=5.0)
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)
    binary = os.path.join(args.build, "tessalune")
    if not os.access(binary, os.X_OK):
        sys.exit(f"no game at {binary}; build the release preset first")

    display = ":%d" % (90 + os.getpid() % 100)
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1.0)
    env = dict(os.environ, DISPLAY=display, ALSOFT_DRIVERS="null", SDL_AUDIODRIVER="dummy")
    env.pop("SDL_VIDEODRIVER", None)
    try:
        runs = []
        for i in range(args.runs):
            run = one_run(binary, args.build, env, args.idle_seconds)
            runs.append(run)
            print(f"run {i + 1}: " + ", ".join(f"{k} {v:.1f}" if isinstance(v, float) else f"{k} {v}"
                                                for k, v in run.items()), flush=True)
        print("median:")
        for key in ("first_frame", "first_frame_cpu", "loaded", "first_window", "rss_anon_mb", "vm_rss_mb", "idle_cpu_percent"):
            values = [r[key] for r in runs if r[key] is not None]
            if values:
                print(f"  {key} {statistics.median(values):.1f}")
        # What a bare SDL window with an OpenGL context needs for one cleared frame here: the
        # part of the first-frame figure that no game code can remove.
        floor = os.path.join(args.build, "bench", "first_frame_floor")
        if os.access(floor, os.X_OK):
            figures = []
            for _ in range(args.runs):
                out = subprocess.run([floor], env=env, capture_output=True, text=True).stdout.split()
                if len(out) >= 5:
                    figures.append((float(out[2]), float(out[4])))
            if figures:
                print(f"  floor_first_frame {statistics.median(f[0] for f in figures):.1f}"
                      f" (cpu {statistics.median(f[1] for f in figures):.1f})")
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    main()
