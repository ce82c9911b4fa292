#pragma once
// Runs a step of a handler the toolkit's signals call: a failure the step did not report itself
// must not cross the event loop, so it ends the step and nothing else.
#include <exception>
#include <utility>

template <typename F>
void guarded(F&& step) {
    try {
        std::forward<F>(step)();
    } catch (const std::exception&) {
    }
}
