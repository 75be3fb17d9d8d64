// A data asset that supplies the type binder used while reading save files (the game's renames
// old library names).
#pragma once

#include "engine/assets/Asset.h"
#include "engine/nrbf/TypeBinder.h"

namespace quorvel::Runtime::Saving {

class SerializationBinderObject : public engine::Asset {
public:
    virtual const engine::nrbf::TypeBinder* Binder() const = 0;

protected:
    SerializationBinderObject() = default;
};

} // namespace quorvel::Runtime::Saving
