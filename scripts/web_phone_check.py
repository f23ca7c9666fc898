"""The browser test's phone half, through Chromium's DevTools protocol: the
page's weight, the offline copy of a static folder, fingers, a hidden tab, the
sound and its switches, the vibration motor, a phone's CPU, other screens and
a rotation. Each check returns what it measured and appends what failed.
"""

import gzip
import json
import os
import re
import shutil
import socket
import subprocess
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "web"))
import make_dist  # noqa: E402
import web_cdp  # noqa: E402

# Everything a first visit downloads, gzip-compressed, at most.
BUDGET_BYTES = 1_500_000
# While the music is packed as WAV the page cannot meet the budget: the excess is
# reported, not failed. Set to False once the music is Ogg (then the budget fails
# whatever is packed).
BUDGET_WAITS_FOR_OGG_MUSIC = False

# Where the page's preference file is kept in the browser's storage.
PREFS_KEY = "logjam:/home/web_user/.local/share/logjam/prefs.json"
# The mute switches' keys in it (AudioManager), and what their labels say.
MUSIC_KEY, SFX_KEY = "MusicMuted", "SFXMuted"
# Above this RMS the mixed output is sound; below SILENT_RMS it is silence.
SOUND_RMS = 0.002
SILENT_RMS = 1e-5

PHONE = {"width": 360, "height": 640, "deviceScaleFactor": 2, "mobile": True}
SCREENS = [
    ("phone-landscape", {"width": 740, "height": 360, "deviceScaleFactor": 2, "mobile": True,
                         "screenOrientation": {"type": "landscapePrimary", "angle": 90}}),
    ("tablet", {"width": 820, "height": 1180, "deviceScaleFactor": 2, "mobile": True,
                "screenOrientation": {"type": "portraitPrimary", "angle": 0}}),
]


def percentile(values, p):
    if not values:
        return None
    ordered = sorted(values)
    index = min(len(ordered) - 1, max(0, int(round(p / 100.0 * (len(ordered) - 1)))))
    return ordered[index]


def gzip_size(data):
    return len(gzip.compress(data, 9))


def packed_files(loader_js):
    """The data file's table of contents, from the program's loader: [(path, start, end)]."""
    match = re.search(r'loadPackage\((\{"files":.*?\})\)', loader_js, re.S)
    if not match:
        return []
    try:
        package = json.loads(match.group(1))
    except ValueError:
        return []
    return [(f["filename"], f["start"], f["end"]) for f in package.get("files", [])]


