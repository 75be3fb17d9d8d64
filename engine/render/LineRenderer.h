// A strip through a list of points, turned to face the camera: aim lines, beams, trails drawn
// by game code. Width and colour run from the first point to the last.
#pragma once

#include "engine/render/Renderer.h"

#include <vector>

namespace engine {

class LineRenderer : public Renderer {
public:
    LineRenderer() = default;

    int PositionCount() const { return int(_positions.size()); }
    void SetPositionCount(int count);
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, const Vector3& p);
    void SetPositions(const std::vector<Vector3>& points) { _positions = points; }
    const std::vector<Vector3>& Positions() const { return _positions; }
    // Points in world space, or in this object's space.
    bool UseWorldSpace() const { return _useWorldSpace; }
    void SetUseWorldSpace(bool world) { _useWorldSpace = world; }
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }

    float StartWidth() const { return _startWidth; }
    float EndWidth() const { return _endWidth; }
    void SetWidth(float start, float end) { _startWidth = start, _endWidth = end; }
    Color StartColor() const { return _startColor; }
    Color EndColor() const { return _endColor; }
    void SetColors(const Color& start, const Color& end) { _startColor = start, _endColor = end; }

    Bounds GetBounds() const override;
    void Collect(const ViewInfo& view, DrawList& out) override;

private:
    QUORVEL_REFLECTED
    std::vector<Vector3> _positions;
    bool _useWorldSpace = true;
    bool _loop = false;
    float _startWidth = 0.1f, _endWidth = 0.1f;
    Color _startColor = Color::White(), _endColor = Color::White();
};

} // namespace engine
