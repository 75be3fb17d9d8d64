#!/usr/bin/env python3
"""Writes the weapon prefabs (content/items/weapons/models/*.prefab.json): each is a rigid body
hung from the hand by a locked joint, a damage dealer with a trigger blade, the weapon component
and its model. The same input always writes the same bytes.

    tools/levels/make_weapons.py content
"""
import json
import os
import sys

WEAPON_LAYER = 10

# name: (mass, damage, knockback, blade from y, blade to y, blade width, blade depth)
# The launcher stops a weapon dead before every push, so each kilogram in the hand is speed lost
# by the whole hero: no weapon weighs more than the katana the hero starts with (a heavier one
# could not climb the ledges the levels are made for). Heavy weapons hit harder instead. Every
# weapon fells a guard (100) in two hits, and the small ones (dagger, club) have blades a little
# larger than their models, so that they land as often as the katana does.
WEAPONS = {
    "Sword": (0.9, 60, 6, 0.1, 0.98, 0.16, 0.06),
    "Katana": (0.9, 70, 4, 0.0, 0.97, 0.08, 0.06),
    "Dagger": (0.5, 50, 2, 0.0, 0.5, 0.2, 0.1),
    "Axe": (0.85, 75, 8, 0.4, 0.73, 0.27, 0.06),
    "BattleAxe": (0.9, 110, 12, 0.6, 1.09, 0.52, 0.06),
    "Hammer": (0.9, 80, 16, 0.45, 0.69, 0.3, 0.14),
    "Mace": (0.9, 85, 12, 0.4, 0.62, 0.2, 0.18),
    "Spear": (0.85, 65, 6, 0.9, 1.42, 0.08, 0.08),
    "Club": (0.8, 55, 10, 0.1, 0.75, 0.14, 0.14),
    "Chainsaw": (0.9, 95, 4, 0.15, 0.74, 0.14, 0.27),
}


def rigidbody(mass, id_):
    return {"type": "Rigidbody", "id": id_,
            "fields": {"_mass": mass, "_drag": 0.5, "_angularDrag": 2, "_maxAngularVelocity": 30,
                       "_collisionDetection": "Continuous"}}


def joint(connected=None, angular="Locked", anchor=(0, 0, 0)):
    fields = {"_anchor": list(anchor), "_xMotion": "Locked", "_yMotion": "Locked", "_zMotion": "Locked",
              "_angularXMotion": angular, "_angularYMotion": angular, "_angularZMotion": angular}
    if connected is not None:
        fields["_connectedBody"] = {"$id": connected}
    return {"type": "ConfigurableJoint", "fields": fields}


def dealer(damage, knockback, body_id):
    return {"type": "DamageDealer",
            "fields": {"damage": damage, "knockback": {"enabled": True, "value": knockback},
                       "_useVelocityCheck": True, "_rigidbody": {"$id": body_id}, "_minVelocity": 3}}


def model(mesh, name="Model", rotation=None, active=True):
    o = {"name": name, "layer": WEAPON_LAYER,
         "components": [{"type": "MeshFilter", "fields": {"_mesh": {"$asset": "models/" + mesh}}},
                        {"type": "MeshRenderer"}]}
    if rotation:
        o["rotation"] = rotation
    if not active:
        o["active"] = False
    return o


def blade(y0, y1, width, depth):
    return {"name": "Blade", "layer": WEAPON_LAYER, "position": [0, round((y0 + y1) / 2, 3), 0],
            "components": [{"type": "BoxCollider",
                            "fields": {"_isTrigger": True, "_size": [width, round(y1 - y0, 3), depth]}}]}


def plain(name):
    mass, damage, knockback, y0, y1, w, d = WEAPONS[name]
    children = [model(name), blade(y0, y1, w, d)]
    components = [rigidbody(mass, 1), joint(), dealer(damage, knockback, 1),
                  {"type": "WeaponComponent"}]
    if name == "Chainsaw":
        # The running chain: the model and a mirrored copy shown in turn.
        children[0] = model(name, "ChainA")
        children.insert(1, model(name, "ChainB", [0, 180, 0], False))
        components.append({"type": "Chainsaw",
                           "fields": {"_chainsModelA": {"$object": "Chainsaw/ChainA"},
                                      "_chainsModelB": {"$object": "Chainsaw/ChainB"}}})
        # Teeth cut on contact, however slowly they touch.
        components[2]["fields"]["_useVelocityCheck"] = False
        components[2]["fields"]["_dealDamageOnTriggerStay"] = True
        components[2]["fields"]["damage"] = 25
    if name == "Katana":
        components.append({"type": "ElementalSword", "fields": {"_particlesScaleRange": [1, 2]}})
    return {"root": {"name": name, "layer": WEAPON_LAYER, "components": components, "children": children}}


