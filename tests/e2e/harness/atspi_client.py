#!/usr/bin/python3
"""A screen reader's view of a running program, through AT-SPI (python3-pyatspi).

Run with the session bus of the program (DBUS_SESSION_BUS_ADDRESS) in the environment:

    atspi_client.py --pid PID read OFFSET...     the editable text of the program's window:
                                                 its length, caret, and at each offset the
                                                 row (line) and the word there, with the
                                                 screen extents of each row's first and last
                                                 character; one JSON object on stdout
    atspi_client.py --pid PID events SECONDS     prints "ready", then every text, caret and
                                                 selection event of the program for SECONDS,
                                                 as JSON lines

This is what Orca asks when it reads a line on Up or Down and a word on Ctrl+Left, and what
it hears while the user types.
"""
import argparse
import json
import sys
import time

import pyatspi
from gi.repository import GLib


def find_application(pid, timeout=20.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:
                continue
        time.sleep(0.2)
    raise SystemExit(f"no application of pid {pid} on the accessibility bus")


def find_editable_text(root):
    """The first editable text of the application (the number box)."""
    stack = [root]
    while stack:
        node = stack.pop()
        try:
            states = node.getState()
            if states.contains(pyatspi.STATE_EDITABLE) and node.queryText() is not None:
                return node
            stack.extend(node[i] for i in reversed(range(node.childCount)))
        except Exception:
            continue
    raise SystemExit("no editable text in the application")


def piece(text, offset, boundary):
    s, start, end = text.getTextAtOffset(offset, boundary)
    return {"text": s, "start": start, "end": end}


def read(pid, offsets):
    node = find_editable_text(find_application(pid))
    text = node.queryText()
    out = {"count": text.characterCount, "caret": text.caretOffset, "rows": [], "words": []}
    for offset in offsets:
        row = piece(text, offset, pyatspi.TEXT_BOUNDARY_LINE_START)
        extents = []
        for at in (row["start"], max(row["start"], row["end"] - 1)):
            x, y, w, h = text.getCharacterExtents(at, pyatspi.DESKTOP_COORDS)
            extents.append([x, y, w, h])
        row["extents"] = extents
        row["offset"] = offset
        out["rows"].append(row)
        word = piece(text, offset, pyatspi.TEXT_BOUNDARY_WORD_START)
        word["offset"] = offset
        out["words"].append(word)
    print(json.dumps(out), flush=True)


def events(pid, seconds):
    node = find_editable_text(find_application(pid))
    del node  # found: the program's tree is on the bus

    def heard(event):
        try:
            if event.source.get_process_id() != pid:
                return
        except Exception:
            return
        print(json.dumps({"type": event.type, "detail1": event.detail1, "detail2": event.detail2,
                          "data": event.any_data if isinstance(event.any_data, str) else None}),
              flush=True)

    for kind in ("object:text-changed:insert", "object:text-changed:delete",
                 "object:text-caret-moved", "object:text-selection-changed"):
        pyatspi.Registry.registerEventListener(heard, kind)
    GLib.timeout_add(int(seconds * 1000), lambda: pyatspi.Registry.stop())
    GLib.timeout_add(300, lambda: print("ready", flush=True) and False)
    pyatspi.Registry.start()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pid", type=int, required=True)
    parser.add_argument("command", choices=("read", "events"))
    parser.add_argument("values", nargs="*", type=float)
    args = parser.parse_args()
    if args.command == "read":
        read(args.pid, [int(v) for v in args.values])
    else:
        events(args.pid, args.values[0] if args.values else 5.0)
    return 0


if __name__ == "__main__":
    sys.exit(main())
