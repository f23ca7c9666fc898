#!/usr/bin/python3
"""The browser test: serves the built page on localhost, opens it in headless
Chromium with the built-in player, and collects what the page reports (its
summary lines, a screenshot of the battle, what it stored) through the same
server. A second visit of the same page checks that the stored level survives
a reload. Then, through Chromium's DevTools protocol (scripts/web_phone_check.py),
a phone's half: the page's weight against its budget, the static folder of
scripts/web --dist played from a plain server and again with it stopped, two
fingers, a hidden tab, the sound and its switches across a reload, the
vibration motor, 4x CPU throttling, landscape and tablet screens and a
rotation. Exits 0 when everything holds; otherwise says what did not.

Usage: web_check.py PAGE_DIR OUT_DIR [--levels N] [--timeout S] [--native LOGJAM]
"""

import argparse
import base64
import functools
import http.server
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import urllib.parse

import web_cdp
import web_phone_check

CHROMIUM_NAMES = ("chromium", "chromium-browser", "google-chrome")


def find_chromium():
    override = os.environ.get("LOGJAM_CHROMIUM")
    if override:
        return override if shutil.which(override) else None
    for name in CHROMIUM_NAMES:
        path = shutil.which(name)
        if path:
            return path
    return None


def chromium_command(chromium, profile, url, width, height, scale):
    command = [
        chromium,
        "--headless=new",
        # WebGL2 without a GPU.
        "--use-angle=swiftshader",
        "--enable-unsafe-swiftshader",
        # Nothing goes to the network but the page on localhost.
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--no-first-run",
        "--disable-quic",
        "--disable-default-apps",
        "--disable-extensions",
        "--no-default-browser-check",
        "--user-data-dir=" + profile,
        # A phone's shape, portrait.
        "--window-size=%d,%d" % (width, height),
        "--force-device-scale-factor=%g" % scale,
        # Animation frames keep coming in a page nobody looks at.
        "--disable-background-timer-throttling",
        "--disable-renderer-backgrounding",
        "--disable-backgrounding-occluded-windows",
        "--autoplay-policy=no-user-gesture-required",
    ]
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        command.append("--no-sandbox")
    command.append(url)
    return command


class Reports:
    """What the page sent, per visit."""

    def __init__(self):
        self.lock = threading.Condition()
        self.visits = {}

    def add(self, visit, kind, body):
        with self.lock:
            self.visits.setdefault(visit, []).append((kind, body, time.monotonic()))
            self.lock.notify_all()

    def wait_for(self, visit, kind, deadline):
        with self.lock:
            while True:
                for k, body, _ in self.visits.get(visit, []):
                    if k == kind:
                        return body
                    if k == "abort":
                        return None
                left = deadline - time.monotonic()
                if left <= 0:
                    return None
                self.lock.wait(min(left, 0.5))

    def of(self, visit, kind):
        with self.lock:
            return [body for k, body, _ in self.visits.get(visit, []) if k == kind]


def make_handler(page_dir, reports):
    class Handler(http.server.SimpleHTTPRequestHandler):
        extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map,
                              **{".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"})

        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=page_dir, **kwargs)

        def log_message(self, *args):
            pass

        def end_headers(self):
            self.send_header("Cache-Control", "no-store")
            super().end_headers()

        def do_GET(self):
            # The test's own page (never part of the game): puts a value in
            # the page's storage, then goes on to the game.
            if self.path.startswith("/plant?"):
                params = urllib.parse.parse_qs(urllib.parse.urlparse(self.path).query)
                script = "localStorage.setItem(%s, %s); location.replace(%s);" % (
                    json.dumps(params["key"][0]), json.dumps(params["value"][0]), json.dumps(params["next"][0]))
                body = ("<!doctype html><script>%s</script>" % script).encode()
                self.send_response(200)
                self.send_header("Content-Type", "text/html")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
                return
            super().do_GET()

        def do_POST(self):
            parts = self.path.split("?")[0].split("/")
            if len(parts) != 3 or parts[1] != "report":
                self.send_error(404)
                return
            length = int(self.headers.get("Content-Length", "0"))
            if length > 64 * 1024 * 1024:
                self.send_error(413)
                return
            body = self.rfile.read(length).decode("utf-8", "replace")
            referer = urllib.parse.urlparse(self.headers.get("Referer", ""))
            visit = urllib.parse.parse_qs(referer.query).get("visit", ["1"])[0]
            reports.add(visit, parts[2], body)
            self.send_response(204)
            self.end_headers()

    return Handler


