#!/usr/bin/env python3
"""The table scripts/bench prints, from the results it leaves.

  bench_table.py RESULTS ROUNDS THIS_LABEL [OTHER_LABEL]

RESULTS holds this/ROUND/ (and other/ROUND/ with --against): each
program's JSON, startup.ms (one time a line) and memory.log; web.json holds
the browser rows. Each figure is the median of its rounds. With two sides
the table gives both and the ratio this/other; every row also gives the goal
and this tree's ratio to it (above 1 misses it; for figures where more is
better, goal / value). The figures of every round go to figures.json.
"""

import json
import os
import statistics
import sys


def load(folder, name):
    try:
        with open(os.path.join(folder, name + ".json")) as f:
            return {b["name"]: b for b in json.load(f)["benchmarks"]}
    except (OSError, ValueError, KeyError):
        return {}


def find(results, prefix):
    for name, b in results.items():
        if name.startswith(prefix) and not b.get("error_occurred"):
            return b
    return None


def ratio(a, b):
    return a / b if a is not None and b else None


# (figure, unit, goal, smaller is better); the order of the table.
ROWS = []


def row(figure, unit, goal=None, smaller=True):
    ROWS.append((figure, unit, goal, smaller))
    return figure


BATTLE_MEDIAN = row("battle frame median", "ms")
BATTLE_P99 = row("battle frame p99", "ms")
BATTLE_MEAN = row("battle frame mean", "ms")
BATTLE_LIBRARY = row("battle frame: physics library step (mean)", "ms")
BATTLE_REST = row("battle frame: the rest (median)", "ms")
BATTLE_BARE = row("battle frame: bare Bullet, the same bodies (mean)", "ms")
BATTLE_OVER_BARE = row("battle frame / bare Bullet", "x", 1.0)
BATTLE_OVER_LIBRARY = row("battle frame / its library step", "x", 1.2)
CROWD = {}
for n in (500, 2000, 10000):
    CROWD[n] = (
        row("crowd %d, no merging: engine/bare Bullet" % n, "x", 1.2),
        row("crowd %d, no merging: frame/library step" % n, "x"),
        row("crowd %d, no merging: pairs engine/bare" % n, "x"),
        row("crowd %d, no merging: outside the library, per character" % n, "us"),
        row("crowd %d, as played: engine/bare Bullet" % n, "x", 1.5),
        row("crowd %d, as played: engine frame" % n, "ms"),
        row("crowd %d, as played: merges per frame" % n, ""),
    )
LIVE_AT_60 = row("characters at 60 fps, one core (simulation, as played)", "live", 2000, smaller=False)
RENDER = row("render frame median (540x960, Xvfb software GL)", "ms", 5.0)
RENDER_P99 = row("render frame p99", "ms")
PHYSICS = {n: row("physics only %d bodies: engine/bare" % n, "x", 1.3) for n in (100, 1000, 10000)}
AUDIO = row("audio mix, 32 voices: CPU per second of audio", "ms", 20)
HEADLESS = row("headless speed, 10 levels", "x real time", 300, smaller=False)
HEADLESS_LEVELS = row("headless speed: levels done", "")
STARTUP = row("start-up to first frame (Xvfb, best of 5)", "ms", 150)
RSS = row("peak RSS, 10 headless levels", "MB", 20)
WEB_WEIGHT = row("web page weight, gzip (everything a first visit loads)", "MB", 1.5)
WEB_FIRST = row("web load to first frame (headless Chromium)", "ms", 3000)
WASM = row("battle frame median, wasm (node)", "ms")
NATIVE = row("battle frame median, native (same run)", "ms")
WASM_RATIO = row("battle frame wasm/native", "x", 2.5)


