#!/usr/bin/env python3
"""Writes the game's levels from the table below: each level's scene
(content/scenes/levels/LevelN.scene.json), its scene handle, the world graph that links them in
order, and the build list. Levels are side views: everything plays in the x-y plane at z = 0.
The same table always writes the same bytes.

    tools/levels/make_levels.py content
"""
import json
import math
import os
import sys
import uuid

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compose import (barrels, boss, compose, gap, glass, guards, hostage, key, ledge, pit, press,  # noqa: E402
                     saw, stairs, wall)

# The first five keep the identifiers saves already hold.
KNOWN_GUIDS = [
    "15dc8e41-1d12-4045-a24d-2c7d26e8926c",
    "e5a87dbc-c9ae-4050-837f-1801a9fa210d",
    "cbc256e4-ea3d-45c0-a583-aa1239ae0a67",
    "0b44aa0d-a40e-4929-aaf6-8c3e6bfe8c55",
    "5ef83cf7-a816-4238-a7e9-87fad9653a89",
]
NAMESPACE = uuid.UUID("6f1c2a52-9d0e-4a51-b4a5-3c2d0e7d9a10")

GROUND_LAYER = 12
HAZARD_LAYER = 11

# Each level: ground pieces (x from, x to, top), platforms (centre x, top, width), spike pits
# (x from, x to, floor), enemies (x, y), hostages (x, y), the boss (x, y) or None, the weapon the
# hero's right hand holds by default, and the sky's colour.
LEVELS = [
    dict(name="First Blood", ground=[(-6, 14, 0)], platforms=[], spikes=[],
         enemies=[(4, 0)], hostages=[], boss=None, sky=(0.55, 0.75, 0.95)),
    dict(name="Two Guards", ground=[(-6, 18, 0)], platforms=[], spikes=[],
         enemies=[(4, 0), (7.5, 0)], hostages=[(-3, 0)], boss=None, sky=(0.6, 0.78, 0.95)),
    dict(name="Step Up", ground=[(-6, 20, 0)], platforms=[(8, 1.2, 3)], spikes=[],
         enemies=[(4, 0), (8, 1.2)], hostages=[], boss=None, sky=(0.95, 0.75, 0.55)),
    dict(name="The Gap", ground=[(-6, 5, 0), (8, 20, 0)], platforms=[], spikes=[(5, 8, -0.8)],
         enemies=[(3.5, 0), (10, 0)], hostages=[(14, 0)], boss=None, sky=(0.5, 0.7, 0.9)),
    dict(name="Crowd", ground=[(-6, 22, 0)], platforms=[(10, 1.5, 3)], spikes=[],
         enemies=[(4, 0), (6.5, 0), (10, 1.5)], hostages=[(-3, 0)], boss=None, sky=(0.7, 0.6, 0.85)),
    dict(name="High Ground", ground=[(-6, 6, 0), (9, 22, 0)], platforms=[(7.5, 1.0, 2.5), (13, 2.2, 3)],
         spikes=[(6, 9, -0.8)], enemies=[(4, 0), (13, 2.2), (17, 0)], hostages=[], boss=None,
         sky=(0.95, 0.65, 0.5)),
    dict(name="Hostage Run", ground=[(-6, 24, 0)], platforms=[(6, 1.4, 2.5), (12, 1.4, 2.5)], spikes=[],
         enemies=[(4, 0), (6, 1.4), (12, 1.4), (15, 0)], hostages=[(9, 0), (18, 0)], boss=None,
         sky=(0.55, 0.85, 0.75)),
    dict(name="Spike Alley", ground=[(-6, 4, 0), (7, 12, 0), (15, 24, 0)], platforms=[],
         spikes=[(4, 7, -0.8), (12, 15, -0.8)], enemies=[(3, 0), (9.5, 0), (18, 0)],
         hostages=[(21, 0)], boss=None, sky=(0.8, 0.55, 0.55)),
    dict(name="Tower", ground=[(-6, 24, 0)], platforms=[(6, 1.2, 2.5), (9, 2.4, 2.5), (12, 3.6, 2.5)],
         spikes=[], enemies=[(4, 0), (6, 1.2), (9, 2.4), (12, 3.6), (16, 0)], hostages=[(-3, 0)],
         boss=None, sky=(0.5, 0.6, 0.8)),
    dict(name="The Brute", ground=[(-6, 20, 0)], platforms=[], spikes=[],
         enemies=[(4, 0)], hostages=[(-3, 0)], boss=(9, 0), sky=(0.35, 0.3, 0.45)),
    dict(name="Saw Mill", ground=[(-6, 20, 0)], platforms=[], spikes=[],
         enemies=[(5, 0), (10, 0)], hostages=[], boss=None, sky=(0.6, 0.7, 0.6),
         hazards=[("Saw", 6.2, 0.3), ("Saw", 11.2, 0.3)], keys=[(3, 1.2)]),
    dict(name="The Crusher", ground=[(-6, 20, 0)], platforms=[], spikes=[],
         enemies=[(6.6, 0), (10.6, 0)], hostages=[(-3, 0)], boss=None, sky=(0.75, 0.7, 0.55),
         hazards=[("Press", 5, 1.7), ("Press", 9, 1.7)]),
    dict(name="Powder Keg", ground=[(-6, 20, 0)], platforms=[], spikes=[],
         enemies=[(6, 0), (9.5, 0)], hostages=[], boss=None, sky=(0.85, 0.55, 0.4),
         hazards=[("ExplosiveBarrel", 3.5, 0), ("ExplosiveBarrel", 5, 0), ("ExplosiveBarrel", 8.5, 0)]),
    dict(name="Breakthrough", ground=[(-6, 20, 0)], platforms=[], spikes=[],
         enemies=[(7, 0), (10, 0)], hostages=[(13, 0)], boss=None, sky=(0.55, 0.6, 0.75),
         hazards=[("ShatteringWall", 4, 0)], keys=[(8.5, 1.2)]),
    dict(name="Gauntlet", ground=[(-6, 26, 0)], platforms=[(12, 1.2, 3)], spikes=[],
         enemies=[(4, 0), (12, 1.2), (16, 0)], hostages=[(20, 0)], boss=(18, 0), sky=(0.4, 0.35, 0.5),
         hazards=[("ExplosiveBarrel", 5, 0), ("Saw", 8, 0.3), ("ShatteringWall", 14, 0), ("Press", 16, 1.7)],
         keys=[(10, 1.5)]),
]

