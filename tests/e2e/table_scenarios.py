"""Trust at the table: a player's session on a desktop with a window manager (openbox), at
1366 x 768 and 1920 x 1080, from the states the program itself leaves behind.

`table_session_1366` and `table_session_1920`: the program starts on a list an earlier
session left (no space after its last number). Right after the start, after "Показать
график", and after F2 with the main window maximised, a number typed with real keys and
Enter is an entry of its own: every stored number stays (the list is read back from the side
file that the automatic save writes, and from the chart where the chart is in view). F2 opens
the statistics window owned by the main window (WM_TRANSIENT_FOR), above the maximised main
window, without taking the keyboard; Esc in the main window closes it. The first F2 already
gives the window the size the second gives. A restart followed by F2 and a number typed at
once keeps every number too. Made as small as the window manager lets it, the window keeps
its minimum size, the chart's title shows and a number typed into the box is kept.

`huge_entry_start`: a 5 MiB list on one line without a separator starts quickly, its message
box shows the rejected entry cut short.

The scenarios of other files that involve more than one window, the focus or placement also
run under openbox (`<name>_openbox`, registered in run_scenario.py): the statistics window,
message boxes, a second start, typing beside the statistics.
"""
import os
import random
import subprocess
import time

from harness import chart
from harness.image import write_png
from scenarios import (SIDE_FILE, check_after_enter, check_saved, check_walk, click_and_settle,
                       click_into_numbers, enter_number, look, settings_text, stats_window,
                       wait_for)


def stored_list(count=200, seed=27):
    rng = random.Random(seed)
    return [rng.randint(1, 36) for _ in range(count)]


def prepare(prog, numbers):
    """The files a closed session of an earlier version left: no space after the list."""
    os.makedirs(prog.path("System"), exist_ok=True)
    with open(prog.path("settings.dat"), "w", encoding="utf-8", newline="") as f:
        f.write(settings_text())
    with open(prog.path(*SIDE_FILE), "w", encoding="utf-8", newline="") as f:
        f.write(" ".join(str(n) for n in numbers))


def text_of(numbers):
    return " ".join(str(n) for n in numbers) + " "


def wait_saved(ctx, prog, numbers, what):
    """The automatic save writes the list within a second or so of the Enter."""
    want = text_of(numbers)

    def saved():
        try:
            return prog.read(*SIDE_FILE) == want
        except (OSError, UnicodeDecodeError):
            return False
    wait_for(ctx, saved, 10, f"{what}: the side file holds all {len(numbers)} numbers, the "
             f"typed one as its own entry (…{want[-24:]!r})")


def stacking(ctx):
    return [w.id for w in ctx.session.top_windows()]


def open_statistics(ctx, prog, name):
    """F2 in the main window: the statistics window opens owned by the main window, above
    it, and the keyboard stays with the main window. Returns the window."""
    ctx.input.key("F2")
    wait_for(ctx, lambda: stats_window(ctx, prog) is not None, 10,
             f"{name}: F2 opened the window 'Статистика'")
    prog.expect_boxes(0)
    time.sleep(1.0)  # placed, painted, the sector's p-value delivered
    stats = stats_window(ctx, prog)
    ctx.log(f"{name}: statistics window at {stats.rect}, main window at {prog.main.rect}")
    write_png(ctx.shot_path(f"{name}-screen"), ctx.session.screenshot())
    ctx.check(stats.transient_for == prog.main.id,
              f"{name}: the statistics window is owned by the main window (WM_TRANSIENT_FOR "
              f"0x{stats.transient_for:x}, main 0x{prog.main.id:x})")
    order = stacking(ctx)
    ctx.check(order.index(stats.id) > order.index(prog.main.id),
              f"{name}: the statistics window stands above the main window")
    sw, sh = ctx.session.size
    ctx.check(stats.x >= 0 and stats.y >= 0 and stats.x + stats.width <= sw
              and stats.y + stats.height <= sh, f"{name}: it lies on the screen ({stats.rect})")
    ctx.check(ctx.session.input_focus() == prog.main.id,
              f"{name}: the keyboard stays with the main window")
    return stats


def close_statistics_with_esc(ctx, prog, stats, name):
    ctx.input.key("Escape")
    wait_for(ctx, lambda: not ctx.session.is_viewable(stats.id), 10,
             f"{name}: Esc in the main window closed the statistics window")
    prog.wait_idle()


