#!/usr/bin/env python3
"""Writes the widgets gallery (content/gallery/Gallery.scene.json and its assets): one screen that
shows every framework widget, menu, tab, paged grid and popup. Deterministic; run it again after
changing it:  python3 tools/uigallery/make_gallery.py content"""
import json
import os
import sys

root = sys.argv[1] if len(sys.argv) > 1 else "content"

WHITE = [1, 1, 1, 1]
INK = [0.1, 0.12, 0.2, 1]
GOLD = [0.98, 0.76, 0.2, 1]
SKY = [0.35, 0.6, 0.95, 1]
PANEL = [0.16, 0.2, 0.32, 1]

# The widget helpers every screen tool shares.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "screens"))
from screenkit import label, obj, rect, text  # noqa: E402


def image(color, sprite=None, raycast=True, extra=None):
    f = {"_color": color, "_raycastTarget": raycast}
    if sprite:
        f["_sprite"] = {"$asset": sprite}
        f["_type"] = "Sliced" if sprite.endswith("Panel") else "Simple"
    if extra:
        f.update(extra)
    return {"type": "Image", "fields": f}


def call(path, comp, method, arg=None):
    c = {"target": {"$object": path, "component": comp}, "method": method}
    if arg is not None:
        c["argument"] = arg
    return c


def button(name, caption, pos, calls, size=(220, 100), color=GOLD, extra=None):
    comps = [rect(pos, size), image(color, "ui/sprites/Panel"),
             {"type": "Button", "fields": {"_onClick": calls}}]
    if extra:
        comps += extra
    return obj(name, comps, [obj("Label", [rect((0, 0), (0, 0), (0, 0), (1, 1)), text(caption, 40, INK)])])


C = "Canvas"
objects = [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
        {"type": "Camera", "fields": {"_backgroundColor": [0.08, 0.1, 0.18, 1]}},
        {"type": "ComponentReferenceLink", "fields": {"_target": {"$object": "Main Camera", "component": "Camera"},
                                                      "_source": {"$asset": "gallery/Camera"}}}]},
    obj("EventSystem", [{"type": "EventSystem"}]),
    obj("Singletons", [{"type": "SOSInitializer", "fields": {"_awake": [{"$asset": "gallery/Popups"}], "_start": []}}]),
]

menus = obj("Menus", [rect((0, 130), (1000, 220)), {"type": "MenuGroup", "fields": {
    "_openAtStart": {"enabled": True, "value": {"$object": C + "/Menus/Home", "component": "Menu"}}}}], [
    obj("Home", [rect((0, 0), (0, 0), (0, 0), (1, 1)), image(PANEL, "ui/sprites/Panel"),
                 {"type": "Menu", "fields": {"_type": "Main"}}],
        [label("Text", "Home menu (main)", (0, -30), (900, 80), 48)]),
    obj("Shop", [rect((0, 0), (0, 0), (0, 0), (1, 1)), image([0.3, 0.18, 0.32, 1], "ui/sprites/Panel"),
                 {"type": "Menu", "fields": {"_type": "Main"}}],
        [label("Text", "Shop menu (main)", (0, -30), (900, 80), 48)]),
    obj("Toast", [rect((0, 70), (700, 70)), image(SKY, "ui/sprites/Panel"),
                  {"type": "Menu", "fields": {"_type": "Overlay"}}],
        [label("Text", "Toast (overlay)", (0, 0), (680, 60), 36, INK)]),
])

# The tabs open and close these pages, so the group leaves them alone at start.
tab_pages = obj("TabPages", [rect((0, -175), (1000, 130)), {"type": "MenuGroup", "fields": {"_closeAllAtStart": False}}], [
    obj("WeaponsPage", [rect((0, 0), (0, 0), (0, 0), (1, 1)), image([0.22, 0.3, 0.2, 1], "ui/sprites/Panel"),
                        {"type": "Menu", "fields": {"_type": "Main"}}],
        [label("Text", "Weapons page", (0, 0), (900, 80), 44)]),
    obj("SkinsPage", [rect((0, 0), (0, 0), (0, 0), (1, 1)), image([0.32, 0.22, 0.18, 1], "ui/sprites/Panel"),
                      {"type": "Menu", "fields": {"_type": "Main"}}],
        [label("Text", "Skins page", (0, 0), (900, 80), 44)]),
])


def tab(name, caption, pos, page):
    return obj(name, [rect(pos, (300, 90)), image(GOLD, "ui/sprites/Panel"),
                      {"type": "Tab", "fields": {"_menu": {"$object": C + "/TabPages/" + page, "component": "Menu"},
                       "_onOpen": [{"target": {"$object": C + "/Tabs/" + name, "component": "Image"},
                                    "method": "SetEnabled", "argument": True}]}}],
               [label("Label", caption, (0, 0), (300, 90), 40, INK)])