# Keys lying on the way in some of the first levels.
for _i, _keys in ((1, [(1.8, 1.2)]), (4, [(8.5, 2.6)]), (7, [(9.5, 1.2)])):
    LEVELS[_i]["keys"] = _keys

# From here on the levels are put together from pieces (compose.py), each bringing in something
# the earlier ones had not combined; from the twenty-first the hazards hurt the hero a little, then
# more.
LEVELS += [
    compose("Glass House", (0.62, 0.82, 0.9), [guards(1), glass(), key(2.2, back=2.4), guards(1), hostage()]),
    compose("Saw Steps", (0.9, 0.8, 0.6), [saw(), stairs(2), key(1.4, back=0.6), hostage(guarded=True)]),
    compose("Chain Reaction", (0.9, 0.6, 0.45), [barrels(3, 2), gap(1), barrels(1, 1, top=1.3), key(2.6, back=3.0)],
            hostage_behind=True),
    compose("Press Line", (0.7, 0.72, 0.6), [press(), hostage(), press(), pit(2.6), guards(1)]),
    compose("Glass and Brick", (0.58, 0.66, 0.8), [wall(), glass(), ledge(1.4, key=True), guards(1)]),
    compose("Brute Pit", (0.42, 0.34, 0.42), [guards(1), pit(3), barrels(2, 0), boss(), hostage()], hurt=0.1),
    compose("Blade Over the Gap", (0.55, 0.72, 0.88), [ledge(1.2), pit(3.4, saw_over=True), key(2.6, back=2.1),
                                                      guards(2), hostage()], hurt=0.1),
    compose("Twin Brutes", (0.45, 0.3, 0.35), [gap(1.5), glass(1.1, guard=False), boss(), barrels(2, 0), boss()],
            hurt=0.1, hostage_behind=True),
    compose("Crusher Tower", (0.66, 0.6, 0.72), [press(), stairs(3, enemies="top"), key(3.0, back=4.5),
                                                 guards(1), saw(guard=False), hostage()], hurt=0.12),
    compose("Powder Isles", (0.88, 0.52, 0.42), [guards(1), pit(2.4), barrels(2, 1), pit(2.4),
                                                   barrels(1, 2), key(1.4, back=6.6)], hurt=0.12),
    compose("Through the Glass", (0.6, 0.85, 0.85), [glass(), key(2.4, back=3.2), guards(1), glass(), saw(),
                                                     guards(1)], hurt=0.12),
    compose("Rescue Run", (0.6, 0.8, 0.6), [hostage(guarded=True), saw(), hostage(), press(), hostage(guarded=True),
                                            key(1.2), guards(2)], hurt=0.15),
    compose("Demolition", (0.62, 0.5, 0.4), [wall(), barrels(2, 1), wall(guard=False), press(), boss(),
                                             key(2.4, back=8.6), guards(1)], hurt=0.15),
    compose("The Long Way", (0.5, 0.55, 0.7), [guards(2), pit(2.6), saw(), glass(), barrels(2, 1),
                                               ledge(1.3, key=True), hostage()], hurt=0.15),
    compose("Last Stand", (0.35, 0.25, 0.35), [wall(), pit(2.6, saw_over=True), key(2.6, back=2.1),
                                               boss(guard=True), barrels(3, 1), boss(), guards(1), hostage()],
            hurt=0.2, hostage_behind=True),
]
HERO_HANDS = {
    "Left": "Hero/Physical/Hips/Spine/Chest/UpperChest/LeftShoulder/LeftUpperArm/LeftLowerArm",
    "Right": "Hero/Physical/Hips/Spine/Chest/UpperChest/RightShoulder/RightUpperArm/RightLowerArm",
}


