/*
 * Builds a fixed list of models from code alone: each builder names its finishes, then adds parts
 * made of boxes, cylinders, spheres, lathed profiles, lofted rings and extruded outlines. A part
 * points to its finish by position in that model's own list, so reordering the list repaints the
 * parts. Shapes are made around the origin, then turned and finally moved into place; neighbouring
 * parts often overlap a little to hide the joint. The builders share no state, and patterns that
 * look random are computed from loop counters, so repeated calls give the same models.
 */
#include "Catalogue.h"

#include <stb_image_write.h>

#include <cmath>
#include <cstdint>

namespace modelgen {

namespace {

// Colours are sRGB values from 0 to 1; WriteGltf converts them to linear. Fields not set here,
// such as the picture and the alpha, keep the defaults of Finish. Glow multiplies the colour to
// give the emitted light, and 0 leaves emission out.
Finish Paint(const char* name, float r, float g, float b, float roughness, float metallic, float glow = 0) {
    Finish f;
    f.name = name, f.r = r, f.g = g, f.b = b, f.roughness = roughness, f.metallic = metallic, f.glow = glow;
    return f;
}

// The finishes models pick from; each model lists the ones it uses.
Finish Steel() {
    return Paint("Steel", 0.80f, 0.82f, 0.85f, 0.3f, 0.9f);
}
Finish DarkSteel() {
    return Paint("DarkSteel", 0.36f, 0.38f, 0.42f, 0.45f, 0.8f);
}
Finish Wood() {
    return Paint("Wood", 0.62f, 0.42f, 0.24f, 0.8f, 0);
}
Finish DarkWood() {
    return Paint("DarkWood", 0.40f, 0.25f, 0.14f, 0.8f, 0);
}
Finish Leather() {
    return Paint("Leather", 0.42f, 0.24f, 0.14f, 0.9f, 0);
}
Finish Gold() {
    return Paint("Gold", 0.95f, 0.75f, 0.25f, 0.35f, 1);
}
Finish Red() {
    return Paint("Red", 0.85f, 0.16f, 0.12f, 0.5f, 0);
}
Finish Yellow() {
    return Paint("Yellow", 0.98f, 0.80f, 0.10f, 0.5f, 0);
}
Finish Black() {
    return Paint("Black", 0.12f, 0.12f, 0.13f, 0.7f, 0);
}
Finish Orange() {
    return Paint("Orange", 0.95f, 0.45f, 0.08f, 0.5f, 0);
}
Finish Plasma() {
    // A glow of 1 emits the full base colour.
    return Paint("Plasma", 0.30f, 0.95f, 1.00f, 0.2f, 0, 1.0f);
}
Finish Fabric() {
    return Paint("Fabric", 0.30f, 0.45f, 0.80f, 0.95f, 0);
}
Finish Cloth() {
    return Paint("Cloth", 0.95f, 0.95f, 0.92f, 0.95f, 0);
}
Finish Shade() {
    // Emits 35% of its colour. The scaling is done before the conversion to linear, so red becomes
    // 0.98 * 0.35 = 0.343 and is written as about 0.096.
    return Paint("Shade", 0.98f, 0.90f, 0.70f, 0.9f, 0, 0.35f);
}
Finish Concrete() {
    return Paint("Concrete", 0.62f, 0.62f, 0.60f, 0.95f, 0);
}
Finish Brick() {
    return Paint("Brick", 0.72f, 0.34f, 0.25f, 0.9f, 0);
}

Quaternion Euler(float x, float y, float z) {
    return Quaternion::Euler(x, y, z);
}

// Takes the part by value and hands it back, so that the in-place Move can be nested inside a With
// or push_back expression.
Part Moved(Part p, const Vector3& by) {
    Move(p, by);
    return p;
}

// Belongs inside Moved, not around it: turning a part that has already been moved would swing it
// round the origin as well.
Part Turned(Part p, const Quaternion& q) {
    Turn(p, q);
    return p;
}

// A blade cross-section: a flat diamond `w` wide and `t` thick at height `y`, edge along X.
std::vector<Vector3> Diamond(float w, float t, float y, float z = 0) {
    // Points go +X, +Z, -X, -Z. Every ring of a loft needs the same count and starting corner, so
    // that matching points are joined; a different order would twist the blade. A width of 0.07
    // and thickness of 0.016 give points at 0.035 and 0.008 either side of the centre.
    return {{w / 2, y, z}, {0, y, z + t / 2}, {-w / 2, y, z}, {0, y, z - t / 2}};
}

// A double-edged blade with a fuller-free faceted look, from `y0` up to a point at `tip`.
Part Blade(float y0, float width, float thick, float tip, int material) {
    // The taper takes up the last 1.6 widths: the sword, 0.07 wide with its tip at 0.98, narrows
    // from 0.868 up. The blade must be longer than that, or the shoulder ring falls below `y0`.
    // The tip ring keeps 8% of the width instead of closing to a single point.
    float shoulder = tip - width * 1.6f;
    return With(Loft({Diamond(width, thick, y0), Diamond(width * 0.92f, thick * 0.9f, shoulder),
                      Diamond(width * 0.08f, thick * 0.3f, tip)},
                     true, true),
                material);
}

Part Grip(float radius, float y0, float y1, int material) {
    // The cylinder is centred on the origin, so it is lifted to the middle of the span. For -0.3
    // to 0.95 that is a height of 1.25 centred at 0.325.
    return With(Moved(Cylinder(radius, y1 - y0, 16), {0, (y0 + y1) / 2, 0}), material);
}

Part Cone(float radius, float height, int material, int segments = 12) {
    // The profile is a list of radius and height pairs, from the centre of the base out to the rim
    // and up to the apex. The base lies on y = 0, so callers place a cone by its base.
    return With(Lathe({{0, 0}, {radius, 0}, {radius, 0}, {0, height}}, segments, false), material);
}

// A part pointed along `dir` from the origin.
Part Aim(Part p, const Vector3& dir, float at) {
    // The cone or other part is modelled along +Y, so turning comes first and the shift then
    // follows the same line. `dir` must have length 1, since `at` is multiplied by it and would no
    // longer be a distance otherwise.
    Turn(p, Quaternion::FromToRotation(Vector3::Up(), dir));
    Move(p, dir * at);
    return p;
}

// Draws a 64 by 64 picture of four planks, each 16 rows high, and returns it encoded as PNG in
// memory. Each pixel depends on its coordinates alone.
std::vector<unsigned char> PlankPicture() {
    const int w = 64, h = 64;
    std::vector<unsigned char> rgba(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Hashes the coordinates into speckle. The arithmetic is unsigned, so overflow wraps
            // in a defined way and the result is the same on each run.
            uint32_t k = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
            k = (k ^ (k >> 13)) * 0x5bd1e995u;
            // Stays between 0.8 and 1.0375: a wave of 0.1 around 0.9 plus speckle of at most
            // 15/400. The brightest red is thus 207.5, well inside a byte.
            float grain =
                0.9f + 0.1f * std::sin(float(x) * 0.7f + float(y % 16) * 0.3f) + float(k % 16) / 400.0f;
            // The first row of each plank is dark, and so is one end joint per plank. The joint
            // shifts by 23 columns from plank to plank, landing at x = 0, 41, 18 and 59, so the
            // joints do not line up.
            bool gap = y % 16 == 0 || (x + (y / 16) * 23) % 64 == 0;
            float shade = gap ? 0.45f : grain;
            unsigned char* p = &rgba[(size_t(y) * w + x) * 4];
            p[0] = (unsigned char)std::min(255.0f, 200 * shade);
            p[1] = (unsigned char)std::min(255.0f, 140 * shade);
            p[2] = (unsigned char)std::min(255.0f, 80 * shade);
            p[3] = 255;
        }
    std::vector<unsigned char> png;
    // The encoder takes a plain function pointer, so the lambda captures nothing and reaches the
    // vector through ctx. It appends, which stays right however many pieces the data comes in.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* out = static_cast<std::vector<unsigned char>*>(ctx);
            out->insert(out->end(), static_cast<unsigned char*>(data),
                        static_cast<unsigned char*>(data) + size);
        },
        &png, w, h, 4, rgba.data(), w * 4);
    return png;
}

