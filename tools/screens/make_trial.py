#!/usr/bin/env python3
"""Writes the try-it offer: its manager (content/trial/TempItemManager.asset.json) and its screen
(content/ui/trial/TryItem.prefab.json), which asks at every level start. Deterministic; run again
after changing it:
    python3 tools/screens/make_trial.py content"""
import sys

from screenkit import *

root = sys.argv[1] if len(sys.argv) > 1 else "content"

write(root, "trial/TempItemManager.asset.json", {"type": "TempItemManager", "fields": {
    "_save": {"$asset": "saving/ItemsSave"}, "_levelNumber": {"$asset": "data/LevelNumber"}}})

T = "TryItemScreen/Menus/TryItem"
menu = obj("TryItem", [stretch(), image(DIM)], [
    obj("Panel", [rect((0, 100), (860, 1000)), image(PANEL, "ui/sprites/Panel", True, True)], [
        label("Title", "Try it!", (0, 380), (760, 120), 80, GOLD),
        label("Caption", "Use it for the next level", (0, 290), (760, 70), 40),
        obj("Glow", [rect((0, -20), (480, 480)), image([1, 0.9, 0.5, 0.25], "ui/sprites/JoystickKnob", False)]),
        obj("Item", [rect((0, -20), (420, 420)), image(WHITE, None, False)])]),
    video_button(T, "Try", "Try it", (0, -520), (520, 160)),
    button("NoThanks", "No, thanks", (0, -700), (360, 100), [call(T, "TempItemMenu", "Close")], GREY, font=36),
])
menu["components"].append({"type": "TempItemMenu", "fields": {
    "_type": "Overlay", "_weaponImage": ref(T + "/Panel/Item", "Image"), "_adButton": ref(T + "/Try", "RewardAdButton"),
    "_tempWeaponManager": {"$asset": "trial/TempItemManager"}, "_inventorySave": {"$asset": "saving/InventorySave"},
    "_levelNumber": {"$asset": "data/LevelNumber"}, "_minLevel": 2}})
screen = canvas("TryItemScreen", [obj("Menus", [stretch(), {"type": "MenuGroup"}], [menu])], order=18)
# Every level start asks; the menu closes at once when there is nothing to offer.
screen["components"].append({"type": "EventListener", "fields": {
    "_events": [{"$asset": "events/LevelStarted"}], "_response": [call(T, "TempItemMenu", "Open")]}})
write(root, "ui/trial/TryItem.prefab.json", {"root": screen})
