#pragma once
// An exception that crosses the toolkit's event loop is undefined behaviour, so every handler a
// signal or an event reaches runs through one boundary: a failure ends the handler with one box
// "<handler>: <description>" and the program goes on. Signals are connected with `connectGuarded`
// and overridden event handlers wrap their body in `guardedHandler`; nothing else connects.
//
// `guarded` serves the handlers whose steps are skipped one by one when they fail: it ends the
// failing step alone, without a word, and the handler goes on with its next step.
#include <QObject>

#include <cstddef>
#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

template <typename F>
void guarded(F&& step) {
    try {
        std::forward<F>(step)();
    } catch (const std::exception&) {
    }
}

// Shows the box of a failed handler; `error` is null for an exception of no known kind.
void showHandlerFailure(const char* handler, const std::exception* error) noexcept;

template <typename F>
void guardedHandler(const char* handler, F&& body) noexcept {
    try {
        std::forward<F>(body)();
    } catch (const std::exception& error) {
        showHandlerFailure(handler, &error);
    } catch (...) {
        showHandlerFailure(handler, nullptr);
    }
}

namespace guard_detail {

template <typename Signal>
struct SignalArgs;
template <typename R, typename C, typename... A>
struct SignalArgs<R (C::*)(A...)> {
    using type = std::tuple<A...>;
};
template <typename R, typename C, typename... A>
struct SignalArgs<R (C::*)(A...) const> {
    using type = std::tuple<A...>;
};

template <typename F, typename Args, std::size_t... I>
constexpr bool takesFirst(std::index_sequence<I...>) {
    return std::is_invocable_v<F&, std::tuple_element_t<I, Args>...>;
}

// Calls the slot with as many of the signal's arguments as it takes, the first ones, as the
// toolkit does for a slot connected directly.
template <std::size_t N, typename F, typename Args>
void callWithFirst(F& slot, Args& args) {
    if constexpr (takesFirst<F, Args>(std::make_index_sequence<N>{})) {
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            std::invoke(slot, std::get<I>(args)...);
        }
        (std::make_index_sequence<N>{});
    } else {
        static_assert(N > 0, "the slot takes no prefix of the signal's arguments");
        if constexpr (N > 0) callWithFirst<N - 1>(slot, args);
    }
}

template <typename Receiver, typename Slot>
auto bindReceiver(Receiver* receiver, Slot slot) {
    if constexpr (std::is_member_function_pointer_v<Slot>)
        return [receiver,
                slot](auto&&... args) -> decltype(std::invoke(slot, receiver, std::forward<decltype(args)>(args)...)) {
            return std::invoke(slot, receiver, std::forward<decltype(args)>(args)...);
        };
    else
        return slot;
}

template <typename F, typename... A>
auto boundary(const char* handler, F slot, std::tuple<A...>*) {
    return [handler, slot = std::move(slot)](A... args) mutable {
        guardedHandler(handler, [&] {
            std::tuple<A&...> given(args...);
            callWithFirst<sizeof...(A)>(slot, given);
        });
    };
}

} // namespace guard_detail

// Connects `signal` of `sender` to `slot` (a member function of `receiver`, or any callable) run
// through the boundary under the name `handler`; `receiver` also bounds the connection's life.
template <typename Sender, typename Signal, typename Receiver, typename Slot>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, Receiver* receiver, const char* handler,
                                       Slot slot) {
    using Args = typename guard_detail::SignalArgs<Signal>::type;
    return QObject::connect(sender, signal, receiver,
                            guard_detail::boundary(handler, guard_detail::bindReceiver(receiver, std::move(slot)),
                                                   static_cast<Args*>(nullptr)));
}

// For a handler that answers, such as an event filter: gives `fallback` when it failed.
template <typename R, typename F>
R guardedHandler(const char* handler, R fallback, F&& body) noexcept {
    R result = fallback;
    guardedHandler(handler, [&] { result = std::forward<F>(body)(); });
    return result;
}
