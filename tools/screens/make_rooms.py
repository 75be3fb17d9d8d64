#!/usr/bin/env python3
"""Writes the rooms screen (content/scenes/Rooms.scene.json, content/rooms/*): three rooms stacked
one above the other, each with a tree of furniture built with hammers. Deterministic; run again
after changing it:  python3 tools/screens/make_rooms.py content"""
import json
import os
import sys

root = sys.argv[1] if len(sys.argv) > 1 else "content"
WHITE = [1, 1, 1, 1]
INK = [0.1, 0.12, 0.2, 1]
GOLD = [0.98, 0.76, 0.2, 1]

W, H, D, STEP = 10.0, 5.0, 5.0, 6.0  # room width, height, depth; floor-to-floor


def write(path, data):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def material(name, color):
    write("rooms/materials/%s.asset.json" % name, {"type": "Material", "fields": {"_color": color}})
    return {"$asset": "rooms/materials/" + name}


def cube(name, pos, scale, mat, rot=None):
    o = {"name": name, "position": list(pos), "scale": list(scale), "components": [
        {"type": "MeshFilter", "fields": {"_primitive": "Cube"}},
        {"type": "MeshRenderer", "fields": {"_materials": [mat]}}]}
    if rot:
        o["rotation"] = list(rot)
    return o


def model(name, mesh, pos=(0, 0, 0), rot=(0, 0, 0), scale=(1, 1, 1)):
    return {"name": name, "position": list(pos), "rotation": list(rot), "scale": list(scale), "components": [
        {"type": "MeshFilter", "fields": {"_mesh": {"$asset": "models/" + mesh}}}, {"type": "MeshRenderer"}]}


FLOOR = material("Floor", [0.55, 0.4, 0.28, 1])
SHUTTER = material("Shutter", [0.62, 0.64, 0.7, 1])
BAR = material("ShutterBar", [0.3, 0.32, 0.38, 1])
WALLS = [material("WallBedroom", [0.93, 0.84, 0.72, 1]), material("WallKitchen", [0.72, 0.86, 0.93, 1]),
         material("WallWorkshop", [0.76, 0.88, 0.7, 1])]


def piece(room_path, key, mesh, pos, cost, rot=(0, 0, 0), scale=(1.6, 1.6, 1.6), children=(), door=False,
          height=1.6):
    """A piece of room content at `pos` (room-local), optionally holding further pieces."""
    path = room_path + "/" + key
    fields = {"_saveId": {"idType": "SaveID", "_saveID": key.lower()}, "_cost": cost,
              "_buttonPosition": {"$object": path + "/ButtonAt"},
              "_content": [{"$object": path + "/" + c["name"], "component": "RoomContent"} for c in children],
              "_model": {"$object": path + "/Model"}, "_appearDuration": 0.45}
    comps = [{"type": "RoomContent", "fields": fields}]
    kids = [model("Model", mesh, (0, 0, 0), rot, scale), {"name": "ButtonAt", "position": [0, height + 0.9, -0.6]}]
    if door:
        fields["_appearType"] = "Custom"
        fields["_customOpener"] = {"$object": path, "component": "ContentDoorOpener"}
        comps.append({"type": "ContentDoorOpener", "fields": {"_openTarget": {"$object": path + "/Model"},
                                                             "_duration": 0.8, "_closedRotation": [0, 180, 0],
                                                             "_openedRotation": [0, 80, 0]}})
    for c in children:
        kids.append(c)
    return {"name": key, "position": list(pos), "components": comps, "children": kids}


def sub(room_path, parent, key, mesh, pos, cost, **kw):
    return piece(room_path + "/" + parent, key, mesh, pos, cost, **kw)