// ---- weapons ----

Model Sword() {
    Model m{"Sword", {Steel(), Gold(), Leather()}, {}};
    // The last argument is an index into the finishes above: 2 is Leather, 1 Gold, 0 Steel. The
    // pommel's top at -0.086 covers the grip's lower end at -0.1, and the blade starts at 0.135,
    // just inside the guard that ends at 0.1375.
    m.parts.push_back(Grip(0.02f, -0.1f, 0.1f, 2));
    m.parts.push_back(With(Moved(Sphere(0.034f, 16, 8), {0, -0.12f, 0}), 1));
    m.parts.push_back(With(Moved(Box({0.24f, 0.035f, 0.05f}, 0.012f), {0, 0.12f, 0}), 1));
    m.parts.push_back(Blade(0.135f, 0.07f, 0.016f, 0.98f, 0));
    return m;
}

Model Katana() {
    Model m{"Katana", {Steel(), Black(), Gold()}, {}};
    m.parts.push_back(Grip(0.018f, -0.18f, 0.1f, 1));
    m.parts.push_back(With(Moved(Cylinder(0.045f, 0.012f, 20), {0, 0.108f, 0}), 2));
    // A single-edged blade that curves back as it rises.
    std::vector<std::vector<Vector3>> rings;
    // Nine rings from y = 0.115 to 0.965. The bend grows with the square of t, so the blade is
    // 0.02 back halfway up and 0.08 back at the tip.
    for (int i = 0; i <= 8; ++i) {
        float t = float(i) / 8, y = 0.115f + t * 0.85f, bend = -0.08f * t * t;
        // Narrows gently from 0.034 to about 0.025 at the eighth ring, then drops to 0.004 at the
        // last, which forms the point.
        float w = i == 8 ? 0.004f : 0.034f - 0.01f * t;
        // A triangle: one point on the +Z side is the cutting edge, and two points 0.008 apart
        // form the back.
        rings.push_back({{0, y, bend + w / 2}, {0.004f, y, bend - w / 2}, {-0.004f, y, bend - w / 2}});
    }
    m.parts.push_back(With(Loft(rings, true, true), 0));
    return m;
}