def weigh(dist_dir, failures):
    """What a first visit downloads, compressed; fails above the budget."""
    sizes = {}
    for name in sorted(os.listdir(dist_dir)):
        if name == "README.md":
            continue
        with open(os.path.join(dist_dir, name), "rb") as f:
            sizes[name] = gzip_size(f.read())
    total = sum(sizes.values())

    def of(prefix, suffix):
        return sum(v for k, v in sizes.items() if k.startswith(prefix) and k.endswith(suffix))

    data_name = next(k for k in sizes if k.startswith("logjam.") and k.endswith(".data"))
    loader_name = next(k for k in sizes if k.startswith("logjam.") and k.endswith(".js"))
    with open(os.path.join(dist_dir, loader_name), encoding="utf-8") as f:
        contents = packed_files(f.read())
    with open(os.path.join(dist_dir, data_name), "rb") as f:
        data = f.read()
    parts = {"music": 0, "sounds": 0, "fonts": 0, "other": 0}
    music_wav = []
    for path, start, end in contents:
        size = gzip_size(data[start:end])
        if "/audio/music" in path:
            parts["music"] += size
            if path.endswith(".wav"):
                music_wav.append(path)
        elif path.endswith((".wav", ".ogg")):
            parts["sounds"] += size
        elif path.endswith(".ttf"):
            parts["fonts"] += size
        else:
            parts["other"] += size
    figure = {
        "totalBytes": total, "wasm": of("logjam.", ".wasm"), "data": sizes[data_name], "js": of("", ".js"),
        "page": total - of("logjam.", ".wasm") - sizes[data_name] - of("", ".js"),
        "dataParts": parts, "files": len(sizes),
    }
    print("web check: page weight %.2f MB gzip (budget %.1f MB): wasm %.2f, data %.2f (music %.2f, other sounds %.2f, "
          "fonts %.3f, the rest %.3f), scripts %.3f, page and icons %.3f" %
          (total / 1e6, BUDGET_BYTES / 1e6, figure["wasm"] / 1e6, figure["data"] / 1e6, parts["music"] / 1e6,
           parts["sounds"] / 1e6, parts["fonts"] / 1e6, parts["other"] / 1e6, figure["js"] / 1e6, figure["page"] / 1e6))
    if total > BUDGET_BYTES:
        excess = "the page weighs %.2f MB gzip, over the %.1f MB budget" % (total / 1e6, BUDGET_BYTES / 1e6)
        if music_wav and BUDGET_WAITS_FOR_OGG_MUSIC:
            print("web check: NOT WITHIN BUDGET: %s, because the music is still WAV (%s: %.2f MB of it); "
                  "the budget fails the check once the music is Ogg" %
                  (excess, ", ".join(os.path.basename(p) for p in music_wav), parts["music"] / 1e6))
        elif music_wav:
            failures.append("%s; the music is still WAV (%.2f MB of it)" % (excess, parts["music"] / 1e6))
        else:
            failures.append(excess)
    return figure


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class StaticServer:
    """python3 -m http.server on a folder: what any plain host does."""

    def __init__(self, folder, port, log):
        self.process = subprocess.Popen([sys.executable, "-m", "http.server", "--bind", "127.0.0.1", "--directory",
                                         folder, str(port)], stdout=log, stderr=log, start_new_session=True)
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            try:
                socket.create_connection(("127.0.0.1", port), timeout=0.5).close()
                return
            except OSError:
                time.sleep(0.05)
        self.stop()
        raise RuntimeError("the static server did not start")

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def summary_lines(page):
    return [line for line in page.console_lines() if line.startswith("{") and '"level"' in line]


def wait_lines(page, count, timeout):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        lines = summary_lines(page)
        if len(lines) >= count:
            return lines
        time.sleep(0.2)
    return summary_lines(page)


PAGE_STATE = """(async () => {
  var registration = navigator.serviceWorker ? await navigator.serviceWorker.getRegistration() : null;
  return {
    version: window.LOGJAM_BUILD ? window.LOGJAM_BUILD.version : null,
    loaded: performance.getEntriesByType("resource").map(e => e.name.split("/").pop().split("?")[0]),
    caches: await caches.keys(),
    active: !!(registration && registration.active),
    waiting: !!(registration && registration.waiting),
    controlled: !!navigator.serviceWorker.controller,
  };
})()"""


def another_build(page_dir, out_dir):
    """The same page with a changed script, as a static folder written now (a
    plain server tells a changed file by its time)."""
    other_page = os.path.join(out_dir, "page-b")
    shutil.rmtree(other_page, ignore_errors=True)
    shutil.copytree(page_dir, other_page)
    with open(os.path.join(other_page, "page.js"), "a", encoding="utf-8") as f:
        f.write("\n// another build\n")
    dist_b = os.path.join(out_dir, "dist-b")
    version_b, files_b = make_dist.make_dist(other_page, dist_b)
    shutil.rmtree(other_page, ignore_errors=True)
    return dist_b, version_b, files_b


