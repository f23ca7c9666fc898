#!/usr/bin/env python3
"""Writes the built page as a static folder any web host can serve: every file
but the start page and the service worker named by its content's hash, the
service worker told the build's version and files, and a README for hosting.

Usage: make_dist.py PAGE_DIR OUT_DIR

OUT_DIR must be empty, missing, or an earlier output of this tool (which it
replaces); anything else is left alone and refused.
"""

import hashlib
import json
import os
import re
import shutil
import sys

# The page's files, in the order their names are worked out: a file's new name
# is known before any file that mentions it is written.
HASHED = ["logjam.wasm", "logjam.data", "logjam.js", "page.js", "page.css", "icon-192.png", "icon-512.png"]
MARKER = "# Logjam for the web"

README = MARKER + """

A static folder: copy it to any web host, as it is.

- `index.html` is the start page and `sw.js` the service worker: both keep
  their names and should be served with `Cache-Control: no-cache`, so that a
  new build is seen at the next visit.
- Every other file carries its content's hash in its name and never changes:
  serve them with `Cache-Control: public, max-age=31536000, immutable`.
- `*.wasm` must be served as `application/wasm` (only then do browsers
  compile it while it downloads), `*.js` as `text/javascript`.
- Compress on the fly or ahead (gzip or brotli): the program and the data
  file shrink to about a third and a half.
- The service worker, which lets the game start again without a network,
  needs HTTPS; plain HTTP works only on `localhost` and `127.0.0.1`.
- To try it: `python3 -m http.server -d THIS_FOLDER 8080`, then
  http://localhost:8080/ (python's server sends the right wasm type).

Build: {version}
"""


def hashed_name(name, digest):
    stem, dot, ext = name.rpartition(".")
    return "%s.%s.%s" % (stem, digest, ext)


def replace_names(text, names):
    """Each page file's name in `text` (as a whole name, not part of another) by its hashed one."""
    for old, new in names.items():
        text = re.sub(r"(?<![\w.-])" + re.escape(old) + r"(?![\w-])", new, text)
    return text


def check_out_dir(out_dir):
    if not os.path.exists(out_dir):
        return None
    if not os.path.isdir(out_dir):
        return "%s is a file, not a folder" % out_dir
    entries = os.listdir(out_dir)
    if not entries:
        return None
    readme = os.path.join(out_dir, "README.md")
    try:
        with open(readme, encoding="utf-8") as f:
            ours = f.readline().strip() == MARKER
    except OSError:
        ours = False
    if not ours or "index.html" not in entries:
        return "%s holds other files (%s); name an empty or new folder" % (out_dir, ", ".join(sorted(entries)[:5]))
    return None


def make_dist(page_dir, out_dir):
    missing = [n for n in HASHED + ["index.html", "manifest.json", "sw.js"] if not os.path.isfile(os.path.join(page_dir, n))]
    if missing:
        raise ValueError("%s is missing from %s; build the web preset first" % (", ".join(missing), page_dir))
    problem = check_out_dir(out_dir)
    if problem:
        raise ValueError(problem)

    names = {}
    staged = {}
    for name in HASHED:
        # logjam.js names its wasm and data unhashed: the page's locateFile maps them.
        with open(os.path.join(page_dir, name), "rb") as f:
            data = f.read()
        names[name] = hashed_name(name, hashlib.sha256(data).hexdigest()[:12])
        staged[names[name]] = data

    with open(os.path.join(page_dir, "manifest.json"), encoding="utf-8") as f:
        manifest = json.load(f)
    for icon in manifest.get("icons", []):
        icon["src"] = names.get(icon["src"], icon["src"])
    manifest_data = (json.dumps(manifest, indent=2) + "\n").encode("utf-8")
    names["manifest.json"] = hashed_name("manifest.json", hashlib.sha256(manifest_data).hexdigest()[:12])
    staged[names["manifest.json"]] = manifest_data

    # The version: every file's name, so any change to any file is a new version.
    version = hashlib.sha256("\n".join(sorted(staged)).encode("utf-8")).hexdigest()[:12]
    with open(os.path.join(page_dir, "index.html"), encoding="utf-8") as f:
        index = f.read()
    index = replace_names(index, {k: v for k, v in names.items() if k not in ("logjam.wasm", "logjam.data")})
    index = index.replace('href="icon.png"', 'href="%s"' % names["icon-192.png"])
    build = {"version": version, "files": {"logjam.wasm": names["logjam.wasm"], "logjam.data": names["logjam.data"]}}
    index = index.replace("<script src=", "<script>window.LOGJAM_BUILD = %s;</script>\n<script src=" % json.dumps(build), 1)
    staged["index.html"] = index.encode("utf-8")

    with open(os.path.join(page_dir, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    files = ["index.html"] + sorted(n for n in staged if n != "index.html")
    if '"@VERSION@"' not in worker or '["@FILES@"]' not in worker:
        raise ValueError("%s/sw.js has no version or file list to fill in" % page_dir)
    worker = worker.replace('"@VERSION@"', json.dumps(version)).replace('["@FILES@"]', json.dumps(files))
    staged["sw.js"] = worker.encode("utf-8")
    staged["README.md"] = README.format(version=version).encode("utf-8")

    # Written beside, then swapped in: a failure leaves the old folder as it was.
    parent = os.path.dirname(os.path.abspath(out_dir))
    os.makedirs(parent, exist_ok=True)
    temp = os.path.join(parent, ".%s.new" % os.path.basename(os.path.abspath(out_dir)))
    shutil.rmtree(temp, ignore_errors=True)
    os.makedirs(temp)
    for name, data in staged.items():
        with open(os.path.join(temp, name), "wb") as f:
            f.write(data)
    if os.path.exists(out_dir):
        shutil.rmtree(out_dir)
    os.rename(temp, out_dir)
    return version, files


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        version, files = make_dist(sys.argv[1], sys.argv[2])
    except (ValueError, OSError) as e:
        print("web dist: %s" % e, file=sys.stderr)
        return 1
    print("web dist: build %s, %d files in %s" % (version, len(files) + 2, sys.argv[2]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