Model Dagger() {
    Model m{"Dagger", {Steel(), DarkSteel(), Leather()}, {}};
    m.parts.push_back(Grip(0.016f, -0.05f, 0.06f, 2));
    m.parts.push_back(With(Moved(Sphere(0.022f, 12, 6), {0, -0.06f, 0}), 1));
    m.parts.push_back(With(Moved(Box({0.11f, 0.02f, 0.03f}, 0.008f), {0, 0.07f, 0}), 1));
    m.parts.push_back(Blade(0.08f, 0.045f, 0.012f, 0.34f, 0));
    return m;
}

// Goes anticlockwise from the shaft, out along the lower side and back along the upper. Only the
// outer four points follow `reach`, which must stay above 0.09 or they would fold back past the
// neck at x = 0.06.
std::vector<Vector2> AxeOutline(float reach) {
    return {{0.0f, 0.50f},  {0.06f, 0.52f},         {reach - 0.03f, 0.45f}, {reach, 0.53f},
            {reach, 0.65f}, {reach - 0.03f, 0.73f}, {0.06f, 0.66f},         {0.0f, 0.68f}};
}

Model Axe() {
    Model m{"Axe", {Wood(), Steel(), DarkSteel()}, {}};
    m.parts.push_back(Grip(0.022f, -0.1f, 0.7f, 0));
    m.parts.push_back(With(Extrude(AxeOutline(0.22f), 0.03f), 1));
    m.parts.push_back(With(Moved(Box({0.09f, 0.16f, 0.05f}, 0.01f), {0, 0.59f, 0}), 2));
    return m;
}

Model BattleAxe() {
    Model m{"BattleAxe", {DarkWood(), Steel(), DarkSteel()}, {}};
    m.parts.push_back(Grip(0.025f, -0.3f, 0.95f, 0));
    // The same outline serves both heads, mirrored in x for the second. Raising it by 0.2 puts the
    // cutting edges at 0.73 to 0.85, and the middle block rises by the same amount, from the axe's
    // 0.59 to 0.79.
    for (float side : {1.0f, -1.0f}) {
        auto outline = AxeOutline(0.26f);
        for (auto& q : outline)
            q.x *= side, q.y += 0.2f;
        m.parts.push_back(With(Extrude(outline, 0.028f), 1));
    }
    m.parts.push_back(With(Moved(Box({0.1f, 0.2f, 0.06f}, 0.012f), {0, 0.79f, 0}), 2));
    // The spike's base sits on the shaft's end at 0.95. Cone is given finish 0, but the outer With
    // is applied last, so 2 is the one that stays.
    m.parts.push_back(With(Moved(Cone(0.03f, 0.14f, 0), {0, 0.95f, 0}), 2));
    return m;
}

Model Hammer() {
    Model m{"Hammer", {Wood(), DarkSteel(), Steel()}, {}};
    m.parts.push_back(Grip(0.024f, -0.1f, 0.6f, 0));
    m.parts.push_back(With(Moved(Box({0.26f, 0.12f, 0.12f}, 0.02f), {0, 0.62f, 0}), 1));
    // Turned a quarter about Z, the discs face along X. Each spans 0.125 to 0.145 from the middle
    // while the head ends at 0.13, so the disc is sunk by 0.005 and stands out by 0.015.
    for (float side : {1.0f, -1.0f})
        m.parts.push_back(
            With(Moved(Turned(Cylinder(0.066f, 0.02f, 20), Euler(0, 0, 90)), {side * 0.135f, 0.62f, 0}), 2));
    return m;
}