def guid(i):
    if i < len(KNOWN_GUIDS):
        return KNOWN_GUIDS[i]
    return str(uuid.uuid5(NAMESPACE, "Level%d" % (i + 1)))


def box(name, centre, size, material, layer=GROUND_LAYER, trigger=False, extra=None):
    comps = [{"type": "MeshFilter", "fields": {"_primitive": "Cube"}},
             {"type": "MeshRenderer", "fields": {"_materials": [{"$asset": material}]}},
             {"type": "BoxCollider", "fields": {"_isTrigger": trigger}}]
    comps += extra or []
    return {"name": name, "layer": layer, "position": [round(c, 3) for c in centre],
            "scale": [round(s, 3) for s in size], "components": comps}


def scenery(level):
    objects = []
    for i, (x0, x1, top) in enumerate(level["ground"]):
        # Grass to stand on over a bank of soil.
        objects.append(box("Ground%d" % i, ((x0 + x1) / 2, top - 0.15, 0.5), (x1 - x0, 0.3, 3), "levels/materials/Ground"))
        # The soil is solid too: a pit's sides are walls, not a gap under the grass to crawl into.
        objects.append(box("Soil%d" % i, ((x0 + x1) / 2, top - 2.3, 0.5), (x1 - x0 - 0.1, 4, 2.9), "levels/materials/Soil"))
    for i, (x, top, w) in enumerate(level["platforms"]):
        objects.append(box("Platform%d" % i, (x, top - 0.2, 0.3), (w, 0.4, 2), "levels/materials/Platform"))
    for i, (x0, x1, floor) in enumerate(level["spikes"]):
        objects.append(box("Pit%d" % i, ((x0 + x1) / 2, floor - 1, 0), (x1 - x0, 2, 4), "levels/materials/Rock"))
        # The spikes at the bottom; they hurt once the level's hazards have a wielder to deal for.
        objects.append(box("Spikes%d" % i, ((x0 + x1) / 2, floor + 0.25, 0), (x1 - x0, 0.5, 2),
                           "levels/materials/Spikes", layer=HAZARD_LAYER, trigger=True))
    # Back wall and the far hills, so the picture has depth.
    xs = [x for g in level["ground"] for x in g[:2]]
    x0, x1 = min(xs) - 10, max(xs) + 10
    # Unseen glass in front and behind keeps the play in the x-y plane.
    for name, z in (("FrontGlass", -1.5), ("BackGlass", 1.5)):
        objects.append({"name": name, "layer": GROUND_LAYER, "position": [(x0 + x1) / 2, 5, z],
                        "scale": [x1 - x0, 30, 1], "components": [{"type": "BoxCollider"}]})
    # Unseen walls at both ends of the ground: a body knocked past the last of it would fall for
    # ever, and an enemy out of reach leaves a level that cannot be cleared.
    for name, x in (("LeftEnd", min(xs) - 0.5), ("RightEnd", max(xs) + 0.5)):
        objects.append({"name": name, "layer": GROUND_LAYER, "position": [x, 5, 0], "scale": [1, 30, 4],
                        "components": [{"type": "BoxCollider"}]})
    objects.append({"name": "Backdrop", "position": [(x0 + x1) / 2, 4, 6], "scale": [x1 - x0 + 20, 20, 0.2],
                    "components": [{"type": "MeshFilter", "fields": {"_primitive": "Cube"}},
                                   {"type": "MeshRenderer", "fields": {"_materials": [{"$asset": "levels/materials/Sky%d" % level["index"]}]}}]})
    for i in range(int((x1 - x0) // 7)):
        x = x0 + 3 + i * 7
        h = 2 + (i * 37 % 5) * 0.6
        objects.append({"name": "Hill%d" % i, "position": [x, h / 2 - 1, 4.5], "scale": [5, h, 1],
                        "components": [{"type": "MeshFilter", "fields": {"_primitive": "Cube"}},
                                       {"type": "MeshRenderer", "fields": {"_materials": [{"$asset": "levels/materials/Hill"}]}}]})
    return {"name": "Scenery", "children": objects}


def character(prefab, name, x, y, facing=-90):
    # Side view: the hero faces right, everyone else faces the hero. Each is pointed at from the
    # screen edge while out of view.
    return {"prefab": prefab, "name": name, "position": [x, y, 0], "rotation": [0, facing, 0],
            "children": [{"name": "Waypoint", "components": [{"type": "WaypointModule"}]}]}


# What one hit of each hazard deals (their prefabs' dealers), so a level can say how much of the
# hero's health (100) a hit takes. A press keeps hitting while the hero is under it, so it never
# hurts the hero: it would only ever kill.
HAZARD_DAMAGE = {"Saw": 1000, "ExplosiveBarrel": 150, "Press": None}


def hazard(kind, i, x, y, height=None, hurt=0):
    # Walls stand across the way; blades spin in the plane of play. The hazards are weapons for
    # the hero too: they knock it about, and hurt it only as the level's `hurt` says (the share of
    # its health one hit takes).
    turn = 90 if kind in ("ShatteringWall", "TransparentWall") else 0
    placed = {"prefab": "level/hazards/" + kind, "name": "%s%d" % (kind, i), "position": [x, y, 0],
              "rotation": [0, turn, 0]}
    if kind == "TransparentWall":
        placed["scale"] = [3, height or 2, 0.2]
    elif kind in HAZARD_DAMAGE:
        damage = HAZARD_DAMAGE[kind]
        multiplier = round(hurt * 100 / damage, 4) if hurt and damage else 0
        placed["overrides"] = {"DamageDealer": {"_multipliers": [
            {"team": {"$asset": "characters/teams/Heroes"}, "multiplier": multiplier}]}}
    return placed


# The camera: the rig drives the main camera after a target that a follower on the hero drags
# over the plane of play, a little ahead and above the hips so the hero sits left of centre with
# the way on; barrel blasts shake it. A boss fight pulls it back so the brute fits; a level's own
# "camera" entry overrides any of these.
CAMERA = dict(lead=(2.4, 1.1), distance=19, pitch=-76, fov=44)
BOSS_CAMERA = dict(lead=(2.8, 1.4), distance=22)
# A portrait screen is narrow: the view opens wider where the nearest enemy stands too far ahead to
# be seen from the start, until it stands this far inside the right edge (in half-widths).
SCREEN_ASPECT = 540 / 960
ENEMY_INSIDE = 0.12


def camera(level, hero):
    framing = dict(CAMERA, **(BOSS_CAMERA if level.get("boss") else {}), **level.get("camera", {}))
    lead_x, lead_y = framing["lead"]
    boss = level.get("boss")
    foes = level["enemies"] + (boss if isinstance(boss, list) else [boss] if boss else [])
    if foes and "camera" not in level:
        half_width = framing["distance"] * math.tan(math.radians(framing["fov"] / 2)) * SCREEN_ASPECT
        reach = lead_x + (1 - ENEMY_INSIDE) * half_width
        nearest = min(abs(foe[0]) for foe in foes) + 0.5  # to the far side of the body
        if nearest > reach:
            scale = nearest / reach
            framing["distance"] = round(framing["distance"] * scale, 2)
            lead_x = round(lead_x * scale, 2)
    # The follower leaves the body when the hero is set up; the turn undoes the hero's facing, so
    # the lead points along the level.
    hero.setdefault("children", []).append({"name": "CameraFollow", "rotation": [0, -90, 0], "components": [
        {"type": "CameraTargetFollower", "fields": {"target": {"$object": "Hero/Physical/Hips"}, "_axis": [1, 1, 0]}}],
        "children": [{"name": "CameraTarget", "position": [lead_x, lead_y, 0], "components": [
            {"type": "CameraTarget", "fields": {
                "m_overrideCameraSettings": True, "_autoselectOnStart": True,
                "settings": {"offset": [0, framing["distance"]], "rotation": [framing["pitch"], 0, 0],
                             "fov": framing["fov"]}}}]}]})
    return [{"prefab": "cameras/CameraRig", "name": "Camera Rig"}]


def level_scene(level):
    objects = [scenery(level)]
    hero = {"prefab": "levels/Player", "position": [0, 0, 0], "rotation": [0, 90, 0],
            "overrides": {"Controls": {"RagdollLauncher": {
                "_input": {"_directReference": {"$object": "UI/Joystick", "component": "Joystick"}}}}}}
    objects.append(hero)
    for i, (x, y) in enumerate(level["enemies"]):
        objects.append(character("characters/prefabs/Enemy", "Enemy%d" % i, x, y))
    for i, (x, y) in enumerate(level["hostages"]):
        objects.append(character("characters/prefabs/Hostage", "Hostage%d" % i, x, y))
    # One brute, or a list of them.
    bosses = level["boss"] if isinstance(level["boss"], list) else [level["boss"]] if level["boss"] else []
    for i, (x, y) in enumerate(bosses):
        objects.append(character("characters/prefabs/Boss", "Boss%s" % (i or ""), x, y))
    for i, placed in enumerate(level.get("hazards", [])):
        objects.append(hazard(placed[0], i, *placed[1:], hurt=level.get("hurt", 0)))
    for i, (x, y) in enumerate(level.get("keys", [])):
        objects.append({"prefab": "level/pickups/Key", "name": "Key%d" % i, "position": [x, y, 0]})
    objects += camera(level, hero)
    objects.append({"name": "UI", "layer": 5, "components": [
        {"type": "RectTransform"}, {"type": "Canvas"},
        {"type": "CanvasScaler", "fields": {"_uiScaleMode": "ScaleWithScreenSize",
                                            "_referenceResolution": [1080, 1920], "_matchWidthOrHeight": 0.5}}],
        "children": [{"prefab": "ui/Joystick", "name": "Joystick"}]})
    objects.append({"prefab": "level/Waypoints", "name": "Waypoints"})
    objects.append({"name": "Level Play", "components": [{"type": "LevelPacer", "fields": {
        "_levelStarted": {"$asset": "events/LevelStarted"},
        "_levelCleared": {"$asset": "events/LevelCleared"},
        "_levelFailed": {"$asset": "characters/events/LevelFailed"},
        "_nextLevel": {"$asset": "events/NextLevel"},
        "_restart": {"$asset": "events/Restart"}}}]})
    return {"objects": objects}


def handle(i, level):
    return {"type": "SceneHandle", "fields": {
        "_guid": {"idType": "GUID", "_GUID": guid(i)},
        "_buildPath": "scenes/levels/Level%d.scene.json" % (i + 1),
        "_buildHasRefernece": True,
        "_sceneContext": {"$asset": "contexts/SceneContexts#Level"}},
        "children": [{"name": "Entry", "type": "SceneHandlePassage"},
                     {"name": "Exit", "type": "SceneHandlePassage"},
                     {"name": "Info", "type": "BaseDataProperty", "fields": {"_name": {
                         "_referenceType": "Constant", "_constantValue": "Level %d: %s" % (i + 1, level["name"])}}}]}


def graph(count):
    nodes = []
    for i in range(count):
        # After the last level the game goes round again from the first: a round as long as the
        # bonus levels' cycle (six offers five levels apart) keeps each bonus level's fixed
        # successor the level after the one it was offered at in every round.
        to = i + 2 if i + 1 < count else 1
        nodes.append({"_sceneHandle": {"$asset": "scenes/handles/Level%d" % (i + 1)},
                      "_connections": [{"_from": {"$asset": "scenes/handles/Level%d#Exit" % (i + 1)},
                                        "_to": {"$asset": "scenes/handles/Level%d#Entry" % to}}]})
    return {"type": "WorldGraphObject", "fields": {
        "_entryNode": {"_connection": {"$asset": "scenes/handles/Level1#Entry"}}, "_nodes": nodes}}


def material(colour):
    return {"type": "Material", "fields": {"_color": [round(c, 3) for c in colour] + [1]}}


def write(path, data, indent=1):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=indent)
        f.write("\n")


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else "content"
    for i, level in enumerate(LEVELS):
        level["index"] = i + 1
        write(os.path.join(content, "scenes/levels/Level%d.scene.json" % (i + 1)), level_scene(level))
        write(os.path.join(content, "scenes/handles/Level%d.asset.json" % (i + 1)), handle(i, level))
        write(os.path.join(content, "levels/materials/Sky%d.asset.json" % (i + 1)), material(level["sky"]))
    write(os.path.join(content, "graphs/Levels.asset.json"), graph(len(LEVELS)))
    for name, colour in [("Ground", (0.42, 0.55, 0.3)), ("Platform", (0.55, 0.42, 0.3)),
                         ("Rock", (0.35, 0.33, 0.32)), ("Soil", (0.45, 0.32, 0.22)), ("Spikes", (0.75, 0.2, 0.15)), ("Hill", (0.45, 0.6, 0.45))]:
        write(os.path.join(content, "levels/materials/%s.asset.json" % name), material(colour))
    build_path = os.path.join(content, "build.json")
    build = json.load(open(build_path))
    build["scenes"] = [s for s in build["scenes"] if not s.startswith("scenes/levels/")]
    build["scenes"] += ["scenes/levels/Level%d.scene.json" % (i + 1) for i in range(len(LEVELS))]
    write(build_path, build, 2)


if __name__ == "__main__":
    main()
