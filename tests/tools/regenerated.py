"""Runs content tools over a copy of the content and tells which files they would change: a
generated file edited by hand, or a tool changed without running it again, shows up here."""
import filecmp
import os
import shutil
import subprocess
import sys
import tempfile


def changed_by(tools, content):
    """The files below `content` that running each of `tools` (script paths) on a copy changes or adds."""
    with tempfile.TemporaryDirectory() as tmp:
        copy = os.path.join(tmp, "content")
        shutil.copytree(content, copy)
        for tool in tools:
            subprocess.run([sys.executable, tool, copy], check=True, cwd=os.path.dirname(tool))
        changed = []

        def walk(cmp, rel=""):
            changed.extend(os.path.join(rel, f) for f in cmp.diff_files + cmp.right_only)
            for name, sub in cmp.subdirs.items():
                walk(sub, os.path.join(rel, name))
        walk(filecmp.dircmp(content, copy))
        return changed
