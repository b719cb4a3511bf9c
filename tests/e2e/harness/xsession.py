"""A private X server for one scenario and what the harness asks of it.

Starts Xvfb on a display number it picks itself (-displayfd), and talks to it through
python3-xlib: the top-level windows with their captions, the input focus, screenshots as
RGB arrays, and the close request a window manager would send (WM_DELETE_WINDOW).

By default there is no window manager: top-level windows are children of the root window.
A scenario that asks for one (`window_manager`) gets openbox, started on the server with its
stock configuration and a home of its own: it frames the windows (a program's window is then
the client inside its frame, found by its WM_STATE), places, raises and focuses them, keeps
transient windows above their owners and maximises on request (_NET_WM_STATE).
"""
import os
import select
import subprocess
import time
from dataclasses import dataclass

import numpy as np
from Xlib import X, Xatom, display, error, protocol

SCREEN_SIZE = (1280, 1024)  # unless a scenario asks for another (its `screen_size`)


@dataclass
class TopWindow:
    """A mapped top-level window as the X server sees it at one moment."""

    id: int
    caption: str
    pid: int
    x: int
    y: int
    width: int
    height: int
    transient_for: int

    @property
    def rect(self):
        return (self.x, self.y, self.width, self.height)


class XSession:
    def __init__(self, procs, log, logdir):
        self._procs = procs
        self._log = log
        self._logdir = logdir
        self.number = None
        self.server = None
        self.dpy = None
        self.size = SCREEN_SIZE
        self.wm = None
        self.managed = False  # a window manager frames the windows

    # -- life cycle --------------------------------------------------------------------

    def start(self, timeout=30.0, size=None, window_manager=False):
        self.size = tuple(size or SCREEN_SIZE)
        read_fd, write_fd = os.pipe()
        with open(os.path.join(self._logdir, "xvfb.log"), "wb") as xlog:
            w, h = self.size
            self.server = self._procs.start(
                ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", f"{w}x{h}x24",
                 "-dpi", "96", "-nolisten", "tcp", "-noreset", "-s", "0"],
                pass_fds=(write_fd,), stdout=xlog, stderr=subprocess.STDOUT)
        os.close(write_fd)
        try:
            self.number = self._read_display_number(read_fd, timeout)
        finally:
            os.close(read_fd)
        self.dpy = display.Display(self.name)
        self._atoms = {}
        self._log(f"X server {self.name} (pid {self.server.pid}) is up")
        if window_manager:
            self._start_openbox(timeout)

    def _start_openbox(self, timeout):
        """Starts openbox with its stock configuration (no user's files: a home of its own)
        and waits until it manages the screen (_NET_SUPPORTING_WM_CHECK names it)."""
        home = os.path.join(self._logdir, "openbox-home")
        os.makedirs(home, exist_ok=True)
        env = self.child_env()
        env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_CACHE_HOME=os.path.join(home, ".cache"))
        with open(os.path.join(self._logdir, "openbox.log"), "wb") as wlog:
            self.wm = self._procs.start(
                ["openbox", "--sm-disable", "--config-file", "/etc/xdg/openbox/rc.xml"],
                env=env, stdout=wlog, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + timeout
        while self.window_manager_name() is None:
            if self.wm.poll() is not None:
                raise RuntimeError("openbox ended at start (see openbox.log)")
            if time.monotonic() > deadline:
                raise RuntimeError("openbox did not take the screen (see openbox.log)")
            time.sleep(0.05)
        self.managed = True
        self._log(f"window manager {self.window_manager_name()} (pid {self.wm.pid}) is up")

    def window_manager_name(self):
        """The name the running window manager gives itself (EWMH), or None."""
        root = self.dpy.screen().root
        check = root.get_full_property(self.atom("_NET_SUPPORTING_WM_CHECK"), Xatom.WINDOW)
        if check is None or not check.value:
            return None
        try:
            win = self.dpy.create_resource_object("window", int(check.value[0]))
            return self._text_property(win, "_NET_WM_NAME", self.atom("UTF8_STRING"))
        except (error.BadWindow, error.BadDrawable):
            return None

    def _read_display_number(self, fd, timeout):
        deadline = time.monotonic() + timeout
        text = b""
        while not text.endswith(b"\n"):
            left = deadline - time.monotonic()
            if left <= 0 or self.server.poll() is not None:
                raise RuntimeError("Xvfb did not report a display number (see xvfb.log)")
            ready, _, _ = select.select([fd], [], [], left)
            if ready:
                chunk = os.read(fd, 64)
                if not chunk:
                    raise RuntimeError("Xvfb closed its display pipe (see xvfb.log)")
                text += chunk
        return int(text.strip())

    def close(self):
        if self.wm is not None:
            self._procs.stop(self.wm)
            self.wm = None
        if self.dpy is not None:
            try:
                self.dpy.close()
            except Exception:
                pass
            self.dpy = None
        if self.server is not None:
            self._procs.stop(self.server)
            self.server = None

    @property
    def name(self):
        return f":{self.number}"

    def child_env(self):
        """Environment for programs on this display: no trace of the caller's display."""
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "WAYLAND_", "XDG_SESSION")) and k != "XAUTHORITY"}
        env["DISPLAY"] = self.name
        env["QT_QPA_PLATFORM"] = "xcb"
        return env

    # -- windows -----------------------------------------------------------------------

    def atom(self, name):
        if name not in self._atoms:
            self._atoms[name] = self.dpy.intern_atom(name)
        return self._atoms[name]

    def _text_property(self, win, name, kind):
        prop = win.get_full_property(self.atom(name), kind)
        if prop is None:
            return None
        value = prop.value
        return value.decode("utf-8", "replace") if isinstance(value, bytes) else str(value)

    def _client_of(self, win, depth=3):
        """The program's window behind a child of the root: itself, or under a window manager
        the window inside its frame that carries WM_STATE (None when the frame holds none)."""
        if not self.managed:
            return win
        if win.get_full_property(self.atom("WM_STATE"), self.atom("WM_STATE")) is not None:
            return win
        if depth == 0:
            return None
        for child in win.query_tree().children:
            found = self._client_of(child, depth - 1)
            if found is not None:
                return found
        return None

    def _top_level(self):
        """The clients of the root's children, bottom to top; override-redirect windows
        (tooltips, menus) are children of the root under a window manager too."""
        out = []
        for win in self.dpy.screen().root.query_tree().children:
            try:
                client = self._client_of(win)
                if client is None and win.get_attributes().override_redirect:
                    client = win
            except (error.BadWindow, error.BadDrawable, error.BadMatch):
                continue
            if client is not None:
                out.append(client)
        return out

    def top_windows(self):
        """Mapped top-level windows, bottom to top in stacking order."""
        result = []
        root = self.dpy.screen().root
        for win in self._top_level():
            try:
                attrs = win.get_attributes()
                if attrs.map_state != X.IsViewable:
                    continue
                caption = self._text_property(win, "_NET_WM_NAME", self.atom("UTF8_STRING"))
                if caption is None:
                    caption = self._text_property(win, "WM_NAME", Xatom.STRING) or ""
                pid_prop = win.get_full_property(self.atom("_NET_WM_PID"), Xatom.CARDINAL)
                trans = win.get_full_property(Xatom.WM_TRANSIENT_FOR, Xatom.WINDOW)
                geom = win.get_geometry()
                pos = win.translate_coords(root, 0, 0)
            except (error.BadWindow, error.BadDrawable, error.BadMatch):
                continue  # went away while we looked
            result.append(TopWindow(
                id=win.id, caption=caption,
                pid=int(pid_prop.value[0]) if pid_prop else 0,
                x=-pos.x, y=-pos.y, width=geom.width, height=geom.height,
                transient_for=int(trans.value[0]) if trans else 0))
        return result

    def input_focus(self):
        focus = self.dpy.get_input_focus().focus
        return focus if isinstance(focus, int) else focus.id

    def is_viewable(self, window_id):
        try:
            win = self.dpy.create_resource_object("window", window_id)
            return win.get_attributes().map_state == X.IsViewable
        except (error.BadWindow, error.BadDrawable):
            return False

    def window_icon(self, window_id):
        """The icons in a window's _NET_WM_ICON: a list of (width, height, H x W x 4 uint8
        array in R, G, B, A order); empty when the property is missing."""
        win = self.dpy.create_resource_object("window", window_id)
        prop = win.get_full_property(self.atom("_NET_WM_ICON"), Xatom.CARDINAL,
                                     sizehint=1 << 20)
        if prop is None:
            return []
        values = np.asarray(prop.value, dtype=np.uint64).astype(np.uint32)
        icons, i = [], 0
        while i + 2 <= len(values):
            w, h = int(values[i]), int(values[i + 1])
            pixels = values[i + 2:i + 2 + w * h]
            if w <= 0 or h <= 0 or len(pixels) != w * h:
                raise AssertionError(f"_NET_WM_ICON is malformed at entry {len(icons)}")
            argb = pixels.reshape(h, w)
            rgba = np.stack([(argb >> 16) & 255, (argb >> 8) & 255, argb & 255, argb >> 24],
                            axis=-1).astype(np.uint8)
            icons.append((w, h, rgba))
            i += 2 + w * h
        return icons

    def frame_extents(self, window_id):
        """(left, right, top, bottom) of the frame a window manager drew around a window
        (_NET_FRAME_EXTENTS); zeros without one."""
        win = self.dpy.create_resource_object("window", window_id)
        prop = win.get_full_property(self.atom("_NET_FRAME_EXTENTS"), Xatom.CARDINAL)
        return tuple(int(v) for v in prop.value) if prop is not None else (0, 0, 0, 0)

    def wm_states(self, window_id):
        """The names of a window's _NET_WM_STATE atoms (maximised, hidden ...)."""
        win = self.dpy.create_resource_object("window", window_id)
        prop = win.get_full_property(self.atom("_NET_WM_STATE"), Xatom.ATOM)
        if prop is None:
            return set()
        return {self.dpy.get_atom_name(int(a)) for a in prop.value}

    def maximise(self, window_id):
        """Asks the window manager to maximise a window, as its title bar's button does."""
        root = self.dpy.screen().root
        win = self.dpy.create_resource_object("window", window_id)
        event = protocol.event.ClientMessage(
            window=win, client_type=self.atom("_NET_WM_STATE"),
            data=(32, [1, self.atom("_NET_WM_STATE_MAXIMIZED_VERT"),
                       self.atom("_NET_WM_STATE_MAXIMIZED_HORZ"), 1, 0]))
        root.send_event(event, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
        self.dpy.flush()

    def send_close_request(self, window_id):
        """What a window manager sends when the user closes a window: WM_DELETE_WINDOW."""
        win = self.dpy.create_resource_object("window", window_id)
        protocols = win.get_wm_protocols()
        if self.atom("WM_DELETE_WINDOW") not in protocols:
            raise AssertionError("the window does not take part in WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(
            window=win, client_type=self.atom("WM_PROTOCOLS"),
            data=(32, [self.atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
        win.send_event(event, event_mask=X.NoEventMask)
        self.dpy.flush()

    # -- pixels ------------------------------------------------------------------------

    def screenshot(self, rect=None):
        """The screen's pixels inside rect (x, y, w, h) as an H x W x 3 RGB uint8 array."""
        if rect is None:
            rect = (0, 0) + self.size
        x, y, w, h = rect
        root = self.dpy.screen().root
        reply = root.get_image(x, y, w, h, X.ZPixmap, 0xFFFFFFFF)
        data = np.frombuffer(reply.data, dtype=np.uint8)
        # Depth 24 at 32 bits per pixel, least significant byte first: B, G, R, unused.
        if data.size != w * h * 4:
            raise RuntimeError(f"unexpected image format: {data.size} bytes for {w}x{h}")
        return data.reshape(h, w, 4)[:, :, 2::-1].copy()