def flail():
    # A short handle, then links each hanging from the one before, and the spiked head.
    links = []
    prev = 1
    ys = [0.05, 0.14, 0.23, 0.32, 0.41]
    for i, y in enumerate(ys):
        id_ = 10 + i
        links.append({"name": "Link%d" % i, "layer": WEAPON_LAYER, "position": [0, y, 0],
                      "rotation": [0, 90 * (i % 2), 0],
                      "components": [rigidbody(0.12, id_), joint(prev, "Free", (0, -0.045, 0)),
                                     {"type": "MeshFilter", "fields": {"_mesh": {"$asset": "models/FlailLink"}}},
                                     {"type": "MeshRenderer"},
                                     {"type": "BoxCollider", "fields": {"_isTrigger": True,
                                                                        "_size": [0.06, 0.1, 0.06]}}]})
        prev = id_
    head = {"name": "Head", "layer": WEAPON_LAYER, "position": [0, 0.6, 0],
            "components": [rigidbody(0.9, 20), joint(prev, "Free", (0, -0.14, 0)),
                           {"type": "MeshFilter", "fields": {"_mesh": {"$asset": "models/FlailHead"}}},
                           {"type": "MeshRenderer"},
                           {"type": "SphereCollider", "fields": {"_isTrigger": True, "_radius": 0.15}}]}
    components = [rigidbody(0.8, 1), joint(), dealer(90, 14, 20), {"type": "WeaponComponent"},
                  {"type": "SegmentedWeapon",
                   "fields": {"_driveConfig": {"positionSpring": 0, "positionDamper": 2, "maximumForce": 1000},
                              "_solverIterations": 12, "_velocitySolverIterations": 4,
                              "_maxAngularSpeed": 40}}]
    handle = {"name": "Handle", "layer": WEAPON_LAYER, "position": [0, 0, 0],
              "components": [{"type": "BoxCollider", "fields": {"_isTrigger": True, "_size": [0.05, 0.1, 0.05]}}]}
    return {"root": {"name": "Flail", "layer": WEAPON_LAYER, "components": components,
                     "children": [handle] + links + [head]}}


def plasma():
    components = [rigidbody(0.8, 1), joint(),
                  {"type": "DamageDealer", "fields": {"damage": 8, "_dealDamageOnTriggerEnter": False,
                                                      "knockback": {"enabled": True, "value": 2}}},
                  {"type": "WeaponComponent"},
                  {"type": "PlasmaBeam",
                   "fields": {"_shootFrom": {"$object": "PlasmaBeam/Muzzle"}, "_maxLength": 4,
                              "_mask": ["AliveBody", "Ground", "Default"],
                              "_rayMesh": {"$object": "PlasmaBeam/Ray"}, "_rayScaleMult": 0.5,
                              "_raycastRadius": 0.125}}]
    muzzle = {"name": "Muzzle", "layer": WEAPON_LAYER, "position": [0, 0.47, 0], "rotation": [-90, 0, 0]}
    ray = {"name": "Ray", "layer": WEAPON_LAYER, "position": [0, 0.5, 0], "scale": [0.08, 1, 0.08],
           "components": [{"type": "MeshFilter", "fields": {"_primitive": "Cylinder"}},
                          {"type": "MeshRenderer", "fields": {"_materials": [{"$asset": "items/weapons/models/PlasmaRay"}]}}]}
    return {"root": {"name": "PlasmaBeam", "layer": WEAPON_LAYER, "components": components,
                     "children": [model("PlasmaEmitter"), muzzle, ray]}}


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else "content"
    out = os.path.join(content, "items", "weapons", "models")
    prefabs = {name: plain(name) for name in WEAPONS}
    prefabs["Flail"] = flail()
    prefabs["PlasmaBeam"] = plasma()
    for name, prefab in sorted(prefabs.items()):
        with open(os.path.join(out, name + ".prefab.json"), "w") as f:
            json.dump(prefab, f, indent=2)
            f.write("\n")
    with open(os.path.join(out, "PlasmaRay.asset.json"), "w") as f:
        json.dump({"type": "Material", "fields": {"_color": [0.3, 0.95, 1.0, 0.8], "_emissionColor": [0.3, 0.95, 1.0, 1]}}, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
