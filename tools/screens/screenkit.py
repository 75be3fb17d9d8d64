"""Building blocks of the meta-game screens (daily bonus, chests, try items, bonus levels): rect
transforms, images, texts, buttons and the overlay canvas each screen prefab sits on."""
import json
import os

WHITE = [1, 1, 1, 1]
INK = [0.1, 0.12, 0.2, 1]
GOLD = [0.98, 0.76, 0.2, 1]
PANEL = [0.16, 0.2, 0.32, 1]
DIM = [0.05, 0.06, 0.1, 0.9]
GREEN = [0.55, 0.85, 0.45, 1]
GREY = [0.8, 0.8, 0.85, 1]
RED = [0.9, 0.2, 0.25, 1]


def rect(pos=(0, 0), size=(100, 100), amin=(0.5, 0.5), amax=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"_anchorMin": list(amin), "_anchorMax": list(amax),
            "_anchoredPosition": list(pos), "_sizeDelta": list(size), "_pivot": list(pivot)}}


def stretch():
    return rect((0, 0), (0, 0), (0, 0), (1, 1))


def image(color, sprite=None, raycast=True, sliced=False):
    f = {"_color": color, "_raycastTarget": raycast}
    if sprite:
        f["_sprite"] = {"$asset": sprite}
        if sliced:
            f["_type"] = "Sliced"
    return {"type": "Image", "fields": f}


def text(value, size=44, color=WHITE, align="MiddleCenter"):
    return {"type": "Text", "fields": {"_text": value, "_fontSize": size, "_color": color, "_alignment": align,
                                        "_raycastTarget": False}}


def obj(name, components, children=None, active=True):
    o = {"name": name, "components": components}
    if children:
        o["children"] = children
    if not active:
        o["active"] = False
    return o


def label(name, value, pos, size, font=44, color=WHITE):
    return obj(name, [rect(pos, size), text(value, font, color)])


def ref(path, comp=None):
    r = {"$object": path}
    if comp:
        r["component"] = comp
    return r


def call(path, comp, method, arg=None):
    c = {"target": ref(path, comp), "method": method}
    if arg is not None:
        c["argument"] = arg
    return c


def video_icon(name, pos, size=60):
    """What a rewarded video pays for: the camera with its play mark."""
    return obj(name, [rect(pos, (size, size)), image(WHITE, "ui/sprites/Video", False)])


def button(name, caption, pos, size, calls, color=GOLD, extra=None, font=44, children=None, active=True):
    comps = [rect(pos, size), image(color, "ui/sprites/Panel", True, True), {"type": "Button", "fields": {"_onClick": calls}}]
    return obj(name, comps + (extra or []),
               [obj("Label", [stretch(), text(caption, font, INK)])] + (children or []), active)


def video_button(path, name, caption, pos, size, extra=None, children=None, active=True):
    """A rewarded-video button: its video icon while a video is ready, a loading circle otherwise."""
    p = path + "/" + name
    return button(name, caption, pos, size, [], GREEN,
                  [{"type": "RewardAdButton", "fields": {"_loadingCircle": ref(p + "/Loading"),
                                                         "_videoIcon": ref(p + "/Video")}}] + (extra or []),
                  children=[video_icon("Video", (-size[0] / 2 + 50, 0), 64),
                            obj("Loading", [rect((-size[0] / 2 + 50, 0), (50, 50)),
                                            image(WHITE, "ui/sprites/JoystickBase", False)])] + (children or []),
                  active=active)


def canvas(name, children, order=20):
    """A phone-sized overlay canvas over the store's screens."""
    return obj(name, [rect((0, 0), (1080, 1920)), {"type": "Canvas", "fields": {"_sortingOrder": order}},
                      {"type": "CanvasScaler", "fields": {"_uiScaleMode": "ScaleWithScreenSize",
                                                          "_referenceResolution": [1080, 1920],
                                                          "_matchWidthOrHeight": 0.5}}], children)


def write(root, path, data):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
