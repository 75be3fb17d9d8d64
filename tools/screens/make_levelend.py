#!/usr/bin/env python3
"""Writes the level's screens (content/screens/*): the in-level interface (level number,
coins, keys, settings drop-down, joystick hint), the win screen with its reward multiplier, the
revive countdown, the rate-us prompt and the privacy consent, and a scene that shows them for
tests and pictures. Deterministic:  python3 tools/screens/make_levelend.py content"""
import json
import os
import sys

root = sys.argv[1] if len(sys.argv) > 1 else "content"
WHITE = [1, 1, 1, 1]
INK = [0.1, 0.12, 0.2, 1]
GOLD = [0.98, 0.76, 0.2, 1]
PANEL = [0.16, 0.2, 0.32, 0.96]
DIM = [0.04, 0.05, 0.09, 0.88]
P = "LevelScreens"

# The widget helpers every screen tool shares.
from screenkit import label, obj, rect, stretch, text, video_icon  # noqa: E402


def image(color, sprite="ui/sprites/Panel", raycast=True, extra=None):
    f = {"_color": color, "_raycastTarget": raycast}
    if sprite:
        f["_sprite"] = {"$asset": sprite}
        if sprite.endswith("Panel"):
            f["_type"] = "Sliced"
    if extra:
        f.update(extra)
    return {"type": "Image", "fields": f}


def ref(path, comp=None):
    r = {"$object": P + "/" + path if path else P}
    if comp:
        r["component"] = comp
    return r


def call(path, comp, method, arg=None):
    c = {"target": ref(path, comp), "method": method}
    if arg is not None:
        c["argument"] = arg
    return c


def button(name, caption, pos, size, calls, color=GOLD, extra=None, font=44, children=None, active=True):
    return obj(name, [rect(pos, size), image(color), {"type": "Button", "fields": {"_onClick": calls}}] + (extra or []),
               [obj("Label", [stretch(), text(caption, font, INK)])] + (children or []), active)


def write(path, data):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def toggle(name, caption, y, source):
    path = "Hud/Settings/Content/" + name
    return obj(name, [rect((0, y), (320, 90)), image([0.22, 0.27, 0.42, 1]),
                      {"type": "Toggle", "fields": {"_graphic": ref(path + "/Check", "Image"), "_onValueChanged": [
                          {"target": ref(path, "ToggleLabel"), "method": "UpdateSource", "dynamic": True}]}},
                      {"type": "ToggleLabel", "fields": {"_source": {"$asset": source}}}],
               [obj("Check", [rect((-110, 0), (56, 56)), image(GOLD, "ui/sprites/JoystickKnob", False)]),
                label("Label", caption, (40, 0), (220, 80), 38)])