def check_offline(chromium, page_dir, out_dir, log, failures, timeout):
    """The static folder served by a plain server: plays, plays again with the
    server stopped, and a new build replaces the old one whole at the next visit."""
    dist_a = os.path.join(out_dir, "dist")
    version_a, files_a = make_dist.make_dist(page_dir, dist_a)
    weight = weigh(dist_a, failures)

    port = free_port()
    url = "http://127.0.0.1:%d/index.html?autoplay=1&summary=1&levels=1&frames=16" % port
    result = {"weight": weight, "offline": False, "update": False}
    server = StaticServer(dist_a, port, log)
    try:
        with web_cdp.Browser(chromium, log) as browser:
            page = browser.open_page(url)
            lines = wait_lines(page, 1, timeout)
            ready = page.wait_for("navigator.serviceWorker.ready.then(r => !!r.active) && "
                                  "caches.keys().then(k => k.includes('logjam-%s'))" % version_a, 30)
            if not lines:
                failures.append("the static folder's page (served by python3 -m http.server) played no level")
                return result
            result["firstLine"] = json.loads(lines[0])
            if not ready:
                failures.append("the static folder's service worker did not cache the build")
                return result
            server.stop()
            page.lines.clear()
            page.navigate(url)
            again = wait_lines(page, 1, timeout)
            state = page.evaluate(PAGE_STATE)
            if not again:
                failures.append("with the server stopped, the second visit played no level")
                return result
            if state["version"] != version_a:
                failures.append("offline, the page was build %s, not %s" % (state["version"], version_a))
                return result
            result["offline"] = True
            print("web check: offline replay passed: the server stopped, the second visit played level %s" %
                  json.loads(again[0]).get("level"))

            # The new build on the server: the open visit stays whole on the old one.
            dist_b, version_b, files_b = another_build(page_dir, out_dir)
            server = StaticServer(dist_b, port, log)
            page.lines.clear()
            page.navigate(url)
            wait_lines(page, 1, timeout)
            waiting = page.wait_for("navigator.serviceWorker.getRegistration().then(r => !!(r && r.waiting))", 30)
            state = page.evaluate(PAGE_STATE)
            mixed = [n for n in state["loaded"] if n in files_b and n not in files_a]
            if state["version"] != version_a or mixed:
                failures.append("while the new build installed, the open page mixed builds: %s, loaded %s" %
                                (state["version"], mixed))
                return result
            if not waiting:
                failures.append("the new build's service worker did not install beside the old one")
                return result
            # The next visit, with no page of the old build open (the new worker
            # takes over once the old page is gone).
            page.close()
            time.sleep(2)
            page = browser.open_page(url)
            lines = wait_lines(page, 1, timeout)
            state = page.evaluate(PAGE_STATE)
            old = [n for n in state["loaded"] if n in files_a and n not in files_b]
            if state["version"] != version_b or old or not lines:
                failures.append("the visit after an update ran build %s (new %s), old files %s, %d lines" %
                                (state["version"], version_b, old, len(lines)))
                return result
            if state["caches"] != ["logjam-" + version_b]:
                failures.append("after the update the caches are %s" % state["caches"])
                return result
            result["update"] = True
            print("web check: a new build replaced the old one whole at the next visit (%s -> %s)" %
                  (version_a, version_b))
    finally:
        server.stop()
    return result


def canvas_rect(page):
    return page.evaluate("(() => { var r = document.getElementById('canvas').getBoundingClientRect();"
                         " var c = document.getElementById('canvas');"
                         " return {x: r.left, y: r.top, w: r.width, h: r.height, pw: c.width, ph: c.height,"
                         " vw: innerWidth, vh: innerHeight, ratio: devicePixelRatio}; })()")


def at(rect, fx, fy_from_top):
    return rect["x"] + fx * rect["w"], rect["y"] + fy_from_top * rect["h"]


def probe(page):
    return page.evaluate("window.logjamProbe && window.logjamProbe.last")


def wait_frames(page, frames, timeout=20):
    start = (probe(page) or {}).get("frame", 0)
    return page.wait_for("window.logjamProbe && window.logjamProbe.last && window.logjamProbe.last.frame >= %d" %
                         (start + frames), timeout)


def loudest(page, seconds):
    """The loudest mixed-output RMS over `seconds`, and the audio context's state."""
    best, state = 0.0, None
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        level = page.evaluate("window.logjamProbe.audioLevel()")
        best = max(best, level["rms"])
        state = level["state"]
        time.sleep(0.05)
    return best, state


def stored_prefs(page):
    text = page.evaluate("localStorage.getItem(%s)" % json.dumps(PREFS_KEY))
    try:
        return json.loads(text) if text else None
    except ValueError:
        return None


