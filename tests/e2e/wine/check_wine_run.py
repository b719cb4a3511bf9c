"""wine-run.sh --test, the emulator the rooms' tests run under: a run that fails without a
byte on its standard output (Wine did not bring the program up) is started once more and
written down; a run that wrote anything, or succeeded, is started once and stands as it
ended; without --test nothing is started again.

    check_wine_run.py WINE_RUN

The programs are Wine's own cmd.exe: each run adds a line to a counter file, so the test sees
how many times it was started.
"""
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))  # tests/e2e
from wineprogram import give_to_wine_user, windows_path


def run(wine_run, folder, args, script):
    """Runs `script` (a cmd.exe line) through wine-run.sh with `args`; returns the status, the
    output, the error output, the starts counted and the restarts written down."""
    counter = os.path.join(folder, "starts.txt")
    restarts = os.path.join(folder, "restarts.txt")
    for path in (counter, restarts):
        if os.path.exists(path):
            os.remove(path)
    env = dict(os.environ, VEXILO_WINE_RESTARTS=restarts)
    line = "echo started>>%s & %s" % (windows_path(counter), script)
    done = subprocess.run([wine_run] + args + ["cmd", "/c", line], env=env,
                          stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=120)
    starts = 0
    if os.path.exists(counter):
        with open(counter, encoding="latin-1") as f:
            starts = sum(1 for l in f if l.strip() == "started")
    written = ""
    if os.path.exists(restarts):
        with open(restarts, encoding="utf-8") as f:
            written = f.read()
    return done.returncode, done.stdout, done.stderr, starts, written


def main():
    wine_run = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        os.chmod(folder, 0o755)
        give_to_wine_user(folder)  # the Windows programs' user writes the counter
        cases = [
            # (what, args, script, status, starts, restarts written, output has)
            ("a silent failure is started once more", ["--test"], "exit 3", 3, 2, 1, ""),
            ("a failure that said something stands", ["--test"], "echo said & exit 4", 4, 1, 0,
             "said"),
            ("a success stands", ["--test"], "exit 0", 0, 1, 0, ""),
            ("without --test nothing is started again", [], "exit 5", 5, 1, 0, ""),
        ]
        for what, args, script, status, starts, restarts, says in cases:
            got = run(wine_run, folder, args, script)
            got_status, out, err, got_starts, written = got
            lines = [l for l in written.splitlines() if l]
            problems = []
            if got_status != status:
                problems.append("status %s, expected %s" % (got_status, status))
            if got_starts != starts:
                problems.append("started %s times, expected %s" % (got_starts, starts))
            if len(lines) != restarts:
                problems.append("%s restarts written, expected %s" % (len(lines), restarts))
            if restarts and not ("status %s" % status in lines[0] and "started again" in err):
                problems.append("the restart was not told: %r / %r" % (lines, err))
            if says not in out:
                problems.append("the output %r lacks %r" % (out, says))
            print("%s: %s" % (what, "ok" if not problems else "; ".join(problems)))
            if problems:
                failures.append(what)
    if failures:
        print("FAILED: " + ", ".join(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
