// A small cloth for capes and flags: a grid of particles held together by distance constraints
// (along the grid, across its diagonals and over two cells for bending), solved a few times per
// physics step. Pinned particles ride on an anchor object; the rest fall under gravity, are pushed
// by wind on their surface and kept outside the sphere and capsule colliders of its list, which
// may change at any time. The cloth keeps a two-sided mesh up to date on its object's MeshFilter,
// so a MeshRenderer there draws it.
//
// The grid lies in the object's local XY plane at rest: the top row along X at y = 0, rows
// hanging down to y = -height; particle (row, column) is index row * columns + column.
#pragma once

#include "engine/cloth/ClothCollider.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Reflection.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <memory>
#include <span>
#include <vector>

namespace engine {
class Mesh;
class Transform;
} // namespace engine

namespace engine::cloth {

class Cloth final : public Behaviour {
    QUORVEL_REFLECTED
public:
    static constexpr int MAX_SIDE = 64; // particles along a side: the cost stays small and bounded

    Cloth();
    ~Cloth() override;

    int Columns() const { return _columns; }
    int Rows() const { return _rows; }
    // Particles along X and down; 2 to MAX_SIDE each. Rebuilds the cloth at rest.
    void SetGrid(int columns, int rows);
    Vector2 Size() const { return _size; }
    void SetSize(const Vector2& size);
    bool PinTopRow() const { return _pinTopRow; }
    void SetPinTopRow(bool on);
    // Pins (or frees) one particle; an index outside the grid is logged and ignored.
    void SetPinned(int index, bool pinned);
    bool IsPinned(int index) const;

    // The object pinned particles ride on; the cloth's own object when unset. A cape moved out of
    // its character's hierarchy keeps riding on the character's back.
    Transform* Anchor() const { return _anchor.Get(); }
    void SetAnchor(Transform* anchor);

    Vector3 Gravity() const { return _gravity; }
    void SetGravity(const Vector3& g);
    // Acceleration of air flow; it pushes on the cloth's surface, along its normal.
    Vector3 Wind() const { return _wind; }
    void SetWind(const Vector3& w);
    // Share of velocity lost per step (0 to 1).
    float Damping() const { return _damping; }
    void SetDamping(float d);
    int Iterations() const { return _iterations; }
    void SetIterations(int n);
    // Gap kept between the cloth and its colliders.
    float Thickness() const { return _thickness; }
    void SetThickness(float t);

    // The collider list. Destroyed colliders drop out by themselves.
    std::span<const Ref<ClothCollider>> Colliders() const { return _colliders; }
    void AddCollider(ClothCollider& collider);
    void AddColliders(std::span<ClothCollider* const> colliders);
    bool RemoveCollider(ClothCollider& collider);
    void ClearColliders();

    // World positions of the particles after the last step.
    std::span<const Vector3> Particles() const { return _position; }
    Mesh* GetMesh() const { return _mesh.get(); }

    // Puts every particle back at rest around the anchor, still.
    void ResetToRest();
    // One simulation step (the engine calls it after every physics step).
    void Step(float deltaTime);

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnAfterDeserialize() override;
    void Build();
    Transform& AnchorTransform() const;
    void Solve(float dt, float blend);
    void Collide(float blend);
    void WriteMesh();
    void RefreshPins(); // tethers and constraint shares after the pins changed

    struct Constraint {
        uint32_t a, b;
        float rest, stiffness;
        float shareA, shareB; // of the correction each end takes: its inverse mass share × stiffness
    };

    int _columns = 20;
    int _rows = 20;
    Vector2 _size{1, 1};
    bool _pinTopRow = true;
    std::vector<int> _pinned;
    Ref<Transform> _anchor;
    Vector3 _gravity{0, -9.81f, 0};
    Vector3 _wind;
    float _damping = 0.02f;
    float _stiffness = 1.0f;
    float _bendStiffness = 0.3f;
    int _iterations = 4;
    int _substeps = 2;
    float _thickness = 0.02f;
    std::vector<Ref<ClothCollider>> _colliders;

    // Simulation state, sized when the grid is built; steps never allocate.
    std::vector<Vector3> _position, _previous, _normal;
    std::vector<float> _inverseMass;
    std::vector<Vector3> _restInAnchor;    // each particle's rest point on the anchor
    std::vector<Vector3> _pinFrom, _pinTo; // pinned particles' start and end this step
    std::vector<Constraint> _constraints;
    // Each free particle stays within its rest distance of its nearest pin: however hard the
    // anchor is flung, the cloth cannot stretch away from it.
    struct Tether {
        uint32_t particle, pin;
        float rest;
    };
    std::vector<Tether> _tethers;
    std::vector<ClothShape> _shapesFrom, _shapesTo; // colliders at the start and end of this step
    std::vector<Vector3> _meshVertices, _meshNormals;
    std::unique_ptr<Mesh> _mesh;
    bool _built = false;
    bool _atRest = false; // the next step starts from rest (after enabling or a reset)
    bool _collidersChanged = true;
    bool _reportedInvalid = false; // logged once per cloth
};

} // namespace engine::cloth
