"""Nothing lost, whatever the files, the folders and the environment look like. Each runs
the program as an ordinary user (`nobody`), whom file permissions bind.

`guard_anywhere`: one window per folder without help from the environment: in a prepared
folder that takes no new files, a second start without XDG_RUNTIME_DIR, while the fallback
runtime folder /tmp/vexilo-<uid> belongs to somebody else, still finds the running window's
lock: it ends with code 0, shows no window and changes nothing in the folder. A start whose
folder cannot be locked (its data folder cannot be made) says so in a box.

`list_changed_outside`: another program replaces the list under a running window: the next
Enter keeps that version beside the file (.bak), says so in one box, and saves the
window's list; later Enters say nothing more.

`start_keeps_lists`: a folder holding only System/Numbers_Memo.txt shows the list and keeps
it; a settings.dat of junk is said once and the list still comes; a start whose draw deletes
a rejected entry keeps the file as it was in a backup before the first save.

`start_ends_on_sigterm`: a 5 MiB list on one line, and a named pipe where the list goes:
SIGTERM 0.8 s or 4 s after the start ends the program with code 0 within seconds; during
start-up (the long list's) nothing is saved and the list's file stays as it was.

`full_disk`: the user's data folder on a small tmpfs that fills up until there is room for
settings.dat but not for the 30 KB list: one error box naming the disk full, settings.dat
stays byte for byte as it was (its page size with it) through every failed save, no
temporary file is left, and once there is room the next Enter saves the list and the page
size.
"""
import os
import pwd
import shutil
import signal
import stat
import subprocess
import time

from harness import packaged
from harness.program import MAIN_CAPTION
from scenarios import (SIDE_FILE, check_saved, click_into_numbers, enter_number, look,
                       numbers_of, check_walk, settings_text, wait_for)
from save_scenarios import prepared_program, read_or_none


def user_folder_program(ctx, name):
    """The program copied into a folder of the ordinary user's own, as an unpacked portable
    copy: it keeps its files beside itself."""
    prog = packaged.copied_program(ctx, name, "app")
    packaged.chown_tree(prog.workdir, prog.user)
    return prog


def folder_state(path):
    """Every folder below `path` (itself included) with its time, every file with its size,
    time and bytes."""
    state = {".": ("folder", os.lstat(path).st_mtime_ns)}
    for root, dirs, files in os.walk(path):
        for name in dirs:
            full = os.path.join(root, name)
            state[os.path.relpath(full, path)] = ("folder", os.lstat(full).st_mtime_ns)
        for name in files:
            full = os.path.join(root, name)
            st = os.lstat(full)
            if not stat.S_ISREG(st.st_mode):  # a pipe is not opened: that would wait
                state[os.path.relpath(full, path)] = ("special", st.st_mode, st.st_mtime_ns)
                continue
            with open(full, "rb") as f:
                state[os.path.relpath(full, path)] = (st.st_size, st.st_mtime_ns, f.read())
    return state


def write_side(prog, data):
    os.makedirs(prog.path("System"), exist_ok=True)
    with open(prog.path(*SIDE_FILE), "wb") as f:
        f.write(data)
    packaged.chown_tree(prog.workdir, prog.user)


def write_files(prog, side):
    """settings.dat as the window writes it, and the list's file with `side`."""
    with open(prog.path("settings.dat"), "w", encoding="utf-8", newline="") as f:
        f.write(settings_text(100))
    write_side(prog, side)


