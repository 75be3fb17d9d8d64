"""The screen tools: the shipped screen prefabs and icons are what the tools write.

    python3 -m unittest discover -s tests/tools/screens   (ctest runs it as screens_tools)"""
import filecmp
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
CONTENT = os.environ.get("QUORVEL_CONTENT_DIR", os.path.join(ROOT, "content"))


class ShippedScreens(unittest.TestCase):
    def test_the_tools_write_the_shipped_files_byte_for_byte(self):
        # A screen edited by hand, or a tool changed without running it again, shows here.
        tools = sorted(glob.glob(os.path.join(ROOT, "tools", "screens", "make_*.py")))
        tools.append(os.path.join(ROOT, "tools", "icons", "make_icons.py"))
        with tempfile.TemporaryDirectory() as tmp:
            copy = os.path.join(tmp, "content")
            shutil.copytree(CONTENT, copy)
            for tool in tools:
                subprocess.run([sys.executable, tool, copy], check=True, cwd=os.path.dirname(tool))
            changed = []

            def walk(cmp, rel=""):
                changed.extend(os.path.join(rel, f) for f in cmp.diff_files + cmp.right_only)
                for name, sub in cmp.subdirs.items():
                    walk(sub, os.path.join(rel, name))
            walk(filecmp.dircmp(CONTENT, copy))
            self.assertEqual(changed, [])


if __name__ == "__main__":
    unittest.main()
