"""The automatic save: what a kill leaves on disk, and a folder that stops taking the files.

`save_kill`: a list kept one number a line is read as numbers (no box, no backup), then
rounds of real key presses (random numbers, Enter after each) ended by `kill -9` at a
random moment. After every kill the files hold the list as it stood after one of the
Enters, never less than every Enter that came at least a second before the kill;
settings.dat is whole; no backup was made; the next start restores the list.

`save_kill_prepared`: the same, run as an ordinary user in a folder an administrator
prepared (it and System/ take no new files, the files may be written), with some Enters
replacing the last number instead of adding one. strace, attached to the running program,
sees no truncating open and no cut to nothing of the files; what the next start shows (the
file, finished from its journal where a kill cut a rewrite) is never less than the last
durable list.

`save_kill_typing`: numbers typed without a pause of two seconds, no Enter, then `kill -9`:
every key typed more than two seconds (and a little slack) before the kill is on disk. The
longest stretch of typing lost is measured.

`save_read_only`: the program run as an ordinary user keeps its files in its data folder;
that folder made read-only mid-session, its files still writable, is said once and the
list is saved in place; the files made read-only too bring one error box over several
Enters; once they may be written again, the next Enter saves.
"""
import glob
import os
import random
import re
import signal
import subprocess
import threading
import time

from harness import packaged
from scenarios import (SIDE_FILE, check_saved, click_into_numbers, enter_number, settings_text,
                       wait_for)

ROUNDS = 20
# An Enter at least this long before the kill must be on disk.
DURABLE_AFTER = 1.0
# Typing is saved at the latest this long after the first key not saved yet.
TYPING_MAX_WAIT = 2.0


def read_or_none(prog, *parts):
    try:
        return prog.read(*parts)
    except FileNotFoundError:
        return None


def backups(root):
    return sorted(p for p in packaged.file_list(root) if ".bak" in os.path.basename(p))


def list_text(numbers):
    """The box after an Enter: the numbers, each followed by the separator."""
    return "".join(f"{n} " for n in numbers)


def journal_of(prog, journal_root):
    """The journal a write in place left when the kill cut it, or None."""
    if journal_root is None:
        return None
    found = glob.glob(os.path.join(journal_root, "*", SIDE_FILE[-1]))
    if not found:
        return None
    with open(found[0], "rb") as f:
        return f.read().decode("utf-8")