def check_phone(chromium, base_url, out_dir, log, failures):
    """Fingers, a hidden tab, the sound and its switches, the vibration motor."""
    result = {}
    with web_cdp.Browser(chromium, log) as browser:
        page = browser.open_page()
        page.send("Emulation.setDeviceMetricsOverride", PHONE)
        page.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        page.navigate(base_url + "/index.html?probe=1")
        if not page.wait_for("window.logjamProbe && window.logjamProbe.last && window.logjamProbe.last.frame > 5", 60):
            failures.append("the phone page showed no frames")
            return result
        rect = canvas_rect(page)
        before, state_before = loudest(page, 0.3)

        # The first touch starts the level; the browser lets the sound start as it ends.
        a = at(rect, 0.35, 0.6)
        page.touch("touchStart", [(1, a[0], a[1])])
        wait_frames(page, 3)
        page.touch("touchEnd", [])
        wait_frames(page, 3)
        # Two fingers: the first aims the crowd; the second is ignored.
        page.touch("touchStart", [(1, a[0], a[1])])
        wait_frames(page, 10)
        a2 = at(rect, 0.45, 0.6)
        page.touch("touchMove", [(1, a2[0], a2[1])])
        wait_frames(page, 5)
        one = probe(page)
        b = at(rect, 0.75, 0.4)
        page.touch("touchStart", [(1, a2[0], a2[1]), (2, b[0], b[1])])
        wait_frames(page, 5)
        b2 = at(rect, 0.85, 0.3)
        page.touch("touchMove", [(1, a2[0], a2[1]), (2, b2[0], b2[1])])
        wait_frames(page, 5)
        two = probe(page)
        # The second finger lifted, the first still down.
        page.touch("touchMove", [(1, a2[0], a2[1])])
        wait_frames(page, 30)
        after_lift = probe(page)
        scale = rect["pw"] / rect["w"]
        expected = [(a2[0] - rect["x"]) * scale, (rect["y"] + rect["h"] - a2[1]) * scale]
        follows_first = lambda p: p and p["held"] and all(abs(p["pointer"][i] - expected[i]) <= 2 for i in (0, 1))
        two_ok = (one and one["state"] == 0 and follows_first(one) and follows_first(two) and follows_first(after_lift)
                  and after_lift["players"] > two["players"] - 1)
        result["twoFingers"] = {"first": one and one["pointer"], "withSecond": two and two["pointer"],
                                "afterSecondLifted": after_lift and after_lift["pointer"], "expected": expected,
                                "players": [one and one["players"], two and two["players"],
                                            after_lift and after_lift["players"]]}
        result["twoFingers"]["passed"] = bool(two_ok)
        if two_ok:
            print("web check: two fingers: the game follows the first (%.0f, %.0f); a second finger down, moved and "
                  "lifted changes nothing (still held, %d players sent)" %
                  (expected[0], expected[1], after_lift["players"]))
        else:
            failures.append("two fingers: %s" % json.dumps(result["twoFingers"]))

        # The sound while a level plays, from the first touch on.
        level_rms, state_after = loudest(page, 1.5)
        result["sound"] = {"beforeTouch": state_before, "state": state_after, "rms": round(level_rms, 4)}

        # The finger held while the tab goes hidden.
        window = browser.send("Browser.getWindowForTarget", {"targetId": page.target})["windowId"]
        held = probe(page)
        browser.send("Browser.setWindowBounds", {"windowId": window, "bounds": {"windowState": "minimized"}})
        page.wait_for("document.hidden", 5)
        hidden_at = probe(page)
        hidden_audio = page.evaluate("window.logjamProbe.audioLevel().state")
        time.sleep(1.0)
        still = probe(page)
        prefs_hidden = stored_prefs(page)
        browser.send("Browser.setWindowBounds", {"windowId": window, "bounds": {"windowState": "normal"}})
        page.wait_for("!document.hidden", 5)
        wait_frames(page, 20)
        shown = probe(page)
        hidden_ok = (held and held["held"] and hidden_at and still and still["frame"] == hidden_at["frame"]
                     and shown and shown["frame"] > still["frame"] and not shown["held"] and shown["state"] == 0
                     and prefs_hidden is not None and hidden_audio == "suspended")
        result["hidden"] = {"frameWhenHidden": hidden_at and hidden_at["frame"], "frameAfter1s": still and still["frame"],
                            "heldAfterShown": shown and shown["held"], "audioWhileHidden": hidden_audio,
                            "prefsStored": prefs_hidden is not None, "stateAfterShown": shown and shown["state"]}
        result["hidden"]["passed"] = bool(hidden_ok)
        if hidden_ok:
            print("web check: hidden tab: no frame ran for 1 s hidden (frame %d), the sound suspended, the held "
                  "finger let go, the preference file in storage; play resumed when shown (frame %d)" %
                  (still["frame"], shown["frame"]))
        else:
            failures.append("the hidden tab: %s" % json.dumps(result["hidden"]))
        page.touch("touchEnd", [])

        # The switches: both turned off on the start screen, kept across a reload.
        page.navigate(base_url + "/index.html?probe=1")
        page.wait_for("window.logjamProbe && window.logjamProbe.last && window.logjamProbe.last.frame > 5", 60)
        rect = canvas_rect(page)
        for fx in (0.28, 0.72):
            x, y = at(rect, fx, 1 - 0.08)
            page.touch("touchStart", [(1, x, y)])
            wait_frames(page, 3)
            page.touch("touchEnd", [])
            wait_frames(page, 3)
        ints = (stored_prefs(page) or {}).get("ints", {})
        switched = ints.get(MUSIC_KEY) == 1 and ints.get(SFX_KEY) == 1
        page.screenshot(os.path.join(out_dir, "web-switches-off.png"))
        page.navigate(base_url + "/index.html?probe=1")
        page.wait_for("window.logjamProbe && window.logjamProbe.last && window.logjamProbe.last.frame > 5", 60)
        page.screenshot(os.path.join(out_dir, "web-switches-after-reload.png"))
        kept = (stored_prefs(page) or {}).get("ints", {})
        kept_ok = kept.get(MUSIC_KEY) == 1 and kept.get(SFX_KEY) == 1
        rect = canvas_rect(page)
        a = at(rect, 0.4, 0.6)
        page.touch("touchStart", [(1, a[0], a[1])])
        wait_frames(page, 3)
        page.touch("touchEnd", [])
        wait_frames(page, 3)
        page.touch("touchStart", [(1, a[0], a[1])])
        wait_frames(page, 30)
        silent_rms, silent_state = loudest(page, 1.5)
        page.touch("touchEnd", [])
        result["switches"] = {"offStored": switched, "keptAfterReload": kept_ok, "stored": kept}
        result["sound"].update({"rmsBothOff": round(silent_rms, 6), "stateBothOff": silent_state})
        if switched and kept_ok:
            print("web check: MUSIC and SOUND switched off on the start screen, still off after a reload "
                  "(screenshots web-switches-off.png, web-switches-after-reload.png)")
        else:
            failures.append("the MUSIC/SOUND switches: %s" % json.dumps(result["switches"]))
        print("web check: sound level while a level plays: RMS %.4f (context %s, %s before the first touch); "
              "both switches off: RMS %.6f (context %s)" %
              (level_rms, state_after, state_before, silent_rms, silent_state))
        if state_before != "suspended" or state_after != "running" or level_rms < SOUND_RMS:
            failures.append("the sound while a level plays: %s" % json.dumps(result["sound"]))
        if silent_state != "running" or silent_rms > SILENT_RMS:
            failures.append("the sound with both switches off: %s" % json.dumps(result["sound"]))
    return result


