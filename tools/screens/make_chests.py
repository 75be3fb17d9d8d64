#!/usr/bin/env python3
"""Writes the chests screen (content/ui/chests/*): the coin and item chest templates, the screen
with its keys row, best prize and buttons, the key progressions, and the keys manager of levels.
Deterministic; run again after changing it:
    python3 tools/screens/make_chests.py content"""
import sys

from screenkit import *

root = sys.argv[1] if len(sys.argv) > 1 else "content"
WOOD = [0.55, 0.34, 0.18, 1]
LID = [0.66, 0.42, 0.22, 1]


def chest(kind, fields, reward):
    """One chest: its button, the reward under a lid that opens."""
    return obj("Chest", [rect((0, 0), (280, 280)), image([1, 1, 1, 0.01]),
                         {"type": "Button", "fields": {"_onClick": [call("Chest", kind, "OnClick")]}},
                         {"type": kind, "fields": dict(fields, _rootObject=ref("Chest/Root"), _lid=ref("Chest/Root/Lid"))}], [
        obj("Root", [stretch()], [
            obj("Box", [stretch(), image(WOOD, "ui/sprites/Panel", False, True)]),
            obj("Reward", [stretch()], reward),
            obj("Lid", [stretch(), image(LID, "ui/sprites/Panel", False, True)], [
                # A padlock with the question on its body: what is inside is still a surprise.
                obj("Lock", [rect((0, 6), (120, 120)), image(GOLD, "ui/sprites/Lock", False)]),
                label("Mark", "?", (0, -16), (80, 64), 48, INK)]),
        ], active=False)])


coin_chests = [(25, 6), (50, 4), (100, 2), (200, 1)]
for cost, _ in coin_chests:
    write(root, "ui/chests/Coins%d.prefab.json" % cost, {"root": chest("ChestCurrencyItem", {
        "_cost": cost, "_sprite": {"$asset": "ui/sprites/Coin"}, "_text": ref("Chest/Root/Reward/Amount", "Text"),
        "_currency": {"$asset": "data/Coins"}, "_coinSound": {"$asset": "audio/events/Coin"}}, [
        obj("Coin", [rect((0, 30), (140, 140)), image(WHITE, "ui/sprites/Coin", False)]),
        obj("Amount", [rect((0, -90), (240, 70)), text(str(cost), 52, GOLD)])])})
write(root, "ui/chests/ItemChest.prefab.json", {"root": chest("ChestStoreItem", {
    "_cost": 1000, "_itemsSave": {"$asset": "saving/ItemsSave"}, "_inventorySave": {"$asset": "saving/InventorySave"},
    "_preview": ref("Chest/Root/Reward/Preview", "Image")}, [
    obj("Glow", [rect((0, 0), (250, 250)), image([1, 0.9, 0.5, 0.35], "ui/sprites/JoystickKnob", False)]),
    obj("Preview", [rect((0, 0), (220, 220)), image(WHITE, None, False)])])})

write(root, "data/KeysProgressionMode.asset.json", {"type": "StringObject", "fields": {
    "_developmentDescription": "The A/B-test variant naming the keys-for-a-video progression of the chests screen.",
    "_value": ""}})
write(root, "chests/KeysManager.asset.json", {"type": "KeysManager", "fields": {"_spawnChance": 30}})


def key_icons(path, count, size):
    """A row of key slots: a faint key while empty, a gold one when held."""
    keys = []
    for i in range(count):
        x = (i - (count - 1) / 2) * (size + 10)
        keys.append(obj("Key%d" % i, [rect((x, 0), (size, size)), image([1, 1, 1, 0.25], "ui/sprites/Key", False),
                                       {"type": "Key", "fields": {"_keyEnabled": ref("%s/Key%d/On" % (path, i), "Image")}}],
                        [obj("On", [rect((0, 0), (size, size)), image(GOLD, "ui/sprites/Key", False)])]))
    return keys