def guard_anywhere(ctx):
    prog = prepared_program(ctx, "guard", "5 12 7 ")
    user = prog.user
    fallback = f"/tmp/vexilo-{user.pw_uid}"
    made_fallback = False
    if not os.path.lexists(fallback):
        # Somebody else was first to make the fallback runtime folder.
        os.mkdir(fallback, 0o777)
        os.chmod(fallback, 0o777)
        made_fallback = True
    try:
        prog.start()
        click_into_numbers(ctx, prog)
        ctx.input.key("ctrl+End")
        enter_number(ctx, prog, " 20")
        time.sleep(1.5)  # anything the window had still to write is written now
        before = folder_state(prog.workdir)
        for what, change in (("without XDG_RUNTIME_DIR", lambda env: env.pop("XDG_RUNTIME_DIR")),
                             ("with another runtime folder",
                              lambda env: env.update(XDG_RUNTIME_DIR=prog.home))):
            command, env, cwd = prog.prepare()
            change(env)
            log = open(os.path.join(ctx.artifacts, f"second-{what.replace(' ', '-')}.log"), "wb")
            with log:
                second = ctx.procs.start(command, cwd=cwd, env=env, stdout=log,
                                         stderr=subprocess.STDOUT)
            deadline = time.monotonic() + 15.0
            windows = set()
            while second.poll() is None and time.monotonic() < deadline:
                windows.update(w.id for w in ctx.session.top_windows() if w.pid == second.pid)
                time.sleep(0.05)
            ctx.check(second.poll() == 0,
                      f"{what}: the second start ended by itself with code 0 ({second.poll()})")
            ctx.check(not windows, f"{what}: the second start showed no window")
            ctx.check(folder_state(prog.workdir) == before,
                      f"{what}: the second start changed nothing in the folder")
        mains = [w for w in ctx.session.top_windows() if w.caption == MAIN_CAPTION]
        ctx.check(len(mains) == 1, f"one main window runs ({len(mains)})")
        click_into_numbers(ctx, prog)
        ctx.input.key("ctrl+End")
        enter_number(ctx, prog, "33")
        prog.close()
        check_saved(ctx, prog, "5 12 7 20 33 ")
    finally:
        if made_fallback:
            shutil.rmtree(fallback, ignore_errors=True)

    # A folder that cannot be locked (the data folder cannot even be made: a home the user
    # may not write) is said at the start, not skipped.
    unguarded = packaged.copied_program(ctx, "unguarded", "home/.local/share/vexilo")
    os.makedirs(unguarded.home, mode=0o555)
    os.chmod(unguarded.home, 0o555)
    unguarded.start(boxes=1)
    box = unguarded.boxes[-1]
    ctx.check(True, "a start that cannot lock its folder says so in a box "
              f"({os.path.basename(box.screenshot)})")
    os.kill(unguarded.proc.pid, signal.SIGKILL)
    unguarded.proc.wait(10)


def list_changed_outside(ctx):
    prog = user_folder_program(ctx, "outside")
    prog.start()
    click_into_numbers(ctx, prog)
    enter_number(ctx, prog, "5 12")
    wait_for(ctx, lambda: read_or_none(prog, *SIDE_FILE) == "5 12 ", 5.0,
             "the first Enter is on disk")
    # Another program replaces the list: a new file renamed over the old one.
    other = prog.path("System", "other.tmp")
    with open(other, "w", encoding="utf-8") as f:
        f.write("1 2 3 4 ")
    os.chown(other, prog.user.pw_uid, prog.user.pw_gid)
    os.replace(other, prog.path(*SIDE_FILE))
    ctx.log("another program replaced the list with 1 2 3 4")
    box = enter_number(ctx, prog, "7", boxes=1)[0]
    ctx.check(box.over_main, "one box tells of it, over the window "
              f"(screenshot {os.path.basename(box.screenshot)})")
    wait_for(ctx, lambda: read_or_none(prog, *SIDE_FILE) == "5 12 7 ", 5.0,
             "the window's list is saved")
    ctx.check(read_or_none(prog, "System", "Numbers_Memo.txt.bak") == "1 2 3 4 ",
              "the other program's list is kept beside it as Numbers_Memo.txt.bak")
    click_into_numbers(ctx, prog)
    ctx.input.key("ctrl+End")
    enter_number(ctx, prog, "30")
    prog.expect_boxes(0, quiet=1.5)
    ctx.check(True, "the next Enter says nothing more")
    prog.close()
    check_saved(ctx, prog, "5 12 7 30 ")
    ctx.check(read_or_none(prog, "System", "Numbers_Memo.txt.bak") == "1 2 3 4 ",
              "the backup stays")