Model Mace() {
    Model m{"Mace", {DarkWood(), Steel(), Gold()}, {}};
    m.parts.push_back(Grip(0.02f, -0.12f, 0.45f, 0));
    m.parts.push_back(With(Moved(Sphere(0.06f, 20, 10), {0, 0.52f, 0}), 1));
    // Six fins, 60 degrees apart. Each outline starts on the axis and is turned while still at the
    // origin; lifting it first would swing nothing in height, but keeps the order used elsewhere.
    // At 0.1 they reach 0.04 beyond the ball.
    for (int i = 0; i < 6; ++i) {
        Part flange = Extrude({{0, -0.1f}, {0.09f, -0.04f}, {0.1f, 0.03f}, {0, 0.1f}}, 0.012f);
        Turn(flange, Euler(0, float(i) * 60, 0));
        m.parts.push_back(With(Moved(flange, {0, 0.52f, 0}), 1));
    }
    m.parts.push_back(With(Moved(Cylinder(0.03f, 0.03f, 16), {0, 0.44f, 0}), 2));
    return m;
}

Model Spear() {
    Model m{"Spear", {Wood(), Steel(), Red()}, {}};
    m.parts.push_back(Grip(0.018f, -0.5f, 1.1f, 0));
    m.parts.push_back(With(Moved(Cylinder(0.024f, 0.06f, 16), {0, 1.11f, 0}), 1));
    // Three rings make the leaf shape: narrow at the socket, widest at 1.22, almost closed at
    // 1.42.
    m.parts.push_back(With(
        Loft({Diamond(0.02f, 0.02f, 1.14f), Diamond(0.07f, 0.016f, 1.22f), Diamond(0.005f, 0.004f, 1.42f)},
             true, true),
        1));
    // The profile starts and ends on the axis, so the lathe closes it. Its top is at height 0, so
    // the move hangs it from 1.08 down to 0.96.
    m.parts.push_back(With(
        Moved(Lathe({{0, -0.12f}, {0.035f, -0.08f}, {0.02f, 0.0f}, {0, 0.0f}}, 12, true), {0, 1.08f, 0}), 2));
    return m;
}

Model Club() {
    Model m{"Club", {Wood(), Black()}, {}};
    // Radius and height pairs, from the bottom centre up to the top centre. Both ends have radius
    // 0 so the solid is closed, and the thickest point, 0.045, is at 0.62.
    m.parts.push_back(With(Lathe({{0, -0.12f},
                                  {0.03f, -0.12f},
                                  {0.032f, -0.1f},
                                  {0.018f, -0.08f},
                                  {0.02f, 0.2f},
                                  {0.04f, 0.45f},
                                  {0.045f, 0.62f},
                                  {0.03f, 0.66f},
                                  {0, 0.665f}},
                                 20, true),
                           0));
    // A sleeve of radius 0.021 over a handle that is under 0.02 thick along this stretch, so the
    // wrap stands clear of the wood.
    m.parts.push_back(Grip(0.021f, -0.08f, 0.12f, 1));
    return m;
}

Model Chainsaw() {
    Model m{"Chainsaw", {Orange(), Black(), Steel(), DarkSteel()}, {}};
    m.parts.push_back(With(Moved(Box({0.14f, 0.26f, 0.2f}, 0.03f), {0, 0.05f, 0}), 0));
    // The rear loop handle the grip is on.
    Part loop = Torus(0.07f, 0.016f, 20, 8);
    // A torus lies flat around the Y axis, so it is stood up first and then stretched in Y.
    // Stretching before the turn would thicken the tube instead of making the loop taller.
    Turn(loop, Euler(0, 0, 90));
    Stretch(loop, {1, 1.3f, 1});
    m.parts.push_back(With(Moved(loop, {0, -0.07f, -0.04f}), 1));
    m.parts.push_back(With(Moved(Box({0.018f, 0.55f, 0.08f}, 0.006f), {0, 0.45f, 0}), 2));
    m.parts.push_back(With(Moved(Box({0.024f, 0.57f, 0.095f}, 0.01f), {0, 0.45f, 0}), 3));
    // Fourteen teeth on each edge, from y = 0.2 to 0.668. They are centred 0.05 from the middle
    // while the chain ends at 0.0475, so each one is half sunk and sticks out to 0.057.
    for (int i = 0; i < 14; ++i) {
        float y = 0.2f + float(i) * 0.036f;
        for (float z : {0.05f, -0.05f})
            m.parts.push_back(With(Moved(Box({0.026f, 0.018f, 0.014f}), {0, y, z}), 3));
    }
    m.parts.push_back(With(Moved(Cylinder(0.03f, 0.03f, 16), {0, 0.18f, 0.11f}), 1));
    return m;
}

