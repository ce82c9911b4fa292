#pragma once
// The warning sound of a program with windows, which installs how it sounds (platform/dialogs); a
// program without them (the command line) has none and stays silent.
#include <functional>

namespace sys {

inline std::function<void()> beepHandler;
void beep();

} // namespace sys
