#!/usr/bin/env python3
"""Writes the daily bonus: its schedule (content/daily/DailyBonus.asset.json), its two saved dates
and its screen (content/ui/daily/DailyBonus.prefab.json). Deterministic; run again after changing it:
    python3 tools/screens/make_daily.py content"""
import sys

from screenkit import *

root = sys.argv[1] if len(sys.argv) > 1 else "content"

# Entry d is the bonus of day d after installation; day 0 is the installation day.
schedule = [0, 100, 150, 200, 250, 300, 400, 500]
write(root, "daily/DailyBonus.asset.json", {"type": "DailyBonusManager", "fields": {
    "_rewards": [{"amount": a, "mult": 2.0} for a in schedule],
    "_installDate": {"$asset": "data/InstallDate"},
    "_lastDailyDate": {"$asset": "data/LastDailyDate"},
    "_saveSystem": {"$asset": "saving/SaveSystem"}}})
for name, what in (("InstallDate", "The day the game was first started (yyyy-MM-dd)."),
                   ("LastDailyDate", "The day the daily bonus was last taken (yyyy-MM-dd).")):
    write(root, "data/%s.asset.json" % name, {"type": "StringObject", "fields": {
        "_developmentDescription": what, "_value": ""}})

D = "DailyBonusScreen/Menus/DailyBonus"
daily = obj("DailyBonus", [stretch(), image(DIM)], [
    obj("Panel", [rect((0, 100), (900, 1140)), image(PANEL, "ui/sprites/Panel", True, True)], [
        label("Title", "Daily bonus", (0, 440), (800, 120), 80, GOLD),
        label("Come back", "Come back every day for more", (0, 340), (800, 70), 40),
        obj("Coin", [rect((0, 120), (260, 260)), image(WHITE, "ui/sprites/Coin", False)]),
        obj("Amount", [rect((0, -80), (600, 110)), text("0", 96, GOLD)]),
    ]),
    video_button(D, "Multiply", "", (0, -300), (560, 160),
                 children=[label("Times", "\u00d72", (-100, 0), (120, 90), 48, INK),
                           obj("Price", [rect((90, 0), (260, 90)), text("0", 60, INK)])]),
    button("Take", "Take", (0, -640), (400, 130), [], GREY),
])
daily["components"].append({"type": "DailyBounsMenu", "fields": {
    "_type": "Overlay",
    "_reguralPriceText": ref(D + "/Panel/Amount", "Text"),
    "_multPriceText": ref(D + "/Multiply/Price", "Text"),
    "_adButton": ref(D + "/Multiply", "RewardAdButton"),
    "_reguralButton": ref(D + "/Take", "Button"),
    "_dailyBonuses": {"$asset": "daily/DailyBonus"},
    "_currency": {"$asset": "data/Coins"}, "_coinSound": {"$asset": "audio/events/Coin"}}})
# The group opens the bonus at start, and every level that loads asks again, so a day that began
# while the game ran is offered at the next level's start; with nothing to take it closes at once.
screen = canvas("DailyBonusScreen", [
    obj("Menus", [stretch(), {"type": "MenuGroup", "fields": {
        "_openAtStart": {"enabled": True, "value": ref(D, "DailyBounsMenu")}}}], [daily])])
screen["components"].append({"type": "EventListener", "fields": {
    "_events": [{"$asset": "events/LevelLoaded"}], "_response": [call(D, "DailyBounsMenu", "Open")]}})
write(root, "ui/daily/DailyBonus.prefab.json", {"root": screen})
