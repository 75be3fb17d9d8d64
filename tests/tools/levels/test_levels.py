"""The level tools: the shipped levels are what their tables write, composed levels are laid out
as their pieces say, and the difficulty report reads the bot's attempts right.

    python3 -m unittest discover -s tests/tools/levels   (ctest runs it as levels_tools)"""
import io
import json
import os
import sys
import unittest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
TOOLS = os.path.join(ROOT, "tools", "levels")
CONTENT = os.environ.get("QUORVEL_CONTENT_DIR", os.path.join(ROOT, "content"))
sys.path.insert(0, TOOLS)
sys.path.insert(0, os.path.join(ROOT, "tests", "tools"))

import compose as c  # noqa: E402
import difficulty  # noqa: E402
import make_levels  # noqa: E402
import regenerated  # noqa: E402


class ShippedLevels(unittest.TestCase):
    def test_the_generators_write_the_shipped_files_byte_for_byte(self):
        # A level edited by hand, or a table changed without writing the levels again, shows here.
        tools = [os.path.join(TOOLS, tool) for tool in ("make_levels.py", "make_bonus.py")]
        self.assertEqual(regenerated.changed_by(tools, CONTENT), [])

    def test_thirty_levels_each_with_enemies_to_clear(self):
        self.assertGreaterEqual(len(make_levels.LEVELS), 30)
        for level in make_levels.LEVELS:
            bosses = level["boss"] if isinstance(level["boss"], list) else [level["boss"]] if level["boss"] else []
            self.assertTrue(level["enemies"] or bosses, level["name"])


    def test_a_bonus_level_leads_on_to_the_level_after_the_one_it_was_offered_at(self):
        # The offer goes by level number, the way on by the graph: over several rounds, a bonus
        # level offered after a level must lead to the level that level leads to, or the player
        # is sent back to one already played.
        with open(os.path.join(CONTENT, "level/BonusLevelManager.asset.json")) as f:
            manager = json.load(f)["fields"]
        with open(os.path.join(CONTENT, "graphs/Levels.asset.json")) as f:
            graph = json.load(f)["fields"]
        nodes = {n["_sceneHandle"]["$asset"]: n["_connections"][0]["_to"]["$asset"].split("#")[0]
                 for n in graph["_nodes"]}
        handles = [h["$asset"] for h in manager["_bonusLevelHandles"]]
        frequency = manager["_frequency"]
        level = graph["_entryNode"]["_connection"]["$asset"].split("#")[0]
        for number in range(1, 10 * len(make_levels.LEVELS)):
            after = nodes[level]
            if number % frequency == 0:
                bonus = handles[((number - 1) // frequency) % len(handles)]
                self.assertEqual(nodes[bonus], after, "%s offered at level number %d" % (bonus, number))
            level = after


class Compose(unittest.TestCase):
    def test_pits_cut_the_ground_and_the_ground_runs_past_the_last_piece(self):
        level = c.compose("T", (1, 1, 1), [c.guards(1), c.pit(3.0), c.guards(1)])
        (g0, g1, _), (h0, h1, _) = level["ground"]
        self.assertEqual(g0, -6.0)
        self.assertAlmostEqual(h0 - g1, 3.0)
        self.assertEqual(level["spikes"], [(g1, h0, -0.8)])
        self.assertGreater(h1, max(x for x, _ in level["enemies"]) + 3)
        # Everything stands on something: no enemy over the pit.
        for x, y in level["enemies"]:
            self.assertFalse(g1 < x < h0)

    def test_pieces_follow_each_other_left_to_right(self):
        level = c.compose("T", (1, 1, 1), [c.saw(), c.press(), c.barrels(2, 1), c.glass(), c.wall(), c.boss()])
        xs = [h[1] for h in level["hazards"]]
        self.assertEqual(xs, sorted(xs))
        self.assertGreater(level["boss"][0][0], xs[-1])
        self.assertEqual([h[0] for h in level["hazards"]],
                         ["Saw", "Press", "ExplosiveBarrel", "ExplosiveBarrel", "TransparentWall", "ShatteringWall"])

    def test_a_key_inside_a_character_is_refused(self):
        cases = [([c.guards(1), c.key(1.2, back=1.5)], True),     # in the guard's chest
                 ([c.guards(1), c.key(2.8, back=1.5)], False),    # over its head
                 ([c.ledge(1.4, key=True)], False),               # the ledge's own key clears its guard
                 ([c.hostage(), c.key(0.5, back=1.0)], True)]     # hostages hide keys too
        for pieces, refused in cases:
            with self.subTest(pieces=len(pieces), refused=refused):
                if refused:
                    with self.assertRaises(ValueError):
                        c.compose("T", (1, 1, 1), pieces)
                else:
                    c.compose("T", (1, 1, 1), pieces)

    def test_the_hero_is_hurt_by_the_share_the_level_asks_and_never_by_a_press(self):
        def multiplier(kind, hurt):
            placed = make_levels.hazard(kind, 0, 0, 0, hurt=hurt)
            return placed["overrides"]["DamageDealer"]["_multipliers"][0]["multiplier"]
        for kind, hurt, want in [("Saw", 0, 0), ("Saw", 0.1, 0.01), ("ExplosiveBarrel", 0.15, 0.1),
                                 ("Press", 0.3, 0)]:
            with self.subTest(kind=kind, hurt=hurt):
                self.assertAlmostEqual(multiplier(kind, hurt), want)
        for kind in ("TransparentWall", "ShatteringWall"):
            self.assertNotIn("overrides", make_levels.hazard(kind, 0, 0, 0, height=1.5, hurt=0.3))


def attempt(level, scene, result, n, seconds, kills=1, coins=(0, 10)):
    return json.dumps(dict(level=level, scene="scenes/levels/%s.scene.json" % scene, result=result, attempt=n,
                           frames=int(seconds * 60), game_seconds=seconds, kills=kills,
                           coins_before=coins[0], coins_after=coins[1]))


class Difficulty(unittest.TestCase):
    def test_retries_fold_into_their_level_and_a_level_given_up_says_so(self):
        lines = [attempt(1, "Level1", "cleared", 1, 4.0),
                 attempt(2, "Level2", "timeout", 1, 45.0, 0, (10, 10)),
                 attempt(2, "Level2", "cleared", 2, 12.5, 3, (10, 70)),
                 # The same level again (the graph went round): a new row, not a fourth attempt.
                 attempt(2, "Level2", "cleared", 1, 9.0),
                 attempt(3, "Level3", "timeout", 1, 45.0), attempt(3, "Level3", "timeout", 2, 45.0)]
        attempts, problems = difficulty.read(lines)
        self.assertEqual(problems, [])
        rows = difficulty.rows(difficulty.levels(attempts))
        self.assertEqual([(r["scene"], r["attempts"]) for r in rows],
                         [("Level1", 1), ("Level2", 2), ("Level2", 1), ("Level3", 2)])
        self.assertEqual((rows[1]["seconds"], rows[1]["clearing"], rows[1]["kills"], rows[1]["coins"]),
                         (57.5, 12.5, 3, 60))
        self.assertEqual((rows[3]["result"], rows[3]["clearing"]), ("given up after timeout", None))
        text = difficulty.table(rows, markdown=False)
        self.assertIn("given up after timeout", text)
        self.assertEqual(difficulty.summary(rows),
                         "4 levels played, 3 cleared, 6 attempts (at most 2 for one level), 160.5 game seconds")

    def test_bad_lines_are_reported_and_skipped(self):
        lines = ["", "not json", json.dumps({"level": 1}), "[1, 2]", attempt(1, "Level1", "cleared", 1, 3.0)]
        attempts, problems = difficulty.read(lines)
        self.assertEqual(len(attempts), 1)
        self.assertEqual([p.split(":")[0] for p in problems], ["line 2", "line 3", "line 4"])

    def test_markdown_rows_and_what_each_level_holds(self):
        rows = difficulty.rows(difficulty.levels(difficulty.read([attempt(1, "Level21", "cleared", 1, 20.0)])[0]))
        holds = {rows[0]["path"]: difficulty.contents(CONTENT, rows[0]["path"])}
        self.assertEqual(holds[rows[0]["path"]]["bosses"], 1)
        self.assertTrue(holds[rows[0]["path"]]["hurts"])
        table = difficulty.table(rows, markdown=True, holds=holds).splitlines()
        self.assertEqual(len(table), 3)
        self.assertTrue(table[2].startswith("| 1 | Level21 | 1 | cleared | 20.0 | 20.0 |"), table[2])
        self.assertTrue(table[2].endswith("| yes | `##########` |"), table[2])
        self.assertIsNone(difficulty.contents(CONTENT, "scenes/levels/Nowhere.scene.json"))


if __name__ == "__main__":
    unittest.main()
