"""A small client of Chromium's DevTools protocol for the browser test: starts
headless Chromium with a fresh profile and a debugging port, opens pages and
sends them commands (touches, throttling, viewports, visibility) over one
websocket (Debian's python3-websocket).
"""

import json
import os
import shutil
import signal
import subprocess
import tempfile
import threading
import time

try:
    import websocket
except ImportError:  # the check says what to install
    websocket = None


class ProtocolError(RuntimeError):
    pass


class Browser:
    """Headless Chromium driven through its DevTools protocol."""

    def __init__(self, chromium, log, width=360, height=640, scale=1, extra_flags=()):
        if websocket is None:
            raise ProtocolError("python3-websocket is not installed (scripts/install-deps installs it)")
        self.profile = tempfile.mkdtemp(prefix="logjam-cdp-")
        command = [
            chromium, "--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
            "--disable-background-networking", "--disable-component-update", "--disable-sync", "--no-first-run",
            "--disable-quic", "--disable-default-apps", "--disable-extensions", "--no-default-browser-check",
            "--user-data-dir=" + self.profile, "--remote-debugging-port=0", "--remote-allow-origins=*",
            "--window-size=%d,%d" % (width, height), "--force-device-scale-factor=%g" % scale,
        ] + list(extra_flags)
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            command.append("--no-sandbox")
        command.append("about:blank")
        self.process = subprocess.Popen(command, stdout=log, stderr=log, start_new_session=True)
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + 30
        while not os.path.isfile(port_file) or os.path.getsize(port_file) == 0:
            if time.monotonic() > deadline or self.process.poll() is not None:
                self.close()
                raise ProtocolError("Chromium did not open its debugging port")
            time.sleep(0.05)
        time.sleep(0.05)
        with open(port_file) as f:
            port, path = f.read().split()[:2]
        self.socket = websocket.create_connection("ws://127.0.0.1:%s%s" % (port, path), timeout=60,
                                                  suppress_origin=True)
        self.lock = threading.Condition()
        self.next_id = 0
        self.replies = {}
        self.events = []
        self.closed = False
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        while True:
            try:
                message = json.loads(self.socket.recv())
            except Exception:  # the socket closed: the browser is gone
                with self.lock:
                    self.closed = True
                    self.lock.notify_all()
                return
            with self.lock:
                if "id" in message:
                    self.replies[message["id"]] = message
                else:
                    self.events.append(message)
                self.lock.notify_all()

    def send(self, method, params=None, session=None, timeout=60):
        with self.lock:
            self.next_id += 1
            ident = self.next_id
        message = {"id": ident, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        self.socket.send(json.dumps(message))
        deadline = time.monotonic() + timeout
        with self.lock:
            while ident not in self.replies:
                left = deadline - time.monotonic()
                if left <= 0 or self.closed:
                    raise ProtocolError("%s got no answer" % method)
                self.lock.wait(min(left, 0.5))
            reply = self.replies.pop(ident)
        if "error" in reply:
            raise ProtocolError("%s: %s" % (method, reply["error"].get("message")))
        return reply.get("result", {})

    def take_events(self, method=None, session=None):
        """The events received so far (of `method`, of `session`), removed from the queue."""
        with self.lock:
            kept, taken = [], []
            for e in self.events:
                if (method is None or e.get("method") == method) and (session is None or e.get("sessionId") == session):
                    taken.append(e)
                else:
                    kept.append(e)
            self.events = kept
        return taken

    def open_page(self, url="about:blank"):
        target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        page = Page(self, target, session)
        for domain in ("Page", "Runtime"):
            page.send(domain + ".enable")
        if url != "about:blank":
            page.navigate(url)
        return page

    def close(self):
        try:
            if getattr(self, "socket", None):
                self.socket.close()
        except Exception:
            pass
        try:
            os.killpg(self.process.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Page:
    def __init__(self, browser, target, session):
        self.browser = browser
        self.target = target
        self.session = session
        self.lines = []

    def send(self, method, params=None, timeout=60):
        return self.browser.send(method, params, session=self.session, timeout=timeout)

    def navigate(self, url):
        self.send("Page.navigate", {"url": url})

    def evaluate(self, expression, timeout=60):
        """The value of a JavaScript expression in the page (promises awaited)."""
        result = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True, "awaitPromise": True},
                           timeout=timeout)
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise ProtocolError("the page threw: %s" % details.get("exception", {}).get("description", details.get("text")))
        return result.get("result", {}).get("value")

    def wait_for(self, expression, timeout, interval=0.1):
        """Polls a JavaScript expression until it is truthy; its value, or None at the deadline."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                value = self.evaluate(expression)
            except ProtocolError:
                value = None
            if value:
                return value
            if time.monotonic() > deadline:
                return None
            time.sleep(interval)

    def console_lines(self):
        """The page's console lines since the last call."""
        for event in self.browser.take_events("Runtime.consoleAPICalled", self.session):
            args = event["params"].get("args", [])
            self.lines.append(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
        return self.lines

    def touch(self, kind, points):
        """A touch event: kind touchStart, touchMove, touchEnd; points [(id, x, y)] in CSS pixels, all fingers down."""
        self.send("Input.dispatchTouchEvent", {
            "type": kind,
            "touchPoints": [{"id": i, "x": x, "y": y, "radiusX": 8, "radiusY": 8, "force": 1} for i, x, y in points],
        })

    def screenshot(self, path):
        import base64
        data = self.send("Page.captureScreenshot", {"format": "png"})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def close(self):
        self.browser.send("Target.closeTarget", {"targetId": self.target})
