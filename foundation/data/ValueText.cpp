/*
 * Turns values into text for data objects and variable references. Numbers go through one
 * shortest-form helper, and the vector, quaternion and colour overloads join its results component
 * by component. A curve is summed up by its key count and an object by its name.
 */
#include "foundation/data/ValueText.h"

#include <charconv>

namespace quorvel::Runtime {

namespace {

// Without a precision argument, std::to_chars writes the fewest digits that read back to the same
// value, independent of locale. It adds no terminator, so the string is built from the range
// ending at result.ptr.
template <typename F> std::string Shortest(F value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace

std::string ToText(bool value) {
    return value ? "true" : "false";
}
std::string ToText(int32_t value) {
    return std::to_string(value);
}
std::string ToText(int64_t value) {
    return std::to_string(value);
}
// Stays in float all the way: 0.1f prints as "0.1", whereas widened to double it would print as
// "0.10000000149011612".
std::string ToText(float value) {
    return Shortest(value);
}
std::string ToText(double value) {
    return Shortest(value);
}
std::string ToText(const std::string& value) {
    return value;
}
std::string ToText(const engine::Vector2& v) {
    return "(" + Shortest(v.x) + ", " + Shortest(v.y) + ")";
}
std::string ToText(const engine::Vector3& v) {
    return "(" + Shortest(v.x) + ", " + Shortest(v.y) + ", " + Shortest(v.z) + ")";
}
std::string ToText(const engine::Vector4& v) {
    return "(" + Shortest(v.x) + ", " + Shortest(v.y) + ", " + Shortest(v.z) + ", " + Shortest(v.w) + ")";
}
std::string ToText(const engine::Quaternion& q) {
    return "(" + Shortest(q.x) + ", " + Shortest(q.y) + ", " + Shortest(q.z) + ", " + Shortest(q.w) + ")";
}
std::string ToText(const engine::Color& c) {
    return "RGBA(" + Shortest(c.r) + ", " + Shortest(c.g) + ", " + Shortest(c.b) + ", " + Shortest(c.a) + ")";
}
// The keys themselves are not printed, so two different curves with three keys give the same text.
std::string ToText(const engine::AnimationCurve& curve) {
    return "AnimationCurve(" + std::to_string(curve.Length()) + " keys)";
}
std::string ObjectText(const engine::Object* object) {
    return object ? object->Name() : std::string();
}

} // namespace quorvel::Runtime
