// The one boundary of the handlers: a failure ends the handler with a box naming it, the program
// goes on, and no handler of the windows is connected around the boundary.
#include "platform/error/VbError.h"
#include "platform/system/MsgBox.h"
#include "ui/Guarded.h"

#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

class Receiver : public QObject {
public:
    void chosen(int index) {
        got << index;
        if (index == 2) throw vb::Error(vb::errPermissionDenied, QStringLiteral("Не удалось записать настройки"));
    }
    QList<int> got;
};

TEST(Guarded, AFailingHandlerSaysWhatEndedItAndTheProgramGoesOn) {
    vb::MsgBoxRecorder boxes;
    QComboBox box;
    box.addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
    Receiver receiver;
    connectGuarded(&box, &QComboBox::currentIndexChanged, &receiver, "cboA_Click", &Receiver::chosen);
    int calls = 0;
    connectGuarded(&box, &QComboBox::currentIndexChanged, &receiver, "cboB_Click", [&] {
        if (++calls == 2) throw std::runtime_error("out of range");
    });
    for (int index : {1, 2, 3})
        box.setCurrentIndex(index);
    EXPECT_EQ(receiver.got, QList<int>({1, 2, 3}));
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(boxes.prompts(), QStringList({QStringLiteral("cboA_Click: Не удалось записать настройки"),
                                            QStringLiteral("cboB_Click: out of range")}));

    // An event handler that answers gives its fallback when it failed, also for an unknown kind.
    boxes.shown.clear();
    EXPECT_TRUE(guardedHandler("txtA_KeyUp", false, [] { return true; }));
    EXPECT_TRUE(guardedHandler("txtB_KeyUp", true, []() -> bool { throw 42; }));
    EXPECT_EQ(boxes.prompts(), QStringList({QStringLiteral("txtB_KeyUp: Неизвестная ошибка")}));
}

TEST(Guarded, NoHandlerOfTheWindowsIsConnectedAroundTheBoundary) {
    const QRegularExpression raw(QStringLiteral(R"((?<![\w:])(?:QObject::)?connect\s*\()"));
    QStringList rawLines;
    int guardedLines = 0;
    for (const char* folder : {"/src/ui", "/src/app"}) {
        QDirIterator files(QStringLiteral(ZELT_SOURCE_DIR) + QString::fromLatin1(folder),
                           {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            if (path.endsWith(QStringLiteral("/ui/Guarded.h"))) continue;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
            const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (raw.match(lines[i]).hasMatch()) rawLines << path + u':' + QString::number(i + 1);
                if (lines[i].contains(QStringLiteral("connectGuarded("))) ++guardedLines;
            }
        }
    }
    EXPECT_TRUE(rawLines.isEmpty()) << rawLines.join(u'\n').toStdString();
    EXPECT_GT(guardedLines, 100) << "the scan reads the windows' sources";
}

} // namespace
