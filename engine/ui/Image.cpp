/*
 * Turns a sprite, or a plain colour, into quads and triangles inside the image's rectangle.
 * PopulateMesh picks the path from the image type: one stretched quad, up to nine quads in Sliced,
 * a cropped quad for a straight fill, or a triangle fan in Radial. Each path cuts positions and
 * texture coordinates together, so the picture is cropped or stretched as intended. The colour
 * passed on is the untinted one, since the writer applies tint and alpha.
 */
#include "engine/ui/Image.h"

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiMesh.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
// Maps a point of the rectangle to the same relative place in the sprite's texture area, so fan
// vertices show the picture undistorted.
Vector2 UvAt(const engine::Rect& rect, const engine::Rect& uv, const Vector2& p) {
    Vector2 n = engine::Rect::PointToNormalized(rect, p);
    return engine::Rect::NormalizedToPoint(uv, n);
}
} // namespace

void Image::SetSprite(Sprite* s) {
    _sprite = s;
}

void Image::SetFillAmount(float amount) {
    // Clamping cannot be relied on to remove NaN, so it is turned away first and the previous
    // amount stays.
    if (std::isnan(amount)) {
        Log::Error("An image's fill amount must be a number.", this);
        return;
    }
    _fillAmount = Mathf::Clamp01(amount);
}

const Texture2D* Image::MainTexture() const {
    Sprite* s = _sprite.Get();
    return s ? s->Texture() : nullptr;
}

void Image::PopulateMesh(UiMeshWriter& writer, const engine::Rect& rect) const {
    Sprite* sprite = _sprite.Get();
    // Without a sprite the whole 0..1 range is used.
    engine::Rect uv = sprite ? sprite->UvRect() : engine::Rect(0, 0, 1, 1);
    const Color color = GetColor();
    switch (_type) {
    case ImageType::Simple:
        writer.AddRect(rect, uv, color);
        return;
    case ImageType::Sliced:
        Sliced(writer, rect, uv);
        return;
    case ImageType::Filled:
        break;
    }
    if (_fillAmount <= 0.0f) return;
    if (_fillMethod == FillMethod::Radial360) {
        Radial(writer, rect, uv);
        return;
    }
    // Cuts one axis only, keeping the side named by the origin; any origin other than 0 means the
    // far side. A rectangle from 0 to 200 filled to 0.25 becomes 0..50 from origin 0 and 150..200
    // otherwise, with the texture range cut by the same share.
    int axis = _fillMethod == FillMethod::Horizontal ? 0 : 1;
    Vector2 min = rect.Min(), max = rect.Max(), uvMin = uv.Min(), uvMax = uv.Max();
    float length = (max[axis] - min[axis]) * _fillAmount,
          uvLength = (uvMax[axis] - uvMin[axis]) * _fillAmount;
    if (_fillOrigin == 0)
        max[axis] = min[axis] + length, uvMax[axis] = uvMin[axis] + uvLength;
    else
        min[axis] = max[axis] - length, uvMin[axis] = uvMax[axis] - uvLength;
    writer.AddRect(engine::Rect::MinMaxRect(min.x, min.y, max.x, max.y),
                   engine::Rect::MinMaxRect(uvMin.x, uvMin.y, uvMax.x, uvMax.y), color);
}

void Image::Sliced(UiMeshWriter& writer, const engine::Rect& rect, const engine::Rect& uv) const {
    Sprite* sprite = _sprite.Get();
    Vector4 border = sprite ? sprite->Border() : Vector4();
    engine::Rect pixels = sprite ? sprite->PixelRect() : engine::Rect();
    // With no border or no pixel size there is nothing to slice, and the divisions by the pixel
    // size below need it above zero.
    if (!sprite || pixels.width <= 0.0f || pixels.height <= 0.0f || border == Vector4()) {
        writer.AddRect(rect, uv, GetColor());
        return;
    }
    // Borders shrink together when the rectangle is smaller than both of them.
    float sx = std::min(1.0f, rect.width / std::max(border.x + border.z, 0.0001f));
    // Each axis shrinks on its own. Borders of 20 and 40 in a width of 30 scale by 0.5 to 10 and
    // 20, leaving the centre no width; the 0.0001 avoids dividing by zero when an axis has no
    // border.
    float sy = std::min(1.0f, rect.height / std::max(border.y + border.w, 0.0001f));
    float xs[4] = {rect.XMin(), rect.XMin() + border.x * sx, rect.XMax() - border.z * sx, rect.XMax()};
    float ys[4] = {rect.YMin(), rect.YMin() + border.y * sy, rect.YMax() - border.w * sy, rect.YMax()};
    // Texture cuts use the unscaled borders, so a shrunken border still shows its whole artwork. A
    // border of 20 in a sprite 100 pixels wide lies a fifth of the way across its texture range.
    float us[4] = {uv.XMin(), uv.XMin() + border.x / pixels.width * uv.width,
                   uv.XMax() - border.z / pixels.width * uv.width, uv.XMax()};
    float vs[4] = {uv.YMin(), uv.YMin() + border.y / pixels.height * uv.height,
                   uv.YMax() - border.w / pixels.height * uv.height, uv.YMax()};
    // Cells without area, such as a missing border or a squeezed-out centre, are skipped.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            if (xs[x + 1] > xs[x] && ys[y + 1] > ys[y])
                writer.AddRect(engine::Rect::MinMaxRect(xs[x], ys[y], xs[x + 1], ys[y + 1]),
                               engine::Rect::MinMaxRect(us[x], vs[y], us[x + 1], vs[y + 1]), GetColor());
}

