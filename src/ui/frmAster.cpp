#include "ui/frmAster.h"

#include "core/API.h"
#include "import/WorkWithPC_pcad.h"
#include "ui/API_windows.h"
#include "ui/Guarded.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScreen>

namespace {

const QString kRemove = QStringLiteral("&Удалить звездочки");
const QString kRestore = QStringLiteral("&Вернуть звездочки");
const QString kBefore = QStringLiteral("До перенумерования БЦО нажмите на кнопку");
const QString kAfter = QStringLiteral("После перенумерования БЦО нажмите на кнопку");

// A night sky with a fixed scatter of stars.
QPixmap StarrySky(QSize size) {
    QPixmap sky(size);
    sky.fill(QColor(12, 20, 52));
    QPainter painter(&sky);
    QRandomGenerator stars(1957);
    for (int i = 0; i < 90; ++i) {
        const int x = stars.bounded(size.width());
        const int y = stars.bounded(size.height());
        const int r = stars.bounded(3) == 0 ? 2 : 1;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 230 - stars.bounded(60)));
        painter.drawEllipse(QPoint(x, y), r, r);
    }
    return sky;
}

QRect TwipsRect(int left, int top, int width, int height) {
    return QRect(API::TwipsToPixelsX(left), API::TwipsToPixelsY(top), API::TwipsToPixelsX(width),
                 API::TwipsToPixelsY(height));
}

} // namespace

frmAster::frmAster(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmAster"));
    setWindowTitle(QStringLiteral("Удалить/вернутьть звездочки"));
    setFixedSize(API::TwipsToPixelsX(5220), API::TwipsToPixelsY(3255));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(TwipsRect(150, 120, 4935, 1245));
    Image1->setScaledContents(true);
    Image1->setPixmap(StarrySky(Image1->size()));
    Image1->setToolTip(QStringLiteral("Звездное небо"));

    lblMsg = new QLabel(this);
    lblMsg->setObjectName(QStringLiteral("lblMsg"));
    lblMsg->setGeometry(TwipsRect(600, 1500, 4035, 255));
    lblMsg->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    cmdAster = new QPushButton(this);
    cmdAster->setObjectName(QStringLiteral("cmdAster"));
    cmdAster->setGeometry(TwipsRect(1463, 1800, 2295, 615));
    connectGuarded(cmdAster, &QPushButton::clicked, this, "cmdAster_Click", &frmAster::cmdAster_Click);

    lblStat = new QLabel(this);
    lblStat->setObjectName(QStringLiteral("lblStat"));
    lblStat->setGeometry(TwipsRect(1020, 2520, 3195, 615));
    lblStat->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    // Load
    lblMsg->setText(kBefore);
    cmdAster->setText(kRemove);
    API::SetTopMost(this, true);
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmAster::cmdAster_Click() {
    lblStat->clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents();
    setUpdatesEnabled(false);
    QString sCaption = cmdAster->text();
    Qt::Alignment alignment = Qt::AlignHCenter;
    QString sStat;
    if (sCaption == kRemove) {
        arrRefDes = WorkWithPC::RefDesListFromPC();
        if (arrRefDes.value(0).isEmpty()) {
            sStat = QStringLiteral("Позиционные обозначения не найдены.");
        } else {
            int nFound = 0, nStored = 0;
            WorkWithPC::AsterisksRemove(arrRefDes, nFound, nStored);
            if (nFound == 0) {
                sStat = QStringLiteral("Позиционные обозначения со звездочками не найдены.");
            } else {
                alignment = Qt::AlignLeft;
                sStat = QStringLiteral("Количество БЦО:\n   - у которых найдены звездочки — %1\n"
                                       "   - у которых удаленны звездочки — %2")
                            .arg(nFound)
                            .arg(nStored);
                lblMsg->setText(kAfter);
                if (nStored > 0) sCaption = kRestore;
            }
        }
    } else {
        int nRestored = 0;
        WorkWithPC::AsterisksAdd(arrRefDes, nRestored);
        if (nRestored != 0) {
            alignment = Qt::AlignLeft;
            sStat = QStringLiteral("Количество БЦО:\n- к котрым присоединены звездочки — %1").arg(nRestored);
            lblMsg->setText(kBefore);
            sCaption = kRemove;
        } else {
            sStat = QStringLiteral("Звездочки не присоединены");
        }
    }
    cmdAster->setText(sCaption);
    lblStat->setAlignment(alignment | Qt::AlignTop);
    lblStat->setText(sStat);
    setUpdatesEnabled(true);
    QApplication::restoreOverrideCursor();
}
