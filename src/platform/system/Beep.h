#pragma once
// The warning sound of a program with windows; a program without them (the command line) stays
// silent, where a beep without a GUI application would end it.

namespace sys {

void beep();

} // namespace sys
