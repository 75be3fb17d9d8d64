/*
 * Moves values between bound data objects and the keyed entries of a save. Serialize reads the
 * objects into _runtimeData, Deserialize writes stored values or defaults back into them, and
 * LoadDefault writes defaults alone. All three walk the typed lists through ForEachEntry and stop
 * with an exception at the first entry without a data object, after the entries before it have
 * been handled.
 */
#include "saving/AdaptableGenericSave.h"

#include "foundation/assets/MissingReferenceError.h"
#include "saving/StoredValue.h"

namespace quorvel::Runtime::Saving {

namespace {
template <typename T> DataObject<T>& Target(const GenericEntry<T>& e) {
    DataObject<T>* object = e.objectReference.Get();
    if (!object) throw MissingReferenceError("The save entry " + e.key.ToString() + " has no data object");
    return *object;
}
} // namespace

// Floats first, then ints, strings and bools, each in array order.
template <typename F> void AdaptableGenericSave::ForEachEntry(F&& visit) {
    for (auto& e : _floats)
        visit(e);
    for (auto& e : _ints)
        visit(e);
    for (auto& e : _strings)
        visit(e);
    for (auto& e : _bools)
        visit(e);
}

void AdaptableGenericSave::LoadDefault() {
    ForEachEntry([](auto& e) { Target(e).SetValue(e.defaultValue); });
}

std::vector<Entry> AdaptableGenericSave::Serialize() {
    // Drops keys left from an earlier load, so only bound entries are saved.
    _runtimeData.Clear();
    ForEachEntry([&](auto& e) { _runtimeData.Add(e.key.ToString(), std::any(Target(e).Value())); });
    return _runtimeData.ToSave();
}

void AdaptableGenericSave::Deserialize(const std::vector<Entry>& entries) {
    _file = entries;
    _runtimeData.FromSave(entries);
    ForEachEntry([&](auto& e) {
        using T = std::decay_t<decltype(e.defaultValue)>;
        // The default's type decides what the stored value is read as.
        const std::string& key = e.key.ToString();
        if (const std::any* stored = _runtimeData.Find(key))
            Target(e).SetValue(StoredValueAs<T>(*stored, key));
        else
            Target(e).SetValue(e.defaultValue);
    });
}

} // namespace quorvel::Runtime::Saving
