// Items that open and close together: a group holds its items and remembers which it opened;
// each item decides what opening means for the others (a main menu replaces the other main
// menus, a tab closes the other tabs). An item without a group opens and closes on its own.
#pragma once

#include "engine/assets/PersistentEvent.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <vector>

namespace quorvel::Runtime::UI {

template <typename T> class GroupBase;

template <typename T> class GroupItemBase : public engine::Behaviour {
public:
    virtual T& Init(GroupBase<T>& group) {
        _group = &group;
        return static_cast<T&>(*this);
    }
    virtual bool Close(const std::vector<engine::Ref<T>>& others) = 0;
    virtual bool Open(const std::vector<engine::Ref<T>>& others) = 0;
    virtual bool OpenInternal() = 0;
    virtual bool CloseInternal() = 0;
    // Whether the item is open now (an item may close itself while opening).
    virtual bool IsOpened() const { return true; }

    // What screens and content events call.
    void Open();
    void Close();
    GroupBase<T>* Group() const { return _group.Get(); }

    static void RegisterFields(engine::TypeInfo& type) {
        type.Base<engine::Behaviour>()
            .template Field<&GroupItemBase::_onOpen>("_onOpen")
            .template Field<&GroupItemBase::_onClose>("_onClose")
            .template Field<&GroupItemBase::_group>("_group")
            .template Method<static_cast<void (GroupItemBase::*)()>(&GroupItemBase::Open)>("Open")
            .template Method<static_cast<void (GroupItemBase::*)()>(&GroupItemBase::Close)>("Close");
    }

protected:
    engine::PersistentEvent<> _onOpen;
    engine::PersistentEvent<> _onClose;
    engine::Ref<GroupBase<T>> _group;
};

template <typename T> class GroupBase : public engine::Behaviour {
public:
    void OpenItem(T& item) {
        if (!item.Open(_items)) return;
        // A menu that closed itself while opening (nothing to show) is not listed as open.
        if (!Listed(item) && item.IsOpened()) _openedItems.push_back(&item);
    }
    void CloseItem(T& item) {
        if (!item.Close(_items)) return;
        std::erase_if(_openedItems, [&](const engine::Ref<T>& r) { return r.Get() == &item; });
    }
    void CloseAllItems() {
        for (size_t i = 0; i < _items.size(); ++i)
            if (T* item = _items[i].Get()) CloseItem(*item);
    }
    // The direct children that carry an item, in child order.
    virtual void RefreshItems() {
        _items.clear();
        engine::Transform& self = transform();
        for (size_t i = 0; i < self.ChildCount(); ++i)
            if (T* item = self.GetChild(i).gameObject().template GetComponent<T>()) _items.push_back(item);
    }
    void CacheItems() {
        for (auto& ref : _items)
            if (T* item = ref.Get()) item->Init(*this);
    }
    const std::vector<engine::Ref<T>>& Items() const { return _items; }
    const std::vector<engine::Ref<T>>& OpenedItems() const { return _openedItems; }

    void Awake() override {
        if (_items.empty()) RefreshItems();
        CacheItems();
    }

    static void RegisterFields(engine::TypeInfo& type) {
        type.Base<engine::Behaviour>().template Field<&GroupBase::_items>("_items");
    }

protected:
    bool Listed(const T& item) const {
        return std::any_of(_openedItems.begin(), _openedItems.end(),
                           [&](const engine::Ref<T>& r) { return r.Get() == &item; });
    }

    std::vector<engine::Ref<T>> _items;
    std::vector<engine::Ref<T>> _openedItems;
};

template <typename T> void GroupItemBase<T>::Open() {
    if (GroupBase<T>* group = _group.Get())
        group->OpenItem(static_cast<T&>(*this));
    else
        OpenInternal();
}

template <typename T> void GroupItemBase<T>::Close() {
    if (GroupBase<T>* group = _group.Get())
        group->CloseItem(static_cast<T&>(*this));
    else
        CloseInternal();
}

} // namespace quorvel::Runtime::UI
