// Content registration of the data objects whose classes live in headers only, their typed
// bases, the variable references and the value observers' bases.
#include "foundation/data/BoolObject.h"
#include "foundation/data/ColorObject.h"
#include "foundation/data/CurveObject.h"
#include "foundation/data/DataObjectContainer.h"
#include "foundation/data/SpriteObject.h"
#include "foundation/data/StringObject.h"
#include "foundation/data/ValueObserverBase.h"
#include "foundation/data/VariableRef.h"
#include "foundation/data/VectorObject.h"

#include "engine/core/Reflection.h"

namespace R = quorvel::Runtime;

// InvokeUpdate is registered under its own name beside the base link, so it can be found by that
// name through the type.
QUORVEL_TYPE_NAMED(R::DataObjectBase, "DataObjectBase") {
    type.Base<R::NestedAsset>().Method<&R::DataObjectBase::InvokeUpdate>("InvokeUpdate");
}
// Only the link to its parent base is registered for the container here; no field or method of its
// own is added.
QUORVEL_TYPE_NAMED(R::DataObjectContainer, "DataObjectContainer") {
    type.Base<R::NestedAssetParentBase>();
}

// Each value type: the typed base that its data object derives from, and its variable reference.
using SpriteRef = engine::Ref<engine::Asset>;
// The typed bases are templates, so each instantiation needs its own registration. The field list
// itself sits once in the template's RegisterFields, and a new value type needs a matching block
// here for its data object base and its reference.
QUORVEL_TYPE_NAMED(R::DataObject<bool>, "DataObject<bool>") {
    R::DataObject<bool>::RegisterFields(type);
}
// VariableRef's RegisterFields adds its reference type, its constant and its data object, so both
// possible sources of the value are registered whichever one is in use.
QUORVEL_TYPE_NAMED(R::VariableRef<bool>, "VariableRef<bool>") {
    R::VariableRef<bool>::RegisterFields(type);
}
// The registered name says "int" while the C++ type is int32_t. IntObject.cpp names this same
// instantiation as the base of IntObject, so the two must agree on the type.
QUORVEL_TYPE_NAMED(R::DataObject<int32_t>, "DataObject<int>") {
    R::DataObject<int32_t>::RegisterFields(type);
}
QUORVEL_TYPE_NAMED(R::VariableRef<int32_t>, "VariableRef<int>") {
    R::VariableRef<int32_t>::RegisterFields(type);
}
QUORVEL_TYPE_NAMED(R::DataObject<float>, "DataObject<float>") {
    R::DataObject<float>::RegisterFields(type);
}
QUORVEL_TYPE_NAMED(R::VariableRef<float>, "VariableRef<float>") {
    R::VariableRef<float>::RegisterFields(type);
}
QUORVEL_TYPE_NAMED(R::DataObject<std::string>, "DataObject<string>") {
    R::DataObject<std::string>::RegisterFields(type);
}
QUORVEL_TYPE_NAMED(R::VariableRef<std::string>, "VariableRef<string>") {
    R::VariableRef<std::string>::RegisterFields(type);
}
QUORVEL_TYPE_NAMED(R::DataObject<engine::Color>, "DataObject<Color>") {
    R::DataObject<engine::Color>::RegisterFields(type);
}
QUORVEL_TYPE_NAMED(R::VariableRef<engine::Color>, "VariableRef<Color>") {
    R::VariableRef<engine::Color>::RegisterFields(type);
}
QUORVEL_TYPE_NAMED(R::DataObject<engine::Vector3>, "DataObject<Vector3>") {
    R::DataObject<engine::Vector3>::RegisterFields(type);
}
// Adjacent literals are joined by the compiler, so the registered name is "VariableRef<Vector3>",
// in the same form as the other references.
QUORVEL_TYPE_NAMED(R::VariableRef<engine::Vector3>, "VariableRef<"
                                                    "Vector3"
                                                    ">") {
    R::VariableRef<engine::Vector3>::RegisterFields(type);
}
// SpriteRef is a reference to a plain engine::Asset, so the name "DataObject<Sprite>" is chosen
// here and does not follow from the C++ type.
QUORVEL_TYPE_NAMED(R::DataObject<SpriteRef>, "DataObject<Sprite>") {
    R::DataObject<SpriteRef>::RegisterFields(type);
}
QUORVEL_TYPE_NAMED(R::VariableRef<SpriteRef>, "VariableRef<Sprite>") {
    R::VariableRef<SpriteRef>::RegisterFields(type);
}
QUORVEL_TYPE_NAMED(R::DataObject<engine::AnimationCurve>, "DataObject<AnimationCurve>") {
    R::DataObject<engine::AnimationCurve>::RegisterFields(type);
}
QUORVEL_TYPE_NAMED(R::VariableRef<engine::AnimationCurve>, "VariableRef<AnimationCurve>") {
    R::VariableRef<engine::AnimationCurve>::RegisterFields(type);
}

// The concrete data objects from here to CurveObject register only their base link; what they hold
// is registered by the typed base named in each block.
QUORVEL_TYPE_NAMED(R::BoolObject, "BoolObject") {
    type.Base<R::DataObject<bool>>();
}
QUORVEL_TYPE_NAMED(R::StringObject, "StringObject") {
    type.Base<R::DataObject<std::string>>();
}
QUORVEL_TYPE_NAMED(R::ColorObject, "ColorObject") {
    type.Base<R::DataObject<engine::Color>>();
}
QUORVEL_TYPE_NAMED(R::VectorObject, "VectorObject") {
    type.Base<R::DataObject<engine::Vector3>>();
}
QUORVEL_TYPE_NAMED(R::SpriteObject, "SpriteObject") {
    type.Base<R::DataObject<SpriteRef>>();
}
QUORVEL_TYPE_NAMED(R::CurveObject, "CurveObject") {
    type.Base<R::DataObject<engine::AnimationCurve>>();
}

// These numbers must stay equal to the enumerators of ReferenceType in VariableRef.h, since
// reflection takes the name-to-number mapping from this table.
QUORVEL_ENUM(R::ReferenceType, {{"Constant", 0}, {"DataObject", 1}});

// Each observer base registers its event, its observe switch and InvokeValueChanged through the
// template. Observers are registered for four value types here, fewer than the data objects have.
QUORVEL_TYPE_NAMED(R::ValueObserverBase<bool>, "ValueObserverBase<bool>") {
    R::ValueObserverBase<bool>::RegisterFields(type);
}
QUORVEL_TYPE_NAMED(R::ValueObserverBase<int32_t>, "ValueObserverBase<int>") {
    R::ValueObserverBase<int32_t>::RegisterFields(type);
}
QUORVEL_TYPE_NAMED(R::ValueObserverBase<float>, "ValueObserverBase<float>") {
    R::ValueObserverBase<float>::RegisterFields(type);
}
QUORVEL_TYPE_NAMED(R::ValueObserverBase<std::string>, "ValueObserverBase<string>") {
    R::ValueObserverBase<std::string>::RegisterFields(type);
}
