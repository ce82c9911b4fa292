#pragma once
// The start-up sequence as the windows run it again (File > Load, the load dialog's update). It
// wires every window, so it lives with main() above the windows, which reach it through this link;
// the sequence sets the link on its first run.
#include <functional>

namespace Start {

inline std::function<void()> startSequence;

} // namespace Start
