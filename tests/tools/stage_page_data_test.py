#!/usr/bin/python3
"""tools/web/stage_page_data.py: which assets the page gets, which characters
its fonts keep, and that the cut faces draw those characters as the full ones do."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tools", "web"))
import stage_page_data as stage  # noqa: E402

FONTS = "/usr/share/fonts/truetype/dejavu"


def write(root, path, text):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)


class SourceLiteralsTest(unittest.TestCase):
    CASES = [
        # (name, source, characters expected among the literals' text, characters that must not be)
        ("hex escapes spell UTF-8", r'Text("Tap \xC3\x97 to close");', "×", ""),
        ("a plain UTF-8 literal", 'Label("Größe");', "ö", ""),
        ("a universal character name", r'auto s = "\u2192 next";', "→", ""),
        ("an octal escape pair", r'auto s = "\303\251t\303\251";', "é", ""),
        ("line comments are no text", '// the level · its log²\nint x = 0;', "", "·²"),
        ("block comments are no text", '/* Größe · */ int x = 0;', "", "·ö"),
        ("a quote inside a character literal opens nothing", "char q = '\"'; auto s = \"ß\";", "ß", ""),
        ("a raw string", 'auto s = R"x(a "quoted" ñ)x";', "ñ", ""),
        ("an escaped quote does not end the literal", r'auto s = "say \"¿\" twice";', "¿", ""),
    ]

    def test_cases(self):
        for name, source, present, absent in self.CASES:
            with self.subTest(name):
                text = "".join(stage.source_literals(source))
                for ch in present:
                    self.assertIn(ch, text)
                for ch in absent:
                    self.assertNotIn(ch, text)

    def test_ill_formed_bytes_read_as_the_replacement_character(self):
        self.assertEqual(stage.literal_text(r"a\xC3 b"), "a\ufffd b")


class ReachableAssetsTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="stage-assets-")
        write(self.root, "scenes/main.scene.json",
              '{\n  // a comment naming "levels/unused.template.json" is no reference\n'
              '  "objects": [{"asset": "levels/catalogue.data.json"}, {"template": "parts/log.template.json"}]}')
        write(self.root, "levels/catalogue.data.json", '{"levels": [{"asset": "levels/level_01.template.json"}]}')
        write(self.root, "levels/level_01.template.json", '{"sound": "audio/thud.wav", "name": "Level \\u00e9"}')
        write(self.root, "parts/log.template.json", '{"missing": "audio/gone.wav", "up": "../outside.json"}')
        write(self.root, "audio/thud.wav", "RIFF")
        write(self.root, "levels/unused.template.json", "{}")
        write(self.root, "scenes/example.scene.json", '{"asset": "audio/thud.wav"}')

    def tearDown(self):
        shutil.rmtree(self.root)

    def test_follows_references_from_the_scene_only(self):
        self.assertEqual(stage.reachable_assets(self.root, "scenes/main.scene.json"), [
            "audio/thud.wav", "levels/catalogue.data.json", "levels/level_01.template.json",
            "parts/log.template.json", "scenes/main.scene.json"])

    def test_glyphs_take_the_assets_strings(self):
        points = stage.glyphs(self.root, ["levels/level_01.template.json"], self.root)
        self.assertIn(ord("é"), points)
        self.assertIn(0xFFFD, points)
        self.assertNotIn(0x7F, points)


@unittest.skipUnless(shutil.which("pyftsubset") and os.path.isfile(os.path.join(FONTS, "DejaVuSans.ttf")),
                     "needs pyftsubset and fonts-dejavu-core (scripts/install-deps)")
class CutFaceTest(unittest.TestCase):
    """The real tree's glyphs cut from the real face."""

    @classmethod
    def setUpClass(cls):
        from fontTools.ttLib import TTFont
        cls.out = tempfile.mkdtemp(prefix="stage-fonts-")
        result = subprocess.run([sys.executable, os.path.join(ROOT, "tools", "web", "stage_page_data.py"), cls.out,
                                 "--assets", os.path.join(ROOT, "assets"), "--sources", os.path.join(ROOT, "src"),
                                 "--fonts", FONTS], capture_output=True, text=True)
        if result.returncode != 0:
            raise AssertionError(result.stderr)
        with open(os.path.join(cls.out, "glyphs.txt"), encoding="utf-8") as f:
            cls.points = [ord(ch) for ch in f.read().rstrip("\n")]
        cls.full = TTFont(os.path.join(FONTS, "DejaVuSans.ttf"))
        cls.cut = TTFont(os.path.join(cls.out, stage.FONT_DEST, "DejaVuSans.ttf"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.out)

    def test_keeps_what_the_game_writes(self):
        # The ad overlay's close mark, written as escapes in the source.
        self.assertIn(ord("×"), self.points)
        self.assertIn(0xFFFD, self.points)
        cmap = self.cut.getBestCmap()
        full_cmap = self.full.getBestCmap()
        lost = [hex(p) for p in self.points if p in full_cmap and p not in cmap]
        self.assertEqual(lost, [])

    def test_advances_are_the_full_faces(self):
        cut_cmap, full_cmap = self.cut.getBestCmap(), self.full.getBestCmap()
        for p in self.points:
            if p in cut_cmap:
                self.assertEqual(self.cut["hmtx"][cut_cmap[p]], self.full["hmtx"][full_cmap[p]], hex(p))

    def test_the_fallback_box_has_an_outline(self):
        notdef = self.cut["glyf"][".notdef"]
        self.assertGreater(notdef.numberOfContours, 0)
        self.assertEqual(self.cut.getGlyphOrder()[0], ".notdef")

    def test_kerning_stays_in_the_form_the_renderer_reads(self):
        # stb_truetype reads GPOS pair adjustment (lookup type 2) only.
        lookups = self.cut["GPOS"].table.LookupList.Lookup
        self.assertTrue(lookups)
        self.assertEqual({lookup.LookupType for lookup in lookups}, {2})

    def test_only_the_reachable_assets_are_staged(self):
        staged = os.path.join(self.out, "assets")
        self.assertTrue(os.path.isfile(os.path.join(staged, "scenes", "main.scene.json")))
        self.assertFalse(os.path.exists(os.path.join(staged, "scenes", "example.scene.json")))


if __name__ == "__main__":
    unittest.main()
