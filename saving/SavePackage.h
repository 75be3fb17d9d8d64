// Several saveables in one file: one entry per sub-save, holding that sub-save's own value.
#pragma once

#include "saving/AdaptableSave.h"

namespace quorvel::Runtime::Saving {

class SavePackage : public AdaptableSave {
public:
    const std::vector<engine::Ref<SaveableBase>>& SubSaves() const { return _subSaves; }
    void SetSubSaves(std::vector<engine::Ref<SaveableBase>> subSaves) { _subSaves = std::move(subSaves); }

    bool Register(SaveSystem& system) override;
    void LoadDefault() override;
    void SetLoadState(bool loaded) override;
    void ForgetFile() override;
    std::vector<Entry> Serialize() override;
    void Deserialize(const std::vector<Entry>& entries) override;

private:
    QUORVEL_REFLECTED
    std::vector<engine::Ref<SaveableBase>> _subSaves;
};

} // namespace quorvel::Runtime::Saving