Model FlailHead() {
    Model m{"FlailHead", {DarkSteel(), Steel()}, {}};
    m.parts.push_back(With(Sphere(0.09f, 20, 10), 0));
    // The inverse of the golden ratio. With it the twelve directions below are the corners of a
    // regular icosahedron, which spaces the spikes evenly over the ball.
    const float t = 0.618034f;
    const Vector3 dirs[] = {{0, 1, t},  {0, -1, t},  {0, 1, -t}, {0, -1, -t}, {1, t, 0},  {-1, t, 0},
                            {1, -t, 0}, {-1, -t, 0}, {t, 0, 1},  {-t, 0, 1},  {t, 0, -1}, {-t, 0, -1}};
    // The directions are about 1.18 long, so they are normalized before Aim uses them. Each spike
    // starts at 0.08, just under the ball's surface at 0.09, and ends at 0.15.
    for (const Vector3& d : dirs)
        m.parts.push_back(Aim(Cone(0.025f, 0.07f, 1, 8), d.Normalized(), 0.08f));
    // Turned upright so that a chain can pass through. Its lower edge reaches down to 0.078,
    // inside the ball, which joins the two.
    Part eye = Torus(0.025f, 0.007f, 16, 6);
    Turn(eye, Euler(90, 0, 0));
    m.parts.push_back(With(Moved(eye, {0, 0.11f, 0}), 1));
    return m;
}

Model FlailLink() {
    Model m{"FlailLink", {DarkSteel()}, {}};
    Part link = Torus(0.022f, 0.006f, 20, 8);
    // Stretched along Z while still flat; the quarter turn about X then carries that long axis to
    // vertical. The link ends up about 0.095 tall.
    Stretch(link, {1, 1, 1.7f});
    Turn(link, Euler(90, 0, 0));
    m.parts.push_back(With(link, 0));
    return m;
}

Model PlasmaEmitter() {
    Model m{"PlasmaEmitter", {DarkSteel(), Plasma(), Black(), Steel()}, {}};
    m.parts.push_back(With(Moved(Box({0.05f, 0.14f, 0.06f}, 0.012f), {0, 0.0f, 0}), 2));
    m.parts.push_back(With(Moved(Cylinder(0.045f, 0.3f, 20), {0, 0.22f, 0}), 0));
    // Glowing rings at 0.12, 0.20 and 0.28, round a barrel that runs from 0.07 to 0.37. Their
    // centre line is just outside the barrel's radius, so they are partly sunk into it.
    for (int i = 0; i < 3; ++i)
        m.parts.push_back(With(Moved(Torus(0.048f, 0.008f, 20, 8), {0, 0.12f + float(i) * 0.08f, 0}), 1));
    // Neither end of this profile is on the axis, so the muzzle stays open. It starts at the
    // barrel's radius and end, and narrows at 0.42 to 0.03, the radius of the glowing ball centred
    // there.
    m.parts.push_back(With(
        Moved(Lathe({{0.045f, 0}, {0.06f, 0.03f}, {0.06f, 0.05f}, {0.03f, 0.05f}}, 20, false), {0, 0.37f, 0}),
        3));
    m.parts.push_back(With(Moved(Sphere(0.03f, 16, 8), {0, 0.42f, 0}), 1));
    return m;
}

// ---- hazards ----

Model SawBlade() {
    Model m{"SawBlade", {Steel(), DarkSteel()}, {}};
    std::vector<Vector2> outline;
    const int teeth = 24;
    // Two points per tooth: a root at radius 0.44, then a tip at 0.5 after 70% of the 15 degree
    // pitch. The first tooth climbs from 0 to 10.5 degrees and drops back by 15, which makes the
    // teeth lean.
    for (int i = 0; i < teeth; ++i) {
        float a0 = 2 * 3.14159265f * float(i) / teeth, a1 = 2 * 3.14159265f * (float(i) + 0.7f) / teeth;
        outline.push_back({0.44f * std::cos(a0), 0.44f * std::sin(a0)});
        outline.push_back({0.5f * std::cos(a1), 0.5f * std::sin(a1)});
    }
    m.parts.push_back(With(Extrude(outline, 0.016f), 0));
    // Its axis is turned from Y to Z to match the disc, which is extruded along Z. It is thicker
    // than the disc and stands out by 0.012 on each face.
    Part hub = Cylinder(0.09f, 0.04f, 24);
    Turn(hub, Euler(90, 0, 0));
    m.parts.push_back(With(hub, 1));
    return m;
}

