/*
 * Saves and restores stat levels by GUID, reading from and writing to the Stat objects directly.
 */
#include "game/saving/StatsSave.h"

#include "foundation/assets/MissingReferenceError.h"
#include "game/economy/stats/Stat.h"
#include "saving/StoredValue.h"

namespace Game::Scripts::Runtime::Characters::Stats {

using quorvel::Runtime::Saving::Entry;

namespace {
Stat& Checked(const engine::Ref<Stat>& stat) {
    // An empty slot in the list stops the load or save with an error instead of being skipped.
    if (!stat) throw quorvel::Runtime::MissingReferenceError("The stats save lists a missing stat");
    return *stat.Get();
}
} // namespace

void StatsSave::LoadDefault() {
    for (auto& stat : _stats)
        Checked(stat).SetLevel(StatSave{}.level);
}

std::vector<Entry> StatsSave::Serialize() {
    _runtimeData.Clear();
    for (auto& stat : _stats)
        _runtimeData.Add(Checked(stat).GetGUID(), StatSave{{}, Checked(stat).Level()});
    return _runtimeData.ToSave();
}

void StatsSave::Deserialize(const std::vector<Entry>& entries) {
    // Checks every value before the first SetLevel, so a record of the wrong kind leaves all
    // levels as they were.
    for (const Entry& e : entries)
        quorvel::Runtime::Saving::StoredValueAs<StatSave>(e.value, e.key);
    _runtimeData.FromSave(entries);
    _file = entries;
    for (auto& stat : _stats) {
        const std::any* stored = _runtimeData.Find(Checked(stat).GetGUID());
        // A stat without a record goes back to level 1.
        Checked(stat).SetLevel(stored ? std::any_cast<const StatSave&>(*stored).level : StatSave{}.level);
    }
}

} // namespace Game::Scripts::Runtime::Characters::Stats