tabs = obj("Tabs", [rect((0, -50), (700, 90)), {"type": "TabGroup", "fields": {
    "_openAtStart": {"$object": C + "/Tabs/Weapons", "component": "Tab"}}}], [
    tab("Weapons", "Weapons", (-170, 0), "WeaponsPage"),
    tab("Skins", "Skins", (170, 0), "SkinsPage"),
])

item_colors = [[0.9, 0.35, 0.3, 1], [0.95, 0.65, 0.25, 1], [0.4, 0.75, 0.4, 1], [0.35, 0.6, 0.95, 1],
               [0.65, 0.45, 0.9, 1]]
items = [obj("Item%d" % (i + 1), [rect((0, 0), (280, 210)), image(item_colors[i % 5], "ui/sprites/Panel")],
             [label("Number", str(i + 1), (0, 0), (260, 200), 72, INK)]) for i in range(13)]

pages = [
    obj("PageView", [rect((0, -620), (900, 480)), image([1, 1, 1, 0.06]), {"type": "RectMask2D"},
                     {"type": "PageGroupScroller", "fields": {
                         "_pageGroup": {"$object": C + "/PageView", "component": "PageGroup"},
                         "_viewRect": {"$object": C + "/PageView", "component": "RectTransform"},
                         "_progress": {"$object": C + "/Dots", "component": "PageProgressPoints"}}},
                     {"type": "PageGroup", "fields": {
                         "_pageSource": {"$asset": "gallery/Page", "component": "Page"},
                         "_content": {"$object": C + "/PageView/Content", "component": "RectTransform"},
                         "_offset": 0}},
                     {"type": "PageGroupContent", "fields": {
                         "_pageGroup": {"$object": C + "/PageView", "component": "PageGroup"},
                         "_items": [{"$object": C + "/Items/Item%d" % (i + 1), "component": "RectTransform"}
                                    for i in range(13)]}}],
        [obj("Content", [rect((0, 0), (900, 480), (0, 0.5), (0, 0.5), (0, 0.5))])]),
    obj("Items", [rect((0, 0), (10, 10))], items, active=False),
    obj("Dots", [rect((0, -900), (600, 40)),
                 {"type": "HorizontalLayoutGroup", "fields": {"_spacing": 16, "_childAlignment": "MiddleCenter"}},
                 {"type": "PageProgressPoints", "fields": {
                     "_positive": {"$asset": "ui/sprites/JoystickKnob"}, "_negative": {"$asset": "ui/sprites/JoystickBase"},
                     "_parent": {"$object": C + "/Dots", "component": "RectTransform"},
                     "_pointSource": {"$object": C + "/DotTemplate", "component": "Image"}}}]),
    obj("DotTemplate", [rect((0, 0), (34, 34)), image(WHITE, "ui/sprites/JoystickBase", False)], active=False),
]