hud_children = [
    obj("LevelBar", [rect((0, -90), (500, 100), (0.5, 1), (0.5, 1)),
                     {"type": "LevelBarSelector", "fields": {"_reguralText": ref("Hud/LevelBar/Level"),
                                                             "_bonusLevelText": ref("Hud/LevelBar/Bonus"),
                                                             "_bonusLevelManager": {"$asset": "level/BonusLevelManager"}}}], [
        obj("Level", [stretch(), text("", 60, WHITE),
                      {"type": "ValueLabel", "fields": {"_type": "Int", "_intSource": {"$asset": "data/LevelNumber"},
                                                        "_prefix": {"_constantValue": "Level "}}}]),
        obj("Bonus", [stretch(), text("Bonus level!", 60, GOLD)], active=False)]),
    obj("CoinIcon", [rect((-380, -90), (70, 70), (1, 1), (1, 1)), image(WHITE, "ui/sprites/Coin", False)]),
    obj("Coins", [rect((-200, -90), (260, 90), (1, 1), (1, 1)), text("", 52, GOLD, "MiddleLeft"),
                  {"type": "ValueLabel", "fields": {"_type": "Int", "_intSource": {"$asset": "data/Coins"}}},
                  {"type": "CurrencyCounterIdentifier", "fields": {"_currency": {"$asset": "data/Coins"}}}]),
    obj("Keys", [rect((300, -90), (260, 80), (0, 1), (0, 1)),
                 {"type": "KeysLabel", "fields": {"_value": {"$asset": "data/Keys"},
                                                  "_keys": [ref("Hud/Keys/Key%d" % i, "Key") for i in range(3)]}}],
        # An empty slot is the key's faint outline; a held key is gold.
        [obj("Key%d" % i, [rect((-80 + 80 * i, 0), (72, 72)), image([1, 1, 1, 0.3], "ui/sprites/Key", False),
                           {"type": "Key", "fields": {"_keyEnabled": ref("Hud/Keys/Key%d/On" % i, "Image")}}],
             [obj("On", [rect((0, 0), (72, 72)), image(GOLD, "ui/sprites/Key", False)], active=False)])
         for i in range(3)]),
    button("SettingsButton", "=", (90, -90), (100, 100), [call("Hud/Settings", "DropdownSettings", "Toggle")],
           color=[0.8, 0.82, 0.9, 1], font=56, extra=[], children=[]),
    obj("Settings", [rect((210, -150), (10, 10), (0, 1), (0, 1)),
                     {"type": "DropdownSettings", "fields": {
                         "_content": ref("Hud/Settings/Content", "RectTransform"),
                         "_contentTweener": ref("Hud/Settings/Content", "UITweener"),
                         "_showTweenData": {"scale": [1, 1]}, "_hideTweenData": {"scale": [0, 0]}}}], [
        obj("Content", [rect((0, -120), (360, 330), (0.5, 1), (0.5, 1), (0.5, 1)), image(PANEL),
                        {"type": "UITweener", "fields": {"_duration": 0.2}}], [
            toggle("Sound", "Sound", 100, "audio/EffectsEnabled"),
            toggle("Music", "Music", 0, "audio/MusicEnabled"),
            toggle("Vibration", "Vibration", -100, "data/VibrationEnabled")])]),
    obj("Hint", [rect((0, -230), (900, 120), (0.5, 1), (0.5, 1)), image([0, 0, 0, 0], None),
                 {"type": "JoystickMessage", "fields": {"_target": ref("Hud/Hint/Text")}}],
        [label("Text", "Swipe to fling the hero!", (0, 0), (900, 120), 52, WHITE)]),
]
# The settings button sits in the top-left corner.
for child in hud_children:
    if child["name"] == "SettingsButton":
        child["components"][0] = rect((90, -90), (100, 100), (0, 1), (0, 1))
# The cheat menu's "toggle ui" fades the game's menu in and out: the HUD is that menu.
# Inside the phone's safe area (notches, rounded corners, the home bar).
hud = obj("Hud", [stretch(), {"type": "CanvasGroup"},
                  {"type": "SafeAreaFitter", "fields": {"m_target": ref("Hud", "RectTransform")}}], hud_children)
hud["tag"] = "GameMenu"

zones = [{"color": [0.5, 0.8, 0.4, 1], "angle": -70, "range": 28, "mult": 2},
         {"color": [0.95, 0.7, 0.25, 1], "angle": -42, "range": 28, "mult": 3},
         {"color": [0.9, 0.3, 0.3, 1], "angle": -14, "range": 28, "mult": 5},
         {"color": [0.95, 0.7, 0.25, 1], "angle": 14, "range": 28, "mult": 3},
         {"color": [0.5, 0.8, 0.4, 1], "angle": 42, "range": 28, "mult": 2}]
