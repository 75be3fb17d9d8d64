/*
 * Samples a Catmull-Rom curve once, in the constructor, and stores the distance travelled at each
 * sample. Point then looks up a distance in that table and blends the two samples around it, so
 * equal steps in ratio cover equal lengths.
 */
#include "engine/tween/Spline.h"

#include <algorithm>

namespace engine {

Spline::Spline(std::vector<Vector3> points, int samplesPerSegment) : _points(std::move(points)) {
    if (_points.size() < 4) throw std::invalid_argument("a spline needs at least four points");
    if (samplesPerSegment < 1) samplesPerSegment = 1;
    // Four points make one segment, five make two; the path begins at the second point.
    const size_t segments = _points.size() - 3;
    _samples.push_back(_points[1]);
    _distances.push_back(0);
    for (size_t s = 0; s < segments; ++s)
        for (int i = 1; i <= samplesPerSegment; ++i) {
            Vector3 p = OnSegment(s, static_cast<float>(i) / static_cast<float>(samplesPerSegment));
            _length += Vector3::Distance(_samples.back(), p);
            _samples.push_back(p);
            _distances.push_back(_length);
        }
}

Vector3 Spline::OnSegment(size_t s, float t) const {
    const Vector3& p0 = _points[s];
    const Vector3& p1 = _points[s + 1];
    const Vector3& p2 = _points[s + 2];
    const Vector3& p3 = _points[s + 3];
    float t2 = t * t, t3 = t2 * t;
    // Gives p1 at t = 0 and p2 at t = 1; p0 and p3 only bend the curve between.
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

Vector3 Spline::Point(float ratio) const {
    ratio = std::clamp(ratio, 0.0f, 1.0f);
    // The samples coincide, so there is no length to share out.
    if (_length <= 0) return _samples.front();
    float want = ratio * _length;
    auto it = std::lower_bound(_distances.begin(), _distances.end(), want);
    if (it == _distances.begin()) return _samples.front();
    if (it == _distances.end()) return _samples.back();
    size_t i = static_cast<size_t>(it - _distances.begin());
    float span = _distances[i] - _distances[i - 1];
    // With distances 0, 2 and 6, a wanted 3 falls between the last two: f = (3 - 2) / 4 = 0.25.
    float f = span > 0 ? (want - _distances[i - 1]) / span : 0.0f;
    return Vector3::Lerp(_samples[i - 1], _samples[i], f);
}

} // namespace engine
