#!/usr/bin/env python3
"""The layering check passes on a copy of the tree and fails, naming the file
and line, when an upward or sideways include is planted in the copy."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE_DIR = os.environ.get("OVL_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", ".."))
CHECK = os.path.join(SOURCE_DIR, "scripts", "check-layers")
LAYER_FOLDERS = ["platform", "lmcode", "services", "phone", "tablet", "app", "tools", "benchmarks", "fuzz", "tests"]
SOURCE_SUFFIXES = (".h", ".cpp", ".c")

# (file that gets the include, the include planted, the rule it breaks)
PLANTED = [
    ("tablet/core/app.cpp", "phone/shell/theme_colors.h", "tablet may not include phone"),
    ("phone/shell/theme_colors.cpp", "tablet/data/globals.h", "phone may not include tablet"),
    ("platform/ui/view.cpp", "services/data/data_store.h", "platform may not include services"),
    ("lmcode/source/object.cpp", "tablet/core/scene.h", "lmcode may not include tablet"),
    ("services/data/data_store.cpp", "phone/shell/theme_fonts.h", "services may not include phone"),
    ("services/app/analytics_utility.cpp", "tools/channel-service/channel_service_process.h",
     "services may not include tools"),
]


def copy_sources(destination):
    for top in LAYER_FOLDERS:
        for folder, subfolders, files in os.walk(os.path.join(SOURCE_DIR, top)):
            subfolders[:] = [d for d in subfolders if d not in (".git", "corpus")]
            for name in files:
                if name.endswith(SOURCE_SUFFIXES):
                    source = os.path.join(folder, name)
                    target = os.path.join(destination, os.path.relpath(source, SOURCE_DIR))
                    os.makedirs(os.path.dirname(target), exist_ok=True)
                    shutil.copyfile(source, target)


def run_check(root):
    return subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)


class CheckLayersTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.copy = tempfile.mkdtemp(prefix="check-layers-")
        copy_sources(cls.copy)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.copy)

    def test_the_tree_as_it_stands_passes(self):
        result = run_check(self.copy)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(result.stdout, "")

    def test_a_planted_include_fails_and_is_named(self):
        for file, include, rule in PLANTED:
            with self.subTest(file=file, include=include):
                path = os.path.join(self.copy, file)
                with open(path, encoding="utf-8") as original:
                    kept = original.read()
                lines = kept.split("\n")
                lines.insert(2, f'#include "{include}"')
                with open(path, "w", encoding="utf-8") as planted:
                    planted.write("\n".join(lines))
                try:
                    result = run_check(self.copy)
                finally:
                    with open(path, "w", encoding="utf-8") as restored:
                        restored.write(kept)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stdout.strip(), f'{file}:3: includes "{include}": {rule}')


if __name__ == "__main__":
    unittest.main()
