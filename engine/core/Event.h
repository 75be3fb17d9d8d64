// Multicast callback. The subscriber list is immutable and swapped on every change, so an
// invocation walks the list that was current when it began: a subscriber that adds or removes
// others (or itself) affects the next invocation only. Invoking allocates nothing.
//
// Subscribers are identified the way the game compares callbacks: a member function of an
// object, a free function, or the token returned for a lambda. Adding the same callback twice
// runs it twice; removing it removes one occurrence (the last added).
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

// Identity of a subscriber, used for removal and comparison.
struct CallbackKey {
    const void* target = nullptr;
    unsigned char method[16] = {};
    uint64_t token = 0;

    bool operator==(const CallbackKey& o) const {
        return target == o.target && token == o.token && std::memcmp(method, o.method, sizeof method) == 0;
    }

    template <typename M> static CallbackKey ForMember(const void* target, M method) {
        static_assert(sizeof(M) <= sizeof(CallbackKey::method), "member function pointer too large");
        CallbackKey key;
        key.target = target;
        std::memcpy(key.method, &method, sizeof(M));
        return key;
    }
    static CallbackKey ForToken(uint64_t token) {
        CallbackKey key;
        key.token = token;
        return key;
    }
    static uint64_t NextToken() {
        static uint64_t next = 0;
        return ++next;
    }
};

template <typename... Args> class Event {
public:
    using Function = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // A lambda or any callable; returns the token that removes it.
    template <typename F>
    requires std::is_invocable_v<F&, Args...> uint64_t Add(F&& fn) {
        uint64_t token = CallbackKey::NextToken();
        Insert({CallbackKey::ForToken(token), Function(std::forward<F>(fn))});
        return token;
    }
    template <typename T> void Add(T* target, void (T::*method)(Args...)) {
        Insert({CallbackKey::ForMember(target, method),
                [target, method](Args... a) { (target->*method)(a...); }});
    }
    void Add(void (*fn)(Args...)) { Insert({CallbackKey::ForMember(nullptr, fn), fn}); }

    // A callback under an identity the caller keeps, so the same callback value can be added to
    // several events and removed from each again (what the framework's delegates do).
    void Add(const CallbackKey& key, Function fn) { Insert({key, std::move(fn)}); }
    bool Remove(const CallbackKey& key) { return Erase(key); }

    bool Remove(uint64_t token) { return Erase(CallbackKey::ForToken(token)); }
    template <typename T> bool Remove(T* target, void (T::*method)(Args...)) {
        return Erase(CallbackKey::ForMember(target, method));
    }
    bool Remove(void (*fn)(Args...)) { return Erase(CallbackKey::ForMember(nullptr, fn)); }

    void Clear() { _list.reset(); }
    size_t Count() const { return _list ? _list->size() : 0; }
    bool Empty() const { return Count() == 0; }

    // A throwing subscriber ends this invocation; the exception reaches the caller.
    void Invoke(Args... args) const {
        std::shared_ptr<const List> list = _list;
        if (!list) return;
        for (const Entry& e : *list)
            e.fn(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Entry {
        CallbackKey key;
        Function fn;
    };
    using List = std::vector<Entry>;

    void Insert(Entry entry) {
        auto next = std::make_shared<List>();
        if (_list) {
            next->reserve(_list->size() + 1);
            *next = *_list;
        }
        next->push_back(std::move(entry));
        _list = std::move(next);
    }
    bool Erase(const CallbackKey& key) {
        if (!_list) return false;
        for (size_t i = _list->size(); i-- > 0;) {
            if ((*_list)[i].key == key) {
                auto next = std::make_shared<List>(*_list);
                next->erase(next->begin() + static_cast<std::ptrdiff_t>(i));
                _list = next->empty() ? nullptr : std::move(next);
                return true;
            }
        }
        return false;
    }

    std::shared_ptr<const List> _list;
};

} // namespace engine
