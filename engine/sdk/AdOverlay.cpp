#include "engine/sdk/AdOverlay.h"

#include "engine/core/Behaviour.h"
#include "engine/core/EngineLocal.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <string>

namespace engine::sdk {

namespace {

// Counts the ad down on real time and lets the close button through once it has run.
class AdPanel final : public Behaviour {
public:
    AdKind kind = AdKind::Interstitial;
    std::string placement;
    float left = 0;
    Ref<ui::Text> label;
    Ref<ui::Text> buttonLabel;

    void Update() override {
        left = std::max(0.0f, left - Time::UnscaledDeltaTime());
        Refresh();
    }
    void Refresh() {
        const char* what = kind == AdKind::RewardedVideo ? "Rewarded video" : "Advertisement";
        if (ui::Text* t = label.Get())
            t->SetText(std::string(what) + "\n" + placement + "\n\n" +
                       (left > 0 ? std::to_string(static_cast<int>(std::ceil(left))) : std::string("done")));
        if (ui::Text* b = buttonLabel.Get())
            b->SetText(left > 0 && kind == AdKind::RewardedVideo ? "Skip (no reward)" : "Close");
    }
};

struct OverlayState {
    Ref<GameObject> root;
    Ref<AdPanel> panel;
};
EngineLocal<OverlayState> s_overlay;

ui::RectTransform& Element(const std::string& name, Transform* parent, Vector2 min, Vector2 max,
                           Vector2 size) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetParent(parent, false);
    auto& rect = go.AddComponent<ui::RectTransform>();
    rect.SetAnchors(min, max);
    rect.SetSizeDelta(size);
    return rect;
}

ui::Text& Label(const std::string& name, Transform* parent, Vector2 min, Vector2 max, int size) {
    auto& rect = Element(name, parent, min, max, {0, 0});
    auto& text = rect.gameObject().AddComponent<ui::Text>();
    text.SetFontSize(size);
    text.SetColor({1, 1, 1, 1});
    text.SetAlignment(ui::TextAnchor::MiddleCenter);
    text.SetRaycastTarget(false);
    return text;
}

} // namespace

void AdOverlay::Open(AdKind kind, const std::string& placement, float seconds) {
    Close();
    GameObject& root = GameObject::Create("AdOverlay");
    Object::DontDestroyOnLoad(&root);
    root.AddComponent<ui::RectTransform>();
    auto& canvas = root.AddComponent<ui::Canvas>();
    canvas.SetSortingOrder(32000); // above every screen of the game
    auto& scaler = root.AddComponent<ui::CanvasScaler>();
    scaler.SetUiScaleMode(ui::ScaleMode::ScaleWithScreenSize);
    scaler.SetReferenceResolution({1080, 1920});
    scaler.SetMatchWidthOrHeight(0.5f);

    // The dark screen takes every tap, as a real ad does.
    auto& backdrop = Element("Backdrop", &root.transform(), {0, 0}, {1, 1}, {0, 0});
    backdrop.gameObject().AddComponent<ui::Image>().SetColor({0.05f, 0.06f, 0.1f, 0.96f});

    auto& panel = root.AddComponent<AdPanel>();
    panel.kind = kind;
    panel.placement = placement;
    panel.left = seconds;
    panel.label = &Label("Label", &root.transform(), {0.1f, 0.45f}, {0.9f, 0.8f}, 72);

    auto& buttonRect = Element("Close", &root.transform(), {0.5f, 0.2f}, {0.5f, 0.2f}, {560, 160});
    auto& buttonImage = buttonRect.gameObject().AddComponent<ui::Image>();
    buttonImage.SetColor({0.95f, 0.75f, 0.2f, 1});
    auto& button = buttonRect.gameObject().AddComponent<ui::Button>();
    button.OnClick().listeners.Add([] { PressClose(); });
    panel.buttonLabel = &Label("Text", &buttonRect.transform(), {0, 0}, {1, 1}, 56);
    panel.Refresh();

    OverlayState& state = s_overlay.Get();
    state.root = &root;
    state.panel = &panel;
}

void AdOverlay::Close() {
    OverlayState& state = s_overlay.Get();
    if (GameObject* root = state.root.Get()) Object::Destroy(root);
    state = {};
}

bool AdOverlay::IsOpen() {
    return !s_overlay.Get().root.Empty();
}

void AdOverlay::PressClose() {
    AdPanel* panel = s_overlay.Get().panel.Get();
    if (!panel) return;
    const bool watched = panel->left <= 0;
    AdMediation::Get().FinishShowing(watched);
}

} // namespace engine::sdk
