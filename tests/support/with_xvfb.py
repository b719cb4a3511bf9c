#!/usr/bin/python3
"""Runs a command on a private X server: Xvfb on a display it picks itself (-displayfd),
DISPLAY set and Qt on its X11 platform, the server ended by process id afterwards.

    with_xvfb.py COMMAND [ARGS...]      exits with the command's code

For tests of what X11 decides (the primary selection, the middle button, drag and drop
between programs, the X11 key bindings); every other widget test runs offscreen.
"""
import ctypes
import os
import select
import signal
import subprocess
import sys


def _die_with_parent():
    ctypes.CDLL(None).prctl(1, signal.SIGKILL, 0, 0, 0)  # PR_SET_PDEATHSIG


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    read_fd, write_fd = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1280x1024x24", "-dpi", "96",
         "-nolisten", "tcp", "-noreset", "-s", "0"],
        pass_fds=(write_fd,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL, preexec_fn=_die_with_parent)
    os.close(write_fd)
    try:
        number = b""
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_fd], [], [], 30)
            chunk = os.read(read_fd, 16) if ready else b""
            if not chunk:
                print("Xvfb did not start", file=sys.stderr)
                return 1
            number += chunk
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("WAYLAND_", "XDG_SESSION")) and k != "XAUTHORITY"}
        env.update(DISPLAY=f":{int(number)}", QT_QPA_PLATFORM="xcb")
        return subprocess.call(sys.argv[1:], env=env, preexec_fn=_die_with_parent)
    finally:
        os.close(read_fd)
        server.terminate()
        try:
            server.wait(5)
        except subprocess.TimeoutExpired:
            server.kill()
            server.wait()


if __name__ == "__main__":
    sys.exit(main())
