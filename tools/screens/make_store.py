#!/usr/bin/env python3
"""Writes the store and stat-upgrade screens (content/ui/store/*) and the stat assets, and points
the store pages at their page prefab. Deterministic; run again after changing it:
    python3 tools/screens/make_store.py content"""
import json
import os
import sys

root = sys.argv[1] if len(sys.argv) > 1 else "content"
WHITE = [1, 1, 1, 1]
INK = [0.1, 0.12, 0.2, 1]
GOLD = [0.98, 0.76, 0.2, 1]
PANEL = [0.16, 0.2, 0.32, 1]
DIM = [0.05, 0.06, 0.1, 0.97]


# The widget helpers every screen tool shares.
from screenkit import button, call, image, label, obj, rect, ref, stretch, text, video_icon  # noqa: E402


def write(path, data):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


# One cell: frame, icon, closed overlay with its lock picture, highlight, equipped frame, unlock flash.
cell = obj("Cell", [rect((0, 0), (225, 225)), image([0.24, 0.28, 0.42, 1], "ui/sprites/Panel", True, True),
                    {"type": "Button", "fields": {"_onClick": [call("Cell", "StoreItemComponent", "OnClickedInvoke")]}},
                    {"type": "StoreItemComponent", "fields": {
                        "_itemImage": ref("Cell/Icon", "Image"), "_lockImage": ref("Cell/Locked/Lock", "Image"),
                        "_itemSelect": ref("Cell/Selected", "RectTransform"),
                        "_itemLocked": ref("Cell/Locked", "RectTransform"),
                        "_highLighted": ref("Cell/Highlight", "Image"), "_unlockEffect": ref("Cell/Unlocked")}}], [
    obj("Icon", [rect((0, 0), (195, 195)), image(WHITE, None, False)]),
    obj("Locked", [stretch()], [obj("Lock", [rect((0, 0), (195, 195)), image(WHITE, None, False)])]),
    obj("Highlight", [rect((0, 0), (205, 205)), image(WHITE, None, False)], active=False),
    obj("Selected", [rect((0, 0), (225, 225)), image([0.4, 0.95, 0.45, 0.45], "ui/sprites/Panel", False, True)],
        active=False),
    obj("Unlocked", [rect((0, 0), (225, 225)), image([1, 0.95, 0.6, 0.35], "ui/sprites/Panel", False, True)],
        active=False),
])
write("ui/store/StoreCell.prefab.json", {"root": cell})
write("ui/store/StorePage.prefab.json", {"root": obj("StorePage", [
    rect((0, 0), (1000, 1240)),
    {"type": "GridLayoutGroup", "fields": {"_cellSize": [225, 225], "_spacing": [20, 20],
                                           "_constraint": "FixedColumnCount", "_constraintCount": 4,
                                           "_childAlignment": "UpperCenter", "_padding": {"top": 30}}},
    {"type": "StorePageComponent"}])})
write("ui/store/PagePointer.prefab.json", {"root": obj("Dot", [
    rect((0, 0), (36, 36)), image([1, 1, 1, 0.35], "ui/sprites/JoystickBase", False),
    {"type": "PagePointer", "fields": {"_on": ref("Dot/On")}}], [
    obj("On", [rect((0, 0), (36, 36)), image(GOLD, "ui/sprites/JoystickKnob", False)], active=False)])})



def disabled_look(b, tint):
    """A gold button that turns `tint` while it cannot be pressed: its picture is white and the
    button's state tints it, gold while live."""
    b["components"][1]["fields"]["_color"] = WHITE
    b["components"][2]["fields"]["_colors"] = {"normalColor": GOLD, "highlightedColor": [c * 0.96 for c in GOLD[:3]] + [1],
                                               "pressedColor": [c * 0.78 for c in GOLD[:3]] + [1],
                                               "disabledColor": tint, "colorMultiplier": 1}
    return b


