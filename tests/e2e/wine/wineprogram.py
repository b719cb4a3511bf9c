"""Vexilo for Windows under Wine, started, watched and closed like the Linux program.

Wine gives each Windows program's X windows the Unix process id of the program (the wine
process the harness started), and its windows' captions, so the Linux harness's Program
finds the main window and the message boxes the same way; only the command that starts it
and the files' places differ.
"""
import glob
import os
import pwd
import shutil
import subprocess
import time

from harness.program import Box, Program, ProgramError



def wine_user():
    """The Unix user the Windows programs run as: wine-run.sh runs Wine as nobody when it is
    started by root."""
    return pwd.getpwnam("nobody") if os.geteuid() == 0 else pwd.getpwuid(os.geteuid())


def give_to_wine_user(path):
    """Makes `path` and everything below it the Windows programs' user's, as a folder the user
    unpacked or made would be."""
    user = wine_user()
    for root, dirs, files in os.walk(path):
        for name in [root] + [os.path.join(root, n) for n in dirs + files]:
            os.lchown(name, user.pw_uid, user.pw_gid)


def windows_path(unix_path):
    """A Unix path as Wine's programs see it, through its drive Z: (the whole file system)."""
    return "Z:" + os.path.abspath(unix_path).replace("/", "\\")


class Wine:
    """One scenario's Wine prefix and the way in (the build's wine-run.sh)."""

    def __init__(self, ctx, wine_run, prefix):
        self.ctx = ctx
        self.wine_run = wine_run
        self.prefix = prefix
        self.started = False

    def env(self):
        """The environment of a Windows program on the scenario's display: Wine's prefix of
        the scenario, no Qt or desktop setting of the caller's."""
        env = self.ctx.session.child_env()
        env.pop("QT_QPA_PLATFORM", None)
        env["VEXILO_WINEPREFIX"] = self.prefix
        env["WINEPREFIX"] = self.prefix
        env["LC_ALL"] = "C.UTF-8"
        return env

    def drive_c(self, *parts):
        return os.path.join(self.prefix, "drive_c", *parts)

    def appdata(self, *parts):
        """%APPDATA% of Wine's user (its folder is named after the Unix user)."""
        return self.drive_c("users", wine_user().pw_name, "AppData", "Roaming", *parts)

    def program_files(self, *parts):
        return self.drive_c("Program Files", *parts)

    def start(self):
        """Makes the scenario's prefix: a copy of a template that wine-run.sh makes once beside
        the build's own prefix (never the one the rooms' tests run in at the same time), so
        that the scenario starts from a Windows that has seen nothing."""
        template = self._build_prefix() + "-scenarios"
        env = {k: v for k, v in os.environ.items() if k != "DISPLAY"}
        env["VEXILO_WINEPREFIX"] = template
        env["WINEPREFIX"] = template
        subprocess.run([self.wine_run, "cmd", "/c", "exit"], env=env, check=True,
                       stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=300)
        # The template's server ends before it is copied, its registry written out.
        subprocess.run([self.wine_run, "--wineserver", "-w"], env=env, timeout=120)
        # Owners and modes kept: the copy is Wine's user's, as the template is.
        subprocess.run(["cp", "-a", template, self.prefix], check=True, timeout=300)
        self.started = True
        self.ctx.log(f"Wine prefix {self.prefix} (a copy of {template})")

    def _build_prefix(self):
        with open(self.wine_run) as f:
            for line in f:
                if line.startswith('export WINEPREFIX="${VEXILO_WINEPREFIX:-'):
                    return line.split(":-", 1)[1].rsplit("}", 1)[0]
        raise RuntimeError(f"no Wine prefix named in {self.wine_run}")

    def run(self, *args, timeout=120, check=True):
        """Runs a Windows command to its end (wine waits for the program); returns its code."""
        self.ctx.log("wine " + " ".join(args))
        out = open(os.path.join(self.ctx.artifacts, "wine-commands.log"), "ab")
        with out:
            proc = self.ctx.procs.start([self.wine_run, *args], env=self.env(), stdout=out,
                                        stderr=subprocess.STDOUT)
            code = proc.wait(timeout)
        if check and code != 0:
            raise AssertionError(f"wine {' '.join(args)} ended with code {code}")
        return code

    def wait_idle(self, timeout=120):
        """Waits until no Windows program of the prefix runs any more."""
        subprocess.run([self.wine_run, "--wineserver", "-w"], env=self.env(), timeout=timeout)

    def end_session(self):
        """The Windows session ends (a log-off): every program gets WM_QUERYENDSESSION and
        WM_ENDSESSION, as from Windows itself."""
        self.run("wineboot", "--end-session", check=False)

    def stop(self):
        if self.started:
            subprocess.run([self.wine_run, "--wineserver", "-k"], env=self.env(), timeout=30,
                           stdin=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            subprocess.run([self.wine_run, "--wineserver", "-w"], env=self.env(), timeout=30,
                           stdin=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def remove_prefix(self):
        shutil.rmtree(self.prefix, ignore_errors=True)


class WineProgram(Program):
    """Vexilo.exe in `folder` (a portable copy, or Program Files\\Vexilo), run under Wine.
    `data` is the folder it is expected to keep its files in."""

    def __init__(self, ctx, folder, data=None):
        super().__init__(ctx, data or folder)
        self.folder = folder
        self.exe = os.path.join(folder, "Vexilo.exe")

    def prepare(self):
        # The folder of the files is the program's to make (the installed copy's is made at
        # its first save, as the user who runs it).
        return ([self.ctx.wine.wine_run, windows_path(self.exe)] + self.args,
                self.ctx.wine.env(), self.folder)

    def remove_copy(self):
        pass

    def files(self):
        """Every file below the program's folder, relative to it."""
        found = []
        for root, _, names in os.walk(self.folder):
            found += [os.path.relpath(os.path.join(root, n), self.folder) for n in names]
        return sorted(found)

    def _dismiss(self, win, timeout=10.0):
        """Screenshots a message box and closes it with Return. Wine keeps the keyboard focus
        of its windows to itself (the X focus does not follow a Windows dialog without a window
        manager): the key goes to the box once it is painted, as Windows gives the focus to a
        modal box it shows."""
        self._wait_painted(win)
        stack = [w.id for w in self.session.top_windows()]
        over_main = (self.main is not None and self.main.id in stack and win.id in stack
                     and stack.index(win.id) > stack.index(self.main.id))
        shot = self._save_box(win)
        box = Box(win.caption, win.id, win.rect, shot, over_main)
        self.boxes.append(box)
        self.ctx.log(f"message box 0x{win.id:x} at {win.rect}, screenshot {shot}")
        deadline = time.monotonic() + timeout
        time.sleep(0.2)
        self.ctx.input.key("Return")
        while self.session.is_viewable(win.id):
            if time.monotonic() > deadline:
                raise ProgramError("the message box did not close on Return")
            time.sleep(0.05)
        return box

    def kill(self):
        """Ends the program at once, as the task manager's End task does: no close, no save."""
        self.ctx.log(f"kill -9 {self.proc.pid}")
        self.proc.kill()
        self.proc.wait(10)
        time.sleep(0.2)
