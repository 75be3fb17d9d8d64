"""The screen tools: the shipped screen prefabs and icons are what the tools write.

    python3 -m unittest discover -s tests/tools/screens   (ctest runs it as screens_tools)"""
import glob
import os
import sys
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
CONTENT = os.environ.get("QUORVEL_CONTENT_DIR", os.path.join(ROOT, "content"))
sys.path.insert(0, os.path.join(ROOT, "tests", "tools"))

import regenerated  # noqa: E402


class ShippedScreens(unittest.TestCase):
    def test_the_tools_write_the_shipped_files_byte_for_byte(self):
        # A screen edited by hand, or a tool changed without running it again, shows here.
        tools = sorted(glob.glob(os.path.join(ROOT, "tools", "screens", "make_*.py")))
        tools.append(os.path.join(ROOT, "tools", "icons", "make_icons.py"))
        self.assertEqual(regenerated.changed_by(tools, CONTENT), [])


if __name__ == "__main__":
    unittest.main()