def figures(folder):
    """The figures of one side's round."""
    f = {}
    battle = load(folder, "battle_bench")
    b = find(battle, "BM_BattleFrame")
    if b:
        f[BATTLE_MEDIAN] = b.get("median_ms")
        f[BATTLE_P99] = b.get("p99_ms")
        f[BATTLE_MEAN] = b.get("mean_ms")
        f[BATTLE_LIBRARY] = b.get("library_mean_ms")
        f[BATTLE_REST] = b.get("own_median_ms")
        f[BATTLE_BARE] = b.get("bare_mean_ms")
        f[BATTLE_OVER_BARE] = ratio(b.get("mean_ms"), b.get("bare_mean_ms"))
        f[BATTLE_OVER_LIBRARY] = ratio(b.get("mean_ms"), b.get("library_mean_ms"))
    for n, names in CROWD.items():
        c = find(battle, "BM_Crowd/%d/0/" % n)
        if c:
            f[names[0]] = c.get("ratio")
            f[names[1]] = ratio(c.get("engine_ms"), c.get("library_ms"))
            f[names[2]] = ratio(c.get("engine_pairs"), c.get("bare_pairs"))
            f[names[3]] = c.get("own_us_per_character")
        m = find(battle, "BM_Crowd/%d/1/" % n)
        if m:
            f[names[4]] = m.get("ratio")
            f[names[5]] = m.get("engine_ms")
            f[names[6]] = m.get("merges_per_frame")
    live = find(battle, "BM_LiveAt60")
    if live:
        f[LIVE_AT_60] = live.get("live")
    r = find(load(folder, "render_bench"), "BM_RenderFrame")
    if r:
        f[RENDER] = r.get("median_ms")
        f[RENDER_P99] = r.get("p99_ms")
    physics = load(folder, "physics_bench")
    for n, name in PHYSICS.items():
        p = find(physics, "BM_EngineOverBareBullet/%d/" % n)
        if p:
            f[name] = p.get("ratio")
    a = find(load(folder, "audio_bench"), "BM_Mix32Voices")
    if a:
        f[AUDIO] = a.get("cpu_ms_per_audio_s")
    h = find(load(folder, "headless_bench"), "BM_TenLevels")
    if h:
        f[HEADLESS] = h.get("speed_x")
        f[HEADLESS_LEVELS] = h.get("levels")
    try:
        with open(os.path.join(folder, "startup.ms")) as s:
            times = [float(line) for line in s if line.strip()]
        if times:
            f[STARTUP] = min(times)
    except OSError:
        pass
    try:
        with open(os.path.join(folder, "memory.log")) as m:
            for line in m:
                if "Maximum resident set size (kbytes):" in line:
                    f[RSS] = float(line.split(":")[1]) / 1024
    except (OSError, ValueError):
        pass
    return {k: v for k, v in f.items() if v is not None}


def web(results):
    try:
        with open(os.path.join(results, "web.json")) as f:
            w = json.load(f)
    except (OSError, ValueError):
        return {}
    num = lambda k: float(w[k]) if w.get(k) else None
    f = {
        WEB_WEIGHT: num("weight") / 1e6 if num("weight") else None,
        WEB_FIRST: num("first"),
        WASM: num("wasm"),
        NATIVE: num("native"),
    }
    f[WASM_RATIO] = ratio(f[WASM], f[NATIVE])
    return {k: v for k, v in f.items() if v is not None}


def main():
    results, rounds, this_label = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    other_label = sys.argv[4] if len(sys.argv) > 4 else ""
    sides = ["this"] + (["other"] if other_label else [])
    per_round = {s: [figures(os.path.join(results, s, str(r))) for r in range(1, rounds + 1)] for s in sides}
    per_round["this"][0].update(web(results))
    with open(os.path.join(results, "figures.json"), "w") as f:
        json.dump(per_round, f, indent=1)

    def median(side, figure):
        values = [r[figure] for r in per_round[side] if figure in r]
        return statistics.median(values) if values else None

    def show(value, unit):
        return "-" if value is None else ("%.3g %s" % (value, unit)).strip()

    print("this:  %s" % this_label)
    if other_label:
        print("other: %s" % other_label)
    print("%d round%s; each figure the median of its rounds" % (rounds, "" if rounds == 1 else "s"))
    print()
    if other_label:
        print("%-56s %14s %14s %10s %9s %9s" % ("figure", "this", "other", "this/other", "goal", "this/goal"))
    else:
        print("%-56s %14s %9s %9s" % ("figure", "value", "goal", "ratio"))
    for figure, unit, goal, smaller in ROWS:
        this = median("this", figure)
        other = median("other", figure) if other_label else None
        if this is None and other is None:
            continue
        g = "-" if goal is None else "%s %g" % ("<=" if smaller else ">=", goal)
        if goal is None or this is None:
            to_goal = "-"
        else:
            to_goal = "%.2f" % ((this / goal) if smaller else (goal / this if this else float("inf")))
        if other_label:
            between = ratio(this, other)
            print("%-56s %14s %14s %10s %9s %9s" % (figure, show(this, unit), show(other, unit),
                                                 "-" if between is None else "%.3f" % between, g, to_goal))
        else:
            print("%-56s %14s %9s %9s" % (figure, show(this, unit), g, to_goal))
    labels = {s: find(load(os.path.join(results, s, "1"), "battle_bench"), "BM_BattleFrame") for s in sides}
    if labels["this"] and labels["this"].get("label"):
        print("battle level: %s" % labels["this"]["label"])


if __name__ == "__main__":
    main()
