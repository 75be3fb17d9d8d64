/*
 * Turns popup events into pooled objects that drift across an overlay canvas. Initialize builds
 * the canvas and the pool, then binds the events; a raised event reaches DoPopup, which takes a
 * popup from the pool, fills and places it, and starts a move and an alpha tween. The end of the
 * move returns the popup to the pool. Destruct unbinds the events before it drops the pool and the
 * canvas.
 */
#include "ui/popups/PopupManager.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/extensions/view/GraphicExt.h"
#include "foundation/extensions/view/VectorScreenExt.h"

namespace quorvel::Runtime::UI {

void PopupBehaviour::Awake() {
    // Only empty references are looked up, so those assigned beforehand are kept.
    if (rectTransform.Empty()) rectTransform = GetComponent<engine::ui::RectTransform>();
    if (canvasGroup.Empty()) canvasGroup = GetComponent<engine::ui::CanvasGroup>();
    if (text.Empty()) text = gameObject().GetComponentInChildren<engine::ui::Text>(true);
    if (image.Empty()) image = gameObject().GetComponentInChildren<engine::ui::Image>(true);
}

bool PopupManager::Initialize() {
    // When the base refuses, no canvas is created and no event is bound.
    if (!SOSingleton<PopupManager>::Initialize()) return false;
    engine::GameObject& root = engine::GameObject::Create("popups");
    root.AddComponent<engine::ui::RectTransform>();
    auto& canvas = root.AddComponent<engine::ui::Canvas>();
    canvas.SetRenderMode(engine::ui::RenderMode::ScreenSpaceOverlay);
    canvas.SetSortingOrder(1000); // above the game's screens
    auto& scaler = root.AddComponent<engine::ui::CanvasScaler>();
    scaler.SetMatchMode(engine::ui::ScreenMatchMode::MatchWidthOrHeight);
    scaler.SetMatchWidthOrHeight(0.5f);
    scaler.SetReferenceResolution(_referenceResolution);
    engine::Object::DontDestroyOnLoad(&root);
    _popupsCanvas = &canvas;
    // Without a prefab there is no pool; DoPopup then returns at once and PopupsShown gives 0.
    if (PopupBehaviour* prefab = _popupPrefab.Get())
        _popupPool = std::make_unique<Pool<PopupBehaviour>>(*prefab, &root.transform());
    // Binding comes last, when the canvas and pool that DoPopup needs are in place.
    for (auto& ref : _events)
        if (PopupEvent* e = ref.Get()) e->BindEvent(this, &PopupManager::OnPopupEvent);
    return true;
}

bool PopupManager::Destruct() {
    if (!SOSingleton<PopupManager>::Destruct()) return false;
    for (auto& ref : _events)
        if (PopupEvent* e = ref.Get()) e->UnbindEvent(this, &PopupManager::OnPopupEvent);
    // The pool was given the canvas object's transform, so it is released before that object is
    // destroyed.
    _popupPool.reset();
    if (engine::ui::Canvas* canvas = _popupsCanvas.Get()) engine::Object::Destroy(&canvas->gameObject());
    SetInstance(nullptr);
    return true;
}

int PopupManager::PopupsShown() const {
    return _popupPool ? static_cast<int>(_popupPool->OutOfPoolItems().size()) : 0;
}

void PopupManager::DoPopup(const PopupEventData& data) {
    DoPopup(data, data.overrideTweeningSettings ? data.tweenSettings : _defaultTweening);
}

void PopupManager::DoPopup(const PopupEventData& data, const PopupTweenData& tweening) {
    if (!_popupPool) return;
    PopupBehaviour& popup = _popupPool->Get();
    if (engine::ui::Text* text = popup.text.Get()) {
        text->SetColor(data.color);
        text->SetText(data.useRandomText ? data.randomText(_random) : data.text);
    }
    // A payload without a sprite sets the transparent one, since a reused popup would otherwise
    // still show the sprite of its last use.
    if (engine::ui::Image* image = popup.image.Get())
        image->SetSprite(data.sprite.Get() ? data.sprite.Get()
                                           : &quorvel::Extensions::GraphicExt::TransparentTexture());
    // Alpha starts at 0 because the tween at the end of this method takes it to 1.
    if (engine::ui::CanvasGroup* group = popup.canvasGroup.Get()) group->SetAlpha(0);
    engine::ui::RectTransform* rect = popup.rectTransform.Get();
    if (!rect) return;
    rect->SetSizeWithCurrentAnchors(engine::ui::Axis::Horizontal, data.width());

    // Screen pixels from the lower-left corner, in the canvas' units.
    engine::Vector2 screen;
    // Without a world position, a camera reference or a camera behind it, screen keeps its initial
    // value.
    if (data.usesWorldPos && _cameraReference.Get())
        if (auto* camera = _cameraReference.Get()->GetReference<engine::Camera>())
            screen = quorvel::Extensions::VectorScreenExt::GetScreenPosition(data.worldPos, *camera);
    // Pixels are divided by the canvas scale to get canvas units: at a scale of 0.5, 540 pixels
    // become 1080 units. A missing canvas or a scale that is not positive counts as 1, which
    // avoids a division by zero.
    const float scale = _popupsCanvas.Get() && _popupsCanvas.Get()->ScaleFactor() > 0
                            ? _popupsCanvas.Get()->ScaleFactor()
                            : 1.0f;
    // With both anchors in the lower-left corner, the anchored position counts from the same
    // origin as the screen position.
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetAnchoredPosition({screen.x / scale, screen.y / scale});
    // Zero is written too, to clear the angle a reused popup may still have.
    rect->SetZRotation(data.useRandomRotation ? data.randomZRotation(_random) : 0.0f);

    // The popup may be destroyed before the move ends, so the callback holds a Ref and checks it
    // instead of keeping a raw pointer.
    engine::Ref<PopupBehaviour> self(&popup);
    // The offset is added to the starting point: with the default (0, 400), a popup placed at
    // (300, 500) ends at (300, 900).
    engine::Tweens::MoveAnchored(*rect, rect->AnchoredPosition() + tweening.offset, tweening.duration)
        .SetEase(tweening.positionCurve)
        .SetOnComplete([self] {
            if (PopupBehaviour* p = self.Get()) p->ReturnToPool();
        });
    if (engine::ui::CanvasGroup* group = popup.canvasGroup.Get())
        engine::Tweens::Alpha(*group, 1, tweening.duration).SetEase(tweening.alphaCurve);
}

} // namespace quorvel::Runtime::UI

namespace UI = quorvel::Runtime::UI;

QUORVEL_TYPE_NAMED(UI::PopupBehaviour, "PopupBehaviour") {
    type.Base<engine::Behaviour>()
        .Field<&UI::PopupBehaviour::rectTransform>("rectTransform")
        .Field<&UI::PopupBehaviour::canvasGroup>("canvasGroup")
        .Field<&UI::PopupBehaviour::text>("text")
        .Field<&UI::PopupBehaviour::image>("image");
}
QUORVEL_TYPE_NAMED(UI::PopupManager, "PopupManager") {
    type.Base<quorvel::Runtime::SOSBase>()
        .Field<&UI::PopupManager::_popupPrefab>("_popupPrefab")
        .Field<&UI::PopupManager::_defaultTweening>("_defaultTweening")
        .Field<&UI::PopupManager::_events>("_events")
        .Field<&UI::PopupManager::_cameraReference>("_cameraReference")
        .Field<&UI::PopupManager::_referenceResolution>("_referenceResolution");
}