def start_keeps_lists(ctx):
    # A folder holding only the list's file.
    prog = user_folder_program(ctx, "only-side-file")
    write_side(prog, b"5 12 7 30")
    prog.start()
    img, plot = look(ctx, prog, "only-side-file")
    check_walk(ctx, img, plot, numbers_of("5 12 7 30"), 0, 100, "the side file's list shown")
    prog.close()
    ctx.check(read_or_none(prog, *SIDE_FILE).split() == ["5", "12", "7", "30"],
              "closing kept the list in its file")
    ctx.check(read_or_none(prog, "settings.dat") == settings_text(100),
              "and wrote settings.dat beside it")

    # A settings.dat of junk: said once, the list still comes.
    prog = user_folder_program(ctx, "junk-settings")
    write_side(prog, b"8 13 22")
    with open(prog.path("settings.dat"), "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n\0\0 not settings")
    packaged.chown_tree(prog.workdir, prog.user)
    prog.start(boxes=1)
    box = prog.boxes[-1]
    ctx.check(True, f"one box said settings.dat could not be read ({os.path.basename(box.screenshot)})")
    img, plot = look(ctx, prog, "junk-settings")
    check_walk(ctx, img, plot, numbers_of("8 13 22"), 0, 100, "the list shown all the same")
    prog.close()
    ctx.check(read_or_none(prog, *SIDE_FILE).split() == ["8", "13", "22"], "the list kept")

    # The start's draw deletes a rejected entry: the file as it was goes to a backup first.
    prog = user_folder_program(ctx, "rejected-at-start")
    write_side(prog, b"5 12 x 7")
    with open(prog.path("settings.dat"), "w", encoding="utf-8", newline="") as f:
        f.write(settings_text(100))
    packaged.chown_tree(prog.workdir, prog.user)
    prog.start(boxes=1)
    click_into_numbers(ctx, prog)
    ctx.input.key("ctrl+End")
    enter_number(ctx, prog, " 20")
    prog.close()
    ctx.check(read_or_none(prog, "System", "Numbers_Memo.txt.bak") == "5 12 x 7",
              "the file as it stood before the start deleted an entry is kept as a backup")
    ctx.check(read_or_none(prog, *SIDE_FILE).split() == ["5", "12", "7", "20"],
              "the list saved is the window's")


def start_ends_on_sigterm(ctx):
    cases = [
        # Still starting when the signal comes (a box with the rejected entry, or the
        # shaping of its text): nothing is saved, the file stays as it was.
        ("a 5 MiB list on one line", lambda p: write_files(p, b"1" * (5 * 1024 * 1024)), True),
        # The window may already run: the signal then closes it as a close does, saving.
        ("a named pipe where the list goes",
         lambda p: (write_side(p, b""), os.remove(p.path(*SIDE_FILE)),
                    os.mkfifo(p.path(*SIDE_FILE)),
                    packaged.chown_tree(p.workdir, p.user)), False),
    ]
    for name, setup, check_files in cases:
        for when in (0.8, 4.0):
            prog = user_folder_program(ctx, f"sigterm-{len(ctx.programs)}")
            setup(prog)
            before = folder_state(prog.workdir)
            prog.launch()
            time.sleep(when)
            ctx.log(f"{name}: SIGTERM {when:g} s after the start")
            started = time.monotonic()
            os.kill(prog.proc.pid, signal.SIGTERM)
            try:
                code = prog.proc.wait(10)
            except subprocess.TimeoutExpired:
                code = None
            took = time.monotonic() - started
            ctx.check(code == 0, f"{name}, SIGTERM after {when:g} s: the program ended with code "
                      f"0 ({code}) in {took:.2f} s")
            if not check_files:
                continue
            after = folder_state(prog.workdir)
            ctx.check(after == before, f"{name}: the files are as they were, nothing was saved")


