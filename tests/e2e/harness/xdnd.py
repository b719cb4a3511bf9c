"""Another program dropping something onto a window: an XDND drag source of its own.

A person drags a text out of a terminal or a browser and lets go of it over a window: the
source program speaks the XDND protocol with the window under the pointer (XdndEnter,
XdndPosition, the window's XdndStatus, XdndDrop, XdndFinished) and hands over the data when
the window asks for it (a conversion of the XdndSelection). This module is that source
program, on python3-xlib; it moves the real pointer along with the drag, as a hand would.

    xdnd.py --display :5 --at X Y --text "17 18"      exit 0: dropped and accepted
    xdnd.py --display :5 --at X Y --type image/png    exit 1: refused, as it must be
"""
import argparse
import select
import sys
import time

from Xlib import X, Xatom, display, error, protocol

TEXT_TYPES = ("text/plain;charset=utf-8", "UTF8_STRING", "text/plain")


class DropResult:
    def __init__(self):
        self.accepted = False   # the window's last XdndStatus accepted the drop
        self.finished = False   # the window sent XdndFinished
        self.succeeded = False  # ... telling it took the data
        self.requests = []      # the data types the window asked for


def _top_window_at(dpy, x, y):
    """The mapped top-level window under the root point, topmost first, that takes XDND."""
    root = dpy.screen().root
    aware = dpy.intern_atom("XdndAware")
    for win in reversed(root.query_tree().children):
        try:
            attrs = win.get_attributes()
            if attrs.map_state != X.IsViewable:
                continue
            geom = win.get_geometry()
            pos = win.translate_coords(root, 0, 0)
            wx, wy = -pos.x, -pos.y
            if not (wx <= x < wx + geom.width and wy <= y < wy + geom.height):
                continue
            if win.get_full_property(aware, X.AnyPropertyType) is not None:
                return win
        except (error.BadWindow, error.BadDrawable):
            continue
    return None


def drop(display_name, x, y, text=None, types=None, timeout=10.0):
    """Drags `text` (or data of `types` alone) onto the window at root point (x, y) and lets
    go; returns a DropResult."""
    dpy = display.Display(display_name)
    atom = dpy.intern_atom
    types = list(types or (TEXT_TYPES if text is not None else ()))
    payload = (text or "").encode("utf-8")
    result = DropResult()
    root = dpy.screen().root
    source = root.create_window(0, 0, 1, 1, 0, X.CopyFromParent, X.InputOutput,
                                X.CopyFromParent)
    try:
        target = _top_window_at(dpy, x, y)
        if target is None:
            raise RuntimeError(f"no window that takes drops at ({x}, {y})")
        source.set_selection_owner(atom("XdndSelection"), X.CurrentTime)
        type_atoms = [atom(t) for t in types]
        if len(type_atoms) > 3:
            source.change_property(atom("XdndTypeList"), Xatom.ATOM, 32, type_atoms)
        first = (type_atoms + [X.NONE] * 3)[:3]
        more = 1 if len(type_atoms) > 3 else 0

        def send(kind, data):
            event = protocol.event.ClientMessage(window=target, client_type=atom(kind),
                                                 data=(32, data))
            target.send_event(event, event_mask=X.NoEventMask)
            dpy.flush()

        def serve(event):
            """Hands the data over when the window converts the XdndSelection."""
            requestor, prop = event.requestor, event.property
            name = dpy.get_atom_name(event.target)
            result.requests.append(name)
            if name == "TARGETS":
                requestor.change_property(prop, Xatom.ATOM, 32,
                                          [atom("TARGETS")] + type_atoms)
            elif name in types and name in TEXT_TYPES:
                requestor.change_property(prop, event.target, 8, payload)
            elif name in types:
                requestor.change_property(prop, event.target, 8, b"\x89PNG\r\n\x1a\n")
            else:
                prop = X.NONE
            notify = protocol.event.SelectionNotify(
                time=event.time, requestor=requestor, selection=event.selection,
                target=event.target, property=prop)
            requestor.send_event(notify, event_mask=X.NoEventMask)
            dpy.flush()

        def wait(kind, seconds):
            """Serves the window until it sends the XDND message `kind`."""
            deadline = time.monotonic() + seconds
            while time.monotonic() < deadline:
                if not dpy.pending_events():
                    select.select([dpy.fileno()], [], [], 0.05)
                    if not dpy.pending_events():
                        continue
                event = dpy.next_event()
                if event.type == X.SelectionRequest:
                    serve(event)
                elif event.type == X.ClientMessage:
                    name = dpy.get_atom_name(event.client_type)
                    words = event.data[1]
                    if name == "XdndStatus":
                        result.accepted = bool(words[1] & 1)
                    elif name == "XdndFinished":
                        result.finished = True
                        result.succeeded = bool(words[1] & 1)
                    if name == kind:
                        return True
            return False

        # The pointer comes over the window, as with a hand's drag.
        root.warp_pointer(x, y)
        dpy.sync()
        send("XdndEnter", [source.id, (5 << 24) | more] + first)
        for dx in (-2, 0):
            send("XdndPosition",
                 [source.id, 0, ((x + dx) << 16) | y, X.CurrentTime, atom("XdndActionCopy")])
            if not wait("XdndStatus", timeout):
                raise RuntimeError("the window never answered the drag")
        if not result.accepted:
            send("XdndLeave", [source.id, 0, 0, 0, 0])
            return result
        send("XdndDrop", [source.id, 0, X.CurrentTime, 0, 0])
        wait("XdndFinished", timeout)
        return result
    finally:
        source.destroy()
        dpy.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--display", required=True)
    parser.add_argument("--at", nargs=2, type=int, required=True, metavar=("X", "Y"))
    parser.add_argument("--text")
    parser.add_argument("--type", action="append", help="offer only data of this type")
    args = parser.parse_args()
    result = drop(args.display, args.at[0], args.at[1], args.text, args.type)
    print(f"accepted={result.accepted} finished={result.finished} "
          f"succeeded={result.succeeded} requests={','.join(result.requests)}", flush=True)
    return 0 if result.accepted and result.succeeded else 1


if __name__ == "__main__":
    sys.exit(main())