S = "Screens/Menus/Shop"
# A button short of coins is slate grey, its caption and price still dark and legible on it.
DISABLED = [0.56, 0.58, 0.65, 1]
# The buy button: its caption over the price and coin.
buy = button("Buy", "Buy", (-200, -720), (420, 150), [call(S + "/Buy", "BuyStoreItemButton", "OnClick")],
             extra=[{"type": "BuyStoreItemButton", "fields": {
                 "_storeController": ref(S, "StoreController"), "_textStars": ref(S + "/Buy/Price", "Text"),
                 "_textOpen": ref(S + "/Buy/Label", "Text"), "_starImage": ref(S + "/Buy/Coin", "Image"),
                 "_currency": {"$asset": "data/Coins"}, "_activeColor": INK, "_inactiveColor": [0.16, 0.18, 0.25, 1],
                 "_inactiveIconColor": [0.7, 0.7, 0.72, 1]}}],
             children=[obj("Coin", [rect((72, -32), (52, 52)), image(WHITE, "ui/sprites/Coin", False)]),
                       obj("Price", [rect((-30, -32), (140, 60)), text("300", 46, INK, "MiddleRight")])])
disabled_look(buy, DISABLED)
buy["children"][0]["components"][0] = rect((0, 32), (400, 64))
# The shop and the upgrades fill the screen: the bar that opens them steps aside while either is open.
BAR_ASIDE = {"_type": "Main", "_onOpen": [call("Screens/Bar", None, "SetActive", False)],
             "_onClose": [call("Screens/Bar", None, "SetActive", True)]}
shop = obj("Shop", [stretch(), image(DIM), {"type": "Menu", "fields": BAR_ASIDE}], [
    label("Title", "Shop", (0, 860), (800, 110), 72, GOLD),
    obj("Coins", [rect((330, 860), (360, 90)), text("", 52, GOLD),
                  {"type": "ValueLabel", "fields": {"_type": "Int", "_intSource": {"$asset": "data/Coins"}}},
                  {"type": "CurrencyCounterIdentifier", "fields": {"_currency": {"$asset": "data/Coins"}}}]),
    obj("CoinIcon", [rect((160, 860), (70, 70)), image(WHITE, "ui/sprites/Coin", False)]),
    label("WeaponsTitle", "Weapons", (0, 760), (800, 80), 52),
    label("SkinsTitle", "Skins", (0, 760), (800, 80), 52),
    obj("Pages", [rect((0, 80), (1000, 1240)), image([1, 1, 1, 0.03]), {"type": "CanvasGroup"},
                  {"type": "ScrollRect", "fields": {"_content": ref(S + "/Pages/Viewport/Content", "RectTransform"),
                                                    "_viewport": ref(S + "/Pages/Viewport", "RectTransform"),
                                                    "_horizontal": True, "_vertical": False, "_inertia": False,
                                                    "_movementType": "Unrestricted"}},
                  {"type": "StoreScrollSnap", "fields": {"_leftNavigationButton": ref(S + "/Left"),
                                                         "_rightNavigationButton": ref(S + "/Right")}}], [
        obj("Viewport", [stretch(), {"type": "RectMask2D"}], [
            # Stretched to the viewport's height: the store sets only its width.
            obj("Content", [rect((0, 0), (1000, 0), (0, 0), (0, 1), (0, 0.5)),
                            {"type": "GridLayoutGroup", "fields": {"_cellSize": [1000, 1240], "_spacing": [0, 0]}}])])]),
    button("Left", "<", (-470, 80), (90, 160), [call(S + "/Pages", "StoreScrollSnap", "SnapToPrev")], font=64),
    button("Right", ">", (470, 80), (90, 160), [call(S + "/Pages", "StoreScrollSnap", "SnapToNext")], font=64),
    obj("Dots", [rect((0, -590), (400, 50)), image([1, 1, 1, 0.08], "ui/sprites/Panel", False, True)], [
        obj("Row", [stretch(), {"type": "HorizontalLayoutGroup", "fields": {"_spacing": 20,
                                                                              "_childAlignment": "MiddleCenter"}}])]),
    obj("PagesCounter", [rect((0, 0), (10, 10)),
                         {"type": "DynamicPagesCounter", "fields": {
                             "_storeScrollSnap": ref(S + "/Pages", "StoreScrollSnap"),
                             "_storeController": ref(S, "StoreController"),
                             "_onePageBackgroundPanelSize": 70,
                             "_pagePointerPrefab": {"$asset": "ui/store/PagePointer", "component": "PagePointer"},
                             "_background": ref(S + "/Dots", "RectTransform"),
                             "_parent": ref(S + "/Dots/Row", "RectTransform")}}]),
    buy,
    button("MoreCoins", "+200", (230, -720), (300, 150), [],
           extra=[{"type": "RewardAdButton", "fields": {"_loadingCircle": ref(S + "/MoreCoins/Loading"),
                                                        "_videoIcon": ref(S + "/MoreCoins/Video")}},
                  {"type": "AddCurrencyButton", "fields": {"_currencyAmount": 200,
                                                           "_text": ref(S + "/MoreCoins/Label", "Text"),
                                                           "_currency": {"$asset": "data/Coins"},
                                                           "_coinSound": {"$asset": "audio/events/Coin"}}}],
           children=[video_icon("Video", (-95, 0), 64),
                     obj("Loading", [rect((-95, 0), (50, 50)), image(WHITE, "ui/sprites/JoystickBase", False)])]),
    button("Close", "Back", (-400, 860), (200, 100), [call(S, "Menu", "Close")], color=[0.8, 0.8, 0.85, 1]),
])
# The controller sits on the menu itself so it builds its pages each time the shop opens.
shop["components"].append({"type": "StoreController", "fields": {
    "_storePageSettings": {"$asset": "items/StorePages"},
    "_storeItemComponent": {"$asset": "ui/store/StoreCell", "component": "StoreItemComponent"},
    "_inventorySave": {"$asset": "saving/InventorySave"},
    "_content": ref(S + "/Pages/Viewport/Content", "RectTransform"),
    "_storeScrollSnap": ref(S + "/Pages", "StoreScrollSnap"),
    "_storePageViewElements": [{"_pageType": "weapons", "_gameObjects": [ref(S + "/WeaponsTitle")]},
                               {"_pageType": "skins", "_gameObjects": [ref(S + "/SkinsTitle")]}],
    "_currency": {"$asset": "data/Coins"}}})

