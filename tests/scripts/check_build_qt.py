#!/usr/bin/env python3
"""dist/windows/build-qt.sh prints the folder of the Qt for Windows it built, and nothing
else, on its standard output: ./vexilo reads that output as the folder. Every step of a
first build (apt-get, dpkg-source, patch, Qt's configure and build) prints plenty, so the
script runs here on a fresh cache with stand-ins for those programs that print on their
standard output as the real ones do, then once more on the cache it left."""
import os
import stat
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(ROOT, "dist", "windows", "build-qt.sh")

# Each stand-in logs its call, prints a line on its standard output and does what the
# script needs of it.
STANDINS = {
    "dpkg-query": 'echo "6.4.2+dfsg-10"',
    "x86_64-w64-mingw32-g++-posix": 'echo "12-posix"; echo "x86_64-w64-mingw32"',
    "apt-get": """echo "Reading package lists... Done"
case " $* " in *" source "*)
    echo "dpkg-source: info: extracting qt6-base in qt6-base-6.4.2+dfsg"
    mkdir -p qt6-base-6.4.2+dfsg/src ;;
esac""",
    "patch": 'echo "patching file src/plugins/platforms/windows/qwindowswindow.cpp"',
    "cmake": """case "$1" in
    -S) while [ $# -gt 0 ]; do [ "$1" = -B ] && mkdir -p "$2" && : >"$2/build.ninja"; shift; done
        echo "-- Configuring done" ;;
    --build) echo "[1/1000] Building CXX object src/corelib/CMakeFiles/Core.dir/global.cpp.obj" ;;
    --install) echo "-- Installing: lib/Qt6Core.dll" ;;
esac""",
}


def main():
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        bin_dir = os.path.join(tmp, "bin")
        os.mkdir(bin_dir)
        calls = os.path.join(tmp, "calls")
        for name, body in STANDINS.items():
            path = os.path.join(bin_dir, name)
            with open(path, "w", encoding="utf-8") as f:
                f.write(f'#!/bin/sh\necho "{name} $*" >>"{calls}"\n{body}\n')
            os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)
        env = dict(os.environ, PATH=bin_dir + os.pathsep + os.environ["PATH"],
                   XDG_CACHE_HOME=os.path.join(tmp, "cache"), VEXILO_JOBS="2")
        expected = subprocess.run(["bash", SCRIPT, "--print"], env=env, capture_output=True,
                                  text=True, check=True, stdin=subprocess.DEVNULL).stdout
        if not expected.startswith(os.path.join(tmp, "cache", "vexilo", "qt-6.4.2+dfsg-10-")):
            failures.append(f"--print gives {expected!r}")
        for run in ("a first build", "the cache it left"):
            if os.path.exists(calls):
                os.remove(calls)
            r = subprocess.run(["bash", SCRIPT], env=env, capture_output=True, text=True,
                               stdin=subprocess.DEVNULL, timeout=120)
            steps = open(calls, encoding="utf-8").read() if os.path.exists(calls) else ""
            if r.returncode != 0:
                failures.append(f"{run}: status {r.returncode}: {r.stderr[-2000:]}")
            elif r.stdout != expected:
                failures.append(f"{run}: the standard output is {r.stdout[:500]!r}, "
                                f"not the folder alone ({expected!r})")
            built = "cmake --build" in steps
            if built != (run == "a first build"):
                failures.append(f"{run}: Qt's build {'ran' if built else 'did not run'}")
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("build-qt.sh printed the Qt folder alone, on a first build and from its cache")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
