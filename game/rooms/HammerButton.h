// The world-space button over a room or a piece that pays hammers into it one press at a time,
// showing its progress ("3/10") and a lock while its room is locked. Pooled under one canvas.
#pragma once

#include "foundation/data/IntObject.h"
#include "foundation/pools/PoolItem.h"
#include "foundation/pools/PoolObject.h"

#include <vector>

namespace engine {
class Camera;
class ParticleSystem;
namespace ui {
class CanvasGroup;
class Image;
class Sprite;
class Text;
} // namespace ui
} // namespace engine
namespace quorvel::Runtime::UI {
class ProgressBar;
class UITweener;
} // namespace quorvel::Runtime::UI

namespace Game::Scripts::Runtime::Rooms {

class IOpenableContent;

struct ImageState {
    engine::Ref<engine::ui::Image> renderer;
    engine::Ref<engine::ui::Sprite> enabled;
    engine::Ref<engine::ui::Sprite> disabled;
};

class HammerButton : public quorvel::Runtime::PoolItem<HammerButton> {
public:
    void SetOwner(IOpenableContent* owner);
    IOpenableContent* Owner() const;
    void OnClick();
    void UpdateProgres(float norm, bool immediate);
    void UpdateState(int32_t ignored = 0);
    bool Affordable() const;
    bool ShowsLock() const;
    int AddAmount() const { return _addAmount; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    // On the canvas plane over its piece; false without a piece or a canvas.
    bool PlaceOverOwner();

private:
    QUORVEL_REFLECTED
    engine::Ref<engine::ui::CanvasGroup> _canvasGroup;
    engine::Ref<quorvel::Runtime::UI::ProgressBar> _progressBar;
    engine::Ref<engine::ui::Text> _progressText;
    engine::Ref<quorvel::Runtime::IntObject> _currency;
    engine::Ref<quorvel::Runtime::UI::UITweener> _tweener;
    engine::Ref<engine::ParticleSystem> _particles;
    int32_t _addAmount = 1;
    engine::Ref<engine::ui::CanvasGroup> _buttonCanvasGroup;
    std::vector<ImageState> _imageStates;
    float _disabledAlpha = 0.5f;
    engine::Ref<engine::GameObject> _label;
    engine::Ref<engine::GameObject> _button;
    engine::Ref<engine::ui::Image> _lockImage;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<engine::Component> _owner; // the node, as a component (it may be destroyed)
};

// The hammer buttons' pool: every button lives under one world-space canvas made from `_parent`.
class HammerButtonsPool : public quorvel::Runtime::PoolObject<HammerButton> {
public:
    engine::Transform& SpawnParent() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<engine::Prefab> _parent; // the world-space canvas the buttons live under
    engine::Ref<engine::GameObject> _spawned;
};

} // namespace Game::Scripts::Runtime::Rooms
