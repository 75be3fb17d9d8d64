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

// A record with the two fields, described on first use so no registration per T is needed.
template <typename T> struct FieldTypeOf<quorvel::Extensions::Optional<T>> {
    using O = quorvel::Extensions::Optional<T>;
    static const FieldType& Get() {
        static const FieldType f = [] {
            TypeInfo& info = Storage<O>();
            info._name = "Optional<" + FieldTypeFor<T>().name + ">";
            info._cppType = typeid(O);
            info._create = [] { return static_cast<void*>(new O()); };
            info.Field<&O::enabled>("enabled");
            info.Field<&O::value>("value");
            FieldType t = MakeBasic<O>(FieldKind::Record, info._name);
            t.record = &TypeOf<O>;
            return t;
        }();
        Storage<O>()._asField = &f;
        return f;
    }
};

} // namespace engine::reflection
