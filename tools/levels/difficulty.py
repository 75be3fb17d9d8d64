#!/usr/bin/env python3
"""The difficulty curve from the bot's report: one row per level played (the attempts it took, the
game seconds they took together and the clearing one alone, the kills and coins of the clearing
attempt) and a bar of the seconds, so a level much harder or easier than its neighbours shows.

    build/bin/game --headless --autoplay 30 --report run.jsonl --data-dir /tmp/run
    tools/levels/difficulty.py run.jsonl            # a text table
    tools/levels/difficulty.py run.jsonl --markdown # the same for docs/levels.md
    tools/levels/difficulty.py run.jsonl --content content  # with what each level holds

The report has one JSON object a line, one line per attempt; a level's attempts follow each other,
its first one numbered 1. Lines that are not objects with the fields below are reported and
skipped."""
import argparse
import json
import os
import sys

FIELDS = ("level", "scene", "result", "attempt", "game_seconds", "kills", "coins_before", "coins_after")
BAR_SECONDS = 2.0  # one mark of the curve


def read(lines):
    """The report's attempts, and what was wrong with the lines that are none."""
    attempts, problems = [], []
    for number, line in enumerate(lines, 1):
        if not line.strip():
            continue
        try:
            a = json.loads(line)
        except ValueError:
            problems.append("line %d: not JSON" % number)
            continue
        missing = [f for f in FIELDS if not isinstance(a, dict) or f not in a]
        if missing:
            problems.append("line %d: no %s" % (number, ", ".join(missing)))
            continue
        attempts.append(a)
    return attempts, problems


def levels(attempts):
    """One entry per level played: its attempts in order. A new level starts at each first attempt
    or where the scene changes."""
    out = []
    for a in attempts:
        if not out or a["attempt"] == 1 or a["scene"] != out[-1][-1]["scene"]:
            out.append([])
        out[-1].append(a)
    return out


def name(scene):
    return os.path.basename(scene).split(".")[0]


def contents(content, scene):
    """What a level scene holds: enemies, brutes, hostages, hazards, keys lying in it (not the
    spots where keys may be spawned), and whether its hazards hurt the hero."""
    counts = dict(enemies=0, bosses=0, hostages=0, hazards=0, keys=0, hurts=False)
    try:
        with open(os.path.join(content, scene)) as f:
            objects = json.load(f).get("objects", [])
    except (OSError, ValueError, AttributeError):
        return None
    stack = list(objects)
    while stack:
        o = stack.pop()
        if not isinstance(o, dict):
            continue
        stack += o.get("children", []) if isinstance(o.get("children"), list) else []
        prefab = o.get("prefab", "")
        kinds = {"characters/prefabs/Enemy": "enemies", "characters/prefabs/Boss": "bosses",
                 "characters/prefabs/Hostage": "hostages", "level/pickups/Key": "keys"}
        if prefab in kinds:
            counts[kinds[prefab]] += 1
        elif prefab.startswith("level/hazards/"):
            counts["hazards"] += 1
            for m in o.get("overrides", {}).get("DamageDealer", {}).get("_multipliers", []):
                counts["hurts"] |= m.get("team", {}).get("$asset") == "characters/teams/Heroes" and m.get("multiplier", 1) > 0
    return counts


def rows(played):
    out = []
    for tries in played:
        last = tries[-1]
        cleared = last["result"] == "cleared"
        out.append(dict(level=last["level"], scene=name(last["scene"]), path=last["scene"], attempts=len(tries),
                        result="cleared" if cleared else "given up after " + last["result"],
                        seconds=sum(t["game_seconds"] for t in tries),
                        clearing=last["game_seconds"] if cleared else None,
                        kills=last["kills"], coins=last["coins_after"] - last["coins_before"]))
    return out


def bar(seconds):
    return "#" * max(1, int(round(seconds / BAR_SECONDS)))


def table(rs, markdown, holds=None):
    head = ["Level", "Scene", "Attempts", "Result", "Game s (all)", "Game s (clear)", "Kills", "Coins"]
    if holds:
        head += ["Enemies", "Brutes", "Hostages", "Hazards", "Keys", "Hurts hero"]
    head.append("Curve")
    body = []
    for r in rs:
        b = [str(r["level"]), r["scene"], str(r["attempts"]), r["result"], "%.1f" % r["seconds"],
             "%.1f" % r["clearing"] if r["clearing"] is not None else "-", str(r["kills"]), str(r["coins"])]
        if holds:
            h = holds.get(r["path"])
            b += [str(h[k]) for k in ("enemies", "bosses", "hostages", "hazards", "keys")] + \
                 ["yes" if h["hurts"] else "no"] if h else ["?"] * 6
        body.append(b + [bar(r["seconds"])])
    if markdown:
        lines = ["| " + " | ".join(head) + " |", "|" + "|".join("---" for _ in head) + "|"]
        lines += ["| " + " | ".join(b[:-1] + ["`%s`" % b[-1]]) + " |" for b in body]
        return "\n".join(lines)
    widths = [max(len(h), *(len(b[i]) for b in body)) if body else len(h) for i, h in enumerate(head)]
    fmt = lambda cells: "  ".join(c.ljust(w) for c, w in zip(cells, widths)).rstrip()
    return "\n".join([fmt(head)] + [fmt(b) for b in body])


def by_fives(rs):
    """The curve smoothed: the mean seconds and attempts of each run of five levels played (bonus
    levels, played between them, are left out)."""
    out = []
    rs = [r for r in rs if not r["path"].startswith("scenes/bonus/")] or rs
    for i in range(0, len(rs), 5):
        block = rs[i:i + 5]
        out.append("%s-%s: %.1f game seconds, %.1f attempts on average" % (
            block[0]["scene"], block[-1]["scene"], sum(r["seconds"] for r in block) / len(block),
            sum(r["attempts"] for r in block) / len(block)))
    return out


def summary(rs):
    cleared = [r for r in rs if r["clearing"] is not None]
    worst = max((r["attempts"] for r in rs), default=0)
    total = sum(r["seconds"] for r in rs)
    return ("%d levels played, %d cleared, %d attempts (at most %d for one level), %.1f game seconds"
            % (len(rs), len(cleared), sum(r["attempts"] for r in rs), worst, total))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("report")
    parser.add_argument("--markdown", action="store_true", help="a Markdown table")
    parser.add_argument("--content", help="the content folder, for what each level holds")
    args = parser.parse_args()
    with open(args.report) as f:
        attempts, problems = read(f)
    for p in problems:
        print("difficulty: %s: %s" % (args.report, p), file=sys.stderr)
    rs = rows(levels(attempts))
    holds = {r["path"]: contents(args.content, r["path"]) for r in rs} if args.content else None
    print(table(rs, args.markdown, holds))
    print()
    for line in by_fives(rs):
        print(("- " if args.markdown else "") + line)
    print()
    print(summary(rs))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