C = "ChestsScreen/Menus/Chests"
menu = obj("Chests", [stretch(), image(DIM)], [
    label("Title", "Chests", (0, 840), (800, 110), 80, GOLD),
    obj("BestPrize", [rect((0, 600), (600, 300)), image(PANEL, "ui/sprites/Panel", False, True)], [
        label("Caption", "Best prize", (0, 110), (500, 60), 40),
        obj("Award", [rect((0, -20), (180, 180)), image(WHITE, None, False)], active=False)]),
    obj("Content", [rect((0, -30), (900, 900)),
                    {"type": "GridLayoutGroup", "fields": {"_cellSize": [280, 280], "_spacing": [30, 30],
                                                           "_constraint": "FixedColumnCount", "_constraintCount": 3,
                                                           "_childAlignment": "MiddleCenter"}}]),
    obj("Keys", [rect((0, -550), (500, 110)),
                 {"type": "KeysLabel", "fields": {"_value": {"$asset": "data/Keys"},
                                                  "_keys": [ref(C + "/Keys/Key%d" % i, "Key") for i in range(3)]}}],
        key_icons(C + "/Keys", 3, 120)),
    video_button(C, "MoreKeys", "", (0, -700), (560, 150), active=False,
                 extra=[{"type": "AddKeysButton", "fields": {"_keysCurrency": {"$asset": "data/Keys"},
                                                             "_label": ref(C + "/MoreKeys/Offer", "KeysLabel"),
                                                             "_saveSystem": {"$asset": "saving/SaveSystem"}}}],
                 children=[obj("Offer", [rect((40, 0), (320, 100)),
                                         {"type": "KeysLabel", "fields": {
                                             "_keys": [ref(C + "/MoreKeys/Offer/Key%d" % i, "Key") for i in range(3)],
                                             "_disableKeysCompletely": True}}],
                               key_icons(C + "/MoreKeys/Offer", 3, 70))]),
    button("NoThanks", "No, thanks", (0, -850), (360, 100), [call(C, "ChestsMenu", "Close")], GREY, font=36,
           active=False),
    button("Next", "Next", (0, -720), (400, 140), [call(C, "ChestsMenu", "Close")], active=False),
])
menu["components"] += [
    {"type": "ChestsMenu", "fields": {"_type": "Overlay", "_allKeys": {"$asset": "data/Keys"}}},
    {"type": "ChestsABTester", "fields": {"_keysProgressionMode": {"$asset": "data/KeysProgressionMode"},
                                          "_keysProgressions": [{"indentifier": "generous", "steps": [3, 3, 3]},
                                                                {"indentifier": "tight", "steps": [2, 1]},
                                                                {"indentifier": "no_videos", "steps": []}]}},
    {"type": "ChestController", "fields": {
        "_totalChestAmount": 9, "_keysSteps": [3, 2, 1], "_abTester": ref(C, "ChestsABTester"),
        "_chestsStandard": [{"_chestItem": {"$asset": "ui/chests/Coins%d" % c, "component": "ChestCurrencyItem"},
                             "_weight": w} for c, w in coin_chests],
        "_itemChest": {"$asset": "ui/chests/ItemChest", "component": "ChestStoreItem"},
        "_bestAwardContent": ref(C + "/BestPrize/Award", "Image"),
        "_addKeysButton": ref(C + "/MoreKeys", "AddKeysButton"),
        "_noThankYouButton": ref(C + "/NoThanks"), "_nextButton": ref(C + "/Next"),
        "_content": ref(C + "/Content"), "_delayShowChests": 0.1,
        "_keysCurrency": {"$asset": "data/Keys"}, "_saveSystem": {"$asset": "saving/SaveSystem"}}}]
# Opens at start (under the daily bonus) when three keys are waiting; the level-end flow opens it too.
write(root, "ui/chests/Chests.prefab.json", {"root": canvas("ChestsScreen", [
    obj("Menus", [stretch(), {"type": "MenuGroup", "fields": {
        "_openAtStart": {"enabled": True, "value": ref(C, "ChestsMenu")}}}], [menu])], order=19)})
