// What data objects, event objects and variable references share: subscribers added and removed
// through a Callback, a callable with an identity (an object's method, a free function, or a
// lambda wrapped once and kept), so the same callback value leaves the list it joined.
//
//     coins.BindEvent(this, &CoinLabel::Show);          // removed with UnbindEvent(this, &CoinLabel::Show)
//     Callback<int> log([](int v) { ... });  coins.BindEvent(log);  ...  coins.UnbindEvent(log);
#pragma once

#include "engine/core/Event.h"

#include <functional>
#include <type_traits>
#include <utility>

namespace quorvel::Runtime {

// Scalars travel by value, everything else by const reference.
template <typename T> using EventArg = std::conditional_t<std::is_scalar_v<T>, T, const T&>;

template <typename... Args> class Callback {
public:
    using Function = std::function<void(Args...)>;

    // A lambda gets an identity of its own: keep the Callback to remove it later.
    template <typename F>
    requires(std::is_invocable_v<F&, Args...> &&
             !std::is_same_v<std::remove_cvref_t<F>, Callback>) explicit Callback(F&& fn)
        : _key(engine::CallbackKey::ForToken(engine::CallbackKey::NextToken())), _fn(std::forward<F>(fn)) {}
    template <typename C>
    Callback(C* target, void (C::*method)(Args...))
        : _key(engine::CallbackKey::ForMember(target, method)),
          _fn([target, method](Args... args) { (target->*method)(args...); }) {}
    Callback(void (*fn)(Args...)) : _key(engine::CallbackKey::ForMember(nullptr, fn)), _fn(fn) {}

    const engine::CallbackKey& Key() const { return _key; }
    const Function& Fn() const { return _fn; }
    void operator()(Args... args) const { _fn(args...); }
    bool operator==(const Callback& other) const { return _key == other._key; }

private:
    engine::CallbackKey _key;
    Function _fn;
};

// IEventBinder<> for notifications without a value, IEventBinder<T> for those carrying a T.
template <typename... T> class IEventBinder {
public:
    using CallbackType = Callback<EventArg<T>...>;

    void BindEvent(const CallbackType& callback) { AddSubscriber(callback); }
    void UnbindEvent(const CallbackType& callback) { RemoveSubscriber(callback); }
    template <typename C, typename B> void BindEvent(C* target, void (B::*method)(EventArg<T>...)) {
        AddSubscriber(CallbackType(static_cast<B*>(target), method));
    }
    template <typename C, typename B> void UnbindEvent(C* target, void (B::*method)(EventArg<T>...)) {
        RemoveSubscriber(CallbackType(static_cast<B*>(target), method));
    }

protected:
    ~IEventBinder() = default;
    // Adding the same callback twice makes it run twice; removing takes one occurrence.
    virtual void AddSubscriber(const CallbackType& callback) = 0;
    virtual void RemoveSubscriber(const CallbackType& callback) = 0;
};

} // namespace quorvel::Runtime