def room(i, key, cost, wall, pieces):
    path = "Rooms/" + key
    y = i * STEP
    children = [
        cube("Floor", (0, -0.1, D / 2), (W, 0.2, D), FLOOR),
        cube("Back", (0, H / 2, D), (W, H, 0.2), wall),
        cube("Left", (-W / 2, H / 2, D / 2), (0.2, H, D), wall),
        cube("Right", (W / 2, H / 2, D / 2), (0.2, H, D), wall),
        cube("Ceiling", (0, H + 0.1, D / 2), (W, 0.2, D), FLOOR),
        # The shutter hangs from the top edge: its pivot scales in Y from there.
        {"name": "ShutterPivot", "position": [0, H, -0.2], "children": [
            cube("Panel", (0, -0.5, 0), (W, 1, 0.15), SHUTTER),
            {"name": "LowerPoint", "position": [0, -1, 0]}]},
        cube("ShutterBar", (0, 0, -0.3), (W + 0.2, 0.25, 0.3), BAR),
        {"name": "Shutter", "components": [{"type": "RollerShutter", "fields": {
            "_model": {"$object": path + "/ShutterPivot"}, "_maxScale": H,
            "_lowerPoint": {"$object": path + "/ShutterPivot/LowerPoint"},
            "_lowerBar": {"$object": path + "/ShutterBar"}, "_openTime": 1.2}}]},
        {"name": "ButtonAt", "position": [0, H / 2, -1.0]},
        {"name": "Light", "position": [0, H - 0.6, D / 2], "components": [
            {"type": "Light", "fields": {"_intensity": 0.2}},
            {"type": "FlickeringLight", "fields": {"_interval": [3, 9], "_flickerCount": [2, 5],
                                                   "_flickerDuration": [0.2, 0.5]}}]},
    ] + pieces
    return {"name": key, "position": [0, y, 0], "components": [
        {"type": "BoxCollider", "fields": {"_center": [0, H / 2, D / 2], "_size": [W, H, D]}},
        {"type": "Room", "fields": {
            "_saveId": {"idType": "SaveID", "_saveID": key.lower()}, "_cost": cost,
            "_buttonPosition": {"$object": path + "/ButtonAt"},
            "_content": [{"$object": path + "/" + p["name"], "component": "RoomContent"} for p in pieces],
            "_boxCollider": {"$object": path, "component": "BoxCollider"},
            "_rollerShutter": {"$object": path + "/Shutter", "component": "RollerShutter"},
            "_openButtonsPool": {"$asset": "rooms/HammerButtons"}}}],
        "children": children}


bed = "Rooms/Bedroom"
kit = "Rooms/Kitchen"
work = "Rooms/Workshop"
rooms = [
    room(0, "Bedroom", 3, WALLS[0], [
        piece(bed, "Bed", "Bed", (-3, 0, 3.4), 4, rot=(0, 90, 0), height=1.4,
              children=[sub(bed, "Bed", "NightLamp", "Lamp", (1.9, 0, 0.9), 2, scale=(0.8, 0.8, 0.8), height=1.3)]),
        piece(bed, "Shelf", "Shelf", (3.6, 0, 4.4), 3, rot=(0, 180, 0), height=2.9),
        piece(bed, "Chair", "Chair", (0.6, 0, 2.6), 2, rot=(0, 200, 0)),
        piece(bed, "Crate", "Crate", (2.2, 0, 3.2), 2, scale=(1.2, 1.2, 1.2), height=1.0),
        piece(bed, "Door", "Door", (-0.6, 0, 4.85), 5, rot=(0, 180, 0), scale=(1.3, 1.3, 1.3), door=True, height=2.6),
    ]),
    room(1, "Kitchen", 6, WALLS[1], [
        piece(kit, "Table", "Table", (-0.5, 0, 2.8), 4, scale=(1.8, 1.8, 1.8), height=1.4, children=[
            sub(kit, "Table", "ChairLeft", "Chair", (-1.6, 0, 0), 2, rot=(0, 90, 0)),
            sub(kit, "Table", "ChairRight", "Chair", (1.6, 0, 0), 2, rot=(0, -90, 0)),
            sub(kit, "Table", "TableLamp", "Lamp", (0.3, 1.37, 0.1), 3, scale=(0.55, 0.55, 0.55), height=0.9)]),
        piece(kit, "Shelf", "Shelf", (-3.7, 0, 4.4), 4, rot=(0, 180, 0), height=2.9),
        piece(kit, "CrateA", "Crate", (3.2, 0, 3.8), 3, scale=(1.3, 1.3, 1.3), height=1.1),
        piece(kit, "CrateB", "Crate", (3.4, 1.05, 3.9), 3, rot=(0, 25, 0), height=1.0),
    ]),
    room(2, "Workshop", 10, WALLS[2], [
        piece(work, "Bench", "Table", (-2.6, 0, 3.6), 5, scale=(2.4, 1.6, 1.6), height=1.3, children=[
            sub(work, "Bench", "Lamp", "Lamp", (0.6, 1.2, 0), 3, scale=(0.6, 0.6, 0.6), height=1.0)]),
        piece(work, "ShelfA", "Shelf", (3.6, 0, 4.4), 4, rot=(0, 180, 0), height=2.9),
        piece(work, "ShelfB", "Shelf", (2.0, 0, 4.4), 4, rot=(0, 180, 0), height=2.9),
        piece(work, "Crates", "Crate", (0.2, 0, 3.0), 3, scale=(1.4, 1.4, 1.4), height=1.2, children=[
            sub(work, "Crates", "SmallCrate", "Crate", (0, 1.13, 0), 2, scale=(0.6, 0.6, 0.6), height=0.6)]),
        piece(work, "Door", "Door", (-3.0, 0, 4.85), 6, rot=(0, 180, 0), scale=(1.3, 1.3, 1.3), door=True, height=2.6),
        piece(work, "Stool", "Chair", (-1.0, 0, 2.4), 2, rot=(0, 30, 0)),
    ]),
]