# What each HapticKind plays on the motor (platform::VibrationPatternOf).
PATTERNS = {"selection": [8], "light impact": [15], "medium impact": [30], "heavy impact": [55],
            "success": [20, 60, 40], "warning": [40, 80, 40], "failure": [60, 50, 60, 50, 90]}
# HapticManager's least time between two pulses, seconds.
HAPTIC_INTERVAL = 0.1


def check_vibration(page, failures):
    """The vibration patterns a played level asked for, and the one its result gave."""
    calls = page.evaluate("window.logjamProbe.vibrations")
    frames = page.evaluate("window.logjamProbe.frames.map(f => [f.t, f.state])")
    names = {json.dumps(v): k for k, v in PATTERNS.items()}
    counts = {}
    for call in calls:
        name = names.get(json.dumps(call["pattern"]), json.dumps(call["pattern"]))
        counts[name] = counts.get(name, 0) + 1
    result = {"calls": len(calls), "kinds": counts}
    unknown = [k for k in counts if k not in PATTERNS]
    print("web check: vibration: %d navigator.vibrate calls in the level (%s)" %
          (len(calls), ", ".join("%s x%d" % (k, v) for k, v in sorted(counts.items()))))
    if not calls:
        failures.append("no navigator.vibrate call during a level")
    if unknown:
        failures.append("navigator.vibrate got patterns of no haptic kind: %s" % unknown)
    # The frame that ended the level: its result's pulse, unless the interval held it.
    end = next(((t, state) for t, state in frames if state in (2, 3)), None)
    if end:
        kind = "success" if end[1] == 2 else "failure"
        at_end = [c for c in calls if c["t"] <= end[0] and c["pattern"] == PATTERNS[kind]]
        before = [c["t"] for c in calls if c["t"] <= end[0] and c["pattern"] != PATTERNS[kind]]
        result["result"] = kind
        if at_end:
            print("web check: the level's %s gave the %s pattern" % ("win" if kind == "success" else "loss", kind))
            result["resultPulse"] = True
        elif before and end[0] - max(before) < HAPTIC_INTERVAL * 1000 * 1.5:
            print("web check: the level's result pulse was held by the %.1f s interval (a pulse %.0f ms before)" %
                  (HAPTIC_INTERVAL, end[0] - max(before)))
            result["resultPulse"] = "held by the interval"
        else:
            failures.append("the level ended (%s) without the %s pattern: %s" % (end[1], kind, counts))
    return result


