#include "db/DbTestSupport.h"
#include "db/clsDesiDocDB.h"
#include "platform/error/VbError.h"
#include "writer/WriterTestSupport.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <sys/stat.h>

namespace {

TEST(WriterMediaPaths, LastFolderNameAndPathTakeEitherSeparator) {
    struct Case {
        const char* ffn;
        const char* folderName;
        const char* folderPath;
    };
    const Case cases[] = {
        {"C:\\a\\b\\x.txt", "b", "C:\\a\\b\\"},
        {"C:\\x.txt", "C:", "C:\\"},
        {"/home/p/ТЕХФАЙЛЫ/АБВГ Плата/x.stp", "АБВГ Плата", "/home/p/ТЕХФАЙЛЫ/АБВГ Плата/"},
        {"/x.txt", "", "/"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const QString ffn = QString::fromUtf8(c.ffn);
        EXPECT_EQ(clsPelmar::LastFolderName(ffn), QString::fromUtf8(c.folderName)) << c.ffn;
        EXPECT_EQ(clsPelmar::LastFolderPath(ffn), QString::fromUtf8(c.folderPath)) << c.ffn;
    }
    EXPECT_EQ(clsPelmar::LastFolderPath(QStringLiteral("x.txt")), QString());
    EXPECT_THROW(clsPelmar::LastFolderName(QStringLiteral("x.txt")), vb::Error);
}

TEST(WriterMediaPaths, AutoCADVerTakesTheFirstTagOfTheTableFoundInTheFile) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        QByteArray content;
        const char* release;
    };
    const Case cases[] = {
        {"a.dwg", QByteArray("AC1027") + QByteArray(4, '\0') + "AC1015", "2017"},
        {"b.DWG", "xxAC1015", "2002"},
        {"c.dwg", "AC1018 AC1032", "2023"},
        {"d.dwg", "AC1009", ""},
        {"e.dxf", "AC1032", ""},
    };
    for (const Case& c : cases) {
        QFile f(dir.filePath(QString::fromUtf8(c.name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        f.close();
        EXPECT_EQ(clsPelmar::AutoCADVer(f.fileName()), QString::fromUtf8(c.release)) << c.name;
    }
    EXPECT_EQ(clsPelmar::AutoCADVer(QString()), QString());
    EXPECT_THROW(clsPelmar::AutoCADVer(dir.filePath(QStringLiteral("missing.dwg"))), vb::Error);
    // A pipe under a drawing's name is refused at once, not waited on for a writer.
    const QString pipe = dir.filePath(QStringLiteral("pipe.dwg"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);
    EXPECT_THROW(clsPelmar::AutoCADVer(pipe), vb::Error);
}

// A project folder with the list's workbook under "Тексты" (in lower case) and one medium folder
// under "ТЕХФАЙЛЫ", the document database for the designation parser, and a list sheet in its
// edit layout.
struct MediaProject {
    MediaProject() {
        Start::oDesiDocDB = std::make_unique<clsDesiDocDB>();
        Start::oDesiDocDB->ThisAppPath(db.appPath);
        book = &app.Workbooks().Add();
        sheet = book->ActiveSheet();
        const QDir root(project.path());
        root.mkpath(QStringLiteral("тексты"));
        medium = root.filePath(QStringLiteral("ТЕХФАЙЛЫ/АБВГ.123456.001ВН Плата_управления"));
        root.mkpath(medium);
        sheet->setName(QStringLiteral("АБВГ.123456.001ВН"));
        writer.DocumentBlank(sheet, VN_EDIT, QStringLiteral("GOST type A"), false, 0);
        book->SaveAs(root.filePath(QStringLiteral("тексты/АБВГ.123456.001ВН.xlsx")));
    }
    ~MediaProject() { Start::oDesiDocDB.reset(); }

    void addFile(const QString& name, const QByteArray& content = {}) const {
        QFile f(QDir(medium).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // The texts of columns B, C and D of sheet rows first..last, one line a row.
    QStringList rows(int first, int last) const {
        QStringList lines;
        for (int r = first; r <= last; ++r)
            lines << sheet->Cells(r, 2).Text() + u'|' + sheet->Cells(r, 3).Text() + u'|' + sheet->Cells(r, 4).Text();
        return lines;
    }

    vb::MsgBoxRecorder boxes;
    GenerationReport report{toldAsBoxes(boxes)};
    DbFolder db;
    QTemporaryDir project;
    QString medium;
    xl::Application app;
    xl::Workbook* book = nullptr;
    xl::Worksheet* sheet = nullptr;
    clsPelmar writer{report};
};

QString crcText(const QByteArray& bytes) {
    return QStringLiteral("%1").arg(quint32(clsCRC().CalculateBytes(bytes)), 8, 16, QLatin1Char('0')).toUpper();
}

TEST(WriterMediaList, AfterYesTheListIsRebuiltFromTheMediumFolder) {
    MediaProject p;
    p.addFile(QStringLiteral("a.dwg"), "xxAC1027xx");
    p.addFile(QStringLiteral("b.txt"));
    p.addFile(QStringLiteral("c.STEP"), "solid");
    p.addFile(QStringLiteral("d.xlsx"), "123456789");
    p.addFile(QStringLiteral("e"), "x");
    // The medium's own document is no file of the medium.
    p.addFile(QStringLiteral("АБВГ.123456.001.pdf"), "x");
    // A medium named by its designation alone.
    QDir(p.medium).mkdir(QStringLiteral("АБВГ.467000.002"));
    p.addFile(QStringLiteral("АБВГ.467000.002/f.pcbdoc"), "y");
    p.sheet->Range(QStringLiteral("B40")).setValue(QStringLiteral("старая строка"));
    p.boxes.answers = {vb::vbYes};

    p.writer.UpdateVN(p.sheet);

    ASSERT_EQ(p.boxes.shown.size(), 1) << p.boxes.prompts().join(u'\n').toStdString();
    EXPECT_EQ(p.boxes.shown[0].buttons & 7, vb::vbYesNo);
    EXPECT_EQ(p.boxes.prompts()[0],
              QStringLiteral("В папке\r\nАБВГ.123456.001ВН Плата_управления\r\rобнаружены файлы для ведомости в "
                             "количестве 6 шт.\r\r\rАБВГ.123456.001ВН Плата_управления\r     1 a.dwg\r     2 "
                             "b.txt\r     3 c.STEP\r     4 d.xlsx\r     5 e\r\rАБВГ.467000.002\r     6 "
                             "f.pcbdoc\r\rОбновить ведомость?"));
    const QStringList expected = {
        QStringLiteral("АБВГ.123456.001|Плата|Оптический"),
        QStringLiteral("|управления|диск"),
        QStringLiteral("|Носитель данных|"),
        QStringLiteral("||"),
        QStringLiteral("a.dwg||AutoCAD 2017"),
        QStringLiteral("10||"),
        crcText("xxAC1027xx") + QStringLiteral("||CRC32"),
        QStringLiteral("||"),
        QStringLiteral("b.txt||"),
        QStringLiteral("0||"),
        QStringLiteral("00000000||CRC32"),
        QStringLiteral("||"),
        QStringLiteral("c.STEP||3D-модель"),
        QStringLiteral("5||изделия"),
        crcText("solid") + QStringLiteral("||CRC32"),
        QStringLiteral("||"),
        QStringLiteral("d.xlsx||Excel"),
        QStringLiteral("9||"),
        QStringLiteral("CBF43926||CRC32"),
        QStringLiteral("||"),
        QStringLiteral("||"),
        QStringLiteral("||"),
        // The block that would run over the first sheet's last row starts on the next sheet.
        QStringLiteral("e||"),
        QStringLiteral("1||"),
        crcText("x") + QStringLiteral("||CRC32"),
        QStringLiteral("||"),
        QStringLiteral("||"),
        QStringLiteral("АБВГ.467000.002||Оптический"),
        QStringLiteral("||диск"),
        QStringLiteral("||"),
        QStringLiteral("f.pcbdoc||AD 2019"),
        QStringLiteral("1||"),
        crcText("y") + QStringLiteral("||CRC32"),
    };
    EXPECT_EQ(p.rows(3, 35), expected);
    EXPECT_EQ(p.sheet->Range(QStringLiteral("B40")).Text(), QString());
    EXPECT_EQ(p.sheet->Range(QStringLiteral("A1")).Text(), QStringLiteral("№ строки"));
}

TEST(WriterMediaList, WhatCannotBeListedLeavesTheSheetUnchanged) {
    struct Case {
        const char* name;
        std::function<void(MediaProject&)> arrange;
        QList<int> answers;
        // The last box shown; empty for none.
        QString prompt;
    };
    const QString techFolder = QStringLiteral("/ТЕХФАЙЛЫ/");
    const Case cases[] = {
        {"another kind of sheet",
         [](MediaProject& p) { p.sheet->Range(QStringLiteral("D1")).ClearContents(); },
         {},
         QStringLiteral("Загрузите ведомость документов на носителях данных")},
        {"a finished form",
         [](MediaProject& p) {
             p.sheet->Cells().Clear();
             const char* cells[][2] = {{"C1", "№ строки"},
                                       {"D1", "Обозначение, имя файла,\nразмер файла (байт), контрольная сумма"},
                                       {"P1", "Наименование"},
                                       {"W1", "Примечание"}};
             for (const auto& c : cells)
                 p.sheet->Range(QString::fromUtf8(c[0])).setValue(QString::fromUtf8(c[1]));
         },
         {},
         QStringLiteral("Ведомость оформлена и не будет обновлена:\rобновите ведомость в виде для правки")},
        {"a workbook outside the texts folder",
         [](MediaProject& p) {
             p.book->SaveAs(QDir(p.project.path()).filePath(QStringLiteral("АБВГ.123456.001ВН.xlsx")));
         },
         {},
         {}},
        {"no medium folder",
         [](MediaProject& p) { QDir(p.medium).removeRecursively(); },
         {},
         QStringLiteral("Папка\r\r%1ТЕХФАЙЛЫ/АБВГ.123456.001ВН\r\rне обнаружена\r\nВедомость не будет обновлена")},
        {"an empty medium folder",
         [](MediaProject&) {},
         {},
         QStringLiteral("Файлы в папке\r\rАБВГ.123456.001ВН Плата_управления\r\rне обнаружены\r\rВедомость не будет "
                        "обновлена")},
        {"only the medium's own document",
         [](MediaProject& p) { p.addFile(QStringLiteral("АБВГ.123456.001.pdf"), "x"); },
         {},
         QStringLiteral("В папке\r\n%1ТЕХФАЙЛЫ/АБВГ.123456.001ВН Плата_управления\r\nфайлов для обновления "
                        "ведомости не обнаружено")},
        {"the answer No",
         [](MediaProject& p) { p.addFile(QStringLiteral("a.txt"), "x"); },
         {vb::vbNo},
         QStringLiteral("В папке\r\nАБВГ.123456.001ВН Плата_управления\r\rобнаружены файлы для ведомости в "
                        "количестве 1 шт.\r\r\rАБВГ.123456.001ВН Плата_управления\r     1 a.txt\r\rОбновить "
                        "ведомость?")},
        {"a list longer than 150 rows",
         [](MediaProject& p) {
             for (int i = 10; i < 50; ++i)
                 p.addFile(QStringLiteral("f%1.txt").arg(i), "x");
         },
         {vb::vbYes},
         QStringLiteral("UpdateVN\r\rВедомость длиннее 150 строк и не будет обновлена")},
    };
    for (const Case& c : cases) {
        MediaProject p;
        c.arrange(p);
        const QString before = xl::dump(*p.book);
        p.boxes.answers = c.answers;
        p.writer.UpdateVN(p.sheet);
        QString prompt = c.prompt;
        if (prompt.contains(u'%')) prompt = prompt.arg(QDir(p.project.path()).path() + u'/');
        EXPECT_EQ(p.boxes.prompts().isEmpty() ? QString() : p.boxes.prompts().last(), prompt) << c.name;
        EXPECT_EQ(xl::dump(*p.book), before) << c.name;
    }
}

} // namespace
