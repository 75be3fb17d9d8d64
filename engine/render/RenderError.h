// A failure that ends a rendering operation: no window or GL context, an unwritable screenshot.
#pragma once

#include <stdexcept>

namespace engine {

class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace engine
