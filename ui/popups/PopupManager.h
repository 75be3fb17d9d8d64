// The data-asset singleton that shows popups: it listens to its popup events and animates pooled
// popup objects on an overlay canvas of its own that lives for the whole run.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "foundation/pools/Pool.h"
#include "foundation/pools/PoolItem.h"
#include "foundation/references/ComponentReference.h"
#include "foundation/singletons/SOSingleton.h"
#include "ui/popups/PopupEvent.h"

#include <memory>
#include <vector>

namespace engine::ui {
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
} // namespace engine::ui

namespace quorvel::Runtime::UI {

class PopupBehaviour : public PoolItem<PopupBehaviour> {
public:
    void Awake() override;

    engine::Ref<engine::ui::RectTransform> rectTransform;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::ui::Text> text;
    engine::Ref<engine::ui::Image> image;
};

class PopupManager : public SOSingleton<PopupManager> {
public:
    bool Initialize() override;
    bool Destruct() override;

    void DoPopup(const PopupEventData& data);
    void DoPopup(const PopupEventData& data, const PopupTweenData& tweening);
    engine::ui::Canvas* PopupsCanvas() const { return _popupsCanvas.Get(); }
    int PopupsShown() const;
    // Tests and replays draw random texts and angles from their own seeded generator.
    void SetRandom(engine::Random* generator) { _random = generator; }

private:
    QUORVEL_REFLECTED
    void OnPopupEvent(const PopupEventData& data) { DoPopup(data); }

    engine::Ref<PopupBehaviour> _popupPrefab;
    PopupTweenData _defaultTweening;
    std::vector<engine::Ref<PopupEvent>> _events;
    engine::Ref<ComponentReference> _cameraReference;
    engine::Vector2 _referenceResolution{1080, 1920};
    engine::Ref<engine::ui::Canvas> _popupsCanvas;
    std::unique_ptr<Pool<PopupBehaviour>> _popupPool;
    engine::Random* _random = nullptr;
};

} // namespace quorvel::Runtime::UI
