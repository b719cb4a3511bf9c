"""The scenarios of Vexilo for Windows under Wine: the portable copy and the installed one, as
a player gets them from build-windows/packages/.

    portable            the zip unpacked: numbers and Enter, a bad entry's message box, F2
                        and the statistics, close and restart, the end of the Windows
                        session, a kill a second after Enter; it keeps its files beside
                        Vexilo.exe and nowhere else
    portable_second     two portable copies side by side; a second start of the first one
                        raises its window and ends, writing nothing
    desktop_second_1366, desktop_second_1920
                        the same under a window manager (openbox) at 1366x768 and
                        1920x1080, the first window normal and then maximised
    installed           the installer run silently (/S): Program Files\\Vexilo with its mark,
                        the Start menu shortcut, the entry in the installed programs; the
                        same steps as the portable copy, its files in %APPDATA%\\Vexilo and
                        nothing new under Program Files; a second start raises the window;
                        the silent uninstall removes the program and keeps the numbers
"""
import os
import subprocess
import time
import zipfile

from harness.image import write_png
from scenarios import (check_after_enter, check_saved, check_walk, click_into_numbers,
                       enter_number, look, numbers_of, settings_text, wait_for)
from wineprogram import WineProgram, give_to_wine_user, windows_path

STATS_CAPTION = "Статистика"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vexilo"


def package(ctx, suffix):
    names = [n for n in os.listdir(ctx.packages) if n.endswith(suffix)]
    ctx.check(len(names) == 1, f"one package *{suffix} in {ctx.packages} ({names})")
    return os.path.join(ctx.packages, names[0])


def unpack_portable(ctx, into):
    """The zip unpacked into `into`; returns the program's folder."""
    zip_path = package(ctx, "-windows-x86_64.zip")
    with zipfile.ZipFile(zip_path) as z:
        z.extractall(into)
        top = {n.split("/")[0] for n in z.namelist()}
    # Unpacked by the user who runs it, into a folder of theirs.
    give_to_wine_user(into)
    ctx.check(len(top) == 1, f"the zip holds one folder ({sorted(top)})")
    folder = os.path.join(into, top.pop())
    ctx.check(os.path.isfile(os.path.join(folder, "Vexilo.exe")), "Vexilo.exe is in it")
    return folder


def stats_windows(ctx, prog):
    return [w for w in ctx.session.top_windows()
            if w.pid == prog.proc.pid and w.caption == STATS_CAPTION]


def stacking_index(ctx, prog):
    ids = [w.id for w in ctx.session.top_windows()]
    return ids.index(prog.main.id)


# -- the steps every copy goes through ------------------------------------------------------

def numbers_and_enter(ctx, prog, name):
    """Numbers typed and Enter: the squares sit where the walk puts them."""
    click_into_numbers(ctx, prog)
    enter_number(ctx, prog, "5 12 7")
    check_after_enter(ctx, prog, numbers_of("5 12 7"), f"{name}-after-enter")


def bad_entry(ctx, prog, name):
    """A number outside 1 .. 36: one message box captioned "Vexilo", and the entry is gone
    from the list."""
    box = enter_number(ctx, prog, " 40", boxes=1, changes=False)[0]
    ctx.check(box.caption == "Vexilo", f"the message box is captioned {box.caption!r}")
    enter_number(ctx, prog, "22")
    check_after_enter(ctx, prog, numbers_of("5 12 7 22"), f"{name}-after-bad-entry")


def statistics(ctx, prog, name):
    """F2 opens the statistics window beside the main one; F2 closes it."""
    ctx.input.key("F2")
    wait_for(ctx, lambda: len(stats_windows(ctx, prog)) == 1, 20.0,
             "F2 opened the statistics window")
    win = stats_windows(ctx, prog)[0]
    time.sleep(1.0)  # the sector scan arrives a moment after the window
    path = ctx.shot_path(f"{name}-statistics")
    write_png(path, ctx.session.screenshot())
    ctx.log(f"statistics window at {win.rect}, screen {path}")
    ctx.check(win.width > 300 and win.height > 300, f"the statistics window is shown {win.rect}")
    ctx.input.key("F2")
    wait_for(ctx, lambda: not stats_windows(ctx, prog), 10.0, "F2 closed it again")


def close_and_restart(ctx, prog, text, name):
    """Closing saves the list; the next start shows it again."""
    prog.close()
    check_saved(ctx, prog, text + " ")
    prog.start()
    img, plot = look(ctx, prog, f"{name}-restarted")
    check_walk(ctx, img, plot, numbers_of(text), 0, 100, f"{name}: the numbers came back")


