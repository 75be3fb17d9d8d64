#!/usr/bin/env python3
"""Writes the bonus levels: their scenes (content/scenes/bonus/BonusN.scene.json) with key spots,
their scene handles, their nodes in the level graph, the build list entries, the bonus level
manager and the offer screen (content/ui/bonus/BonusLevels.prefab.json). Run it after
make_levels.py, which writes the graph and the build list afresh:
    tools/levels/make_bonus.py content"""
import json
import os
import sys
import uuid

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "screens"))
import make_levels  # noqa: E402
import screenkit as ui  # noqa: E402
from compose import barrels, boss, compose, glass, guards, key, ledge, saw  # noqa: E402

NAMESPACE = uuid.UUID("b7d4c1e2-5a3f-4e8b-9c6d-2f1a0e9b8c37")
FREQUENCY = 5

# Like the levels' table, with the keys' spots (x, y). One bonus level for every fifth level of the
# first round, in the order they are offered, each leading on to the level after the one it was
# offered at (after the last, play goes round again from the first).
BONUS = [
    # A reward, not a test: the ledges are low enough for a first hop.
    dict(name="Key Hunt", ground=[(-6, 20, 0)], platforms=[(6, 1.0, 3.0), (12, 1.3, 3.0)], spikes=[],
         enemies=[(6, 1.0), (12, 1.3), (16, 0)], hostages=[], boss=None, sky=(0.98, 0.85, 0.45),
         keys=[(3, 0.6), (6, 3.4), (9, 0.6), (12, 3.7), (18, 0.6)]),
    dict(name="Brawl", ground=[(-6, 22, 0)], platforms=[], spikes=[],
         enemies=[(4, 0), (6, 0), (8, 0), (10, 0), (12, 0), (14, 0)], hostages=[], boss=None,
         sky=(0.95, 0.6, 0.75), keys=[(5, 0.6), (9, 0.6), (13, 0.6)]),
    dict(name="Sky Steps", ground=[(-6, 4, 0), (16, 24, 0)], platforms=[(6, 1.0, 2.5), (10, 2.0, 2.5), (14, 1.0, 2.5)],
         spikes=[(4, 16, -0.8)], enemies=[(10, 2.0), (19, 0)], hostages=[], boss=None, sky=(0.6, 0.9, 0.95),
         keys=[(6, 1.6), (10, 2.6), (14, 1.6), (21, 0.6)]),
    # The later ones are laid out from the levels' pieces; their hazards spare the hero.
    compose("Fireworks", (0.98, 0.7, 0.5), [key(0.6, back=-0.8), barrels(3, 2), key(2.4, back=1.4),
                                            barrels(2, 1), key(2.4, back=1.4), barrels(3, 2), key(0.6)]),
    compose("Glass Garden", (0.7, 0.95, 0.8), [glass(1.1), key(2.0, back=3.2), glass(1.1), key(2.0, back=3.2),
                                               ledge(1.2, key=True), glass(1.1, guard=False), key(0.6, back=0.2),
                                               guards(1)]),
    compose("Brute Party", (0.95, 0.55, 0.6), [key(0.6), boss(), barrels(2, 0), key(2.2, back=1.2),
                                               boss(), saw(guard=False), key(1.6, back=1.0), boss()]),
]
for _i, _bonus in enumerate(BONUS):
    _then = (_i + 1) * FREQUENCY + 1
    _bonus["then"] = _then if _then <= len(make_levels.LEVELS) else 1

def guid(i):
    return str(uuid.uuid5(NAMESPACE, "Bonus%d" % (i + 1)))


def bonus_scene(i, level):
    level["index"] = 0
    scene = make_levels.level_scene(level)
    for obj in scene["objects"][0]["children"]:
        if obj["name"] == "Backdrop":
            obj["components"][1]["fields"]["_materials"] = [{"$asset": "bonus/materials/Sky%d" % (i + 1)}]
    spots = [{"name": "KeySpot%d" % k, "position": [x, y, 0], "components": [{"type": "KeySpawnpoint", "fields": {
        "_keyPrefab": {"$asset": "level/pickups/Key", "component": "Pickupable"}}}]} for k, (x, y) in enumerate(level["keys"])]
    scene["objects"].append({"name": "Keys", "children": spots})
    return scene


