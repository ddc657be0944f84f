#!/usr/bin/env python3
"""The content pipeline: the committed scenes are what build_scenes.py writes,
and a room folder with no rooms is an error, not an empty game."""
import filecmp
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCENES = os.path.join(ROOT, "content", "scenes")
BUILD = os.path.join(SCENES, "build_scenes.py")
GENERATED = ("Loading.json", "Gameplay.json")


def build(*args):
    return subprocess.run([sys.executable, BUILD, *args], capture_output=True, text=True)


class ContentPipeline(unittest.TestCase):
    def test_regenerating_gives_the_committed_scenes(self):
        with tempfile.TemporaryDirectory() as out:
            r = build("--out", out)
            self.assertEqual(r.returncode, 0, r.stderr)
            for name in GENERATED:
                self.assertTrue(filecmp.cmp(os.path.join(out, name), os.path.join(SCENES, name), shallow=False),
                                "content/scenes/%s differs from what build_scenes.py writes: edit the script, "
                                "run it and commit both" % name)

    def test_no_rooms_fails_with_a_message_and_writes_nothing(self):
        for kind in ("normal", "big"):
            with self.subTest(missing=kind), tempfile.TemporaryDirectory() as rooms, \
                    tempfile.TemporaryDirectory() as out:
                # The other kind is there, so the message is about the missing one.
                other = "big" if kind == "normal" else "normal"
                os.symlink(os.path.join(ROOT, "content", "rooms", other), os.path.join(rooms, other))
                r = build("--out", out, "--rooms", rooms)
                self.assertNotEqual(r.returncode, 0)
                self.assertIn("found no %s rooms" % kind, r.stderr)
                self.assertEqual(os.listdir(out), [])


if __name__ == "__main__":
    unittest.main()
