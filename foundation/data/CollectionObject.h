// A data object holding a list. Callers may change the list directly without notifying; the
// helpers notify when asked (replacing an element always notifies, sorting never does).
#pragma once

#include "foundation/data/DataObject.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace quorvel::Runtime {

template <typename T> class CollectionObject : public DataObject<std::vector<T>> {
public:
    using List = std::vector<T>;

    using DataObject<List>::Value;
    List& Value() { return this->_value; }
    size_t Count() const { return this->_value.size(); }

    const T& operator[](size_t index) const { return this->_value[index]; }
    void SetAt(size_t index, const T& item) {
        this->_value[index] = item;
        this->InvokeUpdate();
    }

    template <typename Range> void AddRange(const Range& range, bool invokeUpdate = true) {
        this->_value.insert(this->_value.end(), std::begin(range), std::end(range));
        if (invokeUpdate) this->InvokeUpdate();
    }
    // With uniqueEntry, an item already present changes nothing and notifies nobody.
    void AddItem(const T& item, bool invokeUpdate = true, bool uniqueEntry = false) {
        if (uniqueEntry && std::find(this->_value.begin(), this->_value.end(), item) != this->_value.end())
            return;
        this->_value.push_back(item);
        if (invokeUpdate) this->InvokeUpdate();
    }
    // Removes the first occurrence; an absent item still notifies when asked.
    void RemoveItem(const T& item, bool invokeUpdate = true) {
        auto it = std::find(this->_value.begin(), this->_value.end(), item);
        if (it != this->_value.end()) this->_value.erase(it);
        if (invokeUpdate) this->InvokeUpdate();
    }
    void Clear(bool invokeUpdate = true) {
        this->_value.clear();
        if (invokeUpdate) this->InvokeUpdate();
    }
    // `less(a, b)`: a goes before b. Keeps equal items in their order.
    void Sort(const std::function<bool(const T&, const T&)>& less) {
        std::stable_sort(this->_value.begin(), this->_value.end(), less);
    }

    // A list is one object: another list is a change even when it holds the same items; only
    // the object's own list is no change.
    bool TrySetValue(EventArg<List> value) override {
        if (&value == &this->_value) return false;
        if (this->Readonly()) {
            engine::Log::Error(this->Name() + " is readonly, setting value is not allowed", this);
            return false;
        }
        this->_value = value;
        this->InvokeUpdate();
        return true;
    }

protected:
    CollectionObject() = default;
};

} // namespace quorvel::Runtime