def end_of_session(ctx, prog, name):
    """Digits typed without Enter (the automatic save waits two seconds after a key) and the
    Windows session ends at once: the program saves them and ends."""
    click_into_numbers(ctx, prog)
    ctx.input.type(" 9")
    ctx.wine.end_session()
    deadline = time.monotonic() + 20
    while prog.is_running() and time.monotonic() < deadline:
        time.sleep(0.1)
    ctx.check(not prog.is_running(), "the end of the session ended the program")
    side = prog.read("System", "Numbers_Memo.txt")
    ctx.check(side.endswith(" 9"), f"the digits typed just before were saved ({side!r})")
    return side


def kill_after_enter(ctx, prog, text):
    """Enter, a second, and the process killed: the list is on disk."""
    click_into_numbers(ctx, prog)
    enter_number(ctx, prog, text)
    time.sleep(1.2)
    prog.kill()
    side = prog.read("System", "Numbers_Memo.txt")
    ctx.check(side.rstrip().endswith(text.strip()),
              f"a second after Enter the killed program's list is on disk ({side!r})")
    return side


def second_start(ctx, first, other):
    """A second start of `first`'s copy brings its window above `other`'s and ends (code 0)
    without a window of its own, changing nothing in its files."""
    ctx.check(stacking_index(ctx, other) > stacking_index(ctx, first),
              "the other window stands above the first")
    before = {n: open(first.path(n), "rb").read() for n in ("settings.dat",)
              if os.path.exists(first.path(n))}
    command, env, cwd = first.prepare()
    out = open(os.path.join(ctx.artifacts, "second-start.log"), "wb")
    with out:
        proc = ctx.procs.start(command, env=env, cwd=cwd, stdout=out, stderr=subprocess.STDOUT)
        code = proc.wait(60)
    ctx.check(code == 0, f"the second start ended with code {code}")
    mains = [w for w in ctx.session.top_windows() if w.caption == "Vexilo ver. 0.1"]
    ctx.check(len(mains) == 2, f"no third main window ({len(mains)} main windows)")
    wait_for(ctx, lambda: stacking_index(ctx, first) > stacking_index(ctx, other), 10.0,
             "the first window came to the front")
    after = {n: open(first.path(n), "rb").read() for n in before}
    ctx.check(after == before, "the second start changed no file")


# -- scenarios ------------------------------------------------------------------------------

def portable(ctx):
    folder = unpack_portable(ctx, os.path.join(ctx.artifacts, "portable"))
    shipped = set(WineProgram(ctx, folder).files())
    prog = WineProgram(ctx, folder)
    prog.start()
    write_png(ctx.shot_path("portable-first-start"), ctx.session.screenshot())
    numbers_and_enter(ctx, prog, "portable")
    bad_entry(ctx, prog, "portable")
    statistics(ctx, prog, "portable")
    close_and_restart(ctx, prog, "5 12 7 22", "portable")
    end_of_session(ctx, prog, "portable")
    prog.start()
    side = kill_after_enter(ctx, prog, "31")
    prog.start()
    img, plot = look(ctx, prog, "portable-after-kill")
    check_walk(ctx, img, plot, numbers_of(side.rstrip()), 0, 100,
               "after the kill the next start shows the list on disk")
    prog.close()
    added = set(prog.files()) - shipped
    ctx.check(added == {"settings.dat", os.path.join("System", "Numbers_Memo.txt")},
              f"the portable copy wrote its two files beside Vexilo.exe ({sorted(added)})")
    ctx.check(not os.path.exists(ctx.wine.appdata("Vexilo")), "and nothing in %APPDATA%")


def portable_second(ctx):
    first = WineProgram(ctx, unpack_portable(ctx, os.path.join(ctx.artifacts, "first")))
    other = WineProgram(ctx, unpack_portable(ctx, os.path.join(ctx.artifacts, "other")))
    first.start()
    click_into_numbers(ctx, first)
    enter_number(ctx, first, "5 12")
    other.start()
    second_start(ctx, first, other)
    click_into_numbers(ctx, first)
    enter_number(ctx, first, "7")
    first.close()
    check_saved(ctx, first, "5 12 7 ")
    other.close()
    check_saved(ctx, other, "")


