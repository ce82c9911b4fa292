#pragma once
// The About window: the program's name, its version and its file version.
#include <QDialog>

class QLabel;
class QPushButton;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* owner = nullptr);

    QLabel* lblProgName;
    QLabel* lblVer;
    QPushButton* cmdExit;
};