Model PressHead() {
    Model m{"PressHead", {Steel(), Yellow(), Black(), DarkSteel()}, {}};
    // The striking face is at y = 0 and the body rises to 0.5, where the rod begins.
    m.parts.push_back(With(Moved(Box({2, 0.5f, 2}, 0.04f), {0, 0.25f, 0}), 3));
    // Warning stripes round the striking edge.
    for (int i = 0; i < 10; ++i) {
        // Ten stripes of 0.2 fill the 2 metre side from -1 to 1. The same value is used as x on
        // the front and back and as z on the two sides. At 1.005 and 0.01 thick, the plates lie on
        // the surface without sharing a plane with it at their outer face.
        float x = -0.9f + float(i) * 0.2f;
        for (float z : {1.005f, -1.005f})
            m.parts.push_back(With(Moved(Box({0.2f, 0.16f, 0.01f}), {x, 0.1f, z}), i % 2 ? 2 : 1));
        for (float xs : {1.005f, -1.005f})
            m.parts.push_back(With(Moved(Box({0.01f, 0.16f, 0.2f}), {xs, 0.1f, x}), i % 2 ? 2 : 1));
    }
    m.parts.push_back(With(Moved(Cylinder(0.22f, 1.2f, 24), {0, 1.1f, 0}), 0));
    return m;
}

Model ExplosiveBarrel() {
    Model m{"ExplosiveBarrel", {Red(), Yellow(), DarkSteel()}, {}};
    // Radius and height pairs up the side, with two ribs of 0.31 at heights 0.3 and 0.6. Both ends
    // are on the axis, so the barrel is closed.
    m.parts.push_back(With(Lathe({{0, 0},
                                  {0.28f, 0},
                                  {0.28f, 0},
                                  {0.3f, 0.03f},
                                  {0.3f, 0.28f},
                                  {0.31f, 0.3f},
                                  {0.3f, 0.32f},
                                  {0.3f, 0.58f},
                                  {0.31f, 0.6f},
                                  {0.3f, 0.62f},
                                  {0.3f, 0.87f},
                                  {0.28f, 0.9f},
                                  {0.28f, 0.9f},
                                  {0, 0.9f}},
                                 28, true),
                           0));
    // Only 0.003 wider than the body, enough to keep the two surfaces apart, and it lies between
    // the ribs, from 0.39 to 0.51.
    m.parts.push_back(With(Moved(Cylinder(0.303f, 0.12f, 28), {0, 0.45f, 0}), 1));
    m.parts.push_back(With(Moved(Torus(0.28f, 0.015f, 28, 6), {0, 0.9f, 0}), 2));
    m.parts.push_back(With(Moved(Cylinder(0.04f, 0.03f, 12), {0.15f, 0.9f, 0}), 2));
    return m;
}

Model WallPiece() {
    Model m{"WallPiece", {Concrete(), Brick()}, {}};
    // The core is 0.26 deep and the bricks 0.3, so they stand out by 0.02 on both faces and the
    // core shows between them as mortar.
    m.parts.push_back(With(Moved(Box({2, 1, 0.26f}), {0, 0.5f, 0}), 0));
    for (int row = 0; row < 4; ++row) {
        // Odd rows shift by half a brick. Counting from -1 supplies the half brick at their left
        // end: -1.25 to -0.75 is clipped to -1 to -0.75.
        float offset = row % 2 ? 0.25f : 0;
        for (int i = -1; i < 4; ++i) {
            float x0 = std::max(-1.0f, -1.0f + offset + float(i) * 0.5f),
                  x1 = std::min(1.0f, -1.0f + offset + float(i + 1) * 0.5f);
            // In even rows the brick at -1 is clipped to nothing, and would get a negative width
            // once the 0.02 mortar gap is taken off.
            if (x1 - x0 < 0.05f) continue;
            m.parts.push_back(With(Moved(Box({x1 - x0 - 0.02f, 0.23f, 0.3f}, 0.015f),
                                         {(x0 + x1) / 2, 0.125f + float(row) * 0.25f, 0}),
                                   1));
        }
    }
    return m;
}

// ---- props and furniture ----

Model Table() {
    Model m{"Table", {Wood(), DarkWood()}, {}};
    // The top spans 0.70 to 0.76, with the apron directly under it and legs that run from the
    // floor to its underside.
    m.parts.push_back(With(Moved(Box({1.2f, 0.06f, 0.7f}, 0.015f), {0, 0.73f, 0}), 0));
    m.parts.push_back(With(Moved(Box({1.08f, 0.08f, 0.58f}), {0, 0.66f, 0}), 1));
    for (float x : {-0.54f, 0.54f})
        for (float z : {-0.29f, 0.29f})
            m.parts.push_back(With(Moved(Box({0.06f, 0.7f, 0.06f}, 0.01f), {x, 0.35f, z}), 1));
    return m;
}

