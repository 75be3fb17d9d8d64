/*
 * Stores a list of points and, when collected for a view, turns them into a strip of quads
 * appended to the shared draw list. Each point yields two vertices, pushed apart sideways to the
 * line as seen from the camera, so the strip is rebuilt for each view. Points pass through the
 * object's matrix unless they are already in world space.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    _positions.resize(size_t(std::max(count, 0)));
}

Vector3 LineRenderer::GetPosition(int index) const {
    // A bad index reads as zero without a log entry, while SetPosition logs it and changes
    // nothing.
    return index >= 0 && size_t(index) < _positions.size() ? _positions[size_t(index)] : Vector3::Zero();
}

void LineRenderer::SetPosition(int index, const Vector3& p) {
    if (index < 0 || size_t(index) >= _positions.size()) {
        Log::Error("Line position index " + std::to_string(index) + " is out of range.", this);
        return;
    }
    _positions[size_t(index)] = p;
}

Bounds LineRenderer::GetBounds() const {
    if (_positions.empty()) return Renderer::GetBounds();
    const Matrix4x4& m = transform().LocalToWorldMatrix();
    auto world = [&](const Vector3& p) { return _useWorldSpace ? p : m.MultiplyPoint3x4(p); };
    Vector3 lo = world(_positions[0]), hi = lo;
    for (const auto& p : _positions)
        lo = Vector3::Min(lo, world(p)), hi = Vector3::Max(hi, world(p));
    Bounds b;
    b.SetMinMax(lo, hi);
    // The strip reaches past its points by half its width, so the box is padded by the wider end.
    b.Expand(std::max(_startWidth, _endWidth));
    return b;
}

void LineRenderer::Collect(const ViewInfo& view, DrawList& out) {
    size_t n = _positions.size();
    if (n < 2) return;
    const Matrix4x4& m = transform().LocalToWorldMatrix();
    auto world = [&](size_t i) {
        // The modulo brings the extra point of a loop, i == n, back to the first one.
        const Vector3& p = _positions[i % n];
        return _useWorldSpace ? p : m.MultiplyPoint3x4(p);
    };
    // A loop repeats its first point to close: 4 points give 5 pairs of vertices and 4 quads.
    size_t points = _loop ? n + 1 : n;
    // The list may already hold other geometry, and indices count from its start.
    uint32_t base = uint32_t(out.vertices.size());
    uint32_t firstIndex = uint32_t(out.indices.size());
    for (size_t i = 0; i < points; ++i) {
        float t = float(i) / float(points - 1);
        Vector3 p = world(i);
        Vector3 along = (world(std::min(i + 1, points - 1)) - world(i > 0 ? i - 1 : 0)).Normalized();
        // Sideways in the plane facing the camera.
        Vector3 side = Vector3::Cross(along, p - view.position).Normalized();
        // The cross product vanishes where the line runs straight at the camera or neighbouring
        // points coincide; the view's up axis still gives the strip a width there.
        if (side.SqrMagnitude() < 1e-8f) side = view.up;
        float half = 0.5f * (_startWidth + (_endWidth - _startWidth) * t);
        Color c = Color::Lerp(_startColor, _endColor, t);
        out.vertices.push_back({p - side * half, {t, 0}, c});
        out.vertices.push_back({p + side * half, {t, 1}, c});
        if (i > 0) {
            // a and a + 1 are the previous point's pair, a + 2 and a + 3 this one's. With base 0
            // and i = 1 the triangles are 0, 2, 3 and 0, 3, 1.
            uint32_t a = base + uint32_t(2 * (i - 1));
            out.indices.insert(out.indices.end(), {a, a + 2, a + 3, a, a + 3, a + 1});
        }
    }
    DrawItem item;
    item.firstIndex = firstIndex;
    item.indexCount = uint32_t(out.indices.size()) - firstIndex;
    item.depth = Vector3::Dot(GetBounds().center - view.position, view.forward);
    FillSlot(item, 0);
    out.items.push_back(item);
    MarkVisible();
}

} // namespace engine

QUORVEL_TYPE_NAMED(engine::LineRenderer, "LineRenderer") {
    type.Base<engine::Renderer>()
        .Field<&engine::LineRenderer::_positions>("_positions")
        .Field<&engine::LineRenderer::_useWorldSpace>("_useWorldSpace")
        .Field<&engine::LineRenderer::_loop>("_loop")
        .Field<&engine::LineRenderer::_startWidth>("_startWidth")
        .Field<&engine::LineRenderer::_endWidth>("_endWidth")
        .Field<&engine::LineRenderer::_startColor>("_startColor")
        .Field<&engine::LineRenderer::_endColor>("_endColor");
}
