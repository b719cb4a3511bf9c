"""The number box as a Linux text box, on the real program with real X input.

`textbox_x11`: a double click, a drag and a triple click in the number box offer what they
select as the X11 primary selection (read by xclip, another program); the middle button
pastes another program's primary selection at the click; a text dragged from another
program (harness/xdnd.py, an XDND source of its own) is dropped into the box; closing saves
the list with both.

`textbox_atspi`: a screen reader's view through AT-SPI. The scenario starts its own session
bus and accessibility bus (dbus-daemon, at-spi-bus-launcher), the program on them, and
reads it with python3-pyatspi (harness/atspi_client.py): the box's rows as the box shows
them (each row a piece of the list between spaces, its first and last character on one
line of the screen, the next row beginning where it ends), the word at an offset, and the
events while typing and selecting.
"""
import json
import os
import re
import subprocess
import time

from harness import responsiveness as r
from harness import xdnd
from harness.program import Program
from scenarios import check_saved, settings_text

HERE = os.path.dirname(os.path.abspath(__file__))


def xdo(ctx, *args):
    subprocess.run(["xdotool", *args], env=ctx.session.child_env(), check=True, timeout=60,
                   stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)


def primary(ctx):
    """The primary selection as another program reads it."""
    out = subprocess.run(["xclip", "-o", "-selection", "primary"], env=ctx.session.child_env(),
                         capture_output=True, timeout=20)
    return out.stdout.decode("utf-8")