def handle(i, level):
    h = make_levels.handle(i, level)
    h["fields"]["_guid"]["_GUID"] = guid(i)
    h["fields"]["_buildPath"] = "scenes/bonus/Bonus%d.scene.json" % (i + 1)
    h["children"][2]["fields"]["_name"]["_constantValue"] = "Bonus %d: %s" % (i + 1, level["name"])
    return h


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else "content"
    w = make_levels.write
    for i, level in enumerate(BONUS):
        w(os.path.join(content, "scenes/bonus/Bonus%d.scene.json" % (i + 1)), bonus_scene(i, level))
        w(os.path.join(content, "scenes/handles/Bonus%d.asset.json" % (i + 1)), handle(i, level))
        w(os.path.join(content, "bonus/materials/Sky%d.asset.json" % (i + 1)), make_levels.material(level["sky"]))

    # Bonus levels are nodes of the level graph; each leads on to a level of the main line.
    graph_path = os.path.join(content, "graphs/Levels.asset.json")
    graph = json.load(open(graph_path))
    nodes = [n for n in graph["fields"]["_nodes"] if "/Bonus" not in n["_sceneHandle"]["$asset"]]
    for i, level in enumerate(BONUS):
        nodes.append({"_sceneHandle": {"$asset": "scenes/handles/Bonus%d" % (i + 1)},
                      "_connections": [{"_from": {"$asset": "scenes/handles/Bonus%d#Exit" % (i + 1)},
                                        "_to": {"$asset": "scenes/handles/Level%d#Entry" % level["then"]}}]})
    graph["fields"]["_nodes"] = nodes
    w(graph_path, graph)

    build_path = os.path.join(content, "build.json")
    build = json.load(open(build_path))
    build["scenes"] = [s for s in build["scenes"] if not s.startswith("scenes/bonus/")]
    build["scenes"] += ["scenes/bonus/Bonus%d.scene.json" % (i + 1) for i in range(len(BONUS))]
    w(build_path, build, 2)

    w(os.path.join(content, "level/BonusLevelManager.asset.json"), {"type": "BonusLevelManager", "fields": {
        "_frequency": FREQUENCY,
        "_bonusLevelHandles": [{"$asset": "scenes/handles/Bonus%d" % (i + 1)} for i in range(len(BONUS))],
        "_levelNumber": {"$asset": "data/LevelNumber"}}}, 2)

    B = "BonusLevelsScreen/Menus/BonusLevels"
    menu = ui.obj("BonusLevels", [ui.stretch(), ui.image(ui.DIM)], [
        ui.obj("Panel", [ui.rect((0, 100), (860, 900)), ui.image(ui.PANEL, "ui/sprites/Panel", True, True)], [
            ui.label("Title", "Bonus level!", (0, 320), (760, 120), 80, ui.GOLD),
            ui.label("Caption", "Keys and coins wait inside", (0, 220), (760, 70), 40),
            ui.obj("Key", [ui.rect((0, -40), (260, 260)), ui.image(ui.GOLD, "ui/sprites/JoystickKnob", False)])]),
        ui.video_button(B, "Play", "Play", (0, -450), (520, 160)),
        ui.button("NoThanks", "No, thanks", (0, -640), (360, 100), [ui.call(B, "BonusLevelsMenu", "NextLevel")],
                  ui.GREY, font=36)])
    menu["components"].append({"type": "BonusLevelsMenu", "fields": {
        "_type": "Overlay", "_adButton": ui.ref(B + "/Play", "RewardAdButton"),
        "_bonusLevelManager": {"$asset": "level/BonusLevelManager"}, "_nextLevel": {"$asset": "events/NextLevel"}}})
    ui.write(content, "ui/bonus/BonusLevels.prefab.json", {"root": ui.canvas("BonusLevelsScreen", [
        ui.obj("Menus", [ui.stretch(), {"type": "MenuGroup"}], [menu])], order=18)})


if __name__ == "__main__":
    main()