Model Chair() {
    Model m{"Chair", {Wood(), DarkWood(), Red()}, {}};
    m.parts.push_back(With(Moved(Box({0.45f, 0.05f, 0.45f}, 0.012f), {0, 0.45f, 0}), 0));
    m.parts.push_back(With(Moved(Box({0.4f, 0.03f, 0.4f}, 0.015f), {0, 0.49f, 0}), 2));
    for (float x : {-0.19f, 0.19f})
        for (float z : {-0.19f, 0.19f})
            m.parts.push_back(With(Moved(Box({0.04f, 0.45f, 0.04f}, 0.008f), {x, 0.225f, z}), 1));
    // The back posts stand at negative z, which leaves the front of the chair facing +Z.
    for (float x : {-0.19f, 0.19f})
        m.parts.push_back(With(Moved(Box({0.04f, 0.5f, 0.04f}, 0.008f), {x, 0.72f, -0.19f}), 1));
    m.parts.push_back(With(Moved(Box({0.42f, 0.08f, 0.03f}, 0.01f), {0, 0.93f, -0.19f}), 0));
    for (float x : {-0.1f, 0.0f, 0.1f})
        m.parts.push_back(With(Moved(Box({0.04f, 0.38f, 0.02f}), {x, 0.7f, -0.19f}), 0));
    return m;
}

Model Lamp() {
    Model m{"Lamp", {DarkSteel(), Shade(), Gold()}, {}};
    m.parts.push_back(
        With(Lathe({{0, 0}, {0.16f, 0}, {0.16f, 0.02f}, {0.12f, 0.04f}, {0, 0.04f}}, 24, true), 0));
    m.parts.push_back(With(Moved(Cylinder(0.014f, 1.4f, 12), {0, 0.74f, 0}), 2));
    // The profile has no point on the axis, so the shade is open above and below. The inner wall
    // after it lists its points from top to bottom, the reverse of this one, and is slightly
    // narrower.
    m.parts.push_back(
        With(Lathe({{0.22f, 1.3f}, {0.22f, 1.3f}, {0.13f, 1.62f}, {0.13f, 1.62f}}, 24, false), 1));
    // The inside of the shade shows from below.
    m.parts.push_back(With(Lathe({{0.13f, 1.615f}, {0.215f, 1.305f}}, 24, false), 1));
    m.parts.push_back(With(Moved(Sphere(0.05f, 12, 6), {0, 1.42f, 0}), 1));
    return m;
}

Model Shelf() {
    // Finishes 2 to 5 serve as book colours; the book loop picks them by number, so they must stay
    // together and in these places.
    Model m{"Shelf", {Wood(), DarkWood(), Red(), Fabric(), Yellow(), Cloth()}, {}};
    for (float x : {-0.44f, 0.44f})
        m.parts.push_back(With(Moved(Box({0.03f, 1.8f, 0.32f}, 0.006f), {x, 0.9f, 0}), 0));
    m.parts.push_back(With(Moved(Box({0.86f, 1.76f, 0.01f}), {0, 0.9f, -0.155f}), 1));
    for (int i = 0; i < 5; ++i)
        m.parts.push_back(
            With(Moved(Box({0.86f, 0.025f, 0.3f}, 0.004f), {0, 0.03f + float(i) * 0.43f, 0}), 0));
    // Books on the lower shelves, sized by a fixed pattern.
    for (int shelf = 0; shelf < 3; ++shelf) {
        // Books are added until one ends at 0.35 or beyond. The last can start just short of that
        // and is at most 0.055 wide, so it ends before the side panel at 0.425.
        float x = -0.4f;
        for (int b = 0; x < 0.35f; ++b) {
            // A pattern value from 0 to 4 that sets both sizes. Book 2 on shelf 0 gives 14 % 5 =
            // 4, so it is 0.045 wide and 0.34 high; that is the tallest, and it fits the 0.405
            // between boards.
            int k = (b * 7 + shelf * 3) % 5;
            float w = 0.035f + 0.01f * float(k % 3), h = 0.22f + 0.03f * float(k);
            // 0.0425 is the top of the lowest board, 0.03 plus half its thickness, so each book
            // stands on its shelf.
            m.parts.push_back(
                With(Moved(Box({w, h, 0.2f}), {x + w / 2, 0.0425f + float(shelf) * 0.43f + h / 2, 0.02f}),
                     2 + (b + shelf) % 4));
            x += w + 0.004f;
        }
    }
    return m;
}