def table_session(ctx):
    numbers = stored_list()
    prog = ctx.program()
    prepare(prog, numbers)
    prog.start()
    img, plot = look(ctx, prog, "restored")
    check_walk(ctx, img, plot, numbers, 0, 100, "the stored list restored")

    # 1. Right after the start: a click into the box, a number, Enter.
    click_into_numbers(ctx, prog)
    enter_number(ctx, prog, "5")
    numbers.append(5)
    check_after_enter(ctx, prog, numbers, "typed-after-restart")
    wait_saved(ctx, prog, numbers, "after the restart")

    # 2. After "Показать график".
    click_and_settle(ctx, prog, prog.layout.button.centre)
    click_into_numbers(ctx, prog)
    enter_number(ctx, prog, "8")
    numbers.append(8)
    check_after_enter(ctx, prog, numbers, "typed-after-button")
    wait_saved(ctx, prog, numbers, "after the button")

    # 3. Maximised, F2, and the next number typed at once (no click anywhere). The
    # statistics window may stand over the chart now: the list is read from the file.
    prog.maximise()
    write_png(ctx.shot_path("maximised"), ctx.session.screenshot())
    stats = open_statistics(ctx, prog, "maximised")
    enter_number(ctx, prog, "17", changes=False)
    numbers.append(17)
    wait_saved(ctx, prog, numbers, "typed after F2, maximised")
    time.sleep(1.0)
    write_png(ctx.shot_path("maximised-after-17"), ctx.session.screenshot())
    ctx.check(ctx.session.is_viewable(stats.id) and
              stacking(ctx).index(stats.id) > stacking(ctx).index(prog.main.id),
              "after the Enter the statistics window still stands above the main window")
    close_statistics_with_esc(ctx, prog, stats, "maximised")
    check_after_enter(ctx, prog, numbers, "maximised-after-esc")

    # 4. F2 after the button, the number typed at once.
    click_and_settle(ctx, prog, prog.layout.button.centre)
    stats = open_statistics(ctx, prog, "after-button")
    enter_number(ctx, prog, "2", changes=False)
    numbers.append(2)
    wait_saved(ctx, prog, numbers, "typed after the button and F2")
    close_statistics_with_esc(ctx, prog, stats, "after-button")
    prog.close()
    check_saved(ctx, prog, text_of(numbers))

    # 5. A restart, F2 at once (the keyboard is on "Показать график", where the window
    # starts it), then a click into the box and a number.
    prog.start()
    first = open_statistics(ctx, prog, "restart")
    first_size = (first.width, first.height)
    click_into_numbers(ctx, prog)
    ctx.check(stats_window(ctx, prog) is not None and ctx.session.is_viewable(first.id),
              "a click into the number box leaves the statistics window open")
    enter_number(ctx, prog, "23", changes=False)
    numbers.append(23)
    wait_saved(ctx, prog, numbers, "typed after a restart and F2")
    # The first F2 gave the window its full size: the second gives the same.
    close_statistics_with_esc(ctx, prog, first, "restart")
    second = open_statistics(ctx, prog, "second-f2")
    ctx.check((second.width, second.height) == first_size,
              f"the first F2 gave the size the second gives ({first_size} and "
              f"{(second.width, second.height)})")
    close_statistics_with_esc(ctx, prog, second, "second-f2")

    # 6. Made as small as the window manager lets it: the window keeps its minimum size, with
    # the chart's title, the number box and the button in it.
    subprocess.run(["xdotool", "windowsize", str(prog.main.id), "200", "150"],
                   env=ctx.session.child_env(), check=True, timeout=10)
    time.sleep(1.0)
    prog.refresh_main()
    prog.wait_idle()
    write_png(ctx.shot_path("smallest"), prog.shot())
    ctx.check(prog.main.width >= 600 and prog.main.height >= 300,
              f"the window keeps a minimum size ({prog.main.width} x {prog.main.height})")
    img, plot = look(ctx, prog, "smallest-chart")
    count, _ = chart.title_pixels(img, plot)
    ctx.check(count > 300, f"the chart's title shows ({count} pixels)")
    click_into_numbers(ctx, prog)
    ctx.input.key("ctrl+End")  # the list is longer than the small box shows
    enter_number(ctx, prog, "30")
    numbers.append(30)
    wait_saved(ctx, prog, numbers, "typed into the smallest window")
    prog.close()
    check_saved(ctx, prog, text_of(numbers))


def huge_entry_start(ctx):
    """A side file of 5 MiB on one line that holds no separator the walk knows (numbers joined
    by commas, as a spreadsheet's row is copied): the start's draw rejects it as one entry.
    The program starts and shows its message box at once, the entry cut short in it (the whole
    entry once went into the box, whose text layout never ended); the box fits the screen,
    and after it the window opens and closes as ever. The times are measured."""
    rng = random.Random(6)
    parts, size = [], 0
    while size < 5 * 1024 * 1024:
        parts.append(str(rng.randint(1, 36)))
        size += len(parts[-1]) + 1
    prog = ctx.program()
    os.makedirs(prog.path("System"), exist_ok=True)
    with open(prog.path("settings.dat"), "w", encoding="utf-8", newline="") as f:
        f.write(settings_text())
    with open(prog.path(*SIDE_FILE), "w", encoding="utf-8", newline="") as f:
        f.write(",".join(parts))
    boxes = []
    t0 = prog.launch()

    def on_box(win):
        boxes.append((time.monotonic() - t0, win))
        prog._dismiss(win)
    prog.wait_main(time.monotonic() + 60, on_box)
    shown = time.monotonic() - t0
    ctx.check(len(boxes) == 1, f"one message box during start-up ({len(boxes)})")
    at, box = boxes[0]
    ctx.measure("5 MiB one-line list: start to its message box on screen", at * 1000, "ms")
    ctx.measure("5 MiB one-line list: start to the main window (the box's OK included)",
                shown * 1000, "ms")
    sw, sh = ctx.session.size
    ctx.check(box.width <= sw // 2 and box.height <= sh // 2,
              f"the box is small: the entry is cut ({box.rect})")
    prog.wait_idle()
    look(ctx, prog, "after-the-box")
    prog.close()


def table_session_1366(ctx):
    table_session(ctx)


def table_session_1920(ctx):
    table_session(ctx)


table_session_1366.screen_size = (1366, 768)
table_session_1366.window_manager = True
table_session_1920.screen_size = (1920, 1080)
table_session_1920.window_manager = True

SCENARIOS = {
    "table_session_1366": table_session_1366,
    "table_session_1920": table_session_1920,
    "huge_entry_start": huge_entry_start,
}