W = "Menus/Win"
G = W + "/Gift"
# Top to bottom the win screen keeps its parts apart, whichever of them show together: the title
# and the reward, the kill report, the gift's row with its own buttons under its bar, then the
# choice (the multiplier's dial over its video button, or the plain continue) at the bottom.
GIFT_AT = (-300, 120)  # the gift's picture; its bar and buttons in the column beside it
BAR_AT = (110, 140)
DIAL_RADIUS = 280
gift = obj("Gift", [stretch(), {"type": "ItemGiftMenu", "fields": {
    "_itemOpener": {"$asset": "items/ItemOpener"}, "_skinIcon": ref(G + "/Menus/Progress/Icon", "Image"),
    "_openMenu": ref(G + "/Menus/Open", "ItemOpenMenu"), "_nextMenu": ref(W + "/Choice"),
    "_progressMenu": ref(G + "/Menus/Progress", "ItemProgressMenu"), "_menuGroup": ref(G + "/Menus")}}], [
    obj("Menus", [stretch()], [
        obj("Progress", [stretch(), {"type": "ItemProgressMenu", "fields": {
            "_itemOpener": {"$asset": "items/ItemOpener"}, "_bar": ref(G + "/Menus/Progress/Bar", "Slider")}}], [
            obj("Frame", [rect(GIFT_AT, (210, 210)), image([1, 1, 1, 0.12])]),
            obj("Icon", [rect(GIFT_AT, (180, 180)), image(WHITE, None, False)]),
            label("Caption", "Next gift", (BAR_AT[0], BAR_AT[1] + 55), (520, 56), 42, WHITE),
            obj("Bar", [rect(BAR_AT, (520, 44)), image([0.1, 0.1, 0.15, 1], None, False),
                        {"type": "Slider", "fields": {"_fillRect": ref(G + "/Menus/Progress/Bar/Fill", "RectTransform"),
                                                      "_value": 0}}],
                [obj("Fill", [stretch(), image(GOLD, None, False)])])], active=False),
        obj("Open", [stretch(), {"type": "ItemOpenMenu", "fields": {
            "_itemOpener": {"$asset": "items/ItemOpener"}, "_adButton": ref(G + "/Menus/Open/Take", "RewardAdButton"),
            "_nButton": ref(G + "/Menus/Open/NoThanks"), "_particle": ref(G + "/Menus/Open/Sparkle"),
            "_nextMenu": ref(W + "/Choice"), "_progressBar": ref(G + "/Menus/Open/Bar", "Slider"),
            "_giftIcon": ref(G + "/Menus/Open/Box"), "_itemIcon": ref(G + "/Menus/Progress/Icon"),
            "_shakeCurve": {"keys": [[0, 0], [0.25, 1], [0.5, -1], [0.75, 1], [1, 0]]}}}], [
            obj("Sparkle", [rect(GIFT_AT, (280, 280)), image([1, 1, 0.6, 0.3], "ui/sprites/JoystickKnob", False)],
                active=False),
            obj("Box", [rect(GIFT_AT, (170, 170)), image([0.8, 0.2, 0.3, 1], None, False)],
                [obj("Ribbon", [rect((0, 0), (36, 170)), image(GOLD, None, False)])]),
            obj("Bar", [rect(BAR_AT, (520, 44)), image([0.1, 0.1, 0.15, 1], None, False),
                        {"type": "Slider", "fields": {"_fillRect": ref(G + "/Menus/Open/Bar/Fill", "RectTransform"),
                                                      "_value": 0}}],
                [obj("Fill", [stretch(), image(GOLD, None, False)])]),
            button("Take", "Get the gift", (BAR_AT[0], 40), (520, 110), [], color=[0.55, 0.85, 0.45, 1], font=48,
                   extra=[{"type": "RewardAdButton", "fields": {"_videoIcon": ref(G + "/Menus/Open/Take/Icon")}}],
                   children=[video_icon("Icon", (-200, 0), 64)]),
            button("NoThanks", "No thanks", (BAR_AT[0], -70), (320, 80),
                   [call(G + "/Menus/Open", "ItemOpenMenu", "NoThanksCallback")], color=[0.7, 0.7, 0.75, 1],
                   font=40, active=False)], active=False)])], active=False)