objects = [
    {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
    {"name": "Sun", "rotation": [40, -30, 0], "components": [{"type": "Light", "fields": {"_intensity": 1.0}}]},
    {"name": "CameraTarget", "position": [0, H / 2, 0], "components": [{"type": "VirtualCameraTarget"}], "children": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1.2, -21], "rotation": [3, 0, 0],
         "components": [{"type": "Camera", "fields": {"_backgroundColor": [0.12, 0.14, 0.22, 1], "_fieldOfView": 50}}]}]},
    {"name": "Rooms", "components": [
        {"type": "RoomsController"},
        {"type": "RoomsSaveController", "fields": {"_save": {"$asset": "saving/RoomsSave"},
                                                   "_roomsController": {"$object": "Rooms", "component": "RoomsController"}}},
        {"type": "RoomsAnalytics", "fields": {"_roomsController": {"$object": "Rooms", "component": "RoomsController"}}},
        {"type": "RoomsScroller", "fields": {"_roomsController": {"$object": "Rooms", "component": "RoomsController"},
                                             "_camTarget": {"$object": "CameraTarget", "component": "VirtualCameraTarget"},
                                             "_bottomOffset": 2.5, "_topOffset": 2.5}}],
     "children": rooms},
    {"name": "Hud", "components": [
        {"type": "RectTransform", "fields": {"_sizeDelta": [1080, 1920]}}, {"type": "Canvas"},
        {"type": "CanvasScaler", "fields": {"_uiScaleMode": "ScaleWithScreenSize", "_referenceResolution": [1080, 1920],
                                            "_matchWidthOrHeight": 0.5}}], "children": [
        # On a dark plate: the top room scrolls up under the count.
        {"name": "HammersPlate", "components": [
            {"type": "RectTransform", "fields": {"_anchorMin": [0.5, 1], "_anchorMax": [0.5, 1],
                                                 "_anchoredPosition": [0, -90], "_sizeDelta": [520, 110]}},
            {"type": "Image", "fields": {"_color": [0.1, 0.12, 0.2, 0.85], "_sprite": {"$asset": "ui/sprites/Panel"},
                                         "_type": "Sliced", "_raycastTarget": False}}], "children": [
            {"name": "Hammers", "components": [
                {"type": "RectTransform", "fields": {"_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]}},
                {"type": "Text", "fields": {"_fontSize": 64, "_color": GOLD, "_alignment": "MiddleCenter",
                                            "_raycastTarget": False}},
                {"type": "ValueLabel", "fields": {"_type": "Int", "_intSource": {"$asset": "data/Hammers"},
                                                  "_prefix": {"_constantValue": "Hammers: "}}}]}]},
        # Back to the level waiting behind its start screen.
        {"name": "Back", "components": [
            {"type": "RectTransform", "fields": {"_anchorMin": [0, 0], "_anchorMax": [0, 0],
                                                 "_anchoredPosition": [170, 120], "_sizeDelta": [260, 110]}},
            {"type": "Image", "fields": {"_color": GOLD, "_sprite": {"$asset": "ui/sprites/Panel"}, "_type": "Sliced"}},
            {"type": "Button", "fields": {"_onClick": [{"target": {"$asset": "events/RoomsClosed"}, "method": "Invoke"}]}}],
         "children": [{"name": "Label", "components": [
             {"type": "RectTransform", "fields": {"_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]}},
             {"type": "Text", "fields": {"_text": "Back", "_fontSize": 48, "_color": [0.1, 0.12, 0.2, 1],
                                         "_alignment": "MiddleCenter", "_raycastTarget": False}}]}]}]},
]
write("scenes/Rooms.scene.json", {"objects": objects})


def rect(pos, size, amin=(0.5, 0.5), amax=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"_anchorMin": list(amin), "_anchorMax": list(amax),
            "_anchoredPosition": list(pos), "_sizeDelta": list(size)}}


# Over its piece: the build button, under it the pieces' progress ("2/5") in large white on a dark
# bar, so it reads over any wall; a locked piece shows a padlock instead.
B = "HammerButton"
write("rooms/HammerButton.prefab.json", {"root": {"name": B, "components": [
    rect((0, 0), (180, 150)), {"type": "CanvasGroup"},
    {"type": "HammerButton", "fields": {
        "_disabledAlpha": 0.65,
        "_canvasGroup": {"$object": B, "component": "CanvasGroup"},
        "_progressBar": {"$object": B + "/Bar", "component": "ProgressBar"},
        "_progressText": {"$object": B + "/Bar/Count", "component": "Text"},
        "_currency": {"$asset": "data/Hammers"},
        "_tweener": {"$object": B + "/Button", "component": "UITweener"},
        "_buttonCanvasGroup": {"$object": B + "/Button", "component": "CanvasGroup"},
        "_label": {"$object": B + "/Label"}, "_button": {"$object": B + "/Button"},
        "_lockImage": {"$object": B + "/Lock", "component": "Image"}}}], "children": [
    {"name": "Button", "components": [
        rect((0, 14), (180, 84)), {"type": "CanvasGroup"},
        {"type": "Image", "fields": {"_color": GOLD, "_sprite": {"$asset": "ui/sprites/Panel"}, "_type": "Sliced"}},
        {"type": "Button", "fields": {"_onClick": [{"target": {"$object": B, "component": "HammerButton"},
                                                   "method": "OnClick"}]}},
        {"type": "UITweener", "fields": {"_duration": 0.2, "_data": {"scale": [1.2, 1.2]}}}], "children": [
        {"name": "Text", "components": [rect((0, 0), (176, 80)),
                                        {"type": "Text", "fields": {"_text": "Build", "_fontSize": 46, "_color": INK,
                                                                    "_alignment": "MiddleCenter", "_raycastTarget": False}}]}]},
    {"name": "Bar", "components": [
        rect((0, -56), (180, 50)),
        {"type": "Image", "fields": {"_color": [0.07, 0.08, 0.12, 0.95], "_raycastTarget": False}},
        {"type": "ProgressBar", "fields": {"_type": "ImageFill", "_graphic": {"$object": B + "/Bar/Fill", "component": "Image"},
                                           "_interpolationTime": {"enabled": True, "value": 0.25}}}], "children": [
        {"name": "Fill", "components": [rect((0, 0), (174, 44)),
                                        {"type": "Image", "fields": {"_color": [0.24, 0.55, 0.28, 1], "_type": "Filled",
                                                                     "_fillMethod": "Horizontal", "_raycastTarget": False}}]},
        {"name": "Count", "components": [rect((0, 0), (180, 50)),
                                         {"type": "Text", "fields": {"_text": "0/1", "_fontSize": 44, "_color": WHITE,
                                                                     "_alignment": "MiddleCenter", "_raycastTarget": False}}]}]},
    {"name": "Label", "components": [rect((0, 82), (220, 44)),
                                     {"type": "Text", "fields": {"_text": "", "_fontSize": 32, "_color": WHITE,
                                                                 "_alignment": "MiddleCenter", "_raycastTarget": False}}]},
    {"name": "Lock", "active": False, "components": [
        rect((0, 14), (100, 100)),
        {"type": "Image", "fields": {"_color": [0.32, 0.34, 0.44, 1], "_sprite": {"$asset": "ui/sprites/Lock"},
                                     "_raycastTarget": False}}]}]}})
write("rooms/HammerButtonsCanvas.prefab.json", {"root": {"name": "HammerButtons", "scale": [0.0072, 0.0072, 0.0072],
    "components": [{"type": "RectTransform", "fields": {"_sizeDelta": [100, 100]}},
                   {"type": "Canvas", "fields": {"_renderMode": "WorldSpace", "_sortingOrder": 5}}]}})
write("rooms/HammerButtons.asset.json", {"type": "HammerButtonsPool", "fields": {
    "_pool": {"_poolItem": {"$asset": "rooms/HammerButton"}, "_maxSize": 30},
    "_parent": {"$asset": "rooms/HammerButtonsCanvas"}}})
