// A value with an on/off switch, for designer fields that may be turned off (a sound, a
// particle effect, an override). The value is kept while switched off, and reading it gives the
// stored value whatever the switch says; testing it as a bool gives the switch.
#pragma once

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
