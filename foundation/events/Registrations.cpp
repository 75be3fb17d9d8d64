// Content registration of the event objects, listener entries and the listener templates' instantiations.
#include "foundation/events/EventListener.h"
#include "foundation/events/EventObjectContainer.h"
#include "foundation/events/PayloadEvents.h"
#include "foundation/events/TypedEventListeners.h"

#include "engine/core/Reflection.h"

namespace R = quorvel::Runtime;
namespace L = quorvel::Runtime::Legacy;

// Invoke is pure virtual here, so content wiring that calls it through the base entry reaches the
// override: an event with a payload is raised with its configured one.
QUORVEL_TYPE_NAMED(R::EventObjectBase, "EventObjectBase") {
    type.Base<R::NestedAsset>().Method<&R::EventObjectBase::Invoke>("Invoke");
}
// No field is listed because this form carries no payload, and Invoke comes from the base entry.
QUORVEL_TYPE_NAMED(R::EventObject<>, "EventObject") {
    type.Base<R::EventObjectBase>();
}
// The C++ base is the template NestedAssetParent<EventObjectBase>; the entry names the untemplated
// NestedAssetParentBase instead.
QUORVEL_TYPE_NAMED(R::EventObjectContainer, "EventObjectContainer") {
    type.Base<R::NestedAssetParentBase>();
}
// The quoted names are the keys used by content, so renaming a member in C++ must leave the string
// as it is or existing content no longer matches.
QUORVEL_TYPE_NAMED(R::EventCallback<>, "EventCallback") {
    type.Field<&R::EventCallback<>::label>("label")
        .Field<&R::EventCallback<>::events>("events")
        .Field<&R::EventCallback<>::callback>("callback");
}
// Response is added here directly because the form without a payload needs no record to pack a
// label and a value together. The payload forms below leave it out.
QUORVEL_TYPE_NAMED(R::EventListenerV2<>, "EventListenerV2") {
    R::EventListenerV2<>::RegisterFields(type);
    type.Method<&R::EventListenerV2<>::Response>("Response");
}
// Content names are tied to numbers here, so renumbering the C++ enum requires the same change in
// this list.
QUORVEL_ENUM(L::EventBinderType, {{"EventObject", 0}, {"DataObject", 1}});
QUORVEL_TYPE_NAMED(L::EventListener<>, "EventListener") {
    type.Base<engine::Behaviour>()
        .Field<&L::EventListener<>::_events>("_events")
        .Field<&L::EventListener<>::_response>("_response");
}

// bool payload
QUORVEL_TYPE_NAMED(R::EventObject<bool>, "EventObject<bool>") {
    // RegisterFields supplies the base, the _invokeData field and both raising methods. With
    // _invokeData set to true, Invoke raises true, while InvokeWith(false) raises false and leaves
    // the configured value untouched.
    R::EventObject<bool>::RegisterFields(type);
}
// The constructor of EventObject<bool> is protected, so this subclass is the one that can be
// created as an asset. It inherits its content fields and methods from the base entry.
QUORVEL_TYPE_NAMED(R::BoolEvent, "BoolEvent") {
    type.Base<R::EventObject<bool>>();
}
// Each payload makes EventCallback a separate C++ type, so each needs its own entry, with the same
// three keys.
QUORVEL_TYPE_NAMED(R::EventCallback<bool>, "EventCallback<bool>") {
    type.Field<&R::EventCallback<bool>::label>("label")
        .Field<&R::EventCallback<bool>::events>("events")
        .Field<&R::EventCallback<bool>::callback>("callback");
}
// Response takes a label and a value here, which is one argument too many for a content call; the
// concrete listener below publishes a one-argument form.
QUORVEL_TYPE_NAMED(R::EventListenerV2<bool>, "EventListenerV2<bool>") {
    R::EventListenerV2<bool>::RegisterFields(type);
}
// This is the single argument of the content call; it must be described as a record for its two
// members to be filled in.
QUORVEL_TYPE_NAMED(R::ValueEventListener<bool>::ResponseCall, "BoolEventListener.Response") {
    type.Field<&R::ValueEventListener<bool>::ResponseCall::eventName>("eventName")
        .Field<&R::ValueEventListener<bool>::ResponseCall::value>("value");
}
// The base entry skips ValueEventListener<bool>, which is not registered. RespondWith is published
// as "Response", so content uses the same method name as for the payload-free listener: a record
// of "Door" and true ends in Response("Door", true).
QUORVEL_TYPE_NAMED(R::BoolEventListener, "BoolEventListener") {
    type.Base<R::EventListenerV2<bool>>().Method<&R::BoolEventListener::RespondWith>("Response");
}
QUORVEL_TYPE_NAMED(L::EventListener<bool>, "EventListener<bool>") {
    L::EventListener<bool>::RegisterFields(type);
}
// The prefix keeps this name apart from the R::BoolEventListener entry, as both classes have the
// same C++ name.
QUORVEL_TYPE_NAMED(L::BoolEventListener, "Legacy.BoolEventListener") {
    type.Base<L::EventListener<bool>>();
}

