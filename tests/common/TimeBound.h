#pragma once
// Time bounds in tests catch work that grows with the wrong thing (every cell of a stretched used
// range, one query per row). The sanitized build runs several times slower, so its bounds are
// that much wider.

namespace test {

#ifdef ZELT_SANITIZED
inline constexpr int TimeScale = 10;
#else
inline constexpr int TimeScale = 1;
#endif

// The bound in milliseconds for this build.
constexpr int msBound(int ms) {
    return ms * TimeScale;
}

} // namespace test
