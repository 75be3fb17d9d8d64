// A source whose value the save system reads and writes without knowing its type.
#pragma once

#include "foundation/data/BoxedValue.h"

namespace quorvel::Runtime {

class IValueWithoutTypeProvider {
public:
    virtual BoxedValue GetValueWithoutType() const = 0;
    // Throws InvalidCastError when the box holds another type.
    virtual void SetValueWithoutType(const BoxedValue& value) = 0;

protected:
    ~IValueWithoutTypeProvider() = default;
};

} // namespace quorvel::Runtime