def desktop_second(ctx):
    """Under a window manager, as on a player's desktop: two portable copies, the first
    window normal and then maximised; a second start of either copy brings its window above
    the other's, keeping it maximised."""
    first = WineProgram(ctx, unpack_portable(ctx, os.path.join(ctx.artifacts, "first")))
    other = WineProgram(ctx, unpack_portable(ctx, os.path.join(ctx.artifacts, "other")))
    first.start()
    other.start()
    second_start(ctx, first, other)
    write_png(ctx.shot_path("desktop-normal-raised"), ctx.session.screenshot())
    first.maximise()
    second_start(ctx, other, first)
    second_start(ctx, first, other)
    ctx.check("_NET_WM_STATE_MAXIMIZED_HORZ" in ctx.session.wm_states(first.main.id),
              "the raised window is still maximised")
    write_png(ctx.shot_path("desktop-maximised-raised"), ctx.session.screenshot())
    first.close()
    other.close()


def desktop_second_1366(ctx):
    desktop_second(ctx)


def desktop_second_1920(ctx):
    desktop_second(ctx)


desktop_second_1366.window_manager = True
desktop_second_1366.screen_size = (1366, 768)
desktop_second_1920.window_manager = True
desktop_second_1920.screen_size = (1920, 1080)


def installed(ctx):
    setup = package(ctx, "-setup.exe")
    ctx.wine.run(windows_path(setup), "/S", timeout=180)
    ctx.wine.wait_idle()
    folder = ctx.wine.program_files("Vexilo")
    ctx.check(os.path.isfile(os.path.join(folder, "Vexilo.exe")),
              "the silent install put Vexilo.exe into Program Files\\Vexilo")
    ctx.check(os.path.isfile(os.path.join(folder, "Vexilo.installed")),
              "with the installer's mark beside it")
    shortcut = ctx.wine.drive_c("ProgramData", "Microsoft", "Windows", "Start Menu",
                                "Programs", "Vexilo.lnk")
    ctx.check(os.path.isfile(shortcut), "a Start menu shortcut")
    query = subprocess.run([ctx.wine.wine_run, "reg", "query", UNINSTALL_KEY],
                           env=ctx.wine.env(), capture_output=True, text=True, timeout=60)
    ctx.check("Uninstall.exe" in query.stdout and "DisplayName" in query.stdout,
              f"an entry in the installed programs ({query.stdout.strip()!r})")
    shipped = set(WineProgram(ctx, folder).files())

    data = ctx.wine.appdata("Vexilo")
    prog = WineProgram(ctx, folder, data)
    prog.start()
    numbers_and_enter(ctx, prog, "installed")
    bad_entry(ctx, prog, "installed")
    statistics(ctx, prog, "installed")
    close_and_restart(ctx, prog, "5 12 7 22", "installed")

    other = WineProgram(ctx, unpack_portable(ctx, os.path.join(ctx.artifacts, "portable")))
    other.start()
    second_start(ctx, prog, other)
    other.close()

    end_of_session(ctx, prog, "installed")
    prog.start()
    side = kill_after_enter(ctx, prog, "31")
    prog.start()
    img, plot = look(ctx, prog, "installed-after-kill")
    check_walk(ctx, img, plot, numbers_of(side.rstrip()), 0, 100,
               "after the kill the next start shows the list on disk")
    prog.close()
    ctx.check(set(WineProgram(ctx, folder).files()) == shipped,
              "the installed copy wrote nothing under Program Files")
    ctx.check(os.path.isfile(os.path.join(data, "settings.dat")) and
              os.path.isfile(os.path.join(data, "System", "Numbers_Memo.txt")),
              "it keeps settings.dat and System\\Numbers_Memo.txt in %APPDATA%\\Vexilo")
    kept = {n: open(os.path.join(data, *n.split("/")), "rb").read()
            for n in ("settings.dat", "System/Numbers_Memo.txt")}

    ctx.wine.run(windows_path(os.path.join(folder, "Uninstall.exe")), "/S", check=False)
    ctx.wine.wait_idle()
    wait_for(ctx, lambda: not os.path.exists(folder), 60.0,
             "the silent uninstall removed Program Files\\Vexilo")
    ctx.check(not os.path.exists(shortcut), "and the Start menu shortcut")
    query = subprocess.run([ctx.wine.wine_run, "reg", "query", UNINSTALL_KEY],
                           env=ctx.wine.env(), capture_output=True, text=True, timeout=60)
    ctx.check(query.returncode != 0, "and the entry in the installed programs")
    after = {n: open(os.path.join(data, *n.split("/")), "rb").read() for n in kept}
    ctx.check(after == kept, "the numbers in %APPDATA%\\Vexilo are kept, byte for byte")


SCENARIOS = {
    "portable": portable,
    "portable_second": portable_second,
    "desktop_second_1366": desktop_second_1366,
    "desktop_second_1920": desktop_second_1920,
    "installed": installed,
}
