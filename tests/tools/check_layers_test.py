#!/usr/bin/env python3
"""scripts/check-layers against small trees: each case adds one include to a
clean tree and expects the check to pass or to name the file and the edge."""

import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(ROOT, "scripts", "check-layers")

LAYERS = """
platform
core        platform
feedback    core
ui          core
battle      feedback ui
core/examples feedback ui
app         battle core/examples
"""
ROOMS = """
base
scene       base
render      scene
ui          render
internal render: gl/batch.h
engine ui: ui_system.h
"""
# Every header the cases include exists, so only the edge can be at fault.
FILES = ["platform/log.h", "platform/scene/world.h", "platform/render/camera.h", "platform/render/gl/batch.h",
         "platform/ui/label.h", "platform/ui/ui_system.h", "core/level_manager.h", "feedback/audio.h",
         "ui/panel.h", "battle/log_behaviour.h", "core/examples/game_manager.h", "app/main.cpp"]

CASES = [
    # (name, file that includes, header it includes, expected fault or None)
    ("downward folder include", "battle/log_behaviour.cpp", "core/level_manager.h", None),
    ("sibling of a lower folder", "battle/x.cpp", "ui/panel.h", None),
    ("upward folder include", "core/level_manager.cpp", "battle/log_behaviour.h", "core/ does not build on battle/"),
    ("sideways between siblings", "feedback/audio.cpp", "ui/panel.h", "feedback/ does not build on ui/"),
    ("core into its nested example", "core/level_manager.cpp", "core/examples/game_manager.h",
     "core/ does not build on core/examples/"),
    ("example into the game above it", "core/examples/game_manager.cpp", "battle/log_behaviour.h",
     "core/examples/ does not build on battle/"),
    ("engine into the game", "platform/scene/world.cpp", "core/level_manager.h", "platform/ does not build on core/"),
    ("room onto a lower room", "platform/ui/label.cpp", "platform/render/camera.h", None),
    ("room onto a higher room", "platform/render/camera.cpp", "platform/ui/label.h",
     "room render does not build on room ui"),
    ("base onto a room", "platform/log.cpp", "platform/scene/world.h", "room base does not build on room scene"),
    ("another room's internal header", "platform/ui/label.cpp", "platform/render/gl/batch.h",
     "which room render keeps internal"),
    ("own internal header", "platform/render/camera.cpp", "platform/render/gl/batch.h", None),
    ("game onto an internal header", "battle/x.cpp", "platform/render/gl/batch.h", "which room render keeps internal"),
    ("game onto an engine header", "ui/panel.cpp", "platform/ui/ui_system.h", "the engine keeps to itself and app/"),
    ("app onto an engine header", "app/main.cpp", "platform/ui/ui_system.h", None),
    ("generated header", "core/level_manager.cpp", "logjam/config.h", None),
]


def make_tree(root):
    os.makedirs(os.path.join(root, "cmake"))
    with open(os.path.join(root, "cmake", "layers.txt"), "w") as f:
        f.write(LAYERS)
    with open(os.path.join(root, "cmake", "platform-rooms.txt"), "w") as f:
        f.write(ROOMS)
    for path in FILES:
        write(root, path, "#pragma once\n")


def write(root, path, text):
    full = os.path.join(root, "src", path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "a") as f:
        f.write(text)


def run(root):
    return subprocess.run([sys.executable, SCRIPT, "--root", root], capture_output=True, text=True)


class CheckLayersTest(unittest.TestCase):
    def test_clean_tree_passes(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root)
            result = run(root)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_each_include(self):
        for name, source, header, fault in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                make_tree(root)
                write(root, source, f'#include "{header}"\n')
                result = run(root)
                if fault is None:
                    self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                else:
                    self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
                    self.assertIn(f"src/{source}:", result.stdout)
                    self.assertIn(fault, result.stdout)

    def test_a_layer_building_on_one_not_yet_listed_is_refused(self):
        with tempfile.TemporaryDirectory() as root:
            make_tree(root)
            with open(os.path.join(root, "cmake", "layers.txt"), "a") as f:
                f.write("late  nowhere\n")
            result = run(root)
            self.assertNotEqual(result.returncode, 0)
            self.assertIn("'nowhere', which is not listed above it", result.stdout + result.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=1)