def offer_primary(ctx, text):
    """Another program takes the primary selection with `text`; returns it (it serves until
    someone else takes the selection, and is ended with the scenario)."""
    owner = ctx.procs.start(["xclip", "-i", "-selection", "primary", "-quiet"],
                            env=ctx.session.child_env(), stdin=subprocess.PIPE,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    owner.stdin.write(text.encode("utf-8"))
    owner.stdin.close()
    deadline = time.monotonic() + 10
    while primary(ctx) != text:
        if time.monotonic() > deadline:
            raise AssertionError("xclip never took the primary selection")
        time.sleep(0.05)
    return owner


def row_centre(prog, row):
    """The screen point of the middle of a row of the number box's view (a frame, the
    box's 4-pixel margin, 17-pixel rows)."""
    m = prog.layout.memo
    return m.x + m.w // 3, m.y + 2 + 4 + 17 * row + 8


def textbox_x11(ctx):
    numbers = r.number_list(300)  # more rows than the box shows
    prog = ctx.program("app")
    r.prepare_folder(prog, settings_text(), numbers)
    prog.start()
    # The start's draw leaves the list with its separator at the end, ready for a number.
    shown = numbers + " "
    m = prog.layout.memo

    # A double click selects one number: it is the primary selection.
    x, y = row_centre(prog, 1)
    xdo(ctx, "mousemove", str(x), str(y), "click", "--repeat", "2", "--delay", "80", "1")
    prog.wait_idle()
    word = primary(ctx)
    ctx.check(re.fullmatch(r"\d+", word) is not None and 1 <= int(word) <= 36,
              f"a double click offers the number it selected ({word!r})")
    prog.save_shot("double-click")

    # A drag over two rows: a piece of the list with its spaces.
    time.sleep(0.5)  # past the double-click time
    x0, y0 = m.x + 8, row_centre(prog, 0)[1]
    x1, y1 = row_centre(prog, 2)
    ctx.input.drag((x0, y0), (x1, y1))
    prog.wait_idle()
    piece = primary(ctx)
    ctx.check(20 < len(piece) < len(numbers) and " " in piece and piece in numbers,
              f"a drag offers the piece of the list it selected ({len(piece)} characters)")
    prog.save_shot("drag")

    # A triple click: the whole list, one paragraph.
    time.sleep(0.5)
    x, y = row_centre(prog, 1)
    xdo(ctx, "mousemove", str(x), str(y), "click", "--repeat", "3", "--delay", "80", "1")
    prog.wait_idle()
    whole = primary(ctx)
    ctx.check(whole == shown, f"a triple click offers the whole list ({len(whole)} characters)")
    prog.save_shot("triple-click")

    # Another program's primary selection, pasted with the middle button after the last
    # number (the click falls below the last row).
    offer_primary(ctx, "17 18")
    end = (m.x + m.w - 40, m.y + m.h - 8)
    ctx.input.click(*end, button=2)
    prog.wait_idle()
    prog.save_shot("middle-click")

    # A text dragged from another program and let go over the box's end.
    result = xdnd.drop(ctx.session.name, end[0], end[1], text=" 25")
    ctx.check(result.accepted and result.finished and result.succeeded,
              f"the box took the text another program dropped (asked for "
              f"{', '.join(result.requests)})")
    refused = xdnd.drop(ctx.session.name, end[0], end[1], types=["image/png"])
    ctx.check(not refused.accepted, "the box refuses a drop that holds no text")
    prog.wait_idle()
    prog.save_shot("dropped")
    prog.close()
    check_saved(ctx, prog, numbers + " 17 18 25")


class AccessibleProgram(Program):
    """The program on the scenario's own session bus, its accessibility always on (as with
    a screen reader running)."""

    def __init__(self, ctx, workdir, bus):
        super().__init__(ctx, workdir)
        self.bus = bus

    def prepare(self):
        command, env, cwd = super().prepare()
        env.update(DBUS_SESSION_BUS_ADDRESS=self.bus, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        return command, env, cwd


def start_buses(ctx):
    """A session bus and the accessibility bus on it, as a desktop session has them."""
    bus = ctx.procs.start(["dbus-daemon", "--session", "--nofork", "--print-address"],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    address = bus.stdout.readline().decode().strip()
    if not address:
        raise AssertionError("dbus-daemon gave no address")
    env = ctx.session.child_env()
    env["DBUS_SESSION_BUS_ADDRESS"] = address
    log = open(os.path.join(ctx.artifacts, "at-spi.log"), "wb")
    with log:
        ctx.procs.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=env,
                        stdout=log, stderr=subprocess.STDOUT)
    ctx.log(f"session bus {address}, accessibility bus launched")
    return address, env


def atspi(env, pid, *args, timeout=60):
    out = subprocess.run(["/usr/bin/python3", os.path.join(HERE, "harness", "atspi_client.py"),
                          "--pid", str(pid), *map(str, args)],
                         env=env, capture_output=True, timeout=timeout)
    if out.returncode != 0:
        raise AssertionError(f"atspi_client failed: {out.stderr.decode()[-2000:]}")
    return out.stdout.decode()


def textbox_atspi(ctx):
    address, env = start_buses(ctx)
    numbers = r.number_list(300)
    prog = AccessibleProgram(ctx, os.path.join(ctx.artifacts, "app"), address)
    ctx.programs.append(prog)
    r.prepare_folder(prog, settings_text(), numbers)
    prog.start()
    pid = prog.proc.pid

    # The start's draw leaves the list with its separator at the end, ready for a number.
    shown = numbers + " "
    # Rows: each what one line of the box shows, between spaces, on one screen line, and
    # the next begins where it ends (after the space the row broke at). The box shows the
    # list's end: the rows asked for are in view.
    n = len(shown)
    seen = json.loads(atspi(env, pid, "read", n - 350, n - 200, n - 1))
    ctx.check(seen["count"] == len(shown),
              f"the box's text is the list ({seen['count']} characters)")
    for row in seen["rows"]:
        s, e = row["start"], row["end"]
        (x0, y0, _, h0), (x1, y1, _, _) = row["extents"]
        ctx.check(0 <= s <= row["offset"] <= e and 20 < e - s < 250 and row["text"] == shown[s:e]
                  and (s == 0 or shown[s - 1] == " ")
                  and (e == len(shown) or shown[e] in " ")
                  and y0 == y1 and h0 > 0 and x1 > x0,
                  f"the row at {row['offset']} is one line of the box: {s}..{e} "
                  f"{row['text']!r}, from ({x0}, {y0}) to ({x1}, {y1})")
    first = seen["rows"][0]
    following = json.loads(atspi(env, pid, "read", first["end"] + 1))["rows"][0]
    ctx.check(following["start"] == first["end"] + 1
              and following["extents"][0][1] > first["extents"][0][1],
              f"the next row starts after the first one's space, one line lower "
              f"({following['start']}..{following['end']})")
    for word in seen["words"]:
        at = word["offset"]
        if shown[at] != " ":
            s = shown.rfind(" ", 0, at) + 1
            e = shown.find(" ", at)
            e = len(shown) if e < 0 else e
            ctx.check(word["text"] == shown[s:e],
                      f"the word at {at} is the number there ({word['text']!r})")

    # Typing and selecting, as a screen reader hears it.
    r.put_caret_at_end(ctx, prog, r.ThreadClock(pid))
    listener = subprocess.Popen(
        ["/usr/bin/python3", os.path.join(HERE, "harness", "atspi_client.py"), "--pid",
         str(pid), "events", "8"], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        ready = listener.stdout.readline().decode().strip()
        ctx.check(ready == "ready", f"the listener is on the bus ({ready!r})")
        ctx.input.type("18")
        ctx.input.key("shift+Left", "shift+Left")
        lines, _ = listener.communicate(timeout=60)
    finally:
        if listener.poll() is None:
            listener.kill()
            listener.wait()
    heard = [json.loads(line) for line in lines.decode().splitlines() if line.startswith("{")]
    with open(os.path.join(ctx.artifacts, "atspi-events.json"), "w") as f:
        json.dump(heard, f, indent=1)
    inserted = [(e["detail1"], e["data"]) for e in heard if e["type"].endswith(":insert")]
    ctx.check(inserted == [(n, "1"), (n + 1, "8")],
              f"each key typed is told where it went: {inserted}")
    carets = [e["detail1"] for e in heard if e["type"] == "object:text-caret-moved"]
    ctx.check(carets[:2] == [n + 1, n + 2] and carets[-1] == n,
              f"the caret's moves are told: {carets}")
    ctx.check(any(e["type"] == "object:text-selection-changed" for e in heard),
              "selecting with shift and the arrows is told")
    word = json.loads(atspi(env, pid, "read", n + 1))["words"][0]
    ctx.check(word["text"] == "18", f"the word at the caret is the number typed ({word['text']!r})")
    prog.close()
    check_saved(ctx, prog, numbers + " 18")


SCENARIOS = {
    "textbox_x11": textbox_x11,
    "textbox_atspi": textbox_atspi,
}
