#!/usr/bin/env python3
"""Pictures of whole levels, for looking them over by eye: each level is shot in a few panels by a
still camera high above its middle line, and the panels are put side by side in one PNG per level.
The game's own --screenshot draws them, from a copy of the content where the level to shoot sits
in the first level's place and a still camera outranks the level's own.

    tools/levels/overview.py build/bin/game content OUT_DIR 16-30 bonus1-3
    tools/levels/overview.py build/bin/game content OUT_DIR 5 --frames 90

A level is named by its number ("7", a range "16-30") or as a bonus level ("bonus2", "bonus1-3")."""
import argparse
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

PANEL_WIDTH = 11.0     # metres of level across one panel
CROP = (0.18, 0.67)
PRIVACY = "LevelScreens/Menus/Privacy/Accept"    # the band of the picture kept, as fractions of its height from the top


def read_png(path):
    data = open(path, "rb").read()
    pos, idat, head = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            head = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = head
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("%s: only plain 8-bit RGB(A) pictures are read" % path)
    bpp = 4 if colour == 6 else 3
    raw, stride, rows, prev = zlib.decompress(idat), width * bpp, [], bytearray(width * bpp)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = prev[i], prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        if bpp == 4:
            rgb = bytearray(width * 3)
            rgb[0::3], rgb[1::3], rgb[2::3] = line[0::4], line[1::4], line[2::4]
            rows.append(bytes(rgb))
        else:
            rows.append(bytes(line))
        prev = line
    return width, rows


def write_png(path, width, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\0" + r for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, len(rows), 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def targets(names):
    out = []
    for name in names:
        bonus = name.startswith("bonus")
        span = name[5:] if bonus else name
        lo, _, hi = span.partition("-")
        for n in range(int(lo), int(hi or lo) + 1):
            out.append(("scenes/bonus/Bonus%d.scene.json" if bonus else "scenes/levels/Level%d.scene.json") % n)
    return out


def extent(scene):
    xs = []
    for obj in scene["objects"]:
        if obj.get("name") == "Scenery":
            for part in obj["children"]:
                if part["name"].startswith("Ground"):
                    xs += [part["position"][0] - part["scale"][0] / 2, part["position"][0] + part["scale"][0] / 2]
    return (min(xs), max(xs)) if xs else (-6.0, 20.0)


def shoot(game, content, scene_path, out, frames):
    scene = json.load(open(os.path.join(content, scene_path)))
    x0, x1 = extent(scene)
    x0 = max(x0, -3.0)  # behind the hero is only grass
    panels = max(1, int((x1 - x0) / PANEL_WIDTH + 0.999))
    step = (x1 - x0) / panels
    pictures = []
    with tempfile.TemporaryDirectory(prefix="overview-") as tmp:
        copy = os.path.join(tmp, "content")
        shutil.copytree(content, copy)
        for p in range(panels):
            centre = x0 + step * (p + 0.5)
            shot = json.loads(json.dumps(scene))
            # The pointers at off-screen characters would only clutter the panels' edges.
            shot["objects"] = [o for o in shot["objects"] if o.get("name") != "Waypoints"]
            shot["objects"].append({"name": "OverviewSpot", "position": [round(centre, 3), 1.5, 0]})
            shot["objects"].append({"name": "OverviewCamera", "components": [{"type": "VirtualCamera", "fields": {
                "_follow": {"$object": "OverviewSpot"}, "_lookAt": {"$object": "OverviewSpot"},
                "_followOffset": [0, 2.0, -step * 2.14], "_damping": 0, "_lookAtDamping": 0, "_fieldOfView": 45,
                "_priority": 1000}}]})
            # The first level's place: --level 1 opens it whatever the level graph holds.
            with open(os.path.join(copy, "scenes/levels/Level1.scene.json"), "w") as f:
                json.dump(shot, f)
            png = os.path.join(tmp, "panel%d.png" % p)
            command = [game, "--headless", "--level", "1", "--frames", str(frames), "--screenshot", png,
                       "--content", copy, "--data-dir", os.path.join(tmp, "data%d" % p)]
            # A fresh save asks about privacy first; the level shows once that is accepted.
            run = subprocess.run(command + ["--tap", PRIVACY, "--tap-frames", "2"], capture_output=True, text=True)
            if run.returncode == 2 and "no screen object" in run.stderr:
                run = subprocess.run(command, capture_output=True, text=True)
            if run.returncode != 0 or not os.path.exists(png):
                sys.exit("overview: %s: the game failed:\n%s" % (scene_path, run.stderr[-2000:]))
            pictures.append(read_png(png))
    width, rows = pictures[0]
    top, bottom = int(len(rows) * CROP[0]), int(len(rows) * CROP[1])
    joined = [b"".join(rows_[y] for _, rows_ in pictures) for y in range(top, bottom)]
    write_png(out, width * len(pictures), joined)
    return panels


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("game")
    parser.add_argument("content")
    parser.add_argument("out")
    parser.add_argument("levels", nargs="+")
    parser.add_argument("--frames", type=int, default=30, help="frames played before each shot")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    for path in targets(args.levels):
        name = os.path.basename(path).split(".")[0]
        out = os.path.join(args.out, name + ".png")
        panels = shoot(os.path.abspath(args.game), os.path.abspath(args.content), path, out, args.frames)
        print("%s: %d panel%s -> %s" % (name, panels, "" if panels == 1 else "s", out))


if __name__ == "__main__":
    main()
