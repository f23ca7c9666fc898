#!/usr/bin/env python3
"""The preference store compiled by emscripten as the browser build compiles
it (tests/web/preference_store_page.cpp), run by node with a stand-in for the
page's localStorage: every save lands, reads back and survives a reload.
Exits 77 (skipped) when emscripten or node is not installed."""

import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SRC = os.path.join(ROOT, "src")
SOURCES = ["platform/device/preference_store.cpp", "platform/output_file.cpp", "platform/log.cpp",
           "platform/formats/json_text.cpp", "platform/web/browser.cpp"]

# Set once the runtime has chosen its environment: a `window` before that
# would make it load the program as a page does.
PRE_JS = """
var pageStorage = {};
Module.preRun = [function () {
  globalThis.window = { localStorage: {
    getItem: function (k) { return Object.prototype.hasOwnProperty.call(pageStorage, k) ? pageStorage[k] : null; },
    setItem: function (k, v) { pageStorage[k] = String(v); },
    removeItem: function (k) { delete pageStorage[k]; } } };
}];
"""


def main():
    compiler, node = shutil.which("em++"), shutil.which("node")
    if not compiler or not node:
        print("skipped: needs em++ and node")
        return 77
    with tempfile.TemporaryDirectory(prefix="web-preferences-") as tmp:
        include = os.path.join(tmp, "include")
        os.makedirs(include)
        # The host's header-only JSON library, without the host's C headers.
        os.symlink("/usr/include/nlohmann", os.path.join(include, "nlohmann"))
        with open(os.path.join(tmp, "pre.js"), "w") as f:
            f.write(PRE_JS)
        program = os.path.join(tmp, "page.js")
        # Debian's emscripten finds its node modules only through NODE_PATH.
        env = dict(os.environ, NODE_PATH=os.environ.get("NODE_PATH", "/usr/share/nodejs"))
        build = subprocess.run([compiler, "-std=c++20", "-O1", "-I" + SRC, "-I" + include,
                                os.path.join(ROOT, "tests", "web", "preference_store_page.cpp")] +
                               [os.path.join(SRC, s) for s in SOURCES] +
                               ["--pre-js", os.path.join(tmp, "pre.js"), "-sEXIT_RUNTIME=1", "-o", program],
                               capture_output=True, text=True, env=env)
        if build.returncode != 0:
            print(build.stdout + build.stderr)
            print("the browser build of the preference store does not compile")
            return 1
        # Newer node has fetch, which this emscripten's loader then tries on a file path.
        run = subprocess.run([node, "--no-experimental-fetch", program], capture_output=True, text=True, env=env,
                             timeout=120)
        print(run.stdout + run.stderr)
        return run.returncode


if __name__ == "__main__":
    sys.exit(main())