class Tracer:
    """strace attached to the running program (all its threads), watching how the files of
    `folder` are opened and cut."""

    def __init__(self, ctx, folder):
        self.ctx = ctx
        self.folder = folder
        self.logs = []

    def attach(self, pid):
        log = os.path.join(self.ctx.artifacts, f"strace-{len(self.logs) + 1}.log")
        self.logs.append(log)
        self.ctx.procs.start(["strace", "-f", "-qq", "-e",
                              "trace=open,openat,creat,truncate,ftruncate", "-o", log,
                              "-p", str(pid)], stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
        time.sleep(0.5)  # attached to every thread

    def offences(self):
        """Opens with O_TRUNC or creat() of the folder's files, and cuts to size 0."""
        bad = []
        for log in self.logs:
            if not os.path.exists(log):
                continue
            with open(log, encoding="utf-8", errors="replace") as f:
                for line in f:
                    if self.folder in line and ("O_TRUNC" in line or "creat(" in line):
                        bad.append(line.strip())
                    if re.search(r"\bf?truncate\([^,]*, 0\)", line):
                        bad.append(line.strip())
        return bad

    def count(self, what):
        n = 0
        for log in self.logs:
            if os.path.exists(log):
                with open(log, encoding="utf-8", errors="replace") as f:
                    n += sum(1 for line in f if what in line)
        return n


def kill_rounds(ctx, prog, rng, rounds, *, replace_share=0.0, journal_root=None, tracer=None):
    """Rounds of numbers typed with Enter after each, ended by kill -9 at a random moment;
    each Enter either adds a number or (with `replace_share`) replaces the last one. Checks
    what each kill left; returns the list the files hold at the end."""
    restored = read_or_none(prog, *SIDE_FILE) or ""
    for round_no in range(1, rounds + 1):
        prog.start()
        if tracer:
            tracer.attach(prog.proc.pid)
        click_into_numbers(ctx, prog)
        ctx.input.key("ctrl+End")
        numbers = restored.split()
        # What the file may hold: what it held at the start, then the list after each Enter.
        states = [restored]
        enter_times = []
        killed_at = []
        delay = rng.uniform(0.3, 2.5)

        def kill():
            killed_at.append(time.monotonic())
            os.kill(prog.proc.pid, signal.SIGKILL)

        timer = threading.Timer(delay, kill)
        started = time.monotonic()
        timer.start()
        maybe = None  # an Enter sent as the kill came may or may not have been saved
        try:
            while not killed_at and time.monotonic() - started < delay + 1:
                number = str(rng.randint(1, 36))
                if enter_times and numbers and rng.random() < replace_share:
                    # Backspace over the last number and its separator, then another one.
                    ctx.input.key(*["BackSpace"] * (len(numbers[-1]) + 1))
                    ctx.input.type(number, delay_ms=30)
                    after = numbers[:-1] + [number]
                else:
                    # The start's draw left the restored list's trailing space in place.
                    ctx.input.type(number, delay_ms=30)
                    after = numbers + [number]
                ctx.input.key("Return")
                if killed_at:
                    maybe = list_text(after)
                    break
                enter_times.append(time.monotonic())
                numbers = after
                states.append(list_text(numbers))
        finally:
            timer.join()
        prog.proc.wait(10)
        kill_time = killed_at[0]
        must_hold = sum(1 for t in enter_times if t <= kill_time - DURABLE_AFTER)
        on_disk = read_or_none(prog, *SIDE_FILE)
        journal = journal_of(prog, journal_root)
        # What the next start shows: the file, or the journal that finishes it.
        shown = journal if journal is not None else on_disk
        settings = read_or_none(prog, "settings.dat")
        ctx.log(f"round {round_no}: killed {kill_time - started:.2f} s in, "
                f"{len(enter_times)} Enters, {must_hold} of them a second before"
                + (", a journal was left" if journal is not None else ""))
        if shown is None:
            ctx.check(must_hold == 0 and restored == "",
                      f"round {round_no}: no file yet, and no Enter a second before the kill")
            continue
        allowed = states + ([maybe] if maybe else [])
        ctx.check(shown in allowed,
                  f"round {round_no}: the list is as it stood after one Enter, not torn "
                  f"({shown[-40:]!r})")
        if journal is None:
            ctx.check(on_disk in allowed, f"round {round_no}: the file itself is whole")
        # The last match: a replaced number may bring back an earlier list.
        reached = len(allowed) - 1 - allowed[::-1].index(shown)
        ctx.check(reached >= must_hold,
                  f"round {round_no}: every Enter a second before the kill is kept "
                  f"({reached} Enters saved of {len(enter_times)} sent before it, {must_hold} "
                  f"required)")
        ctx.check(settings == settings_text(100),
                  f"round {round_no}: settings.dat is whole ({settings!r})")
        ctx.check(not backups(prog.workdir), f"round {round_no}: no backup was made "
                  f"({backups(prog.workdir)})")
        restored = shown
    return restored


def save_kill(ctx):
    rng = random.Random(int(os.environ.get("VEXILO_E2E_SEED", time.time())))
    prog = ctx.program("kill")
    # A history kept one number a line (CR LF and LF mixed, as lists copied from elsewhere
    # come): read as those numbers, with no box and no backup.
    history = [str(rng.randint(1, 36)) for _ in range(60)]
    os.makedirs(prog.path("System"), exist_ok=True)
    with open(prog.path(*SIDE_FILE), "w", encoding="utf-8", newline="") as f:
        f.write("".join(n + ("\r\n" if i % 3 else "\n") for i, n in enumerate(history)))
    with open(prog.path("settings.dat"), "w", encoding="utf-8", newline="") as f:
        f.write(settings_text(100))
    restored = kill_rounds(ctx, prog, rng, ROUNDS)
    ctx.check(restored.split()[:len(history)] == history,
              "the numbers kept one a line are all in the list, in their order")
    # The last start restores the list; its close writes it back.
    prog.start()
    prog.close()
    ctx.check(prog.read(*SIDE_FILE).split() == restored.split(),
              "the last start restored the list and its close kept it")
    ctx.check(not backups(prog.workdir), f"no backup at the end ({backups(prog.workdir)})")


def prepared_program(ctx, name, text):
    """An ordinary user's program in a root-owned folder that takes no new files, with a
    settings.dat and System/Numbers_Memo.txt the user may write (as prepared_folder)."""
    prog = packaged.copied_program(ctx, name, "app")
    with open(prog.path("settings.dat"), "w", encoding="utf-8", newline="") as f:
        f.write(settings_text())
    os.makedirs(prog.path("System"), mode=0o755)
    with open(prog.path(*SIDE_FILE), "w", encoding="utf-8") as f:
        f.write(text)
    for path in (prog.path("settings.dat"), prog.path(*SIDE_FILE)):
        os.chmod(path, 0o666)
    os.chmod(prog.path("System"), 0o755)
    return prog


def save_kill_prepared(ctx):
    rng = random.Random(int(os.environ.get("VEXILO_E2E_SEED", time.time())))
    prog = prepared_program(ctx, "prepared-kill", "5 12 7 ")
    before = packaged.file_list(prog.workdir)
    side = prog.path(*SIDE_FILE)
    inode = os.stat(side).st_ino
    tracer = Tracer(ctx, prog.workdir)
    journal_root = os.path.join(prog.home, ".local", "share", "vexilo", "journal")
    restored = kill_rounds(ctx, prog, rng, 12, replace_share=0.35, journal_root=journal_root,
                           tracer=tracer)
    prog.start()
    prog.close()
    ctx.check(prog.read(*SIDE_FILE).split() == restored.split(),
              "the last start finished any write the kill cut and its close kept the list")
    offences = tracer.offences()
    ctx.check(not offences, "strace saw no truncating open and no cut to nothing of the files "
              f"({offences[:3]})")
    opened = tracer.count(f'"{side}"')
    ctx.check(opened > 0, f"strace saw the side file written ({opened} opens)")
    ctx.check(os.stat(side).st_ino == inode, "the side file was written in place")
    ctx.check(packaged.file_list(prog.workdir) == before,
              "the prepared folder holds the same files, no temporary or backup file")
    journals = glob.glob(os.path.join(journal_root, "*", "*"))
    ctx.check(not journals, f"no journal is left ({journals})")


def save_kill_typing(ctx):
    rng = random.Random(int(os.environ.get("VEXILO_E2E_SEED", time.time())))
    prog = ctx.program("typing")
    env = ctx.session.child_env()
    worst = 0.0
    restored = ""
    for round_no in range(1, 4):
        prog.start()
        click_into_numbers(ctx, prog)
        ctx.input.key("ctrl+End")
        base = read_or_none(prog, *SIDE_FILE) or ""
        ctx.check(base == restored, f"round {round_no}: the files hold what the kill left")
        box = base
        sent = []  # (time the key was sent, box text after it)
        kill_after = rng.uniform(5.0, 8.0)
        started = time.monotonic()
        # Numbers and spaces as a player types them, without Enter. (The start's draw may
        # have taken the list's last separator away: the first key is a separator.)
        keys = " " + " ".join(str(rng.randint(1, 36)) for _ in range(40))
        while time.monotonic() - started < kill_after:
            # One key at a time, a fifth of a second apart: never a pause of two seconds.
            key, keys = keys[0], keys[1:]
            subprocess.run(["xdotool", "type", "--delay", "0", key], env=env, check=True,
                           timeout=10, stdin=subprocess.DEVNULL)
            box += key
            sent.append((time.monotonic(), box))
            time.sleep(0.2)
        kill_time = time.monotonic()
        os.kill(prog.proc.pid, signal.SIGKILL)
        prog.proc.wait(10)
        on_disk = read_or_none(prog, *SIDE_FILE) or ""
        # Compared as entries: separators the start's draw changed do not count.
        texts = [base.split()] + [text.split() for _, text in sent]
        ctx.check(on_disk.split() in texts, f"round {round_no}: the file holds the box as it "
                  f"stood after one key ({on_disk[-30:]!r})")
        kept = len(texts) - 1 - texts[::-1].index(on_disk.split())
        # Keys sent before this moment must all be on disk.
        durable_before = kill_time - TYPING_MAX_WAIT - 0.6
        must = sum(1 for t, _ in sent if t <= durable_before)
        ctx.check(kept >= must, f"round {round_no}: every key typed {TYPING_MAX_WAIT + 0.6:g} s "
                  f"before the kill is on disk ({kept} of {len(sent)} keys kept, {must} "
                  f"required)")
        first_lost = sent[kept][0] if kept < len(sent) else kill_time
        lost = kill_time - first_lost
        worst = max(worst, lost)
        ctx.log(f"round {round_no}: {len(sent)} keys in {kill_time - started:.1f} s, "
                f"{len(sent) - kept} lost, the last {lost:.2f} s of typing")
        restored = on_disk
    ctx.measure("typing without a pause, then kill -9: the longest stretch of typing lost",
                worst * 1000, "ms")
    prog.start()
    prog.close()
    ctx.check(prog.read(*SIDE_FILE).split() == restored.split(),
              "the last start restored the list and its close kept it")


def save_read_only(ctx):
    prog = packaged.copied_program(ctx, "readonly", "home/.local/share/vexilo")
    prog.start()
    click_into_numbers(ctx, prog)
    enter_number(ctx, prog, "5")
    side = prog.path(*SIDE_FILE)
    deadline = time.monotonic() + 5
    while read_or_none(prog, *SIDE_FILE) != "5 " and time.monotonic() < deadline:
        time.sleep(0.05)
    ctx.check(read_or_none(prog, *SIDE_FILE) == "5 ", "the first Enter is saved in the data folder")

    folders = [prog.workdir, prog.path("System")]
    files = [prog.path("settings.dat"), side]
    inode = os.stat(side).st_ino
    for name in folders:
        os.chmod(name, 0o555)
    ctx.log("the data folder and System/ made read-only, the files still writable")
    boxes = enter_number(ctx, prog, "9", boxes=1)
    ctx.check(len(boxes) == 1, "the first Enter after that says once that the folder takes "
              f"no new files (screenshot {os.path.basename(boxes[0].screenshot)})")
    wait_for(ctx, lambda: read_or_none(prog, *SIDE_FILE) == "5 9 ", 5.0,
             "and the list is saved all the same, in place")
    ctx.check(os.stat(side).st_ino == inode, "the side file kept its inode (written in place)")
    click_into_numbers(ctx, prog)
    ctx.input.key("ctrl+End")
    enter_number(ctx, prog, "4")
    prog.expect_boxes(0, quiet=1.5)
    wait_for(ctx, lambda: read_or_none(prog, *SIDE_FILE) == "5 9 4 ", 5.0,
             "the next Enter saves in place without another box")

    for name in files:
        os.chmod(name, 0o444)
    ctx.log("the files made read-only too")
    click_into_numbers(ctx, prog)
    ctx.input.key("ctrl+End")
    boxes = enter_number(ctx, prog, "12", boxes=1)
    ctx.check(len(boxes) == 1, "the first Enter after that brings one error box "
              f"(screenshot {os.path.basename(boxes[0].screenshot)})")
    for number in ("7", "30"):
        click_into_numbers(ctx, prog)
        ctx.input.key("ctrl+End")
        enter_number(ctx, prog, number)
        prog.expect_boxes(0, quiet=1.5)
    ctx.check(True, "two more Enters bring no further box")
    ctx.check(prog.read(*SIDE_FILE) == "5 9 4 ",
              "the read-only side file still holds the list saved before")

    for name in folders:
        os.chmod(name, 0o755)
    for name in files:
        os.chmod(name, 0o644)
    click_into_numbers(ctx, prog)
    ctx.input.key("ctrl+End")
    enter_number(ctx, prog, "1")
    deadline = time.monotonic() + 5
    while read_or_none(prog, *SIDE_FILE) != "5 9 4 12 7 30 1 " and time.monotonic() < deadline:
        time.sleep(0.05)
    ctx.check(prog.read(*SIDE_FILE) == "5 9 4 12 7 30 1 ",
              "once the folder may be written, the next Enter saves the whole list")
    prog.expect_boxes(0, quiet=1.0)
    prog.close()
    check_saved(ctx, prog, "5 9 4 12 7 30 1 ")


SCENARIOS = {
    "save_kill": save_kill,
    "save_kill_prepared": save_kill_prepared,
    "save_kill_typing": save_kill_typing,
    "save_read_only": save_read_only,
}
