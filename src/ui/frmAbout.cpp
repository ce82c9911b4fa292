#include "ui/frmAbout.h"

#include "core/Start.h"
#include "ui/Guarded.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmAbout::frmAbout(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral(" О программе"));
    setFixedSize(261, 140); // 3915 by 2100 twips

    lblProgName = new QLabel(this);
    lblProgName->setObjectName(QStringLiteral("lblProgName"));
    lblProgName->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    lblProgName->setFont(font);
    lblProgName->setText(QStringLiteral("Зельт ") + Start::sVersion);

    lblVer = new QLabel(this);
    lblVer->setObjectName(QStringLiteral("lblVer"));
    lblVer->setAlignment(Qt::AlignCenter);
    lblVer->setText(QStringLiteral("Версия файла ") + Start::sVersion + u'.' + QString::number(Start::AppRevision));

    cmdExit = new QPushButton(QStringLiteral("OK"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setDefault(true);
    connectGuarded(cmdExit, &QPushButton::clicked, this, "accept", &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblProgName);
    layout->addWidget(lblVer);
    layout->addWidget(cmdExit, 0, Qt::AlignHCenter);
}