// int payload
QUORVEL_TYPE_NAMED(R::EventObject<int32_t>, "EventObject<int>") {
    R::EventObject<int32_t>::RegisterFields(type);
}
QUORVEL_TYPE_NAMED(R::IntEvent, "IntEvent") {
    type.Base<R::EventObject<int32_t>>();
}
QUORVEL_TYPE_NAMED(R::EventCallback<int32_t>, "EventCallback<int>") {
    type.Field<&R::EventCallback<int32_t>::label>("label")
        .Field<&R::EventCallback<int32_t>::events>("events")
        .Field<&R::EventCallback<int32_t>::callback>("callback");
}
QUORVEL_TYPE_NAMED(R::EventListenerV2<int32_t>, "EventListenerV2<int>") {
    R::EventListenerV2<int32_t>::RegisterFields(type);
}
QUORVEL_TYPE_NAMED(R::ValueEventListener<int32_t>::ResponseCall, "IntEventListener.Response") {
    type.Field<&R::ValueEventListener<int32_t>::ResponseCall::eventName>("eventName")
        .Field<&R::ValueEventListener<int32_t>::ResponseCall::value>("value");
}
// RespondWith is inherited from ValueEventListener<int32_t>, so the method is reachable only
// through this entry and not through the registered base.
QUORVEL_TYPE_NAMED(R::IntEventListener, "IntEventListener") {
    type.Base<R::EventListenerV2<int32_t>>().Method<&R::IntEventListener::RespondWith>("Response");
}
QUORVEL_TYPE_NAMED(L::EventListener<int32_t>, "EventListener<int>") {
    L::EventListener<int32_t>::RegisterFields(type);
}
QUORVEL_TYPE_NAMED(L::IntEventListener, "Legacy.IntEventListener") {
    type.Base<L::EventListener<int32_t>>();
}

// float payload
QUORVEL_TYPE_NAMED(R::EventObject<float>, "EventObject<float>") {
    R::EventObject<float>::RegisterFields(type);
}
QUORVEL_TYPE_NAMED(R::FloatEvent, "FloatEvent") {
    type.Base<R::EventObject<float>>();
}
QUORVEL_TYPE_NAMED(R::EventCallback<float>, "EventCallback<float>") {
    type.Field<&R::EventCallback<float>::label>("label")
        .Field<&R::EventCallback<float>::events>("events")
        .Field<&R::EventCallback<float>::callback>("callback");
}
QUORVEL_TYPE_NAMED(R::EventListenerV2<float>, "EventListenerV2<float>") {
    R::EventListenerV2<float>::RegisterFields(type);
}
QUORVEL_TYPE_NAMED(R::ValueEventListener<float>::ResponseCall, "FloatEventListener.Response") {
    type.Field<&R::ValueEventListener<float>::ResponseCall::eventName>("eventName")
        .Field<&R::ValueEventListener<float>::ResponseCall::value>("value");
}
QUORVEL_TYPE_NAMED(R::FloatEventListener, "FloatEventListener") {
    type.Base<R::EventListenerV2<float>>().Method<&R::FloatEventListener::RespondWith>("Response");
}
QUORVEL_TYPE_NAMED(L::EventListener<float>, "EventListener<float>") {
    L::EventListener<float>::RegisterFields(type);
}
QUORVEL_TYPE_NAMED(L::FloatEventListener, "Legacy.FloatEventListener") {
    type.Base<L::EventListener<float>>();
}

// Vector3 payload
QUORVEL_TYPE_NAMED(R::EventObject<engine::Vector3>, "EventObject<Vector3>") {
    R::EventObject<engine::Vector3>::RegisterFields(type);
}
QUORVEL_TYPE_NAMED(R::Vector3Event, "Vector3Event") {
    type.Base<R::EventObject<engine::Vector3>>();
}
QUORVEL_TYPE_NAMED(R::EventCallback<engine::Vector3>, "EventCallback<Vector3>") {
    type.Field<&R::EventCallback<engine::Vector3>::label>("label")
        .Field<&R::EventCallback<engine::Vector3>::events>("events")
        .Field<&R::EventCallback<engine::Vector3>::callback>("callback");
}
QUORVEL_TYPE_NAMED(R::EventListenerV2<engine::Vector3>, "EventListenerV2<Vector3>") {
    R::EventListenerV2<engine::Vector3>::RegisterFields(type);
}
QUORVEL_TYPE_NAMED(R::ValueEventListener<engine::Vector3>::ResponseCall, "Vector3EventListener.Response") {
    type.Field<&R::ValueEventListener<engine::Vector3>::ResponseCall::eventName>("eventName")
        .Field<&R::ValueEventListener<engine::Vector3>::ResponseCall::value>("value");
}
// As with the other payloads, a new one needs this whole set of entries: event, callback,
// listener, response record and the legacy pair.
QUORVEL_TYPE_NAMED(R::Vector3EventListener, "Vector3EventListener") {
    type.Base<R::EventListenerV2<engine::Vector3>>().Method<&R::Vector3EventListener::RespondWith>(
        "Response");
}
QUORVEL_TYPE_NAMED(L::EventListener<engine::Vector3>, "EventListener<Vector3>") {
    L::EventListener<engine::Vector3>::RegisterFields(type);
}
QUORVEL_TYPE_NAMED(L::Vector3EventListener, "Legacy.Vector3EventListener") {
    type.Base<L::EventListener<engine::Vector3>>();
}
