// Multicast callback. An invocation walks the list that was current when it began: a subscriber
// that adds or removes others (or itself) affects the next invocation only. Invoking allocates
// nothing. The list is changed in place while no invocation walks it and copied once when one
// does, so subscribing or unsubscribing n callbacks costs O(n), not O(n^2).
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
#include <unordered_map>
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

struct CallbackKeyHash {
    size_t operator()(const CallbackKey& k) const {
        uint64_t m[2];
        std::memcpy(m, k.method, sizeof m);
        uint64_t h = reinterpret_cast<uintptr_t>(k.target) * 0x9E3779B97F4A7C15ull;
        for (uint64_t v : {m[0], m[1], k.token})
            h = (h ^ v) * 0x100000001B3ull + (h >> 29);
        return static_cast<size_t>(h);
    }
};

// A subscription that removes itself when it goes (or on Reset), so an owner cannot forget to
// unsubscribe. Safe if the event went first: it then does nothing.
class Subscription {
public:
    Subscription() = default;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& o) noexcept : _remove(std::move(o._remove)) { o._remove = nullptr; }
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            Reset();
            _remove = std::move(o._remove);
            o._remove = nullptr;
        }
        return *this;
    }
    ~Subscription() { Reset(); }

    void Reset() {
        if (!_remove) return;
        auto remove = std::move(_remove);
        _remove = nullptr;
        remove();
    }
    explicit operator bool() const { return static_cast<bool>(_remove); }

private:
    template <typename... A> friend class Event;
    explicit Subscription(std::function<void()> remove) : _remove(std::move(remove)) {}
    std::function<void()> _remove;
};

template <typename... Args> class Event {
public:
    using Function = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    // Subscriptions outliving the event see it gone.
    ~Event() { _alive.reset(); }

    // A lambda or any callable, removed when the returned subscription goes.
    template <typename F>
    requires std::is_invocable_v<F&, Args...>
    [[nodiscard]] Subscription Subscribe(F&& fn) {
        const uint64_t token = Add(std::forward<F>(fn));
        if (!_alive) _alive = std::make_shared<char>(0);
        std::weak_ptr<char> alive = _alive;
        return Subscription([this, token, alive] {
            if (!alive.expired()) Remove(token);
        });
    }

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
    size_t Count() const { return _list ? _list->live : 0; }
    bool Empty() const { return Count() == 0; }

    // A throwing subscriber ends this invocation; the exception reaches the caller.
    void Invoke(Args... args) const {
        // Holding the list keeps it unchanged: a change made meanwhile goes to a copy.
        std::shared_ptr<const List> list = _list;
        if (!list) return;
        for (const Entry& e : list->entries)
            if (e.live) e.fn(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    std::shared_ptr<char> _alive; // made on first Subscribe
    struct Entry {
        CallbackKey key;
        Function fn;
        bool live = true;
    };
    // Long lists keep, per key, the positions of its live entries (oldest first), so removing
    // one is not a search of the whole list.
    static constexpr size_t INDEX_FROM = 32;
    struct List {
        std::vector<Entry> entries; // removed entries stay as holes until compacted
        size_t live = 0;
        bool indexed = false;
        std::unordered_map<CallbackKey, std::vector<uint32_t>, CallbackKeyHash> index;
    };

    static void Reindex(List& l) {
        l.index.clear();
        l.indexed = l.entries.size() >= INDEX_FROM;
        if (!l.indexed) return;
        for (size_t i = 0; i < l.entries.size(); ++i)
            if (l.entries[i].live) l.index[l.entries[i].key].push_back(static_cast<uint32_t>(i));
    }

    // The live entries of `from`, without the one at `skip`.
    static std::shared_ptr<List> Compacted(const List& from, size_t skip = SIZE_MAX) {
        auto next = std::make_shared<List>();
        next->entries.reserve(from.live + 1);
        for (size_t i = 0; i < from.entries.size(); ++i)
            if (from.entries[i].live && i != skip) next->entries.push_back(from.entries[i]);
        next->live = next->entries.size();
        Reindex(*next);
        return next;
    }

    void Insert(Entry entry) {
        if (!_list)
            _list = std::make_shared<List>();
        else if (_list.use_count() > 1)
            _list = Compacted(*_list);
        List& l = *_list;
        l.entries.push_back(std::move(entry));
        ++l.live;
        if (l.indexed)
            l.index[l.entries.back().key].push_back(static_cast<uint32_t>(l.entries.size() - 1));
        else if (l.entries.size() >= INDEX_FROM)
            Reindex(l);
    }

    bool Erase(const CallbackKey& key) {
        if (!_list) return false;
        List& l = *_list;
        size_t at = SIZE_MAX;
        if (l.indexed) {
            auto it = l.index.find(key);
            if (it == l.index.end()) return false;
            at = it->second.back();
        } else {
            for (size_t i = l.entries.size(); i-- > 0;)
                if (l.entries[i].live && l.entries[i].key == key) {
                    at = i;
                    break;
                }
            if (at == SIZE_MAX) return false;
        }
        if (l.live == 1) {
            _list.reset();
            return true;
        }
        if (_list.use_count() > 1) {
            _list = Compacted(l, at);
            return true;
        }
        l.entries[at].live = false;
        l.entries[at].fn = nullptr;
        --l.live;
        if (l.indexed) {
            auto it = l.index.find(key);
            it->second.pop_back();
            if (it->second.empty()) l.index.erase(it);
        }
        while (!l.entries.back().live)
            l.entries.pop_back();
        if (l.entries.size() > 2 * l.live + INDEX_FROM) _list = Compacted(l);
        return true;
    }

    std::shared_ptr<List> _list;
};

} // namespace engine