def throttled_level(page, url, seconds, failures):
    """Plays `url`'s level at 4x CPU throttling for `seconds`: the probe's per-frame records."""
    page.navigate(url)
    if not page.wait_for("window.logjamProbe && window.logjamProbe.last && window.logjamProbe.last.state === 0", 60):
        failures.append("the throttled page never started its level")
        return None
    page.send("Emulation.setCPUThrottlingRate", {"rate": 4})
    page.evaluate("window.logjamProbe.work.length = 0; window.logjamProbe.gl.length = 0; "
                  "window.logjamProbe.frames.length = 0; 0")
    time.sleep(seconds)
    record = page.evaluate("({work: window.logjamProbe.work, gl: window.logjamProbe.gl, "
                           "render: window.logjamProbe.frames.map(f => f.renderMs), "
                           "physics: window.logjamProbe.frames.map(f => f.physicsMs), "
                           "update: window.logjamProbe.frames.map(f => f.updateMs)})")
    page.send("Emulation.setCPUThrottlingRate", {"rate": 1})
    return record


def check_throttled(chromium, base_url, out_dir, log, failures, seconds=12):
    """A level in real time at 4x CPU throttling: the frame callback's work, the
    render phase in it, and (in a second run, as timing them costs) WebGL's calls."""
    result = {}
    with web_cdp.Browser(chromium, log) as browser:
        page = browser.open_page()
        page.send("Emulation.setDeviceMetricsOverride", PHONE)
        record = throttled_level(page, base_url + "/index.html?probe=1&autoplay=1&summary=1&levels=1", seconds, failures)
        if not record:
            return result
        wait_lines(page, 1, 120)
        vibration = check_vibration(page, failures)
        gl_record = throttled_level(page, base_url + "/index.html?probe=2&autoplay=1&levels=1", seconds / 2, failures)
    work, render = record["work"], record["render"]
    if len(work) < 60:
        failures.append("at 4x CPU throttling only %d frames ran in %.0f s" % (len(work), seconds))
        return result
    gl = gl_record["gl"] if gl_record else []
    result = {"frames": len(work), "seconds": seconds, "workP50": round(percentile(work, 50), 2),
              "workP99": round(percentile(work, 99), 2), "renderP50": round(percentile(render, 50), 2),
              "renderP99": round(percentile(render, 99), 2),
              "physicsP50": round(percentile(record["physics"], 50), 2),
              "physicsP99": round(percentile(record["physics"], 99), 2),
              "updateP50": round(percentile(record["update"], 50), 2),
              "updateP99": round(percentile(record["update"], 99), 2), "vibration": vibration}
    if gl:
        result.update({"webglP50": round(percentile(gl, 50), 2), "webglP99": round(percentile(gl, 99), 2)})
    print("web check: 4x CPU throttling: %d frames in %.0f s; frame work p50 %.2f ms, p99 %.2f ms (goal p99 <= 8 ms); "
          "of it the last world frame's physics p50 %.2f, p99 %.2f ms, updates p50 %.2f, p99 %.2f ms, render phase "
          "p50 %.2f ms, p99 %.2f ms; inside WebGL's calls p50 %s ms, p99 %s ms "
          "(SwiftShader rasterises in the GPU process, outside the frame)" %
          (len(work), seconds, result["workP50"], result["workP99"], result["physicsP50"], result["physicsP99"],
           result["updateP50"], result["updateP99"], result["renderP50"], result["renderP99"],
           result.get("webglP50", "?"), result.get("webglP99", "?")))
    return result