# Hidden until opened: a store that is built and closed again as the screen starts would count as a
# visit left without buying, and the next level would offer an item to try.
shop["active"] = False

U = "Screens/Menus/Upgrades"
stats = [("Health", "0c6b2f55-1f7e-4c21-9a0d-6f2a8f3e9b01", [[1, 150], [10, 1500]]),
         ("Damage", "7d1e9a3c-5b24-4f6e-8c7a-1e2d3f4a5b02", [[1, 200], [10, 2000]]),
         ("Armor", "3a9c5e71-2d48-4b0f-a6e3-9c8d7b6a5f03", [[1, 120], [10, 1300]])]
rows = []
for i, (name, guid, keys) in enumerate(stats):
    write("stats/%s.asset.json" % name, {"type": "Stat", "fields": {
        "_saveId": {"idType": "GUID", "_GUID": guid}, "_curvePrice": {"keys": keys}, "_level": 1}})
    r = U + "/Row" + name
    rows.append(obj("Row" + name, [rect((0, 420 - i * 300), (900, 260)), image(PANEL, "ui/sprites/Panel", True, True),
                                  {"type": "CanvasGroup"},
                                  {"type": "StatUI", "fields": {
                                      "_stat": {"$asset": "stats/" + name}, "_priceText": ref(r + "/Buy/Price", "Text"),
                                      "_canvasGroup": ref(r, "CanvasGroup"), "_overlay": ref(r + "/Overlay"),
                                      "_buyButton": ref(r + "/Buy", "Button"), "_levelText": ref(r + "/Level", "Text"),
                                      "_adButton": ref(r + "/Video", "RewardAdButton"), "_regButton": ref(r + "/Buy"),
                                      "_upgradeLabel": ref(r + "/Upgrade"), "_inactiveAlpha": 0.92}}], [
        label("Name", name, (-260, 50), (340, 80), 52, GOLD),
        obj("Level", [rect((-260, -40), (340, 70)), text("Level 1", 40)]),
        disabled_look(button("Buy", "", (250, 0), (320, 150), [],
                             children=[obj("Coin", [rect((-90, 0), (60, 60)), image(WHITE, "ui/sprites/Coin", False)]),
                                       obj("Price", [rect((30, 0), (180, 80)), text("0", 48, INK)])]),
                      DISABLED),
        button("Video", "Free", (250, 0), (320, 150), [], color=[0.55, 0.85, 0.45, 1],
               extra=[{"type": "RewardAdButton", "fields": {"_videoIcon": ref(r + "/Video/Icon")}}],
               children=[video_icon("Icon", (-105, 0), 64)],
               ),
        label("Upgrade", "Upgrade", (250, 100), (320, 50), 32),
        obj("Overlay", [stretch(), image([0, 0, 0, 0.12], "ui/sprites/Panel", False, True)], active=False),
    ]))
