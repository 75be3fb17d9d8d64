// A path through points at constant speed. The first and last points only shape the ends (control
// points); the path runs from the second point to the one before the last, through every point
// between, as a Catmull-Rom curve.
#pragma once

#include "engine/math/Vector3.h"

#include <stdexcept>
#include <vector>

namespace engine {

class Spline {
public:
    // Needs at least four points (two control points and two on the path).
    explicit Spline(std::vector<Vector3> points, int samplesPerSegment = 16);

    // The point at `ratio` (0..1) of the path's length.
    Vector3 Point(float ratio) const;
    float Length() const { return _length; }
    const std::vector<Vector3>& Points() const { return _points; }

private:
    Vector3 OnSegment(size_t segment, float t) const;

    std::vector<Vector3> _points;
    // Arc length at each sample, for constant speed.
    std::vector<float> _distances;
    std::vector<Vector3> _samples;
    float _length = 0;
};

} // namespace engine