win = obj("Win", [stretch(), image(DIM), {"type": "Menu", "fields": {"_type": "Main"}}], [
    label("Title", "Level cleared!", (0, 760), (1000, 140), 92, GOLD),
    obj("RewardIcon", [rect((-150, 630), (84, 84)), image(WHITE, "ui/sprites/Coin", False)]),
    obj("Reward", [rect((60, 630), (320, 90)), text("", 76, WHITE, "MiddleLeft"),
                   {"type": "ValueLabel", "fields": {"_type": "Int", "_intSource": {"$asset": "data/LevelReward"},
                                                     "_prefix": {"_constantValue": "+"}}}]),
    obj("Report", [rect((0, 415), (860, 330)),
                   {"type": "VerticalLayoutGroup", "fields": {"_spacing": 4, "_childAlignment": "UpperCenter",
                                                              "_childControlWidth": False, "_childControlHeight": False,
                                                              "_childForceExpandWidth": False,
                                                              "_childForceExpandHeight": False,
                                                              "_padding": {"left": 0, "right": 0, "top": 0, "bottom": 0}}},
                   {"type": "DeathReportUI", "fields": {
                       "_entryPrefab": {"$asset": "level/DeathReportEntry"},
                       "_contentParent": ref(W + "/Report", "RectTransform"),
                       "_deathObserver": {"$asset": "level/DeathObserver"}}}]),
    gift,
    obj("Choice", [rect((0, 0), (10, 10)),
                   {"type": "WinButtonsSelector", "fields": {
                       "_reguralPanel": ref(W + "/Plain"), "_adsPanel": ref(W + "/Multiplier", "WinMultiplierPanel"),
                       "_level": {"$asset": "data/LevelNumber"}, "_step": {"$asset": "data/MultiplierStep"},
                       "_bonusLevelManager": {"$asset": "level/BonusLevelManager"}}}], active=False),
    obj("Plain", [rect((0, -520), (600, 200))], [
        button("Continue", "Continue", (0, 0), (520, 170), [call("", "LevelFlow", "Continue")], font=60)],
        active=False),
    obj("Multiplier", [rect((0, -440), (900, 640)),
                       {"type": "WinMultiplierPanel", "fields": {
                           "_adButton": ref(W + "/Multiplier/Video", "RewardAdButton"),
                           "_selector": ref(W + "/Choice", "WinButtonsSelector"),
                           "_tweener": ref(W + "/Multiplier/Dial", "WinMultiplierTweener"),
                           "_levelReward": {"$asset": "data/LevelReward"},
                           "_nButton": ref(W + "/Multiplier/NoThanks"), "_currency": {"$asset": "data/Coins"},
                           "_levelMoneyLabel": ref(W + "/Reward", "ValueLabel"), "_nButtonAppearTime": 3,
                           "_coinSound": {"$asset": "audio/events/Coin"}}}], [
        obj("Dial", [rect((0, 170), (600, 300)),
                     {"type": "WinMultiplierTweener", "fields": {
                         "_rotator": ref(W + "/Multiplier/Dial/Needle", "RectTransform"),
                         "_rotationRange": [-68, 68], "_zones": zones, "_tweenDur": 1.1,
                         "_multText": ref(W + "/Multiplier/Video/Amount", "Text")}}],
            [obj("Zones", [rect((0, -150), (10, 10))],
                 # Each zone is a wedge of a disc, turned to where the zone starts.
                 [obj("Z%d" % i, [rect((0, 0), (2 * DIAL_RADIUS, 2 * DIAL_RADIUS)),
                                  image(z["color"], "ui/sprites/JoystickKnob", False,
                                        {"_type": "Filled", "_fillMethod": "Radial360", "_fillOrigin": 2,
                                         "_fillClockwise": False, "_fillAmount": z["range"] / 360.0})])
                  for i, z in enumerate(zones)]
                 + [label("Mult%d" % i, "\u00d7%d" % z["mult"], (0, 0), (100, 60), 44, INK) for i, z in enumerate(zones)]),
             obj("Needle", [rect((0, -150), (14, DIAL_RADIUS - 20), pivot=(0.5, 0)), image(WHITE, None, False)])]),
        button("Video", "", (0, -80), (560, 150), [], color=[0.55, 0.85, 0.45, 1],
               extra=[{"type": "RewardAdButton", "fields": {"_videoIcon": ref(W + "/Multiplier/Video/Icon")}}],
               children=[video_icon("Icon", (-205, 0), 72),
                         obj("CoinIcon", [rect((-120, 0), (64, 64)), image(WHITE, "ui/sprites/Coin", False)]),
                         obj("Amount", [rect((60, 0), (260, 100)), text("", 64, INK, "MiddleLeft")])]),
        button("NoThanks", "No thanks", (0, -240), (360, 100), [call(W + "/Choice", "WinButtonsSelector", "OpenReguralButton")],
               color=[0.7, 0.7, 0.75, 1], active=False)], active=False),
])
# Each wedge turned to its zone's start; each label at its zone's centre, on the rim.
import math
for i, z in enumerate(zones):
    zones_obj = next(c for c in win["children"] if c["name"] == "Multiplier")["children"][0]["children"][0]
    zones_obj["children"][i]["rotation"] = [0, 0, z["angle"]]
    centre = math.radians(z["angle"] + z["range"] / 2)
    label_obj = zones_obj["children"][len(zones) + i]
    label_obj["components"][0]["fields"]["_anchoredPosition"] = [round(-math.sin(centre) * DIAL_RADIUS * 0.73, 2),
                                                                  round(math.cos(centre) * DIAL_RADIUS * 0.73, 2)]
