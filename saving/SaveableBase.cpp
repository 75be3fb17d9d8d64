#include "saving/SaveableBase.h"

#include "saving/SaveSystem.h"

namespace quorvel::Runtime::Saving {

bool SaveableBase::Register(SaveSystem& system) {
    _saveSystem = engine::Ref<SaveSystem>(&system);
    return system.AddSavedItem(*this);
}

} // namespace quorvel::Runtime::Saving
