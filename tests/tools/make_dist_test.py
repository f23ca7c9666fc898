#!/usr/bin/env python3
"""tools/web/make_dist.py on a small page: hashed names everywhere the page
names its files, the service worker told exactly those, and a folder that is
not an earlier output left alone."""

import json
import os
import re
import shutil
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools", "web"))
import make_dist  # noqa: E402

INDEX = """<!doctype html>
<link rel="icon" href="icon.png">
<link rel="manifest" href="manifest.json">
<link rel="stylesheet" href="page.css">
<script src="page.js"></script>
<script async src="logjam.js"></script>
"""


class MakeDistTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="make-dist-")
        self.page = os.path.join(self.tmp, "page")
        os.makedirs(self.page)
        files = {"index.html": INDEX, "logjam.js": "var wasm = 'logjam.wasm'; var data = 'logjam.data';",
                 "logjam.wasm": "\0asm", "logjam.data": "DATA", "page.js": "// page", "page.css": "body{}",
                 "icon-192.png": "P192", "icon-512.png": "P512",
                 "manifest.json": json.dumps({"icons": [{"src": "icon-192.png"}, {"src": "icon-512.png"}]}),
                 "sw.js": self.worker_template()}
        for name, text in files.items():
            with open(os.path.join(self.page, name), "w", encoding="utf-8") as f:
                f.write(text)
        self.out = os.path.join(self.tmp, "dist")

    @staticmethod
    def worker_template():
        with open(os.path.join(ROOT, "web", "sw.js"), encoding="utf-8") as f:
            return f.read()

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def read(self, name):
        with open(os.path.join(self.out, name), encoding="utf-8") as f:
            return f.read()

    def test_every_name_the_page_uses_is_hashed_and_cached(self):
        version, files = make_dist.make_dist(self.page, self.out)
        names = sorted(os.listdir(self.out))
        hashed = [n for n in names if re.match(r"^[\w-]+\.[0-9a-f]{12}\.\w+$", n)]
        self.assertEqual(sorted(set(names) - set(hashed)), ["README.md", "index.html", "sw.js"])
        index = self.read("index.html")
        for name in hashed:
            if not name.startswith(("logjam.", "icon-512")):
                self.assertIn(name, index)
        # No unhashed page file is named any more, but through the build's table.
        for plain in ("page.js", "page.css", "logjam.js", "manifest.json", "icon.png"):
            self.assertNotIn('"%s"' % plain, index)
        build = json.loads(re.search(r"window.LOGJAM_BUILD = (\{.*?\});", index).group(1))
        self.assertEqual(build["version"], version)
        self.assertTrue(os.path.isfile(os.path.join(self.out, build["files"]["logjam.wasm"])))
        self.assertTrue(os.path.isfile(os.path.join(self.out, build["files"]["logjam.data"])))
        manifest = json.loads(self.read(next(n for n in hashed if n.startswith("manifest."))))
        for icon in manifest["icons"]:
            self.assertIn(icon["src"], hashed)
        worker = self.read("sw.js")
        self.assertIn('var VERSION = "%s";' % version, worker)
        self.assertEqual(json.loads(re.search(r"var FILES = (\[.*?\]);", worker).group(1)), files)
        self.assertEqual(sorted(files), sorted(hashed + ["index.html"]))

    def test_a_changed_file_is_a_new_version_and_the_same_page_the_same(self):
        first, _ = make_dist.make_dist(self.page, self.out)
        again, _ = make_dist.make_dist(self.page, self.out)
        self.assertEqual(first, again)
        with open(os.path.join(self.page, "logjam.data"), "a") as f:
            f.write("more")
        changed, files = make_dist.make_dist(self.page, self.out)
        self.assertNotEqual(first, changed)
        # The earlier output was replaced, not added to.
        self.assertEqual(len([n for n in os.listdir(self.out) if n.endswith(".data")]), 1)
        self.assertEqual(len(os.listdir(self.out)), len(files) + 2)

    def test_a_folder_of_other_files_is_refused_and_kept(self):
        os.makedirs(self.out)
        with open(os.path.join(self.out, "notes.txt"), "w") as f:
            f.write("mine")
        with self.assertRaises(ValueError) as caught:
            make_dist.make_dist(self.page, self.out)
        self.assertIn("notes.txt", str(caught.exception))
        self.assertEqual(os.listdir(self.out), ["notes.txt"])

    def test_a_missing_page_file_is_named(self):
        os.remove(os.path.join(self.page, "logjam.wasm"))
        with self.assertRaises(ValueError) as caught:
            make_dist.make_dist(self.page, self.out)
        self.assertIn("logjam.wasm", str(caught.exception))
        self.assertFalse(os.path.exists(self.out))


if __name__ == "__main__":
    unittest.main()