widgets = [
    label("Title", "Widgets gallery", (0, 860), (1000, 100), 64, GOLD),
    obj("Bar", [rect((-120, 730), (640, 56)), image([0.2, 0.22, 0.3, 1], "ui/sprites/Panel"),
                {"type": "ProgressBar", "fields": {
                    "_type": "ImageFill", "_graphic": {"$object": C + "/Bar/Fill", "component": "Image"},
                    "_source": {"$asset": "gallery/Progress"}, "_useSourceRawValue": True,
                    "_useColorLerp": True, "_minColor": [0.9, 0.3, 0.25, 1], "_maxColor": [0.35, 0.85, 0.4, 1],
                    "_useText": True, "_text": {"$object": C + "/Percent", "component": "Text"}}}],
        [obj("Fill", [rect((0, 0), (-12, -12), (0, 0), (1, 1)),
                      image(WHITE, None, False, {"_type": "Filled", "_fillMethod": "Horizontal", "_fillAmount": 0})])]),
    label("Percent", "0%", (330, 730), (200, 80), 48),
    obj("Coins", [rect((-240, 610), (480, 90)), text("", 52, GOLD),
                  {"type": "ValueLabel", "fields": {"_type": "Int", "_intSource": {"$asset": "gallery/Coins"},
                   "_prefix": {"_constantValue": "Coins: "}}}]),
    obj("Broke", [rect((250, 610), (300, 80)), image([0.8, 0.2, 0.2, 1], "ui/sprites/Panel"), {"type": "CanvasGroup"},
                  {"type": "HideIfValue", "fields": {"_operation": "Higher", "_targetValue": 0,
                   "_value": {"enabled": True, "value": {"$asset": "gallery/Coins"}}}}],
        [label("Text", "No coins!", (0, 0), (300, 80), 40)]),
    obj("Swatch", [rect((-420, 480), (110, 110)), image(WHITE, "ui/sprites/Panel"),
                   {"type": "ColorChanger", "fields": {"_source": {"$asset": "gallery/Tint"}}}]),
    obj("Sound", [rect((-170, 480), (300, 100)), image(PANEL, "ui/sprites/Panel"),
                  {"type": "Toggle", "fields": {"_graphic": {"$object": C + "/Sound/Check", "component": "Image"},
                   "_onValueChanged": [{"target": {"$object": C + "/Sound", "component": "ToggleLabel"},
                                        "method": "UpdateSource", "dynamic": True}]}},
                  {"type": "ToggleLabel", "fields": {"_source": {"$asset": "gallery/Sound"},
                   "_invertedObject": {"$object": C + "/Muted"}}}],
        [obj("Check", [rect((-100, 0), (70, 70)), image(GOLD, "ui/sprites/JoystickKnob", False)]),
         label("Label", "Sound", (40, 0), (200, 80), 40)]),
    label("Muted", "(muted)", (110, 480), (200, 80), 36, [0.9, 0.5, 0.5, 1]),
    obj("FromLevel3", [rect((370, 480), (300, 90)), image(SKY, "ui/sprites/Panel"), {"type": "CanvasGroup"},
                       {"type": "ShowFromLevel", "fields": {"_curentLevel": {"$asset": "gallery/Level"}, "_fromLevel": 3}}],
        [label("Text", "Level 3+", (0, 0), (300, 90), 40, INK)]),
    button("OpenHome", "Home", (-375, 330), [call(C + "/Menus/Home", "Menu", "Open")]),
    button("OpenShop", "Shop", (-125, 330), [call(C + "/Menus/Shop", "Menu", "Open")]),
    button("OpenToast", "Toast", (125, 330), [call(C + "/Menus/Toast", "Menu", "Open")]),
    button("Punch", "Punch", (375, 330), [call(C + "/Punch", "UITweener", "Punch")],
           extra=[{"type": "UITweener", "fields": {"_duration": 0.3, "_data": {"scale": [1.25, 1.25]}}}]),
    menus,
    tabs,
    tab_pages,
    button("ShowPopup", "Popup", (-200, -300), [{"target": {"$asset": "gallery/Hit"}, "method": "Invoke"}]),
    button("FlyCoins", "Coins!", (200, -300), [call(C + "/CoinFx", "CoinTweener", "PopupCoins")]),
    obj("CoinFx", [rect((0, 0), (0, 0), (0, 0), (1, 1)),
                   {"type": "CoinTweener", "fields": {
                       "_winScreenPopupPrefab": {"$object": C + "/CoinTemplate", "component": "Image"},
                       "_from": {"$object": C + "/FlyCoins", "component": "RectTransform"},
                       "_to": {"$object": C + "/Coins", "component": "RectTransform"}, "_poupCount": 12}}]),
    obj("CoinTemplate", [rect((0, 0), (64, 64)), image(WHITE, "ui/sprites/Coin", False)], active=False),
] + pages

canvas = obj(C, [rect((0, 0), (1080, 1920)), {"type": "Canvas"},
                 {"type": "CanvasScaler", "fields": {"_uiScaleMode": "ScaleWithScreenSize",
                                                     "_referenceResolution": [1080, 1920], "_matchWidthOrHeight": 0.5}}],
             widgets)
objects.append(canvas)


def write(path, data):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


write("gallery/Gallery.scene.json", {"objects": objects})
write("gallery/Progress.asset.json", {"type": "FloatObject", "fields": {"_value": 0.64, "_minValue": 0, "_maxValue": 1}})
write("gallery/Coins.asset.json", {"type": "IntObject", "fields": {"_value": 120}})
write("gallery/Level.asset.json", {"type": "IntObject", "fields": {"_value": 4}})
write("gallery/Sound.asset.json", {"type": "BoolObject", "fields": {"_value": True}})
write("gallery/Tint.asset.json", {"type": "ColorObject", "fields": {"_value": [0.95, 0.45, 0.7, 1]}})
write("gallery/Camera.asset.json", {"type": "ComponentReference"})
write("gallery/Hit.asset.json", {"type": "PopupEvent", "fields": {"_data": {
    "usesWorldPos": True, "worldPos": [0, 0, 0],
    "text": "HEADSHOT!", "color": [1, 0.85, 0.3, 1], "_width": 0.5, "useRandomRotation": True,
    "zRotationRange": [-12, 12]}}})
write("gallery/Popups.asset.json", {"type": "PopupManager", "fields": {
    "_popupPrefab": {"$asset": "gallery/Popup", "component": "PopupBehaviour"},
    "_events": [{"$asset": "gallery/Hit"}], "_cameraReference": {"$asset": "gallery/Camera"}}})
write("gallery/Page.prefab.json", {"root": obj("Page", [
    rect((0, 0), (900, 480), (0, 0.5), (0, 0.5), (0, 0.5)),
    {"type": "GridLayoutGroup", "fields": {"_cellSize": [280, 210], "_spacing": [20, 20],
                                           "_childAlignment": "MiddleCenter"}},
    {"type": "Page"}])})
write("gallery/Popup.prefab.json", {"root": obj("Popup", [rect((0, 0), (300, 120)), {"type": "CanvasGroup"},
                                                    {"type": "PopupBehaviour"}],
                                           [obj("Text", [rect((0, 0), (0, 0), (0, 0), (1, 1)), text("", 64)])])})