# The level's start: a tap anywhere begins it; the store's and the rooms' buttons sit above the tap area.
start = obj("Start", [stretch(), image([0, 0, 0, 0.01]), {"type": "Menu", "fields": {"_type": "Main"}},
                      {"type": "Button", "fields": {"_onClick": [call("", "LevelFlow", "StartLevel")]}}], [
    obj("Shade", [rect((0, -300), (0, 200), (0, 0.5), (1, 0.5)), image([0, 0, 0, 0.35], None, False)]),
    button("Rooms", "Rooms", (390, 730), (240, 100), [call("", "LevelFlow", "OpenRooms")],
           color=[0.55, 0.75, 0.95, 1]),
    obj("Prompt", [rect((0, -300), (1000, 140)), text("Tap to start", 88, WHITE),
                   {"type": "UITweener", "fields": {"_duration": 0.7, "_loopPingPong": True,
                                                    "_data": {"scale": [1.08, 1.08]},
                                                    "_events": {"onEnable": [call("Menus/Start/Prompt", "UITweener", "Scale")],
                                                                "onDisable": [call("Menus/Start/Prompt", "UITweener",
                                                                                   "CancelAndReset")]}}}]),
])
# The rooms' button in the top-right corner, under the hint whatever the screen's height.
for child in start["children"]:
    if child["name"] == "Rooms":
        child["components"][0] = rect((-160, -360), (240, 100), (1, 1), (1, 1))
lose = obj("Lose", [stretch(), image(DIM), {"type": "Menu", "fields": {"_type": "Main"}}], [
    label("Title", "Level failed", (0, 420), (1000, 140), 96, [0.95, 0.4, 0.35, 1]),
    label("Body", "The enemies got you this time.", (0, 250), (1000, 90), 48, WHITE),
    button("Retry", "Try again", (0, -120), (520, 170), [call("", "LevelFlow", "Retry")], font=60),
])
R = "Menus/Revive"
revive = obj("Revive", [stretch(), image(DIM),
                        {"type": "ReviveMenu", "fields": {
                            "_type": "Main", "_reviveEvent": {"$asset": "characters/events/Revive"},
                            "_failEvent": {"$asset": "characters/events/LevelFailed"}, "_restartEvent": {"$asset": "events/Restart"},
                            "_adButton": ref(R + "/Video", "RewardAdButton"), "_bar": ref(R + "/Bar", "ProgressBar"),
                            "_timerText": ref(R + "/Timer", "Text"), "_noThanksButton": ref(R + "/NoThanks")}}], [
    label("Title", "Revive?", (0, 520), (800, 130), 90, GOLD),
    obj("Timer", [rect((0, 260), (300, 200)), text("10", 160, WHITE)]),
    obj("Bar", [rect((0, 80), (700, 50)), image([0.2, 0.22, 0.3, 1]),
                {"type": "ProgressBar", "fields": {"_type": "ImageFill", "_graphic": ref(R + "/Bar/Fill", "Image"),
                                                   "_interpolationTime": {"enabled": False, "value": 0}}}],
        [obj("Fill", [rect((0, 0), (690, 40)), image(GOLD, None, False, {"_type": "Filled", "_fillMethod": "Horizontal",
                                                                         "_fillAmount": 1})])]),
    button("Video", "Revive", (0, -160), (520, 170), [], color=[0.55, 0.85, 0.45, 1], font=60,
           extra=[{"type": "RewardAdButton", "fields": {"_videoIcon": ref(R + "/Video/Icon")}}],
           children=[video_icon("Icon", (-190, 0), 80)]),
    button("NoThanks", "No thanks", (0, -380), (360, 100), [call(R, "ReviveMenu", "NoThanksCallback")],
           color=[0.7, 0.7, 0.75, 1], active=False),
])
rate = obj("RateUs", [rect((0, 0), (10, 10)), {"type": "RateUsMenu", "fields": {
    "_type": "Overlay", "_levelNumber": {"$asset": "data/LevelNumber"}, "_show": {"$asset": "data/RateUsEnabled"}}}])