upgrades = obj("Upgrades", [stretch(), image(DIM), {"type": "Menu", "fields": BAR_ASIDE},
                            {"type": "StatsUpgradePanel", "fields": {"_currency": {"$asset": "data/Coins"}}}],
               [label("Title", "Upgrades", (0, 860), (800, 110), 72, GOLD),
                obj("Coins", [rect((330, 860), (360, 90)), text("", 52, GOLD),
                              {"type": "ValueLabel", "fields": {"_type": "Int", "_intSource": {"$asset": "data/Coins"}}}])]
               + rows +
               [button("Close", "Back", (-400, 860), (200, 100), [call(U, "Menu", "Close")], color=[0.8, 0.8, 0.85, 1])])

screens = obj("Screens", [rect((0, 0), (1080, 1920)), {"type": "Canvas", "fields": {"_sortingOrder": 10}},
                          {"type": "CanvasScaler", "fields": {"_uiScaleMode": "ScaleWithScreenSize",
                                                              "_referenceResolution": [1080, 1920],
                                                              "_matchWidthOrHeight": 0.5}}], [
    obj("Bar", [rect((0, 70), (0, 140), (0, 0), (1, 0), (0.5, 0))], [
        button("OpenShop", "Shop", (-150, 0), (260, 110), [call("Screens/Menus/Shop", "Menu", "Open")],
               children=[obj("Badge", [rect((110, 45), (44, 44)), image([0.95, 0.2, 0.2, 1], "ui/sprites/JoystickKnob", False)])],
               extra=[{"type": "ShopBadgeCounter", "fields": {"_currency": {"$asset": "data/Coins"},
                                                              "_image": ref("Screens/Bar/OpenShop/Badge", "Image"),
                                                              "_storePageSettings": {"$asset": "items/StorePages"}}}]),
        button("OpenUpgrades", "Upgrades", (150, 0), (260, 110), [call("Screens/Menus/Upgrades", "Menu", "Open")]),
    ]),
    obj("Menus", [stretch(), {"type": "MenuGroup"}], [shop, upgrades]),
])
write("ui/store/Screens.prefab.json", {"root": screens})

# The store pages copy this page prefab.
pages_path = os.path.join(root, "items/StorePages.asset.json")
with open(pages_path) as f:
    pages = json.load(f)
for page in pages["fields"]["_storePages"]:
    page["_storePage"] = {"$asset": "ui/store/StorePage", "component": "StorePageComponent"}
with open(pages_path, "w") as f:
    json.dump(pages, f, indent=2)
    f.write("\n")

stats_path = os.path.join(root, "saving/StatsSave.asset.json")
with open(stats_path) as f:
    save = json.load(f)
save["fields"]["_stats"] = [{"$asset": "stats/" + name} for name, _, _ in stats]
with open(stats_path, "w") as f:
    json.dump(save, f, indent=2)
    f.write("\n")