void Image::Radial(UiMeshWriter& writer, const engine::Rect& rect, const engine::Rect& uv) const {
    // A fan from the centre to points on the edge, split at the corners so every piece is a
    // triangle of the rectangle.
    Vector2 centre = rect.Center();
    float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
    if (hw <= 0.0f || hh <= 0.0f) return;
    // A ray from the centre meets a vertical side at hw / |cos| and a horizontal one at hh /
    // |sin|; the nearer is the edge. Near-zero divisors are replaced by a huge distance so the
    // other side wins.
    auto edgePoint = [&](float angle) {
        float c = std::cos(angle), s = std::sin(angle);
        float t = std::min(std::fabs(c) > 1e-6f ? hw / std::fabs(c) : 1e9f,
                           std::fabs(s) > 1e-6f ? hh / std::fabs(s) : 1e9f);
        return Vector2(centre.x + c * t, centre.y + s * t);
    };
    constexpr float PI = 3.14159265358979f;
    const float startAngles[4] = {-PI / 2, 0.0f, PI / 2, PI}; // bottom, right, top, left
    // The double remainder wraps any origin into 0..3, negatives included: -1 becomes 3, the left.
    float start = startAngles[((_fillOrigin % 4) + 4) % 4];
    // Angles grow anticlockwise, so a clockwise fill has a negative sweep.
    float sweep = 2.0f * PI * _fillAmount * (_fillClockwise ? -1.0f : 1.0f);
    float corner = std::atan2(hh, hw);
    const float corners[4] = {corner, PI - corner, PI + corner, 2 * PI - corner};

    float angles[16];
    int count = 0;
    angles[count++] = 0.0f;
    // Corner crossings along the sweep, as offsets from the start.
    float marks[12];
    int markCount = 0;
    // Each corner is tried a turn back and a turn ahead, because start plus sweep can leave the
    // 0..2π range. In a square filled clockwise from the bottom by 0.25, only 5π/4 - 2π falls
    // inside, at offset -π/4: the lower left corner. Corners exactly at either end are left out,
    // as the end points already cover them.
    for (float c : corners)
        for (float k : {-2.0f * PI, 0.0f, 2.0f * PI}) {
            float d = c + k - start;
            if ((sweep > 0 && d > 0 && d < sweep) || (sweep < 0 && d < 0 && d > sweep))
                marks[markCount++] = d;
        }
    for (int i = 1; i < markCount; ++i) // in sweep order
        for (int j = i; j > 0 && (sweep > 0 ? marks[j] < marks[j - 1] : marks[j] > marks[j - 1]); --j)
            std::swap(marks[j], marks[j - 1]);
    for (int i = 0; i < markCount; ++i)
        angles[count++] = marks[i];
    angles[count++] = sweep;

    const Color color = GetColor();
    // The centre and the first edge point are shared; each later angle adds one vertex and one
    // triangle. The quarter fill above gives two triangles.
    uint32_t centreIndex = writer.AddVertex(centre, UvAt(rect, uv, centre), color);
    Vector2 previous = edgePoint(start + angles[0]);
    uint32_t previousIndex = writer.AddVertex(previous, UvAt(rect, uv, previous), color);
    for (int i = 1; i < count; ++i) {
        Vector2 p = edgePoint(start + angles[i]);
        uint32_t index = writer.AddVertex(p, UvAt(rect, uv, p), color);
        writer.AddTriangle(centreIndex, previousIndex, index);
        previousIndex = index;
    }
}

} // namespace engine::ui

QUORVEL_ENUM(engine::ui::ImageType, {{"Simple", 0}, {"Sliced", 1}, {"Filled", 2}});
QUORVEL_ENUM(engine::ui::FillMethod, {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 2}});

QUORVEL_TYPE_NAMED(engine::ui::Image, "Image") {
    type.Base<engine::ui::Graphic>()
        .Field<&engine::ui::Image::_sprite>("_sprite")
        .Field<&engine::ui::Image::_type>("_type")
        .Field<&engine::ui::Image::_fillMethod>("_fillMethod")
        .Field<&engine::ui::Image::_fillAmount>("_fillAmount")
        .Field<&engine::ui::Image::_fillOrigin>("_fillOrigin")
        .Field<&engine::ui::Image::_fillClockwise>("_fillClockwise")
        .Method<&engine::ui::Image::SetFillAmount>("SetFillAmount");
}