def summaries(lines):
    out = []
    for line in lines:
        line = line.strip()
        if line.startswith("{"):
            try:
                out.append(json.loads(line))
            except ValueError:
                pass
    return out


# Where the page's preference file is kept in the browser's storage.
PREFS_KEY = "logjam:/home/web_user/.local/share/logjam/prefs.json"
SUMMARY_KEYS = {"level", "template", "result", "seconds", "playerCharacters", "botCharacters", "merges", "splits", "falls",
                "progressMin", "progressMax", "peakPlayers", "peakBots", "firstBackSeconds"}


def figures_line(phone, timing):
    """The phone checks' figures on one line (what was not measured shows as ?)."""
    def get(*path):
        value = phone
        for key in path:
            value = value.get(key) if isinstance(value, dict) else None
        return "?" if value is None else value

    weight = get("offline", "weight", "totalBytes")
    return ("page weight %s MB gzip; first frame %s ms; offline replay %s; new build at the next visit %s; two fingers %s; "
            "hidden tab %s; sound RMS %s while playing, %s with both switches off; %s vibration calls; "
            "4x throttled frame work p50 %s ms, p99 %s ms (WebGL calls p50 %s ms, p99 %s ms)" % (
                "%.2f" % (weight / 1e6) if weight != "?" else "?", timing.get("firstFrameMs", "?"),
                "passed" if get("offline", "offline") is True else "FAILED",
                "passed" if get("offline", "update") is True else "FAILED",
                "passed" if get("phone", "twoFingers", "passed") is True else "FAILED",
                "passed" if get("phone", "hidden", "passed") is True else "FAILED",
                get("phone", "sound", "rms"), get("phone", "sound", "rmsBothOff"), get("throttled", "vibration", "calls"),
                get("throttled", "workP50"), get("throttled", "workP99"), get("throttled", "webglP50"),
                get("throttled", "webglP99")))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page_dir")
    parser.add_argument("out_dir")
    parser.add_argument("--levels", type=int, default=1)
    parser.add_argument("--seed", type=int, default=0)
    parser.add_argument("--timeout", type=float, default=180)
    parser.add_argument("--shot", type=int, default=900, help="frame of the battle screenshot")
    parser.add_argument("--scale", type=float, default=1, help="device pixel ratio")
    parser.add_argument("--frames", type=int, default=16, help="frames of 1/60 s per animation frame")
    parser.add_argument("--first-frame", type=int, default=0, metavar="RUNS",
                        help="only time load to first frame, best of RUNS page loads")
    parser.add_argument("--native", help="the native program, for the headless run's lines")
    args = parser.parse_args()

    chromium = find_chromium()
    if not chromium:
        print("web check: no Chromium found (apt-get install chromium, or set LOGJAM_CHROMIUM)", file=sys.stderr)
        return 2
    for name in ("index.html", "logjam.js", "logjam.wasm", "logjam.data"):
        if not os.path.isfile(os.path.join(args.page_dir, name)):
            print("web check: %s is missing from %s; build the web preset first" % (name, args.page_dir), file=sys.stderr)
            return 2
    os.makedirs(args.out_dir, exist_ok=True)

    reports = Reports()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), make_handler(args.page_dir, reports))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    port = server.server_address[1]
    failures = []
    started = time.monotonic()
    deadline = started + args.timeout
    log = open(os.path.join(args.out_dir, "chromium.log"), "w")

    def visit_page(query, visits):
        return visit_page_at("/index.html?" + query, visits)

    def visit_page_at(path, visits, scale=None):
        """Opens the page in a fresh browser profile and waits for each visit's exit report."""
        profile = tempfile.mkdtemp(prefix="logjam-chromium-")
        url = "http://127.0.0.1:%d%s" % (port, path)
        browser = subprocess.Popen(chromium_command(chromium, profile, url, 360, 640, scale or args.scale), stdout=log,
                                   stderr=log, start_new_session=True)
        exits = []
        try:
            for visit in visits:
                code = reports.wait_for(visit, "exit", deadline)
                exits.append(code)
                if code is None:
                    break
        finally:
            try:
                os.killpg(browser.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
            try:
                browser.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.killpg(browser.pid, signal.SIGKILL)
                browser.wait()
            shutil.rmtree(profile, ignore_errors=True)
        return exits + [None] * (len(visits) - len(exits))

    if args.first_frame:
        # Load to first frame, fresh profile each time (nothing cached): best of the runs.
        best = None
        for run in range(args.first_frame):
            visit = "f%d" % run
            visit_page("report=1&shot=1&visit=%s" % visit, [visit])
            first = reports.of(visit, "first-frame")
            if first and (best is None or float(first[0]) < best):
                best = float(first[0])
        server.shutdown()
        log.close()
        if best is None:
            print("web check: the page showed no first frame (see %s)" % log.name, file=sys.stderr)
            return 1
        print(json.dumps({"firstFrameMs": round(best, 1)}))
        return 0

    common = "autoplay=1&summary=1&report=1&levels=%d&seed=%d" % (args.levels, args.seed)
    # The same game without a window, in the page: the lines it prints are the window's.
    (exit_headless,) = visit_page(common + "&headless=1&visit=h", ["h"])
    # The window, its battle on a phone-sized canvas; then the same page again.
    exit1, exit2 = visit_page(common + "&shot=%d&frames=%d&canvas=540x960&then=reload&visit=1" % (args.shot, args.frames),
                              ["1", "2"])
    # A phone's dense screen: the canvas fills the window, portrait, in device pixels.
    (exit_phone,) = visit_page_at("/index.html?report=1&shot=1&visit=p", ["p"], scale=2.5)
    canvas = reports.of("p", "canvas")
    if exit_phone != "0" or not canvas:
        failures.append("at a device pixel ratio of 2.5 the page %s" % ("showed no frame" if exit_phone == "0" else "did not start"))
    else:
        c = json.loads(canvas[0])
        expected = [round(points * c["ratio"]) for points in c["points"]]
        if any(abs(a - b) > 1 for a, b in zip(c["pixels"], expected)) or c["pixels"][1] <= c["pixels"][0]:
            failures.append("at a device pixel ratio of %g the canvas has %s pixels for %s points" %
                            (c["ratio"], c["pixels"], c["points"]))
        else:
            print("web check: at a device pixel ratio of %g the canvas has %d x %d pixels for %d x %d points" %
                  (c["ratio"], c["pixels"][0], c["pixels"][1], c["points"][0], c["points"][1]))
    # A preference file the page cannot use: reported by name, kept aside, and play goes on.
    corrupt_value = "{ this is not a preference file"
    next_url = "/index.html?report=1&shot=1&visit=c"
    (exit_corrupt,) = visit_page_at("/plant?" + urllib.parse.urlencode(
        {"key": PREFS_KEY, "value": corrupt_value, "next": next_url}), ["c"])
    phone = {}
    base_url = "http://127.0.0.1:%d" % port
    try:
        phone["offline"] = web_phone_check.check_offline(chromium, args.page_dir, args.out_dir, log, failures, 120)
        phone["phone"] = web_phone_check.check_phone(chromium, base_url, args.out_dir, log, failures)
        phone["throttled"] = web_phone_check.check_throttled(chromium, base_url, args.out_dir, log, failures)
        phone["screens"] = web_phone_check.check_screens(chromium, base_url, args.out_dir, log, failures)
    except (web_cdp.ProtocolError, RuntimeError, OSError, ValueError) as e:
        failures.append("the DevTools checks stopped: %s" % e)
    server.shutdown()
    log.close()
    log_path = log.name
    if exit_corrupt != "0":
        failures.append("with an unusable stored preference file the page %s" %
                        ("ended with code " + exit_corrupt if exit_corrupt else "did not start"))
    else:
        warned = [line for line in reports.of("c", "error-line") if "is unusable" in line]
        stored_c = reports.of("c", "storage")
        kept = {}
        if stored_c:
            try:
                kept = json.loads(stored_c[-1])
            except ValueError:
                pass
        aside = [k for k, v in kept.items() if k.startswith(PREFS_KEY + ".") and v == corrupt_value]
        if not warned:
            failures.append("the unusable stored preference file was not reported")
        elif not aside:
            failures.append("the unusable stored preference file was not kept aside: %s" % sorted(kept))
        else:
            print("web check: an unusable stored preference file is reported and kept aside as %s" % aside[0])
    elapsed = time.monotonic() - started

    if exit_headless != "0":
        failures.append("the page's headless run %s" % ("ended with code " + exit_headless if exit_headless else "did not finish"))
    for visit in ("h", "1", "2", "p", "c"):
        for line in reports.of(visit, "abort"):
            failures.append("visit %s stopped: %s" % (visit, line))
    if exit1 is None:
        failures.append("the page did not finish its %d levels within %.0f s (see %s)" % (args.levels, args.timeout, log_path))
    elif exit1 != "0":
        failures.append("the page's game ended with code %s" % exit1)
    if exit1 is not None and exit2 is None:
        failures.append("the reloaded page did not finish within the time left")

    lines1 = summaries(reports.of("1", "line"))
    lines2 = summaries(reports.of("2", "line"))
    print("web check: visit 1 summary lines:")
    for line in reports.of("1", "line"):
        print("  " + line)
    if exit1 is not None and len(lines1) != args.levels:
        failures.append("visit 1 printed %d summary lines for %d levels" % (len(lines1), args.levels))
    headless_lines = [line for line in reports.of("h", "line") if line.startswith("{")]
    window_lines = [line for line in reports.of("1", "line") if line.startswith("{")]
    if exit_headless == "0" and exit1 is not None and headless_lines != window_lines:
        failures.append("the window's summary lines differ from the headless run's in the same page:\n  " +
                        "\n  ".join(headless_lines))
    elif exit_headless == "0" and exit1 is not None:
        print("web check: the page's headless run printed the same lines")
    for s in lines1 + lines2:
        if set(s) != SUMMARY_KEYS:
            failures.append("a summary line has the members %s" % sorted(s))
            break

    # The battle screenshot.
    shots = reports.of("1", "screenshot")
    shot_path = os.path.join(args.out_dir, "web-battle.png")
    if shots and shots[0].startswith("data:image/png;base64,"):
        with open(shot_path, "wb") as f:
            f.write(base64.b64decode(shots[0].split(",", 1)[1]))
        print("web check: battle screenshot %s" % shot_path)
    elif exit1 is not None:
        failures.append("the page sent no screenshot")

    # What the first visit stored, and that the second visit starts from it.
    stored = reports.of("1", "storage")
    level_after = None
    if stored:
        try:
            items = json.loads(stored[-1])
            prefs = [json.loads(v) for k, v in items.items() if k == PREFS_KEY]
            if prefs:
                level_after = prefs[0].get("ints", {}).get("Level")
        except ValueError:
            pass
    if exit1 is not None:
        wins = sum(1 for s in lines1 if s.get("result") == "won")
        expected = 1 + wins
        if level_after != expected:
            failures.append("after %d wins the page stored Level %s, not %d" % (wins, level_after, expected))
        if exit2 is not None:
            print("web check: visit 2 (after a reload) summary lines:")
            for line in reports.of("2", "line"):
                print("  " + line)
            if not lines2:
                failures.append("the reloaded page printed no summary line")
            elif lines2[0].get("level") != level_after:
                failures.append("the reloaded page played level %s, not the stored Level %s" % (lines2[0].get("level"), level_after))
            else:
                print("web check: Level %s kept across the reload" % level_after)

    # Timing, for the benchmarks.
    started_at = reports.of("1", "started")
    first = reports.of("1", "first-frame")
    timing = {"seconds": round(elapsed, 1)}
    if first:
        timing["firstFrameMs"] = round(float(first[0]), 1)
    if started_at:
        timing["startedMs"] = round(float(started_at[0]), 1)
    timing["phone"] = phone
    with open(os.path.join(args.out_dir, "web-timing.json"), "w") as f:
        json.dump(timing, f, indent=1)

    # The headless run's lines, side by side: same members, same levels.
    if args.native and os.path.isfile(args.native):
        native = subprocess.run([args.native, "--headless", "--levels", str(args.levels), "--seed", str(args.seed), "--summary"],
                                capture_output=True, text=True, timeout=120, env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
        native_lines = summaries(native.stdout.splitlines())
        print("web check: the native headless run's lines (the same seed; wasm's floating point takes its own path):")
        for line in native.stdout.splitlines():
            if line.startswith("{"):
                print("  " + line)
        if [s.get("level") for s in native_lines] != [s.get("level") for s in lines1] and exit1 is not None:
            failures.append("the page played levels %s, the native headless run %s" %
                            ([s.get("level") for s in lines1], [s.get("level") for s in native_lines]))

    print("web check: figures: " + figures_line(phone, timing))
    if failures:
        for failure in failures:
            print("web check FAILED: " + failure, file=sys.stderr)
        errors = reports.of("h", "error-line") + reports.of("1", "error-line") + reports.of("2", "error-line")
        for line in errors[-10:]:
            print("  page: " + line, file=sys.stderr)
        return 1
    print("web check: passed in %.0f s (first frame %.0f ms after navigation)" % (elapsed, timing.get("firstFrameMs", -1)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
