#include "foundation/events/EventListenerBase.h"

namespace quorvel::Runtime {

void EventListenerBase::OnEnable() {
    for (IEventBindable* entry : Callbacks())
        entry->Bind();
}

void EventListenerBase::OnDisable() {
    for (IEventBindable* entry : Callbacks())
        entry->Unbind();
}

bool EventListenerBase::LabelMatches(std::string_view label, std::string_view eventName) {
    if (label.size() != eventName.size()) return false;
    auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    for (size_t i = 0; i < label.size(); ++i)
        if (fold(label[i]) != fold(eventName[i])) return false;
    return true;
}

} // namespace quorvel::Runtime
