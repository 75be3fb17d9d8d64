// The untyped face of a data object: its value as text and a way to tell its subscribers
// the current value again.
#pragma once

#include "foundation/assets/NestedAsset.h"

#include <string>

namespace quorvel::Runtime {

class DataObjectBase : public NestedAsset {
public:
    virtual std::string ToString() const = 0;
    virtual void InvokeUpdate() = 0;

protected:
    DataObjectBase() = default;
};

} // namespace quorvel::Runtime
