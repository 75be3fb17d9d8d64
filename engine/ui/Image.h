// A picture in a rectangle: a sprite (or plain colour without one) drawn stretched, sliced
// (borders kept, centre stretched) or filled (a share of it shown, across, up, or round like a
// clock hand: progress bars and timers).
#pragma once

#include "engine/ui/Graphic.h"

namespace engine::ui {

class Sprite;

enum class ImageType { Simple = 0, Sliced = 1, Filled = 2 };
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

class Image final : public Graphic {
    QUORVEL_REFLECTED
public:
    Image() = default;

    Sprite* GetSprite() const { return _sprite.Get(); }
    void SetSprite(Sprite* s);
    ImageType Type() const { return _type; }
    void SetType(ImageType t) { _type = t; }
    FillMethod GetFillMethod() const { return _fillMethod; }
    void SetFillMethod(FillMethod m) { _fillMethod = m; }
    // 0..1: the share shown by a filled image (clamped; not a number is logged and ignored).
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    // Horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom, 1 right, 2 top, 3 left.
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool on) { _fillClockwise = on; }

    const Texture2D* MainTexture() const override;

protected:
    void PopulateMesh(UiMeshWriter& writer, const engine::Rect& rect) const override;

private:
    void Sliced(UiMeshWriter& writer, const engine::Rect& rect, const engine::Rect& uv) const;
    void Radial(UiMeshWriter& writer, const engine::Rect& rect, const engine::Rect& uv) const;

    Ref<Sprite> _sprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    float _fillAmount = 1.0f;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
};

} // namespace engine::ui