def full_disk(ctx):
    prog = packaged.copied_program(ctx, "full-disk", "home/.local/share/vexilo")
    user = prog.user
    os.makedirs(prog.home, mode=0o700, exist_ok=True)
    mounted = subprocess.run(["mount", "-t", "tmpfs", "-o",
                              f"size=1m,mode=0700,uid={user.pw_uid},gid={user.pw_gid}",
                              "tmpfs", prog.home], capture_output=True, text=True)
    ctx.check(mounted.returncode == 0,
              f"a 1 MiB tmpfs holds the user's home ({mounted.stderr.strip()})")
    filler = os.path.join(prog.home, "filler")
    try:
        # The data folder as an earlier session left it: page size 300, a list of 30 KB.
        numbers = " ".join(str(n % 36 + 1) for n in range(10000)) + " "
        os.makedirs(prog.path("System"))
        with open(prog.path("settings.dat"), "w", encoding="utf-8", newline="") as f:
            f.write(settings_text(300))
        with open(prog.path(*SIDE_FILE), "w", encoding="utf-8") as f:
            f.write(numbers)
        packaged.chown_tree(prog.home, user)
        before = read_or_none(prog, "settings.dat")
        prog.start()
        # Another program fills the disk, leaving room for settings.dat but not for the list.
        fd = os.open(filler, os.O_WRONLY | os.O_CREAT, 0o600)
        try:
            while os.write(fd, b"\0" * 4096) > 0:
                pass
        except OSError:
            pass
        finally:
            os.close(fd)
        os.truncate(filler, max(0, os.path.getsize(filler) - 12 * 1024))
        ctx.log("the disk is nearly full: 12 KiB free")
        # A new page size: its save fails at the list's file.
        box = prog.act(lambda: ctx.input.click(*prog.layout.spin_up), boxes=1)[0]
        ctx.check(True, f"one error box names the disk full ({os.path.basename(box.screenshot)})")
        ctx.check(read_or_none(prog, "settings.dat") == before,
                  "settings.dat is byte for byte as it was, page size included "
                  f"({read_or_none(prog, 'settings.dat')!r})")
        ctx.check(read_or_none(prog, *SIDE_FILE) == numbers, "the list's file is whole")
        # More changes while the disk stays full: no further box, nothing changed on disk.
        click_into_numbers(ctx, prog)
        ctx.input.key("ctrl+End")
        # (A redraw may have taken the list's last separator away: each number brings one.)
        enter_number(ctx, prog, " 7")
        prog.expect_boxes(0, quiet=1.5)
        ctx.check(read_or_none(prog, "settings.dat") == before,
                  "after another failed save settings.dat is still as it was")
        temporaries = [n for n in os.listdir(prog.workdir) + os.listdir(prog.path("System"))
                       if n.endswith(".tmp")]
        ctx.check(not temporaries, f"no temporary file is left ({temporaries})")
        os.remove(filler)
        ctx.log("room again")
        click_into_numbers(ctx, prog)
        ctx.input.key("ctrl+End")
        enter_number(ctx, prog, " 30")
        expected = numbers + "7 30 "
        wait_for(ctx, lambda: read_or_none(prog, *SIDE_FILE) == expected, 5.0,
                 "the next Enter saves the whole list")
        ctx.check(read_or_none(prog, "settings.dat") == settings_text(400),
                  "and the page size 400")
        prog.expect_boxes(0, quiet=1.0)
        prog.close()
        check_saved(ctx, prog, expected, page=400)
    finally:
        if prog.is_running():
            ctx.procs.stop(prog.proc)
        if os.path.exists(filler):
            os.remove(filler)
        # The mount goes now; what it held is copied to the artifacts first.
        if mounted.returncode == 0:
            keep = os.path.join(ctx.artifacts, "full-disk-home")
            shutil.copytree(prog.home, keep, symlinks=True, dirs_exist_ok=True)
            subprocess.run(["umount", "-l", prog.home], check=False)


SCENARIOS = {
    "guard_anywhere": guard_anywhere,
    "list_changed_outside": list_changed_outside,
    "start_keeps_lists": start_keeps_lists,
    "start_ends_on_sigterm": start_ends_on_sigterm,
    "full_disk": full_disk,
}
