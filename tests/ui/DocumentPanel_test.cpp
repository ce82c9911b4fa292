// The status bar's panel naming the document written: at every width its line fits the panel, the
// document's name whole while it has room, the folder's end in view, the whole path in the tip.
#include "ui/DocumentPanel.h"

#include <QDir>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

TEST(DocumentPanel, ItsLineFitsEveryWidthAndTheTipHoldsThePath) {
    const QString path = QStringLiteral("/home/user/Проекты/Усилитель низкой частоты/АБВГ.468179.001 ПЭ3.pdf");
    const QString name = QStringLiteral("Записан АБВГ.468179.001 ПЭ3.pdf в ");
    DocumentPanel panel;
    panel.setContentsMargins(6, 0, 6, 0);
    const QFontMetrics metrics = panel.fontMetrics();
    struct Case {
        const char* what;
        int width;      // of the panel's inside
        bool nameWhole; // the line begins with the document's name whole
        bool folderEnd; // the line ends with the folder's end
    };
    const Case cases[] = {
        {"the whole line", metrics.horizontalAdvance(name + path) + 20, true, true},
        {"the folder shortened",
         metrics.horizontalAdvance(name) + metrics.horizontalAdvance(QStringLiteral("частоты")) * 3, true, true},
        {"room for the name alone", metrics.horizontalAdvance(name.trimmed()) + 2, true, false},
        {"the name too long for the panel", metrics.horizontalAdvance(name) * 3 / 4, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        panel.resize(c.width + 12, 20);
        panel.setDocument(path);
        const QString line = panel.text();
        EXPECT_LE(metrics.horizontalAdvance(line), panel.contentsRect().width()) << line.toStdString();
        EXPECT_EQ(line.startsWith(name.chopped(3)), c.nameWhole) << line.toStdString();
        EXPECT_TRUE(line.startsWith(QStringLiteral("Записан"))) << line.toStdString();
        EXPECT_EQ(line.endsWith(QStringLiteral("частоты")), c.folderEnd) << line.toStdString();
        EXPECT_EQ(panel.toolTip(), QDir::toNativeSeparators(path));
    }
}

} // namespace
