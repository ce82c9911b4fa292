#pragma once
// The hidden watcher window: ends the program once none of its windows is visible, unless the
// main window is loading or refreshing the design.
#include <QTimer>
#include <QWidget>

class frmEnd : public QWidget {
    Q_OBJECT
public:
    explicit frmEnd(QWidget* owner = nullptr);

    // The loaded watcher; made on first use, never shown.
    static frmEnd* Load();

    void tmrEnd_Timer();
    // The look 500 ms after the first, so that a window shown meanwhile keeps the program.
    void secondLook();

    QTimer* tmrEnd;
    QTimer* tmrSecondLook;

Q_SIGNALS:
    // Every window but the watcher is unloaded: the program ends.
    void programEnds();
};
