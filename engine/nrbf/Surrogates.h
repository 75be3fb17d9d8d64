// Surrogates for the engine's math value types: a 3-vector is a struct with the single-precision
// members "x", "y", "z", a quaternion adds "w". Works with any C++ type that has those fields.
#pragma once

#include "engine/nrbf/TypeRegistry.h"

namespace engine::nrbf {

// The names this engine writes for its vectors; no game record holds one, so they are ours.
inline constexpr const char* VECTOR3_TYPE_NAME = "engine.Vector3";
inline constexpr const char* QUATERNION_TYPE_NAME = "engine.Quaternion";
inline constexpr const char* MATH_LIBRARY_NAME = "engine";

template <class V> void RegisterVector3Surrogate(TypeRegistry& registry, TypeKey key) {
    const MemberType single = MemberType::Primitive(PrimitiveType::Single);
    registry.Register<V>(
        std::move(key), {{"x", single}, {"y", single}, {"z", single}},
        [](const V& v, ClassWriter& w) {
            w.Set("x", static_cast<float>(v.x));
            w.Set("y", static_cast<float>(v.y));
            w.Set("z", static_cast<float>(v.z));
        },
        [](const ClassReader& r, V& v) {
            v.x = r.Get<float>("x");
            v.y = r.Get<float>("y");
            v.z = r.Get<float>("z");
        },
        TypeKind::ValueType);
}

template <class Q> void RegisterQuaternionSurrogate(TypeRegistry& registry, TypeKey key) {
    const MemberType single = MemberType::Primitive(PrimitiveType::Single);
    registry.Register<Q>(
        std::move(key), {{"x", single}, {"y", single}, {"z", single}, {"w", single}},
        [](const Q& q, ClassWriter& w) {
            w.Set("x", static_cast<float>(q.x));
            w.Set("y", static_cast<float>(q.y));
            w.Set("z", static_cast<float>(q.z));
            w.Set("w", static_cast<float>(q.w));
        },
        [](const ClassReader& r, Q& q) {
            q.x = r.Get<float>("x");
            q.y = r.Get<float>("y");
            q.z = r.Get<float>("z");
            q.w = r.Get<float>("w");
        },
        TypeKind::ValueType);
}

// Both surrogates under this engine's names in its math library.
template <class V, class Q> void RegisterMathSurrogates(TypeRegistry& registry) {
    const std::string library = LibraryDisplayName(MATH_LIBRARY_NAME);
    RegisterVector3Surrogate<V>(registry, {library, VECTOR3_TYPE_NAME});
    RegisterQuaternionSurrogate<Q>(registry, {library, QUATERNION_TYPE_NAME});
}

} // namespace engine::nrbf