PP = "Menus/Privacy"
privacy = obj("Privacy", [stretch(), image(DIM), {"type": "PrivacyPolicyMenu", "fields": {
    "_type": "Overlay", "_link": "https://example.org/privacy", "_accepted": {"$asset": "data/PrivacyAccepted"}}}], [
    label("Title", "Your privacy", (0, 300), (800, 120), 72, GOLD),
    label("Body", "We keep your progress on this device.", (0, 120), (900, 200), 40),
    button("Read", "Read the policy", (0, -80), (520, 120), [call(PP, "PrivacyPolicyMenu", "OpenLink")],
           color=[0.8, 0.82, 0.9, 1]),
    button("Accept", "Accept", (0, -260), (400, 140), [call(PP, "PrivacyPolicyMenu", "Accept")]),
])

M = "Menus/"
# Closed until the flow opens them: a level can load before the group's first frame.
menus = [start, win, revive, lose, rate, privacy]
for m in menus:
    m["active"] = False
flow = {"type": "LevelFlow", "fields": {
    "_levelLoaded": {"$asset": "events/LevelLoaded"}, "_levelStarted": {"$asset": "events/LevelStarted"},
    "_levelCleared": {"$asset": "events/LevelCleared"}, "_heroDied": {"$asset": "characters/events/HeroDied"},
    "_revived": {"$asset": "characters/events/Revive"}, "_levelFailed": {"$asset": "characters/events/LevelFailed"},
    "_restart": {"$asset": "events/Restart"}, "_nextLevel": {"$asset": "events/NextLevel"},
    "_completedLevels": {"$asset": "data/CompletedLevels"}, "_levelNumber": {"$asset": "data/LevelNumber"},
    "_roomsScene": "scenes/Rooms.scene.json", "_roomsClosed": {"$asset": "events/RoomsClosed"},
    "_startMenu": ref(M + "Start", "Menu"), "_winMenu": ref(M + "Win", "Menu"),
    "_reviveMenu": ref(M + "Revive", "ReviveMenu"), "_loseMenu": ref(M + "Lose", "Menu"),
    "_privacyMenu": ref(M + "Privacy", "PrivacyPolicyMenu"),
    "_gift": ref(M + "Win/Gift"), "_giftOpen": ref(M + "Win/Gift/Menus/Open"), "_winChoice": ref(M + "Win/Choice"),
    "_afterWin": [ref(M + "RateUs", "RateUsMenu")], "_startOnly": [ref("Hud/Hint")],
    "_coinSound": {"$asset": "audio/events/Coin"}, "_levelReward": {"$asset": "data/LevelReward"}}}
screens = obj(P, [rect((0, 0), (1080, 1920)), {"type": "Canvas", "fields": {"_sortingOrder": 5}},
                  {"type": "CanvasScaler", "fields": {"_uiScaleMode": "ScaleWithScreenSize",
                                                      "_referenceResolution": [1080, 1920], "_matchWidthOrHeight": 0.5}},
                  flow],
              [hud, obj("Menus", [stretch(), {"type": "MenuGroup", "fields": {"_closeAllAtStart": False}}], menus)])
write("screens/LevelScreens.prefab.json", {"root": screens})
write("screens/LevelScreens.scene.json", {"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1, -10],
     "components": [{"type": "Camera", "fields": {"_backgroundColor": [0.35, 0.55, 0.75, 1]}}]},
    {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
    {"prefab": "screens/LevelScreens"}]})
write("events/RoomsClosed.asset.json", {"type": "EventObject"})
write("data/LevelReward.asset.json", {"type": "IntObject", "fields": {
    "_developmentDescription": "Coins the kill report of the level just cleared paid.", "_value": 0}})
write("data/MultiplierStep.asset.json", {"type": "IntObject", "fields": {
    "_developmentDescription": "Every how many levels the win screen offers the reward multiplier (0 never, -1 always).",
    "_value": 1}})
write("data/RateUsEnabled.asset.json", {"type": "BoolObject", "fields": {"_value": True}})
write("data/PrivacyAccepted.asset.json", {"type": "BoolObject", "fields": {"_value": False}})
write("data/VibrationEnabled.asset.json", {"type": "BoolObject", "fields": {"_value": True}})