def check_screens(chromium, base_url, out_dir, log, failures):
    """Landscape phone and tablet: the 9:16 column centred and whole; a rotation mid-level."""
    result = {}
    with web_cdp.Browser(chromium, log) as browser:
        page = browser.open_page()
        for name, metrics in SCREENS:
            page.send("Emulation.setDeviceMetricsOverride", metrics)
            page.navigate(base_url + "/index.html?probe=1")
            page.wait_for("window.logjamProbe && window.logjamProbe.last && window.logjamProbe.last.frame > 10", 60)
            r = canvas_rect(page)
            shot = os.path.join(out_dir, "web-%s.png" % name)
            page.screenshot(shot)
            centred = abs(r["x"] - (r["vw"] - r["w"]) / 2) <= 1
            whole = r["x"] >= -0.5 and r["y"] >= -0.5 and r["x"] + r["w"] <= r["vw"] + 0.5 and r["y"] + r["h"] <= r["vh"] + 0.5
            shape = abs(r["w"] / r["h"] - 9 / 16) < 0.01
            pixels = abs(r["pw"] - r["w"] * r["ratio"]) <= 1 and abs(r["ph"] - r["h"] * r["ratio"]) <= 1
            result[name] = r
            if centred and whole and shape and pixels:
                print("web check: %s %dx%d: the column %.0fx%.0f centred, whole, %dx%d pixels (%s)" %
                      (name, r["vw"], r["vh"], r["w"], r["h"], r["pw"], r["ph"], shot))
            else:
                failures.append("the %s screen: canvas %s" % (name, json.dumps(r)))

        # A rotation in the middle of a level.
        page.send("Emulation.setDeviceMetricsOverride", dict(PHONE, screenOrientation={"type": "portraitPrimary", "angle": 0}))
        page.navigate(base_url + "/index.html?probe=1&autoplay=1&summary=1&levels=1&frames=4")
        page.wait_for("window.logjamProbe && window.logjamProbe.last && window.logjamProbe.last.state === 0 && "
                      "window.logjamProbe.last.frame > 300", 60)
        before = probe(page)
        page.send("Emulation.setDeviceMetricsOverride", dict(PHONE, width=640, height=360,
                                                             screenOrientation={"type": "landscapePrimary", "angle": 90}))
        wait_frames(page, 60)
        turned = probe(page)
        r = canvas_rect(page)
        page.screenshot(os.path.join(out_dir, "web-rotated.png"))
        page.send("Emulation.setDeviceMetricsOverride", dict(PHONE, screenOrientation={"type": "portraitPrimary", "angle": 0}))
        lines = wait_lines(page, 1, 120)
        going = before and turned and turned["frame"] > before["frame"] and turned["state"] in (0, 2, 3)
        fits = abs(r["h"] - r["vh"]) <= 1 and abs(r["pw"] - r["w"] * r["ratio"]) <= 1
        result["rotation"] = {"before": before, "after": turned, "canvas": r, "lines": len(lines)}
        if going and fits and lines:
            print("web check: rotated mid-level (frame %d): the level went on in landscape (frame %d, canvas %.0fx%.0f) "
                  "and back, and finished: %s" % (before["frame"], turned["frame"], r["w"], r["h"], lines[0]))
        else:
            failures.append("the rotation mid-level: %s" % json.dumps(result["rotation"]))
    return result
