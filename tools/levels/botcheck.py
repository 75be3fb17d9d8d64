#!/usr/bin/env python3
"""The bot on chosen levels, each alone from a fresh save: a quick check of a level being made, and
the way to play the bonus levels, which the level graph only reaches through their offer. Each
level is played in the first level's place in a copy of the content (as tools/levels/overview.py
shoots them); the attempts go to one report, under the level's own scene, for difficulty.py.

    tools/levels/botcheck.py build/bin/game content bonus.jsonl bonus1-3
    tools/levels/botcheck.py build/bin/game content new.jsonl 26-30 --jobs 4 --frame-time 0.02
    tools/levels/botcheck.py build/bin/game content hammer.jsonl 6-9 --weapon Hammer
    tools/levels/difficulty.py bonus.jsonl

--weapon starts the hero with another weapon than the store's first (as a later save would hold it).

Exits with 1 when a level was not cleared."""
import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from overview import targets  # noqa: E402

SLOT = "scenes/levels/Level1.scene.json"


def play(game, content, scene_path, work, frame_time, weapon=None):
    copy = os.path.join(work, "content")
    shutil.copytree(content, copy)
    shutil.copyfile(os.path.join(content, scene_path), os.path.join(copy, SLOT))
    if weapon:
        first_weapon(copy, weapon)
    report = os.path.join(work, "report.jsonl")
    run = subprocess.run([game, "--headless", "--frame-time", str(frame_time), "--level", "1", "--autoplay", "1",
                          "--report", report,
                          "--content", copy, "--data-dir", os.path.join(work, "data")],
                         capture_output=True, text=True)
    lines = []
    if os.path.exists(report):
        for line in open(report):
            a = json.loads(line)
            a["scene"] = scene_path
            lines.append(a)
    return run.returncode, lines


def first_weapon(content, weapon):
    """A fresh save holds the store's first weapon: put the named one first."""
    path = os.path.join(content, "items", "StorePages.asset.json")
    with open(path) as f:
        pages = json.load(f)
    key = "items/weapons/" + weapon
    for page in pages["fields"]["_storePages"]:
        if any(i.get("$asset") == key for i in page["_items"]):
            page["_items"].sort(key=lambda i: i.get("$asset") != key)
            break
    else:
        sys.exit("no weapon %s in the store" % weapon)
    with open(path, "w") as f:
        json.dump(pages, f, indent=2)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("game")
    parser.add_argument("content")
    parser.add_argument("report")
    parser.add_argument("levels", nargs="+")
    parser.add_argument("--jobs", type=int, default=4, help="levels played at once")
    parser.add_argument("--frame-time", type=float, default=1 / 60,
                        help="seconds a frame; another frame time plays a slightly different game")
    parser.add_argument("--weapon", help="the hero's weapon, by its item name (Hammer, Chainsaw...)")
    args = parser.parse_args()
    game, content = os.path.abspath(args.game), os.path.abspath(args.content)
    paths = targets(args.levels)
    with tempfile.TemporaryDirectory(prefix="botcheck-") as tmp:
        def one(i):
            work = os.path.join(tmp, str(i))
            os.makedirs(work)
            return play(game, content, paths[i], work, args.frame_time, args.weapon)
        with ThreadPoolExecutor(max(1, args.jobs)) as pool:
            results = list(pool.map(one, range(len(paths))))
    failed = 0
    with open(args.report, "w") as out:
        for path, (code, lines) in zip(paths, results):
            for a in lines:
                out.write(json.dumps(a) + "\n")
            cleared = bool(lines) and lines[-1]["result"] == "cleared"
            failed += not cleared
            print("%s: %s after %d attempt%s" % (path, "cleared" if cleared else "NOT cleared (exit %d)" % code,
                                                 len(lines), "" if len(lines) == 1 else "s"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
