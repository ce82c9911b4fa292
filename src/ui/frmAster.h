#pragma once
// The asterisk tool: before the designators are renumbered in P-CAD it cuts the trailing asterisks
// off every symbol's designator text, and afterwards puts them back on the same symbols.
#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;

class frmAster : public QDialog {
    Q_OBJECT
public:
    explicit frmAster(QWidget* owner = nullptr);

    void cmdAster_Click();

    QLabel* Image1;
    QLabel* lblMsg;
    QPushButton* cmdAster;
    QLabel* lblStat;

private:
    // The designators of the last removal, handed to the restoring.
    QStringList arrRefDes;
};
