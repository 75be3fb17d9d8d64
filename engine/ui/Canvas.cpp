/*
 * Lays out a tree of UI rectangles, gathers its graphics in draw order, and answers hit tests and
 * builds meshes from that list. UpdateAllLayouts drives it: each root canvas sizes its root
 * rectangle, then Walk passes opacity, interaction and clipping down the hierarchy while stamping
 * every visited rectangle and graphic with the canvas and its layout number. RaycastTarget and
 * BuildMesh read what the last walk gathered, so a layout has to come first. Enabled canvases
 * share one live list, from which the roots are sorted for drawing.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMesh.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
std::vector<Canvas*>& Live() {
    static std::vector<Canvas*> live;
    return live;
}
uint64_t g_enableCounter = 0;

// Disjoint rectangles give an empty result, not an inverted one: x ranges 0..10 and 20..30 yield
// min 20 and max 10, and the max is raised to 20.
Rect Intersect(const Rect& a, const Rect& b) {
    float xMin = std::max(a.XMin(), b.XMin()), yMin = std::max(a.YMin(), b.YMin());
    float xMax = std::min(a.XMax(), b.XMax()), yMax = std::min(a.YMax(), b.YMax());
    return Rect::MinMaxRect(xMin, yMin, std::max(xMin, xMax), std::max(yMin, yMax));
}

// The axis-aligned bounds, in canvas space, of a rectangle given in a local space.
Rect BoundsInCanvas(const Rect& r, const Matrix4x4& toCanvas) {
    // All four corners are needed because a rotation can make any of them the extreme. A 2 by 2
    // square turned by 45 degrees gets bounds about 2.83 wide.
    Vector3 c[4] = {toCanvas.MultiplyPoint3x4({r.XMin(), r.YMin(), 0}),
                    toCanvas.MultiplyPoint3x4({r.XMin(), r.YMax(), 0}),
                    toCanvas.MultiplyPoint3x4({r.XMax(), r.YMax(), 0}),
                    toCanvas.MultiplyPoint3x4({r.XMax(), r.YMin(), 0})};
    float xMin = c[0].x, xMax = c[0].x, yMin = c[0].y, yMax = c[0].y;
    for (const Vector3& p : c) {
        xMin = std::min(xMin, p.x), xMax = std::max(xMax, p.x);
        yMin = std::min(yMin, p.y), yMax = std::max(yMax, p.y);
    }
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}
} // namespace

// Rect() dereferences the component without a check, so one is added here if the object has none.
void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    // Enabling again takes a new, higher number, which moves the canvas above others of equal mode
    // and sorting order.
    _enableOrder = ++g_enableCounter;
    Live().push_back(this);
}

void Canvas::OnDisable() {
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    ++_layouts; // what this canvas gathered is no longer its own
    _graphics.clear();
}

// The search starts at the parent, since starting here would find this canvas itself.
bool Canvas::IsRootCanvas() const {
    GameObject* parent = gameObject().Parent();
    return !parent || !parent->GetComponentInParent<Canvas>();
}

RectTransform& Canvas::Rect() const {
    return *GetComponent<RectTransform>();
}

const Matrix4x4& Canvas::CanvasToWorld() const {
    return transform().LocalToWorldMatrix();
}

Camera* Canvas::WorldCamera() const {
    if (Camera* c = _worldCamera.Get()) return c;
    return Camera::Main();
}

void Canvas::SetWorldCamera(Camera* camera) {
    _worldCamera = camera;
}

// On failure this returns false and leaves canvasPoint unwritten.
bool Canvas::ScreenToCanvasPoint(const Vector2& screenPoint, Vector2& canvasPoint) const {
    if (!std::isfinite(screenPoint.x) || !std::isfinite(screenPoint.y)) return false;
    // A canvas scaled to nothing (or edge-on) has no points to land on.
    const Matrix4x4& m = transform().LocalToWorldMatrix();
    Vector3 across(m(0, 0), m(1, 0), m(2, 0)), up(m(0, 1), m(1, 1), m(2, 1));
    // The cross product of the transformed X and Y axes is the world area of one canvas unit
    // square; it is zero if either axis is scaled to zero.
    float area = Vector3::Cross(across, up).Magnitude();
    // Written as a negated comparison so that NaN is rejected too.
    if (!(area > 1e-12f) || !std::isfinite(area)) return false;
    Vector3 world(screenPoint.x, screenPoint.y, 0.0f);
    // An overlay's world space is already screen pixels, so only a world-space canvas needs a
    // camera ray cut with its plane.
    if (_renderMode == RenderMode::WorldSpace) {
        Camera* camera = WorldCamera();
        if (!camera) return false;
        Ray ray = camera->ScreenPointToRay(world);
        Vector3 normal = transform().Rotation() * Vector3::Forward();
        float facing = Vector3::Dot(ray.direction, normal);
        if (std::fabs(facing) < 1e-6f) return false;
        // Distance along the ray to the canvas plane: with the plane 10 units ahead along the
        // normal and a facing of 0.5, it is 20. A negative value means the plane lies behind the
        // ray's origin.
        float distance = Vector3::Dot(transform().Position() - ray.origin, normal) / facing;
        if (distance < 0.0f) return false;
        world = ray.GetPoint(distance);
    }
    Vector3 local = transform().InverseTransformPoint(world);
    canvasPoint = {local.x, local.y};
    return true;
}

void Canvas::UpdateLayout() {
    RectTransform* root = GetComponent<RectTransform>();
    if (!root) return;
    if (_renderMode == RenderMode::ScreenSpaceOverlay) {
        Vector2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
        CanvasScaler* scaler = GetComponent<CanvasScaler>();
        _scaleFactor = scaler && scaler->IsActiveAndEnabled() ? scaler->ScaleFactorFor(screen) : 1.0f;
        // The factor is divided by just below, so zero, negative, NaN or infinite values fall back
        // to 1.
        if (!(_scaleFactor > 0.0f) || !std::isfinite(_scaleFactor)) _scaleFactor = 1.0f;
        // With a 1920x1080 screen and a factor of 2 the root is laid out as 960x540 units, and the
        // local scale of 2 set below makes it fill the screen again.
        root->ApplyRootLayout(screen * (1.0f / _scaleFactor));
        // The overlay's world space is the screen in pixels, origin bottom-left.
        Transform& t = transform();
        Vector3 position(screen.x * root->_pivot.x, screen.y * root->_pivot.y, 0.0f);
        Vector3 scale(_scaleFactor, _scaleFactor, 1.0f);
        if (t.LocalPosition() != position) t.SetLocalPosition(position);
        if (t.LocalScale() != scale) t.SetLocalScale(scale);
        if (t.LocalRotation() != Quaternion::Identity()) t.SetLocalRotation(Quaternion::Identity());
    } else {
        _scaleFactor = 1.0f;
        root->ApplyRootLayout(root->_sizeDelta);
    }
    _graphics.clear();
    // Raised before the walk, so whatever the walk doesn't reach keeps an older number than this
    // layout's.
    ++_layouts;
    // The walk starts from identity because canvas space is the root's own local space, without
    // the root's position or scale.
    Walk(*root, Matrix4x4::Identity(), WalkState{1.0f, true, true, false, {}});
}

// Visits parents before children and siblings in order, which makes _graphics run from back to
// front. The state is passed by value, so changes made for one subtree never leak into its
// siblings.
void Canvas::Walk(RectTransform& rect, const Matrix4x4& toCanvas, WalkState state) {
    rect._canvas = this;
    rect._canvasLayout = _layouts;
    rect._toCanvas = toCanvas;
    if (CanvasGroup* group = rect._group) {
        if (group->IgnoreParentGroups())
            state.alpha = 1.0f, state.interactable = true, state.blocksRaycasts = true;
        // Opacities multiply down the tree: a 0.5 group inside a 0.5 group gives 0.25, or 0.5 if
        // the inner one ignores its parents.
        state.alpha *= group->Alpha();
        state.interactable = state.interactable && group->Interactable();
        state.blocksRaycasts = state.blocksRaycasts && group->BlocksRaycasts();
    }
    rect._groupAlpha = state.alpha;
    rect._groupInteractable = state.interactable;
    rect._groupBlocksRaycasts = state.blocksRaycasts;

    // Recorded before this rectangle's own mask is applied, so a mask clips its descendants but
    // not the graphic on the same object.
    if (Graphic* graphic = rect._graphic) {
        graphic->_canvas = this;
        graphic->_canvasLayout = _layouts;
        graphic->_clipped = state.clipped;
        graphic->_clipRect = state.clip;
        _graphics.push_back(graphic);
    }
    if (rect._mask) {
        engine::Rect bounds = BoundsInCanvas(rect._rect, toCanvas);
        state.clip = state.clipped ? Intersect(state.clip, bounds) : bounds;
        state.clipped = true;
    }
    // Runs once this rectangle's size is settled and before the loop below lays out the children.
    if (rect._layoutGroup) rect._layoutGroup->ArrangeChildren();

    const Transform& t = rect.transform();
    for (size_t i = 0; i < t.ChildCount(); ++i) {
        Transform& childTransform = t.GetChild(i);
        GameObject& child = childTransform.gameObject();
        // An inactive child, or one without a RectTransform, is skipped together with everything
        // beneath it.
        if (!child.ActiveSelf()) continue;
        RectTransform* childRect = child.GetComponent<RectTransform>();
        if (!childRect) continue;
        if (childRect->_fitter) childRect->_fitter->Fit();
        childRect->ApplyLayout(rect._rect);
        // Built after ApplyLayout so that it reads the child's transform as the layout left it.
        Matrix4x4 childToCanvas =
            toCanvas * Matrix4x4::TRS(childTransform.LocalPosition(), childTransform.LocalRotation(),
                                      childTransform.LocalScale());
        Walk(*childRect, childToCanvas, state);
    }
}

// The list can be older than the scene: an entry may since have become null, been disabled or
// passed to another canvas, and then yields null.
const Graphic* Canvas::Drawn(const Ref<Graphic>& entry) const {
    const Graphic* g = entry.Get();
    return g && g->IsActiveAndEnabled() && g->OwningCanvas() == this ? g : nullptr;
}

Graphic* Canvas::RaycastTarget(const Vector2& canvasPoint) const {
    // Goes from last drawn to first, so the topmost graphic wins. The decrement inside the test
    // keeps the unsigned index valid: three entries visit 2, 1, 0, and an empty list visits none.
    for (size_t j = _graphics.size(); j-- > 0;) {
        const Graphic* g = Drawn(_graphics[j]);
        if (g && g->RaycastTarget() && g->Rect().GroupBlocksRaycasts() && g->HitTest(canvasPoint))
            return _graphics[j].Get();
    }
    return nullptr;
}

// Appends to the mesh without clearing it. Only neighbours in draw order are merged, since joining
// others would change what covers what: textures A, A, B, A under equal clipping give three
// commands.
void Canvas::BuildMesh(UiMesh& mesh) const {
    for (const Ref<Graphic>& entry : _graphics) {
        const Graphic* g = Drawn(entry);
        if (!g) continue;
        auto first = static_cast<uint32_t>(mesh.indices.size());
        g->WriteGeometry(mesh);
        auto count = static_cast<uint32_t>(mesh.indices.size()) - first;
        if (count == 0) continue;
        const Texture2D* texture = g->MainTexture();
        if (!mesh.commands.empty()) {
            UiDrawCommand& last = mesh.commands.back();
            if (last.texture == texture && last.clipped == g->_clipped &&
                (!last.clipped || last.clip == g->_clipRect)) {
                // Extending the count is enough because the new indices directly follow those of
                // the last command.
                last.indexCount += count;
                continue;
            }
        }
        mesh.commands.push_back({texture, g->_clipped, g->_clipRect, first, count});
    }
}

// The returned list is one shared static, refilled by the next call, so callers shouldn't hold on
// to it.
const std::vector<Canvas*>& Canvas::RootsInDrawOrder() {
    static std::vector<Canvas*> sorted;
    sorted.clear();
    for (Canvas* c : Live())
        if (c->IsRootCanvas()) sorted.push_back(c);
    auto before = [](const Canvas* a, const Canvas* b) {
        int modeA = a->_renderMode == RenderMode::ScreenSpaceOverlay,
            modeB = b->_renderMode == RenderMode::ScreenSpaceOverlay;
        // World-space canvases compare as 0 and overlays as 1, so overlays are drawn last, on top,
        // whatever their sorting order.
        if (modeA != modeB) return modeA < modeB;
        if (a->_sortingOrder != b->_sortingOrder) return a->_sortingOrder < b->_sortingOrder;
        return a->_enableOrder < b->_enableOrder;
    };
    // The enable order is unique, so the order is total and the same on every run; std::sort
    // sorts in place.
    std::sort(sorted.begin(), sorted.end(), before);
    return sorted;
}

void Canvas::UpdateAllLayouts() {
    // A canvas nested since its last layout as a root gives its graphics up to its new root.
    for (Canvas* c : Live())
        if (!c->_graphics.empty() && !c->IsRootCanvas()) {
            c->_graphics.clear();
            ++c->_layouts;
        }
    // Runs after the loop above, so the new roots claim those graphics only once the nested
    // canvases have dropped them.
    for (Canvas* c : RootsInDrawOrder())
        c->UpdateLayout();
}

} // namespace engine::ui

QUORVEL_ENUM(engine::ui::RenderMode, {{"ScreenSpaceOverlay", 0}, {"WorldSpace", 1}});

// Only the settings are registered; the scale factor, graphics list, layout number and enable
// order are produced at run time.
QUORVEL_TYPE_NAMED(engine::ui::Canvas, "Canvas") {
    type.Base<engine::Behaviour>()
        .Field<&engine::ui::Canvas::_renderMode>("_renderMode")
        .Field<&engine::ui::Canvas::_sortingOrder>("_sortingOrder")
        .Field<&engine::ui::Canvas::_worldCamera>("_worldCamera");
}
