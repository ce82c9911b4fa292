#include "platform/dialogs/Dialogs.h"
#include "platform/system/Beep.h"

#include <QApplication>

namespace sys {

void installDialogs() {
    vb::setMsgBoxHandler(&messageBoxDialog());
    setInputBoxHandler(&inputDialog());
    setOpenFileHandler(&fileDialog());
    // A beep without a GUI application would end the program.
    beepHandler = [] {
        if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
    };
}

} // namespace sys
