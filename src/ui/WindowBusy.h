#pragma once
// The main window busy for the length of a generation it asked for, and ready again on every way
// out of it.
#include "ui/frmMain.h"

class WindowBusy {
public:
    explicit WindowBusy(frmMain& main) : main_(main) { main_.SetReady(false); }
    ~WindowBusy() { main_.SetReady(true); }
    WindowBusy(const WindowBusy&) = delete;
    WindowBusy& operator=(const WindowBusy&) = delete;

private:
    frmMain& main_;
};