Model Bed() {
    Model m{"Bed", {DarkWood(), Cloth(), Fabric()}, {}};
    m.parts.push_back(With(Moved(Box({1.0f, 0.2f, 2.0f}, 0.02f), {0, 0.2f, 0}), 0));
    for (float x : {-0.46f, 0.46f})
        for (float z : {-0.96f, 0.96f})
            m.parts.push_back(With(Moved(Box({0.08f, 0.12f, 0.08f}), {x, 0.06f, z}), 0));
    m.parts.push_back(With(Moved(Box({1.04f, 0.9f, 0.06f}, 0.02f), {0, 0.45f, -1.0f}), 0));
    // Mattress, pillow and cover each start a little below the top of what they lie on. The cover
    // ends at z = -0.32, short of the pillow, and overhangs the mattress by 0.02 on each side.
    m.parts.push_back(With(Moved(Box({0.96f, 0.18f, 1.92f}, 0.06f), {0, 0.38f, 0.0f}), 1));
    m.parts.push_back(With(Moved(Box({0.6f, 0.1f, 0.32f}, 0.045f), {0, 0.51f, -0.72f}), 1));
    m.parts.push_back(With(Moved(Box({1.0f, 0.06f, 1.3f}, 0.025f), {0, 0.48f, 0.33f}), 2));
    return m;
}

Model Door() {
    Model m{"Door", {Wood(), DarkWood(), Gold()}, {}};
    // Hinged at x = 0: the leaf spans x 0..0.9 and stands on the floor.
    m.parts.push_back(With(Moved(Box({0.9f, 2.0f, 0.05f}, 0.01f), {0.45f, 1.0f, 0}), 0));
    // Two panels on each face, centred at heights 0.55 and 1.45. They stand out 0.007 from the
    // leaf, whose faces are at 0.025.
    for (int i = 0; i < 2; ++i)
        for (float z : {0.027f, -0.027f})
            m.parts.push_back(
                With(Moved(Box({0.6f, 0.7f, 0.01f}, 0.004f), {0.45f, 0.55f + float(i) * 0.9f, z}), 1));
    for (float z : {0.06f, -0.06f})
        m.parts.push_back(With(Moved(Sphere(0.03f, 12, 6), {0.8f, 1.0f, z}), 2));
    // The spindle is turned onto Z and goes through the leaf, reaching 0.07 each way and so into
    // both knobs at 0.06.
    m.parts.push_back(With(Moved(Turned(Cylinder(0.012f, 0.14f, 8), Euler(90, 0, 0)), {0.8f, 1.0f, 0}), 2));
    return m;
}

Model Crate() {
    // White, because the base colour multiplies the picture and must not tint it.
    Finish planks = Paint("Planks", 1, 1, 1, 0.85f, 0);
    planks.png = PlankPicture();
    Model m{"Crate", {planks, DarkWood()}, {}};
    m.parts.push_back(With(Moved(Box({0.76f, 0.76f, 0.76f}), {0, 0.4f, 0}), 0));
    // The frame: a bevelled beam along every edge.
    for (float a : {-0.37f, 0.37f})
        for (float b : {-0.37f, 0.37f}) {
            // The four sign pairs of a and b, times one beam along each axis, give the twelve
            // edges. Beams reach 0.405 from the centre and the planks 0.38, so the frame stands
            // out.
            m.parts.push_back(With(Moved(Box({0.8f, 0.07f, 0.07f}, 0.012f), {0, 0.4f + a, b}), 1));
            m.parts.push_back(With(Moved(Box({0.07f, 0.8f, 0.07f}, 0.012f), {a, 0.4f, b}), 1));
            m.parts.push_back(With(Moved(Box({0.07f, 0.07f, 0.8f}, 0.012f), {a, 0.4f + b, 0}), 1));
        }
    return m;
}

} // namespace

// Builds everything anew on each call and returns it by value. The order is fixed, and a new
// builder has to be added here to be included.
std::vector<Model> Catalogue() {
    return {Sword(),           Katana(),    Dagger(),        Axe(),      BattleAxe(),
            Hammer(),          Mace(),      Spear(),         Club(),     Chainsaw(),
            FlailHead(),       FlailLink(), PlasmaEmitter(), SawBlade(), PressHead(),
            ExplosiveBarrel(), WallPiece(), Table(),         Chair(),    Lamp(),
            Shelf(),           Bed(),       Door(),          Crate()};
}

} // namespace modelgen
