// A value with an on/off switch, for designer fields that may be turned off (a sound, a
// particle effect, an override). The value is kept while switched off, and reading it gives the
// stored value whatever the switch says; testing it as a bool gives the switch.
//
// Any Optional<T> whose T content can hold is a content field: {"enabled": true, "value": ...}.
#pragma once

#include "engine/core/Reflection.h"

#include <utility>

namespace quorvel::Extensions {

template <typename T> struct Optional {
    bool enabled = false;
    T value{};

    Optional() = default;
    Optional(T v) : enabled(true), value(std::move(v)) {}
    Optional(bool on, T v) : enabled(on), value(std::move(v)) {}

    operator const T&() const { return value; }
    explicit operator bool() const { return enabled; }

    template <typename F> void IfEnabled(F&& action) const {
        if (enabled) action(value);
    }
};

} // namespace quorvel::Extensions

namespace engine::reflection {

// A record with the two fields. It is described when content first reads one, so no registration
// per T is needed; a type registered by name keeps its registration.
template <typename T> struct FieldTypeOf<quorvel::Extensions::Optional<T>> {
    using O = quorvel::Extensions::Optional<T>;
    static const TypeInfo* Record() {
        static TypeInfo* info = [] {
            TypeInfo& i = Storage<O>();
            if (i.OwnFields().empty()) {
                i.Field<&O::enabled>("enabled");
                i.Field<&O::value>("value");
            }
            DescribeUnregistered<O>(i, "Optional<" + FieldTypeFor<T>().name + ">");
            return &i;
        }();
        return info;
    }
    static const FieldType& Get() {
        static const FieldType f = [] {
            FieldType t = MakeBasic<O>(FieldKind::Record, "Optional");
            t.record = &Record;
            return t;
        }();
        return f;
    }
};

} // namespace engine::reflection
