#include "ui/RefDesIcons.h"

#include "import/Common_import.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace RefDesIcons {

const QStringList& keys() {
    static const QStringList list{
        "A",     "B",     "BA",    "BQ", "C",  "D",  "DA", "DD", "E",  "F",  "G",  "H",         "HL",
        "K",     "L",     "M",     "P",  "Q",  "R",  "S",  "SA", "SB", "T",  "U",  "V",         "VD",
        "VT",    "W",     "X",     "XP", "XS", "XT", "Z",  "pe", "sp", "vp", "cr", "data_conn", "data_not_conn",
        "empty", "nodoc", "SortAZ"};
    return list;
}

const QStringList& documentKeys() {
    static const QStringList list{"xls", "xlsb", "xlsm", "xlsx", "schdoc"};
    return list;
}

void registerKeys() {
    Common::ilRefDesIcons = keys();
}

QIcon draw(const QString& key) {
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QFont font = painter.font();
    font.setPixelSize(key.size() > 2 ? 7 : 9);
    font.setBold(true);
    painter.setFont(font);
    QColor colour(40, 90, 160);
    if (key == u"nodoc") colour = QColor(170, 170, 170);
    if (key == u"data_not_conn") colour = QColor(200, 40, 40);
    if (documentKeys().contains(key)) colour = QColor(30, 120, 60);
    painter.setPen(colour);
    painter.drawRect(0, 0, 15, 15);
    QString text = key;
    if (key == u"data_conn" || key == u"data_not_conn") text = QStringLiteral("DB");
    if (key == u"nodoc") text = QStringLiteral("–");
    if (key == u"empty") text.clear();
    if (key == u"SortAZ") text = QStringLiteral("↓");
    painter.drawText(picture.rect(), Qt::AlignCenter, text.left(4));
    painter.end();
    return QIcon(picture);
}

} // namespace RefDesIcons
