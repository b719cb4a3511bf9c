"""Typing into a long list: the window answers every key at once, whatever the list's length.

`typing_million`: the program starts with 1,000,000 numbers in the box (a prepared settings
folder), the caret goes after the last number and the space the start's draw put after it,
and "25 " is typed one key at a time. After each key the window's thread must come to rest
within ANSWER_MS of wall time, having worked at most WORK_MS of processor time for it
(tests/e2e/harness/responsiveness.py measures both). Closing then saves the list with " 25 "
after it: every key arrived, in order.

A number box that lays the whole list out again at every key needs about a third of a second
of processor time per key at this length and misses WORK_MS by far; one whose cost per key
does not grow with the list needs a few milliseconds. The processor time is the steady
check (waiting for the shared processor is not in it); the wall bound is generous, for a
loaded machine.
"""
from harness import responsiveness as r
from scenarios import check_saved, settings_text

COUNT = 1_000_000
ANSWER_MS = 500.0
WORK_MS = 50.0


def typing_million(ctx):
    numbers = r.number_list(COUNT)
    prog = ctx.program("app")
    r.prepare_folder(prog, settings_text(), numbers)
    clock, start = r.start_measured(ctx, prog)
    ctx.measure("start-up, processor time of the window's thread", start.cpu_ms, "ms")
    r.put_caret_at_end(ctx, prog, clock)
    keys = r.Keys(ctx.session)
    for name in ("2", "5", "space"):
        cost = r.measure(clock, lambda: keys.tap(name))
        ctx.measure(f"key {name}: processor time", cost.cpu_ms, "ms")
        ctx.measure(f"key {name}: wall time until the thread rested", cost.wall_ms, "ms")
        ctx.check(cost.cpu_ms <= WORK_MS and cost.wall_ms <= ANSWER_MS,
                  f"key {name} with {COUNT:,} numbers answered: {cost.cpu_ms:.1f} ms of "
                  f"processor time (at most {WORK_MS:g}), rest after {cost.wall_ms:.0f} ms "
                  f"(at most {ANSWER_MS:g})")
    prog.close(timeout=120.0)
    check_saved(ctx, prog, numbers + " 25 ")  # the start's draw put the first space


SCENARIOS = {
    "typing_million": typing_million,
}
