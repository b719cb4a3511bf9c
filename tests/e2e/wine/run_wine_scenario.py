#!/usr/bin/python3
"""Runs one end-to-end scenario of Vexilo for Windows under Wine on a private X server.

    run_wine_scenario.py --wine-run build-windows/wine-run.sh \\
        --packages build-windows/packages --artifacts DIR [--budget SECONDS] NAME

The scenarios (wine_scenarios.py) take the packages that ./vexilo windows made: the
portable zip, unpacked into a scratch folder, and the installer, run silently. Input is real
X input (xdotool) into Wine's windows. Every scenario runs in a Wine prefix of its own under
DIR/NAME (a copy of a template made once, so that nothing one scenario installs or saves is
seen by another); its Wine server and every Windows process in it are ended when the
scenario ends, whatever happens, and so is every process the harness started; the prefix is
removed. Screenshots
and the programs' output stay in DIR/NAME. Exit code 0 when the scenario passed.
"""
import argparse
import os
import shutil
import signal
import subprocess
import sys
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))  # tests/e2e: the X harness
sys.path.insert(0, HERE)

from harness.image import write_png  # noqa: E402
from harness.procs import ProcessTable  # noqa: E402
from harness.xinput import XInput  # noqa: E402
from harness.xsession import XSession  # noqa: E402
import wine_scenarios  # noqa: E402
from wineprogram import Wine  # noqa: E402


class Watchdog(Exception):
    pass


class Context:
    """What a scenario gets: the X session, input, Wine, its artifact folder and a log."""

    def __init__(self, artifacts, packages, wine):
        self.artifacts = artifacts
        self.packages = packages
        self.wine = wine
        self.t0 = time.monotonic()
        self.procs = ProcessTable(self.log)
        self.session = XSession(self.procs, self.log, artifacts)
        self.input = None
        self.results = []
        self.programs = []
        self._shots = 0

    def log(self, text):
        print(f"[{time.monotonic() - self.t0:7.2f}s] {text}", flush=True)

    def shot_path(self, name):
        self._shots += 1
        return os.path.join(self.artifacts, f"{self._shots:02d}-{name}.png")

    def check(self, condition, what):
        """Records one sub-result; a failed check ends the scenario."""
        self.results.append((bool(condition), what))
        self.log(("ok    " if condition else "FAIL  ") + what)
        if not condition:
            raise AssertionError(what)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine-run", required=True, help="the build's wine-run.sh")
    parser.add_argument("--packages", required=True, help="build-windows/packages")
    parser.add_argument("--artifacts", required=True)
    parser.add_argument("--budget", type=float, default=240.0)
    parser.add_argument("scenario", choices=sorted(wine_scenarios.SCENARIOS))
    args = parser.parse_args()

    artifacts = os.path.join(os.path.abspath(args.artifacts), args.scenario)
    shutil.rmtree(artifacts, ignore_errors=True)
    os.makedirs(artifacts)
    ctx = Context(artifacts, os.path.abspath(args.packages), None)
    ctx.wine = Wine(ctx, os.path.abspath(args.wine_run), os.path.join(artifacts, "wineprefix"))

    def on_alarm(signum, frame):
        raise Watchdog(f"watchdog: the scenario ran longer than {args.budget:.0f} s")

    def on_term(signum, frame):
        raise Watchdog("stopped by SIGTERM")

    signal.signal(signal.SIGALRM, on_alarm)
    signal.signal(signal.SIGTERM, on_term)
    signal.alarm(int(args.budget))
    passed = False
    try:
        scenario = wine_scenarios.SCENARIOS[args.scenario]
        ctx.session.start(size=getattr(scenario, "screen_size", None),
                          window_manager=getattr(scenario, "window_manager", False))
        ctx.input = XInput(ctx.session, ctx.log)
        ctx.wine.start()
        scenario(ctx)
        passed = True
    except BaseException as e:  # the watchdog and failed checks alike
        ctx.log(f"FAILED: {e}")
        traceback.print_exc(file=sys.stdout)
        try:
            if ctx.session.dpy is not None:
                path = ctx.shot_path("failure-screen")
                write_png(path, ctx.session.screenshot())
                ctx.log(f"screen at the failure: {path}")
        except BaseException as shot_error:
            ctx.log(f"no failure screenshot: {shot_error}")
    finally:
        # Cleanup gets its own short budget, so a hanging step cannot keep us here.
        signal.alarm(30)
        try:
            ctx.wine.stop()  # every Windows process of the prefix, and its Wine server
            ctx.procs.stop_all()  # newest first: the programs' wine processes, then Xvfb
            ctx.session.close()
            ctx.wine.remove_prefix()
        finally:
            signal.alarm(0)
    good = sum(1 for ok, _ in ctx.results if ok)
    bad = len(ctx.results) - good
    print(f"{args.scenario}: {good} checks passed, {bad} failed; "
          f"{'PASSED' if passed else 'FAILED'} in {time.monotonic() - ctx.t0:.1f} s "
          f"(artifacts in {artifacts})", flush=True)
    return 0 if passed else 1


if __name__ == "__main__":
    sys.exit(main())
