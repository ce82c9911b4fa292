// The command line as a script runs it: the program started as its own process with no display at
// all, its standard output, standard error and exit status read; its workbooks read back and
// compared, cell for cell and format for format, with the ones the windows write for the same
// design.
#include "DesignRoad.h"

#include "app/CommandHead.h"

#include "common/AsUser.h"
#include "common/FullDisk.h"
#include "common/ResistorCards.h"
#include "common/Unprivileged.h"

#include "db/DbCreate.h"
#include "import/BillsTestSupport.h"
#include "import/DesignSources.h"
#include "import/DesignState.h"
#include "import/LoadAccount.h"
#include "import/WorkWithKC.h"
#include "model/DbxUtils.h"
#include "model/FixedNotes.h"
#include "platform/excel/Dump.h"
#include "platform/safe/SafeFolder.h"
#include "ui/frmExec.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <sys/time.h>

using namespace designs;

namespace {

struct Outcome {
    int status = -1;
    QString out;
    QString err;
    QStringList paths() const { return out.split(u'\n', Qt::SkipEmptyParts); }
};

QString zeltProgram() {
    return QStringLiteral(ZELT_BUILD_DIR "/zelt");
}

// The launcher and the programs it starts, copied into the folder as the build lays them out; the
// launcher's path there, or empty.
QString copyProgram(const QString& folder) {
    for (const char* name : {"/zelt", "/zelt-app", "/zelt-cli"})
        if (!QFile::copy(QStringLiteral(ZELT_BUILD_DIR) + QLatin1String(name), folder + QLatin1String(name))) return {};
    return folder + QStringLiteral("/zelt");
}

// The program's run with no display, no platform named and nothing told to stay unopened: what it
// needs it sets itself.
// `vars` are set besides.
QProcess* startProgram(const QStringList& args, const QString& program,
                       const QList<std::pair<QString, QString>>& vars) {
    auto* process = new QProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "ZELT_NO_OPEN", "SOURCE_DATE_EPOCH"})
        env.remove(QString::fromLatin1(name));
    for (const auto& [name, value] : vars)
        env.insert(name, value);
    process->setProcessEnvironment(env);
    process->start(program, args);
    return process;
}

Outcome finish(QProcess* process) {
    Outcome run;
    if (!process->waitForFinished(120000)) process->kill();
    run.status = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    run.out = QString::fromLocal8Bit(process->readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process->readAllStandardError());
    delete process;
    return run;
}

// The files of a folder, by name.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// A saved workbook read back whole, as the dump shows values, formats, merges and page set-up.
QString bookText(const QString& path) {
    xl::Application app;
    xl::Workbook& book = app.Workbooks().Open(path, true);
    const QString text = xl::dump(book);
    app.Quit();
    return text;
}

// The name of the sheet a workbook opens on.
QString activeSheetName(const QString& path) {
    xl::Application app;
    const QString name = app.Workbooks().Open(path, true).ActiveSheet()->Name();
    app.Quit();
    return name;
}

// Two workbook texts equal, or the first line where they part named.
void expectSameText(const QString& actual, const QString& expected, const QString& window) {
    const QStringList a = actual.split(u'\n'), e = expected.split(u'\n');
    qsizetype at = 0;
    while (at < a.size() && at < e.size() && a[at] == e[at])
        ++at;
    EXPECT_TRUE(actual == expected) << "differs from " << window.toStdString() << " at line " << at << ":\n  "
                                    << a.value(at).toStdString() << "\n  window: " << e.value(at).toStdString();
}

QByteArray fileHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

class CommandLine : public DesignRoad {
protected:
    CommandLine() {
        QDir(root.path()).mkpath(QStringLiteral("program"));
        QFile::copy(QStringLiteral(ZELT_BUILD_DIR "/BAZA.db"), programDatabase());
    }

    // The build's program runs on a copy of the database beside it, one for each test: the runs
    // learn types into it, and tests and whole suites running side by side must not share that.
    QString programDatabase() const { return root.path() + QStringLiteral("/program/BAZA.db"); }

    QProcess* start(QStringList args, const QString& program = zeltProgram(),
                    const QList<std::pair<QString, QString>>& vars = {}) const {
        const bool readsDatabase = !args.isEmpty() && (args[0] == u"generate" || args[0] == u"compare");
        if (program == zeltProgram() && readsDatabase && !args.contains(QStringLiteral("--db")))
            args = args.mid(0, 1) + QStringList{QStringLiteral("--db"), programDatabase()} + args.mid(1);
        return startProgram(args, program, vars);
    }
    Outcome zelt(const QStringList& args, const QString& program = zeltProgram(),
                 const QList<std::pair<QString, QString>>& vars = {}) const {
        return finish(start(args, program, vars));
    }

    QString out() const { return root.path() + QStringLiteral("/out"); }
    QString database() const { return appPath + QStringLiteral("/BAZA.db"); }

    // The workbook the window writes for a toolbar button in a layout: its saved path.
    QString windowBook(frmMain* main, const char* button, const char* layout) {
        Start::OutPeFor = Start::OutSpFor = Start::OutVpFor = Start::OutCrFor = QString::fromLatin1(layout);
        const int before = Spreadsheet::xlRunning.Workbooks().Count();
        main->tbMain_ButtonClick(QString::fromLatin1(button));
        xl::Workbook* book = Spreadsheet::xlRunning.ActiveWorkbook();
        if (Spreadsheet::xlRunning.Workbooks().Count() == before || !book) return {};
        const QString path = book->FullName();
        book->Close(false);
        return path;
    }

    // The command line's workbooks of the same documents and layout, each against the window's.
    void expectSameAsWindow(frmMain* main, const QString& design, const QStringList& docs, const char* layout,
                            const QString& program = zeltProgram()) {
        static const QHash<QString, const char*> buttons{{"pe3", "pe"}, {"sp", "sp"}, {"vp", "vp"}, {"krr", "kr"}};
        static const QStringList layouts{"print", "view", "edit"};
        SCOPED_TRACE(std::string("layout ") + layout);
        // The window's own database, with what its load learned.
        const QString layoutName = layouts.at(QString::fromLatin1(layout).toInt());
        QStringList args{"generate", "--db", database(), "--layout", layoutName, "--out", out()};
        for (const QString& doc : docs)
            args << "--doc" << doc;
        const Outcome run = zelt(args << design, program);
        // A design whose load the window answered with a warning or an error is said to be read in
        // part; its documents are written all the same. A notice or a question leaves the status alone.
        const bool warned = std::any_of(boxes.shown.cbegin(), boxes.shown.cend(), [](const auto& box) {
            const int icon = box.buttons & 0x70;
            return (box.buttons & 7) == vb::vbOKOnly && (icon == vb::vbExclamation || icon == vb::vbCritical);
        });
        EXPECT_EQ(run.status, warned ? 1 : 0) << run.err.toStdString();
        ASSERT_EQ(run.paths().size(), docs.size()) << run.out.toStdString() << run.err.toStdString();
        for (int i = 0; i < docs.size(); ++i) {
            SCOPED_TRACE(docs[i].toStdString());
            const QString window = windowBook(main, buttons.value(docs[i]), layout);
            ASSERT_FALSE(window.isEmpty()) << boxes.prompts().join('\n').toStdString();
            // The window's book beside the design may have taken a further name (" (2)").
            static const QRegularExpression further(QStringLiteral(" \\(\\d+\\)$"));
            EXPECT_EQ(QFileInfo(run.paths()[i]).completeBaseName().remove(further),
                      QFileInfo(window).completeBaseName().remove(further));
            expectSameText(bookText(run.paths()[i]), bookText(window), window);
        }
    }
};

class SameAsWindow : public CommandLine, public testing::WithParamInterface<DesignRow> {};

TEST_P(SameAsWindow, EveryDocumentAndLayout) {
    const DesignRow& row = GetParam();
    frmMain* main = nullptr;
    QString design;
    if (row.list >= 0) {
        main = loadList(typedLists().at(row.list).book);
        design = root.path() + QStringLiteral("/List.xlsx");
    } else if (row.altium) {
        design = row.kicad ? writeKiCad(row.altium(), folder) : writeAltium(row.altium(), folder);
        main = row.kicad ? loadKiCad(design) : loadDesign(design);
    } else {
        main = loadExample();
        design = root.path() + QStringLiteral("/Example/Amplifier.PrjPcb");
    }
    ASSERT_TRUE(main) << boxes.prompts().join('\n').toStdString();
    for (const char* layout : {"0", "1", "2"})
        expectSameAsWindow(main, design, {"pe3", "sp", "vp"}, layout);
    // The command line compares the design as loaded, as the window does: the design's own list of
    // elements reads back with no difference.
    const QString own = windowBook(main, "pe", "2");
    ASSERT_FALSE(own.isEmpty());
    const Outcome back = zelt({"compare", "--db", database(), design, own});
    // A list that repeats designators cannot be read whole, and the comparison says it cannot be trusted.
    if (back.err.contains(QStringLiteral("Позиционные обозначения повторяются"))) {
        EXPECT_EQ(back.status, 2) << back.err.toStdString();
    } else {
        EXPECT_TRUE(back.out.startsWith(QStringLiteral("Несовпадающих записей — 0\n")))
            << back.out.toStdString() << back.err.toStdString();
    }
    boxes.answers = {vb::vbNo, vb::vbNo};
}

// Every design of the table a file holds (a DxDesigner design lives only in the running program).
const QList<DesignRow> fileRows = [] {
    QList<DesignRow> rows;
    for (const DesignRow& row : designRows())
        if (!row.dx) rows << row;
    return rows;
}();

INSTANTIATE_TEST_SUITE_P(Designs, SameAsWindow, testing::ValuesIn(fileRows), designRowName);

// The Windchill sheet of the example is the window's; a card set with no card forms beside the
// program is not written.
TEST_F(CommandLine, WindchillSheetAndCardSet) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    const QString design = root.path() + QStringLiteral("/Example/Amplifier.PrjPcb");
    const Outcome run = zelt({"generate", "--doc", "windchill", "--out", out(), design});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    const int before = Spreadsheet::xlRunning.Workbooks().Count();
    main->findChild<QAction*>(QStringLiteral("mnuFileWindchill"))->trigger();
    // A sheet for each execution in use, in the window's order.
    const int made = Spreadsheet::xlRunning.Workbooks().Count() - before;
    ASSERT_EQ(run.paths().size(), made) << run.out.toStdString();
    for (int i = 0; i < made; ++i)
        EXPECT_EQ(bookText(run.paths()[i]),
                  bookText(Spreadsheet::xlRunning.Workbooks().Item(before + i + 1).FullName()));

    const QString program = copyProgram(appPath);
    ASSERT_FALSE(program.isEmpty());
    const Outcome noForms = zelt({"generate", "--doc", "krr", "--exec", "01", "--out", out(), design}, program);
    EXPECT_EQ(noForms.status, 1);
    EXPECT_TRUE(noForms.out.isEmpty()) << noForms.out.toStdString();
    EXPECT_FALSE(noForms.err.isEmpty());
    boxes.answers = {vb::vbNo, vb::vbNo};
}

// The card set of one execution, printed and for viewing, from the database beside the program
// with a card form stored for the resistors before either writes it: the command line's is the
// generate dialog's.
TEST_F(CommandLine, CardSetIsTheGenerateDialogs) {
    QFile::copy(QStringLiteral(ZELT_BUILD_DIR "/FormsKRR.xlsx"), appPath + QStringLiteral("/FormsKRR.xlsx"));
    const QString program = copyProgram(appPath);
    ASSERT_FALSE(program.isEmpty());
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    ASSERT_TRUE(testing_support::storeResistorsCardFormInWindow());
    const QString design = root.path() + QStringLiteral("/Example/Amplifier.PrjPcb");
    for (const int layout : {0, 1}) {
        SCOPED_TRACE(layout);
        const Outcome run = zelt({"generate", "--doc", "krr", "--exec", "01", "--layout",
                                  layout == 0 ? "print" : "view", "--out", out(), design},
                                 program);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        ASSERT_EQ(run.paths().size(), 1) << run.out.toStdString();
        main->findChild<QAction*>(QStringLiteral("mnuFileExec"))->trigger();
        frmExec* dialog = frmExec::Loaded();
        ASSERT_TRUE(dialog);
        dialog->optDocOut[3]->click();
        dialog->optOutFor[size_t(layout)]->click();
        for (int i = 0; i < dialog->lbVars->count(); ++i) {
            QListWidgetItem* line = dialog->lbVars->item(i);
            line->setCheckState(line->text().startsWith(QStringLiteral("01\t")) ? Qt::Checked : Qt::Unchecked);
        }
        dialog->cmdExecute->click();
        xl::Workbook* book = Spreadsheet::xlRunning.ActiveWorkbook();
        ASSERT_TRUE(book && !book->FullName().isEmpty()) << boxes.prompts().join('\n').toStdString();
        expectSameText(bookText(run.paths()[0]), bookText(book->FullName()), book->FullName());
        book->Close(false);
    }
    boxes.answers = {vb::vbNo, vb::vbNo};
}

// Every way the command line is used wrongly: status 2, a reason and the usage on standard error,
// nothing on standard output and nothing written.
TEST_F(CommandLine, UsageErrorsEndWithTwo) {
    const QString example = copyExample();
    QFile text(root.path() + QStringLiteral("/design.txt"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.close();
    QFile old(root.path() + QStringLiteral("/Old.xls"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("\xD0\xCF\x11\xE0");
    old.close();
    const struct {
        QStringList args;
        const char* reason;
    } cases[] = {
        {{"generate"}, "Не задан проект"},
        {{"generate", "--doc", "pdf", example}, "Неизвестный документ: pdf"},
        {{"generate", "--layout", "wide", example}, "Неизвестный вид оформления: wide"},
        {{"generate", "--frobnicate", example}, "Неизвестный параметр: --frobnicate"},
        {{"generate", "--out"}, "Не задано значение параметра --out"},
        {{"generate", "--exec", "1", example}, "Неверный номер исполнения: 1"},
        {{"generate", "--exec", "07", example}, "В проекте нет исполнений: 07"},
        {{"generate", "--doc", "krr", "--exec", "01,02", example}, "одно исполнение"},
        {{"generate", "--doc", "krr", "--layout", "edit", example}, "нет таблицы для правки"},
        {{"generate", "--doc", "gsp", "--exec", "01", example}, "не менее 2 исполнений (--exec), выбрано: 1"},
        {{"generate", "--format", "docx", example}, "Неизвестный формат: docx"},
        {{"generate", "--format", "pdf", "--layout", "edit", example}, "оформленного для печати"},
        {{"generate", "--format", "xlsx", "--format", "pdf", "--layout", "view", example}, "оформленного для печати"},
        {{"generate", root.path() + "/missing.PrjPcb"}, "Файл не найден"},
        {{"generate", text.fileName()}, "Неизвестный вид проекта"},
        {{"generate", root.path()}, "Это папка, а не файл"},
        {{"generate", example, example}, "Лишний аргумент"},
        {{"compare", example}, "Нужны проект и книга"},
        {{"compare", example, example}, "книгой Excel"},
        {{"compare", "--overwrite", example, example}, "Неизвестный параметр: --overwrite"},
        {{}, "Окнам программы нужен экран"},
        {{"--version", "extra"}, "Лишний аргумент: extra"},
        {{"genrate", example}, "Неизвестная команда: genrate"},
        {{"--Version"}, "Неизвестный параметр: --Version"},
        {{"--HELP"}, "Неизвестный параметр: --HELP"},
        {{"help", "frobnicate"}, "Неизвестная команда: frobnicate"},
        {{"generate", "--out", "--layout", "print", example}, "Не задано значение параметра --out"},
        {{"generate", "--out", "--help", example}, "Не задано значение параметра --out"},
        {{"generate", "--overwrite=yes", example}, "У параметра --overwrite нет значения"},
        {{"generate", "--sheet", "ПЭ3", example}, "только в книге Excel"},
        {{"generate", "--", "--help"}, "Файл не найден: --help"},
        {{"generate", "--exec", "01,x", example}, "Неверный номер исполнения: x"},
        {{"generate", old.fileName()}, "сохраните список как книгу .xlsx"},
        {{"compare", example, old.fileName()}, "сохраните список как книгу .xlsx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome run = zelt(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.reason))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("zelt generate [--doc"))) << run.err.toStdString();
    }
    // The moment a reproducible build names must be one.
    for (const char* date : {"abc", "-5", "1.5", "17e8"}) {
        SCOPED_TRACE(date);
        const Outcome run = zelt({"generate", "--out", out(), example}, zeltProgram(), {{"SOURCE_DATE_EPOCH", date}});
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("Неверное значение SOURCE_DATE_EPOCH: «%1»").arg(date)))
            << run.err.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(out()));
    EXPECT_EQ(QDir(root.path() + QStringLiteral("/Example")).entryList(QDir::Files).size(), 4);
}

// Every way of asking for help prints it on standard output, the command's own where one is named;
// the version is the windows' "Зельт 1.00.0".
TEST_F(CommandLine, HelpAndVersion) {
    const QString example = copyExample();
    // The headings of the commands' own parts of the help.
    const QString generateOnly = QStringLiteral("\nzelt generate ПРОЕКТ\n");
    const QString compareOnly = QStringLiteral("\nzelt compare ПРОЕКТ СПИСОК\n");
    const struct {
        QStringList args;
        bool generate, compare;
    } cases[] = {
        {{"--help"}, true, true},
        {{"-h"}, true, true},
        {{"help"}, true, true},
        {{"help", "generate"}, true, false},
        {{"help", "compare"}, false, true},
        {{"generate", "--help"}, true, false},
        {{"generate", "--doc", "pe3", "--out", out(), example, "-h"}, true, false},
        {{"generate", "--frobnicate", "--help"}, true, false},
        {{"compare", "-h", example}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome help = zelt(c.args);
        EXPECT_EQ(help.status, 0);
        EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();
        EXPECT_EQ(help.out.contains(generateOnly), c.generate) << help.out.toStdString();
        EXPECT_EQ(help.out.contains(compareOnly), c.compare) << help.out.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(out()));
    const Outcome help = zelt({"--help"});
    for (const char* option : {"--doc", "--layout", "--exec", "--out", "--sheet", "--db", "zelt compare", "Примеры:"})
        EXPECT_TRUE(help.out.contains(QString::fromUtf8(option))) << option;
    // Every kind of design the command line reads is named in its help.
    for (const QString& extension : DesignSources::Extensions())
        EXPECT_TRUE(help.out.contains(u'.' + extension, Qt::CaseInsensitive)) << extension.toStdString();
    for (const char* form : {"--version", "-V"}) {
        const Outcome version = zelt({QString::fromLatin1(form)});
        EXPECT_EQ(version.status, 0);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^Зельт \\d+\\.\\d\\d+\\.\\d+\n$")).match(version.out).hasMatch())
            << version.out.toStdString();
    }
    // Neither loads a platform: one that does not exist, named to Qt, changes nothing.
    for (const char* form : {"--version", "--help"}) {
        const Outcome run = zelt({QString::fromLatin1(form), QStringLiteral("-platform"), QStringLiteral("nosuch")});
        EXPECT_EQ(run.status, 0) << form << ": " << run.err.toStdString();
        EXPECT_FALSE(run.out.isEmpty()) << form;
    }
}

// The launcher answers help, a command's own help, the version and the usage errors of the
// command's name as the program does, byte for byte, and without it: alone in a folder it answers
// them still and says that it cannot start the program for everything else.
TEST_F(CommandLine, TheLauncherAnswersInTheProgramsWords) {
    const QString example = copyExample();
    const QString alone = root.path() + QStringLiteral("/alone");
    ASSERT_TRUE(QDir().mkpath(alone));
    ASSERT_TRUE(QFile::copy(zeltProgram(), alone + QStringLiteral("/zelt")));
    const QList<QStringList> cases{
        {},
        {"help"},
        {"--help"},
        {"-h"},
        {"help", "generate"},
        {"help", "compare"},
        {"help", "frobnicate"},
        {"help", "generate", "x"},
        {"generate", "--help"},
        {"compare", "-h", example},
        {"generate", "--doc", "pe3", "--frobnicate", example, "-h"},
        {"generate", "-platform", "nosuch", "--help"},
        {"--version"},
        {"-V", "-platform", "nosuch"},
        {"--version", "extra"},
        {"genrate", example},
        {"--Version"},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(' ').toStdString());
        const Outcome own = zelt(args, QStringLiteral(ZELT_BUILD_DIR "/zelt-app"));
        EXPECT_FALSE(own.out.isEmpty() && own.err.isEmpty());
        for (const QString& launcher : {zeltProgram(), alone + QStringLiteral("/zelt")}) {
            const Outcome run = zelt(args, launcher);
            EXPECT_EQ(run.status, own.status);
            EXPECT_EQ(run.out, own.out);
            EXPECT_EQ(run.err, own.err);
        }
    }
    // A command is the command line's program's, the windows' arguments the windows' program's. A
    // comparison's 1 would say that the files differ.
    const struct {
        QStringList args;
        const char* program;
        int status;
    } started[] = {
        {{"generate", example}, "zelt-cli", 1},
        {{"compare", example, example}, "zelt-cli", 2},
        {{"/Install"}, "zelt-app", 1},
        {{"-platform", "nosuch"}, "zelt-app", 1},
    };
    for (const auto& c : started) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome run = zelt(c.args, alone + QStringLiteral("/zelt"));
        EXPECT_EQ(run.status, c.status);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("Не удалось запустить программу %1/%2: ").arg(alone, c.program)))
            << run.err.toStdString();
    }
}

// The example against its list as typed: no difference; a value changed in the list: that one.
TEST_F(CommandLine, CompareCountsTheDifferences) {
    const QString example = copyExample();
    const QString list = QStringLiteral(ZELT_SOURCE_DIR "/examples/excel/Amplifier.xlsx");
    const Outcome same = zelt({"compare", example, list});
    EXPECT_EQ(same.status, 0) << same.err.toStdString();
    EXPECT_EQ(same.out, QStringLiteral("Несовпадающих записей — 0\n"));
    // A list named from the working folder is the same book.
    const Outcome relative = zelt({"compare", example, QDir::current().relativeFilePath(list)});
    EXPECT_EQ(relative.status, 0) << relative.err.toStdString();
    EXPECT_EQ(relative.out, same.out);

    const QString changed = root.path() + QStringLiteral("/Changed.xlsx");
    {
        xl::Application app;
        xl::Workbook& book = app.Workbooks().Open(list, true);
        xl::Worksheet& sheet = *book.ActiveSheet();
        bool done = false;
        for (int r = 1; r <= 200 && !done; ++r)
            for (int c = 1; c <= 10 && !done; ++c)
                if (sheet.Cells(r, c).Text().contains(QStringLiteral("кОм"))) {
                    sheet.Cells(r, c).setValue(sheet.Cells(r, c).Text().replace(QStringLiteral("кОм"), "МОм"));
                    done = true;
                }
        ASSERT_TRUE(done);
        book.SaveAs(changed);
        app.Quit();
    }
    const Outcome differs = zelt({"compare", example, changed});
    EXPECT_EQ(differs.status, 1);
    const QStringList lines = differs.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2) << differs.out.toStdString();
    const int n = lines[0].section(QStringLiteral("— "), 1).toInt();
    EXPECT_GE(n, 1) << lines[0].toStdString();
    EXPECT_EQ(lines.size(), n + 1);
    EXPECT_TRUE(lines[1].contains(QStringLiteral("МОм"))) << lines[1].toStdString();

    // A specification lists no functional group, so the design's groups are not asked of it.
    const Outcome sp = zelt({"generate", "--doc", "sp", "--layout", "edit", "--out", root.path() + "/sp", example});
    ASSERT_EQ(sp.paths().size(), 1) << sp.err.toStdString();
    const Outcome ownSp = zelt({"compare", example, sp.paths()[0]});
    EXPECT_EQ(ownSp.status, 0) << ownSp.err.toStdString();
    EXPECT_EQ(ownSp.out, QStringLiteral("Несовпадающих записей — 0\n"));
}

// The example list declares two executions: its documents in every layout keep them, and read
// back to the list with no difference; a list saved with macros is read as any other.
TEST_F(CommandLine, ListDocumentsKeepTheExecutions) {
    const QString list = QStringLiteral(ZELT_SOURCE_DIR "/examples/excel/Amplifier.xlsx");
    for (const char* doc : {"pe3", "sp"})
        for (const char* layout : {"edit", "print", "view"}) {
            SCOPED_TRACE(std::string(doc) + " " + layout);
            const QString out =
                root.path() + QStringLiteral("/") + QString::fromLatin1(doc) + QString::fromLatin1(layout);
            const Outcome run = zelt({"generate", "--doc", doc, "--layout", layout, "--out", out, list});
            ASSERT_EQ(run.status, 0) << run.err.toStdString();
            ASSERT_EQ(run.paths().size(), 1) << run.out.toStdString();
            EXPECT_TRUE(bookText(run.paths()[0]).contains(QStringLiteral("Переменные данные для исполнений")));
            const Outcome back = zelt({"compare", list, run.paths()[0]});
            EXPECT_EQ(back.status, 0) << back.err.toStdString();
            EXPECT_EQ(back.out, QStringLiteral("Несовпадающих записей — 0\n"));
        }
    const Outcome macro = zelt({"generate", "--doc", "pe3", "--out", root.path() + QStringLiteral("/macro"),
                                QStringLiteral(ZELT_FIXTURES_DIR "/lists/macro-list.xlsm")});
    EXPECT_EQ(macro.status, 0) << macro.err.toStdString();
    EXPECT_EQ(macro.paths().size(), 1) << macro.out.toStdString();
}

// Bills of materials as CAD programs export them, as a workbook and as CSV: every designator printed
// once with its text, the parts not fitted not bought, nothing named, exit 0.
TEST_F(CommandLine, BillsOfMaterialsArePrintedWhole) {
    int n = 0;
    for (const excellist::Bill& bill : excellist::bills) {
        const QString path = excellist::saveBill(bill, root.path() + QStringLiteral("/bill%1").arg(++n));
        const Outcome run = zelt(
            {"generate", "--doc", "pe3", "--doc", "vp", "--layout", "edit", "--out", out() + QString::number(n), path});
        EXPECT_EQ(run.status, 0) << bill.what << "\n" << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << bill.what << "\n" << run.err.toStdString();
        ASSERT_EQ(run.paths().size(), 2) << bill.what << "\n" << run.out.toStdString();
        xl::Application app;
        const bool vpFirst = run.paths()[0].endsWith(QStringLiteral("ВП.xlsx"));
        const PrintedDocument pe = readDocument(*app.Workbooks().Open(run.paths()[vpFirst], true).ActiveSheet(), {});
        const PrintedDocument vp = readDocument(*app.Workbooks().Open(run.paths()[!vpFirst], true).ActiveSheet(), {});
        app.Quit();
        int bought = 0, vpQuantity = 0;
        for (const Block& block : vp.blocks)
            for (const Entry& e : block.entries)
                vpQuantity += e.quantity;
        for (const QString& record : bill.records) {
            const QStringList field = record.split(u'|');
            const QString text = field[3].isEmpty() ? field[1] : field[3];
            int printed = 0;
            for (const Block& block : pe.blocks)
                for (const Entry& e : block.entries)
                    if (e.refDes.contains(field[0])) {
                        ++printed;
                        // A value prints in the documents' notation ("10k" as "10 кОм").
                        EXPECT_TRUE(e.name.contains(text) || e.name.contains(DbxUtils::ValueNormalize(field[0], text)))
                            << bill.what << ": " << field[0].toStdString() << " \"" << e.name.toStdString() << "\"";
                    }
            EXPECT_EQ(printed, 1) << bill.what << ": " << field[0].toStdString();
            if (field[5] != FixedNotes::kNotMounted) {
                ++bought;
                continue;
            }
            for (const Block& block : vp.blocks)
                for (const Entry& e : block.entries)
                    EXPECT_FALSE(e.name.contains(text)) << bill.what << ": not fitted " << field[0].toStdString();
        }
        EXPECT_EQ(vpQuantity, bought) << bill.what;
    }
}

// The KiCad example is the Altium example drawn again: the command line reads it by its project or
// its root sheet, writes the Altium example's list of elements and finds no difference from its list.
TEST_F(CommandLine, KiCadDesignIsTheAltiumExample) {
    const QString kicad = root.path() + QStringLiteral("/KiCad");
    QDir().mkpath(kicad);
    for (const char* name : {"Amplifier.kicad_pro", "Amplifier.kicad_sch", "Power.kicad_sch", "Channel.kicad_sch"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZELT_SOURCE_DIR "/examples/kicad/") + QString::fromLatin1(name),
                                kicad + u'/' + QString::fromLatin1(name)));
    const Outcome altium = zelt({"generate", "--doc", "pe3", "--layout", "edit", "--out",
                                 root.path() + QStringLiteral("/fromAltium"), copyExample()});
    ASSERT_EQ(altium.status, 0) << altium.err.toStdString();
    for (const char* design : {"/Amplifier.kicad_pro", "/Amplifier.kicad_sch"}) {
        const QString out = root.path() + QStringLiteral("/fromKiCad") + QString::fromLatin1(design).section(u'.', 1);
        const Outcome run =
            zelt({"generate", "--doc", "pe3", "--layout", "edit", "--out", out, kicad + QString::fromLatin1(design)});
        ASSERT_EQ(run.status, 0) << design << run.err.toStdString();
        ASSERT_EQ(run.paths().size(), 1) << run.out.toStdString();
        expectSameText(bookText(run.paths()[0]), bookText(altium.paths()[0]), QStringLiteral("the Altium example"));
    }
    const Outcome same = zelt({"compare", kicad + QStringLiteral("/Amplifier.kicad_pro"),
                               QStringLiteral(ZELT_SOURCE_DIR "/examples/excel/Amplifier.xlsx")});
    EXPECT_EQ(same.status, 0) << same.err.toStdString();
    EXPECT_EQ(same.out, QStringLiteral("Несовпадающих записей — 0\n"));
}

// Several runs at the very same moment and the window's toolbar beside them write the documents of
// one design into its folder: each workbook under a name of its own, whole, none replacing another;
// a later run takes the next name. The settings are read and never written; a design under a folder
// named Install is a design.
TEST_F(CommandLine, WritesBesideOthersAndOverwritesNothing) {
    const QString install = root.path() + QStringLiteral("/Install/Amplifier");
    QDir().mkpath(install);
    for (const char* name : {"Amplifier.PrjPcb", "Top.SchDoc", "Power.SchDoc", "Channel.SchDoc"})
        QFile::copy(QStringLiteral(ZELT_SOURCE_DIR "/examples/altium/") + name, install + u'/' + name);
    const QString design = install + QStringLiteral("/Amplifier.PrjPcb");
    const QByteArray designBefore = fileHash(design);
    frmMain* main = loadDesign(design);
    ASSERT_TRUE(main);
    const QString settings = vb::settingsFilePath(QStringLiteral("zelt"));
    vb::SaveSetting(QStringLiteral("zelt"), QStringLiteral("Settings"), QStringLiteral("OutPeFor"), "0");
    Start::OutPeFor = QStringLiteral("0");
    // The window's list of elements: a workbook beside the design, and the document chosen last
    // in the settings.
    QStringList paths;
    const auto windowBook = [&] {
        const int before = Spreadsheet::xlRunning.Workbooks().Count();
        main->tbMain_ButtonClick(QStringLiteral("pe"));
        if (Spreadsheet::xlRunning.Workbooks().Count() == before) return false;
        paths << Spreadsheet::xlRunning.ActiveWorkbook()->FullName();
        return true;
    };
    ASSERT_TRUE(windowBook()) << boxes.prompts().join('\n').toStdString();
    const QByteArray settingsBefore = fileHash(settings);
    ASSERT_FALSE(settingsBefore.isEmpty());

    QList<QProcess*> runs;
    for (int i = 0; i < 4; ++i)
        runs << start({"generate", "--doc", "pe3", design});
    EXPECT_TRUE(windowBook()) << boxes.prompts().join('\n').toStdString();
    for (QProcess* process : std::as_const(runs)) {
        const Outcome run = finish(process);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_EQ(run.paths().size(), 1) << run.out.toStdString();
        paths << run.paths();
    }
    const QStringList books = QDir(install).entryList({QStringLiteral("*.xlsx")}, QDir::Files);
    EXPECT_EQ(books.size(), paths.size()) << books.join(u' ').toStdString();
    EXPECT_EQ(QSet<QString>(paths.cbegin(), paths.cend()).size(), paths.size()) << paths.join(u' ').toStdString();
    const QString window = bookText(paths[0]);
    for (const QString& path : std::as_const(paths))
        expectSameText(bookText(path), window, paths[0]);
    const QByteArray firstBook = fileHash(paths[0]);

    const Outcome again = zelt({"generate", "--doc", "pe3", design});
    EXPECT_EQ(again.status, 0) << again.err.toStdString();
    ASSERT_EQ(again.paths().size(), 1);
    EXPECT_TRUE(again.paths()[0].endsWith(QStringLiteral(" (%1).xlsx").arg(paths.size() + 1)))
        << again.out.toStdString();
    EXPECT_EQ(QFileInfo(again.paths()[0]).absolutePath(), install);
    EXPECT_EQ(fileHash(paths[0]), firstBook);
    EXPECT_EQ(fileHash(settings), settingsBefore);
    EXPECT_EQ(fileHash(design), designBefore);
    // The settings' layout, printed: the title block stands on the sheet.
    EXPECT_TRUE(bookText(again.paths()[0]).contains(QStringLiteral("page:"))) << "no page set-up";
    boxes.answers = {vb::vbNo, vb::vbNo};
}

// A folder on a file system without hard links (a USB stick, an SD card), as the program meets it:
// runs without --overwrite write their documents, the second beside the first under " (2)", and
// nothing is said of rights.
TEST_F(CommandLine, WritesIntoAFolderWithoutHardLinks) {
#ifdef ZELT_SANITIZED
    GTEST_SKIP() << "the sanitizers' runtime must come first among the preloaded libraries";
#endif
    const QString example = copyExample();
    const QString notes = root.path() + QStringLiteral("/refused");
    const QList<std::pair<QString, QString>> vars{{"LD_PRELOAD", QStringLiteral(ZELT_NO_HARD_LINKS)},
                                                  {"NO_HARD_LINKS_NOTES", notes}};
    QStringList written;
    for (const char* suffix : {"ПЭ3.xlsx", "ПЭ3 (2).xlsx"}) {
        SCOPED_TRACE(suffix);
        const Outcome run = zelt({"generate", "--doc", "pe3", "--out", out(), example}, zeltProgram(), vars);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        ASSERT_EQ(run.paths().size(), 1) << run.out.toStdString() << run.err.toStdString();
        EXPECT_TRUE(run.paths()[0].endsWith(QString::fromUtf8(suffix))) << run.paths()[0].toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("нет прав"))) << run.err.toStdString();
        written << run.paths()[0];
    }
    EXPECT_EQ(bookText(written[1]), bookText(written[0]));
    QStringList names{QFileInfo(written[0]).fileName(), QFileInfo(written[1]).fileName()};
    names.sort();
    EXPECT_EQ(QDir(out()).entryList(QDir::Files | QDir::Hidden, QDir::Name), names) << "no temporaries left";
    QFile refused(notes);
    ASSERT_TRUE(refused.open(QIODevice::ReadOnly)) << "the program met no refusal";
    EXPECT_TRUE(refused.readAll().contains("renameat2"));
}

// A PDF of the document formed for print, alone or beside its workbook, under the workbook's name.
TEST_F(CommandLine, FormatPdfWritesTheDocumentFormedForPrint) {
    const QString example = copyExample();
    const Outcome alone = zelt({"generate", "--doc", "pe3", "--format", "pdf", "--out", out(), example});
    EXPECT_EQ(alone.status, 0) << alone.err.toStdString();
    ASSERT_EQ(alone.paths().size(), 1) << alone.out.toStdString();
    EXPECT_TRUE(alone.paths()[0].endsWith(QStringLiteral(".pdf")));
    EXPECT_TRUE(QFileInfo::exists(alone.paths()[0]));
    EXPECT_TRUE(QDir(out()).entryList({QStringLiteral("*.xlsx")}, QDir::Files).isEmpty()) << "no workbook left";

    const Outcome both =
        zelt({"generate", "--doc", "pe3", "--format", "xlsx", "--format", "pdf", "--out", out(), example});
    EXPECT_EQ(both.status, 0) << both.err.toStdString();
    ASSERT_EQ(both.paths().size(), 2) << both.out.toStdString();
    const QFileInfo book(both.paths()[0]), pdf(both.paths()[1]);
    EXPECT_EQ(book.suffix(), QStringLiteral("xlsx"));
    EXPECT_EQ(pdf.suffix(), QStringLiteral("pdf"));
    // The PDF's name was taken by the first run: both files move on to the next free name together.
    EXPECT_EQ(book.completeBaseName(), pdf.completeBaseName());
    EXPECT_TRUE(book.completeBaseName().endsWith(QStringLiteral(" (2)"))) << book.fileName().toStdString();
    EXPECT_EQ(QFileInfo(alone.paths()[0]).completeBaseName() + QStringLiteral(" (2)"), book.completeBaseName());
    // The workbook is the document formed for print, the layout the PDF implies.
    xl::Application app;
    const xl::Workbook& read = app.Workbooks().Open(book.filePath(), true);
    EXPECT_GT(read.sheets().front()->HPageBreaks().Count(), 0);
    app.Quit();
}

// What cannot be read or written ends with 1 and says why; what could be read is still written.
TEST_F(CommandLine, FailuresEndWithOne) {
    const QString example = copyExample();
    {
        SCOPED_TRACE("a folder that cannot be made");
        QFile blocker(root.path() + QStringLiteral("/file"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const Outcome run = zelt({"generate", "--out", blocker.fileName() + QStringLiteral("/docs"), example});
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_TRUE(run.err.contains(QStringLiteral("недоступна для записи"))) << run.err.toStdString();
    }
    {
        SCOPED_TRACE("a settings store that cannot be read");
        const QString config = root.path() + QStringLiteral("/config");
        ASSERT_TRUE(QDir().mkpath(config + QStringLiteral("/zelt/zelt.ini")));
        const Outcome run = zelt({"generate", "--doc", "pe3", "--out", out(), example}, zeltProgram(),
                                 {{QStringLiteral("XDG_CONFIG_HOME"), config}});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.paths().size(), 1) << run.out.toStdString();
        // The command line never stores settings, so it has nothing to say of storing them.
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("Взяты настройки по умолчанию: "))) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("не будут сохранены"))) << run.err.toStdString();
    }
    {
        SCOPED_TRACE("a sheet of the project missing");
        QFile::remove(root.path() + QStringLiteral("/Example/Power.SchDoc"));
        const Outcome run = zelt({"generate", "--doc", "pe3", "--out", out(), example});
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.contains(QStringLiteral("Power.SchDoc"))) << run.err.toStdString();
        ASSERT_EQ(run.paths().size(), 1) << run.out.toStdString();
        EXPECT_TRUE(QFileInfo(run.paths()[0]).isFile());
    }
}

// Each use as a user makes it: its exit status, what standard error says, and the files it leaves in
// its output folder. A notice leaves the status alone; a design that is named well but cannot be
// read is said alone, without the usage.
TEST_F(CommandLine, EachUseEndsWithItsStatusSaysWhyAndLeavesItsFiles) {
    const QString example = copyExample();
    const QString list = QStringLiteral(ZELT_SOURCE_DIR "/examples/excel/Amplifier.xlsx");
    const auto write = [&](const char* name, const QByteArray& bytes) {
        const QString path = root.path() + u'/' + QString::fromUtf8(name);
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
    };
    const QByteArray sheet5 = "EESchema Schematic File Version 4\nEELAYER 30 0\n";
    const QString kicad5 = write("old.sch", sheet5);
    const QString kicad5Project = write("old.pro", "update=22/05/2020 10:00:00\nversion=1\n[eeschema]\nversion=1\n");
    const QString kicad5Renamed = write("old.kicad_sch", sheet5);
    const struct {
        const char* name;
        QStringList args;
        QList<std::pair<QString, QString>> vars;
        bool zones; // the documents give each component's zone, numbered over all sheets
        int status;
        QString said; // the whole of standard error when `alone`
        bool alone;
        QStringList suffixes; // of the files in the output folder, in alphabetical order
    } cases[] = {
        {"windchill beside a PDF",
         {"generate", "--doc", "pe3", "--doc", "windchill", "--exec", "01", "--format", "xlsx", "--format", "pdf",
          example},
         {},
         false,
         0,
         "Лист импорта Windchill записан книгой Excel без PDF",
         false,
         {"pdf", "xlsx", "xlsx"}},
        {"zones without their parameter",
         {"generate", "--doc", "pe3", example},
         {},
         true,
         0,
         "в рамке листа нет параметра ZoneStartNumber. Добавьте его в лист",
         false,
         {"xlsx"}},
        {"a temporary folder that takes no file",
         {"generate", "--doc", "pe3", "--doc", "sp", example},
         {{"TMPDIR", root.path() + "/missing"}},
         false,
         0,
         {},
         false,
         {"xlsx", "xlsx"}},
        {"the group specification of two executions",
         {"generate", "--doc", "gsp", "--exec", "00,01", "--format", "xlsx", "--format", "pdf", example},
         {},
         false,
         0,
         {},
         false,
         {"pdf", "xlsx"}},
        {"KiCad 5 schematic", {"generate", kicad5}, {}, false, 1, WorkWithKC::KiCad5Told(kicad5), true, {}},
        {"KiCad 5 project", {"generate", kicad5Project}, {}, false, 1, WorkWithKC::KiCad5Told(kicad5Project), true, {}},
        {"KiCad 5 under KiCad 6's name",
         {"generate", kicad5Renamed},
         {},
         false,
         1,
         "Не прочитано:\n" + WorkWithKC::KiCad5Told(kicad5Renamed),
         true,
         {}},
        {"KiCad 5 compared", {"compare", kicad5, list}, {}, false, 2, WorkWithKC::KiCad5Told(kicad5), true, {}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vb::SaveSetting(QStringLiteral("zelt"), QStringLiteral("Settings"), QStringLiteral("ShowComponentLocation"),
                        c.zones ? "1" : "0");
        const QString folder = out() + u'/' + QString::number(++n);
        QStringList args = c.args;
        if (args.first() == u"generate") args << "--out" << folder;
        const Outcome run = zelt(args, zeltProgram(), c.vars);
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        if (c.alone)
            EXPECT_EQ(run.err.trimmed(), c.said);
        else
            EXPECT_TRUE(run.err.contains(c.said)) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("Использование"))) << run.err.toStdString();
        QStringList suffixes;
        for (const QString& file : filesIn(folder))
            suffixes << QFileInfo(file).suffix();
        suffixes.sort();
        EXPECT_EQ(suffixes, c.suffixes) << filesIn(folder).join(' ').toStdString();
        EXPECT_EQ(run.paths().size(), c.suffixes.size()) << run.out.toStdString();
    }
    EXPECT_EQ(QDir(root.path() + QStringLiteral("/Example")).entryList(QDir::Files).size(), 4)
        << "the design as it was";
}

// The group specification, written and compared with its design, reads back to the same
// components, each in the executions whose columns hold its quantity.
TEST_F(CommandLine, GroupSpecificationComparesWithoutDifference) {
    const QString example = copyExample();
    for (const char* layout : {"edit", "print"}) {
        SCOPED_TRACE(layout);
        const QString folder = out() + u'/' + QString::fromLatin1(layout);
        const Outcome made =
            zelt({"generate", "--doc", "gsp", "--exec", "00,01", "--layout", layout, "--out", folder, example});
        ASSERT_EQ(made.status, 0) << made.err.toStdString();
        ASSERT_EQ(made.paths().size(), 1);
        const Outcome compared = zelt({"compare", example, made.paths().first()});
        EXPECT_EQ(compared.status, 0) << compared.out.toStdString() << compared.err.toStdString();
        EXPECT_TRUE(compared.out.startsWith(QStringLiteral("Несовпадающих записей — 0"))) << compared.out.toStdString();
    }
}

// Rights as a user meets them: a design in a folder the user may not write sends its documents to
// the user's documents folder, said with where and why; a design in a folder the user may not enter
// is said as such.
TEST_F(CommandLine, FoldersTheUserMayNotWriteOrEnterAreSaid) {
    if (test::rerunUnprivileged()) return;
    const QString example = copyExample();
    const QString folder = root.path() + QStringLiteral("/Example");
    const QByteArray folderName = QFile::encodeName(folder);
    const auto restore = qScopeGuard([&] { ::chmod(folderName.constData(), 0755); });
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);

    ASSERT_EQ(::chmod(folderName.constData(), 0555), 0);
    const Outcome elsewhere = zelt({"generate", "--doc", "pe3", example});
    EXPECT_EQ(elsewhere.status, 0) << elsewhere.err.toStdString();
    ASSERT_EQ(elsewhere.paths().size(), 1) << elsewhere.out.toStdString();
    EXPECT_EQ(QFileInfo(elsewhere.paths()[0]).absolutePath(), documents);
    EXPECT_TRUE(elsewhere.err.contains(QStringLiteral("В папку проекта %1 записать нельзя (нет прав на запись): "
                                                      "документы записаны в папку %2")
                                           .arg(folder, documents)))
        << elsewhere.err.toStdString();

    ASSERT_EQ(::chmod(folderName.constData(), 0), 0);
    const Outcome closed = zelt({"generate", "--doc", "pe3", "--out", out(), example});
    EXPECT_EQ(closed.status, 2);
    EXPECT_TRUE(closed.err.contains(QStringLiteral("Нет доступа к папке %1 (в неё нельзя войти)").arg(folder)))
        << closed.err.toStdString();
}

// A later run with --overwrite replaces the document an earlier run left, whole; without it the
// earlier one stays and the new one takes the next name.
TEST_F(CommandLine, OverwriteReplacesTheEarlierDocument) {
    const QString example = copyExample();
    const Outcome first = zelt({"generate", "--doc", "pe3", "--out", out(), example});
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    ASSERT_EQ(first.paths().size(), 1);
    const QString path = first.paths()[0];
    const QString document = bookText(path);
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier list of elements");
    }
    const Outcome replaced = zelt({"generate", "--overwrite", "--doc", "pe3", "--out", out(), "--", example});
    EXPECT_EQ(replaced.status, 0) << replaced.err.toStdString();
    EXPECT_EQ(replaced.paths(), QStringList{path});
    EXPECT_EQ(filesIn(out()), QStringList{QFileInfo(path).fileName()});
    expectSameText(bookText(path), document, QStringLiteral("the first run"));

    const Outcome kept = zelt({"generate", "--doc", "pe3", "--out", out(), example});
    EXPECT_EQ(kept.status, 0) << kept.err.toStdString();
    ASSERT_EQ(kept.paths().size(), 1);
    EXPECT_TRUE(kept.paths()[0].endsWith(QStringLiteral(" (2).xlsx"))) << kept.out.toStdString();
    EXPECT_EQ(filesIn(out()).size(), 2);
}

// Names another user planted beside the design: a document's name taken by a link or by their file
// is left as it is with --overwrite, the document goes to the next name, and the run says so and
// ends with 1; a name taken where the write-back keeps its journal is a notice and stops nothing.
TEST_F(CommandLine, NamesPlantedByAnotherUserAreLeftAndSaid) {
    const QString example = copyExample();
    const Outcome first = zelt({"generate", "--doc", "pe3", "--out", out(), example});
    ASSERT_EQ(first.status, 0) << first.err.toStdString();
    ASSERT_EQ(first.paths().size(), 1);
    const QString document = first.paths()[0];
    const QString theirs = root.path() + QStringLiteral("/theirs.xlsx");
    ASSERT_TRUE(testing_support::putFile(theirs, "their workbook"));
    const struct {
        const char* name;
        bool needsRoot;
        std::function<bool()> plant;
        QString said;
    } cases[] = {
        {"a link to their file", false, [&] { return QFile::link(theirs, document); },
         QStringLiteral("это символьная ссылка, её владелец")},
        {"their own file", true,
         [&] {
             return testing_support::putFile(document, "their list") &&
                    ::chown(QFile::encodeName(document).constData(), testing_support::kUnprivileged,
                            testing_support::kUnprivileged) == 0;
         },
         QStringLiteral("это файл пользователя %1").arg(vb::safe::userName(testing_support::kUnprivileged))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !testing_support::runningAsRoot()) continue;
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        ASSERT_TRUE(c.plant());
        const QByteArray before = testing_support::fileBytes(document);
        const Outcome run = zelt({"generate", "--overwrite", "--doc", "pe3", "--out", out(), example});
        EXPECT_EQ(run.status, 1) << run.err.toStdString();
        ASSERT_EQ(run.paths().size(), 1) << run.out.toStdString();
        EXPECT_TRUE(run.paths()[0].endsWith(QStringLiteral(" (2).xlsx"))) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("Файл %1 оставлен как есть: ").arg(document) + c.said))
            << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(run.paths()[0])) << run.err.toStdString();
        EXPECT_EQ(testing_support::fileBytes(document), before);
        EXPECT_EQ(testing_support::fileBytes(theirs), "their workbook");
    }

    QDir(out()).removeRecursively();
    const QString journal = QFileInfo(example).absolutePath() + QStringLiteral("/.Amplifier.PrjPcb.~journal");
    ASSERT_EQ(::mkfifo(QFile::encodeName(journal).constData(), 0644), 0);
    if (testing_support::runningAsRoot()) {
        ASSERT_EQ(::lchown(QFile::encodeName(journal).constData(), testing_support::kUnprivileged,
                           testing_support::kUnprivileged),
                  0);
    }
    const Outcome planted = zelt({"generate", "--doc", "pe3", "--out", out(), example});
    EXPECT_EQ(planted.status, 0) << planted.err.toStdString();
    EXPECT_EQ(planted.paths().size(), 1) << planted.out.toStdString();
    EXPECT_TRUE(planted.err.contains(
        QStringLiteral("Под именем журнала записи файлов лежит не журнал программы: %1").arg(journal)))
        << planted.err.toStdString();
}

// Two runs at one SOURCE_DATE_EPOCH write the same bytes, the card set with its signature dates and
// the PDFs with their fonts included, whatever hash seed, time zone, language and output folder
// each has; the dates are that moment's, in UTC.
TEST_F(CommandLine, SameBytesAtOneSourceDate) {
    QFile::copy(QStringLiteral(ZELT_BUILD_DIR "/FormsKRR.xlsx"), appPath + QStringLiteral("/FormsKRR.xlsx"));
    const QString program = copyProgram(appPath);
    ASSERT_FALSE(program.isEmpty());
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    ASSERT_TRUE(testing_support::storeResistorsCardFormInWindow());
    // The card set's designer's signature takes the day's date.
    vb::SaveSetting(QStringLiteral("zelt"), QStringLiteral("Settings"), QStringLiteral("RenewDateDesi"), "1");
    const QString design = root.path() + QStringLiteral("/Example/Amplifier.PrjPcb");
    const struct {
        const char* folder;
        const char* seed;
        const char* zone;
        const char* language;
    } runs[] = {{"/a", "0", "UTC", "C.UTF-8"}, {"/b", "7", "Asia/Vladivostok", "ru_RU.UTF-8"}};
    QStringList names;
    for (const auto& run : runs) {
        const QList<std::pair<QString, QString>> vars{{"SOURCE_DATE_EPOCH", "1700000000"}, // 14.11.2023 22:13 UTC
                                                      {"QT_HASH_SEED", run.seed},
                                                      {"TZ", run.zone},
                                                      {"LANG", run.language}};
        const QStringList common{"--exec", "01", "--layout", "print", "--out", out() + QString::fromLatin1(run.folder)};
        for (const char* doc : {"pe3", "sp", "vp", "windchill", "krr"}) {
            QStringList formats;
            if (QByteArray(doc) != "windchill")
                formats << "--format"
                        << "xlsx"
                        << "--format"
                        << "pdf";
            const Outcome made =
                zelt(QStringList{"generate", "--doc", doc} + formats + common + QStringList{design}, program, vars);
            EXPECT_EQ(made.status, 0) << doc << made.err.toStdString();
        }
        names = filesIn(out() + QString::fromLatin1(run.folder));
    }
    ASSERT_EQ(names.size(), 9) << names.join(' ').toStdString();
    EXPECT_EQ(filesIn(out() + "/a"), names);
    for (const QString& name : std::as_const(names))
        EXPECT_EQ(fileHash(out() + "/a/" + name), fileHash(out() + "/b/" + name)) << name.toStdString();
    const QString cardSet = out() + "/a/" + names.filter(QStringLiteral("Д4.xlsx")).value(0);
    EXPECT_TRUE(bookText(cardSet).contains(QStringLiteral("14.11.23"))) << cardSet.toStdString();
    for (const QString& pdf : names.filter(QStringLiteral(".pdf"))) {
        QFile file(out() + "/a/" + pdf);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().contains("/CreationDate (D:20231114221320Z)")) << pdf.toStdString();
    }
    // A file that followed a random hash seed would be one of two: a few more runs of the list of
    // elements, whose fonts are many, leave a chance of that going unseen of 1 in 32.
    const QString list = names.filter(QStringLiteral("ПЭ3.pdf")).value(0);
    ASSERT_FALSE(list.isEmpty());
    for (const char* again : {"/c", "/d", "/e", "/f"}) {
        const QString folder = out() + QString::fromLatin1(again);
        const Outcome made = zelt({"generate", "--doc", "pe3", "--format", "pdf", "--exec", "01", "--layout", "print",
                                   "--out", folder, design},
                                  program, {{"SOURCE_DATE_EPOCH", "1700000000"}});
        EXPECT_EQ(made.status, 0) << made.err.toStdString();
        EXPECT_EQ(fileHash(folder + u'/' + list), fileHash(out() + "/a/" + list)) << again;
    }
    boxes.answers = {vb::vbNo, vb::vbNo};
}

// Execution 00 is one of the list's like the others: chosen by number, a number given twice counting
// once, its Windchill sheet PT00.xlsx.
TEST_F(CommandLine, EveryExecutionOfTheListIsChosenByItsNumber) {
    const QString example = copyExample();
    const Outcome sheets = zelt({"generate", "--doc", "windchill", "--exec", "00,01,01", "--out", out(), example});
    EXPECT_EQ(sheets.status, 0) << sheets.err.toStdString();
    EXPECT_EQ(filesIn(out()), QStringList({"PT00.xlsx", "PT01.xlsx"}));
    EXPECT_EQ(sheets.paths().size(), 2) << sheets.out.toStdString();
    const Outcome list = zelt({"generate", "--doc", "pe3", "--exec", "00", "--out", out() + "/pe3", example});
    EXPECT_EQ(list.status, 0) << list.err.toStdString();
    EXPECT_EQ(list.paths().size(), 1) << list.out.toStdString();
}

// --db reads the team's database, card forms included, instead of the one beside the program; a
// database that cannot be opened is named.
TEST_F(CommandLine, TheDatabaseNamedIsRead) {
    frmMain* main = loadExample();
    ASSERT_TRUE(main);
    ASSERT_TRUE(testing_support::storeResistorsCardFormInWindow());
    const QString design = root.path() + QStringLiteral("/Example/Amplifier.PrjPcb");
    const QString team = root.path() + QStringLiteral("/team.db");
    ASSERT_TRUE(QFile::copy(appPath + QStringLiteral("/BAZA.db"), team));
    const QStringList cardSet{"generate", "--doc", "krr", "--exec", "01", "--out", out()};
    const Outcome own = zelt(cardSet + QStringList{design});
    EXPECT_EQ(own.status, 1) << "the program's database holds no card form";
    const Outcome teams = zelt(cardSet + QStringList{"--db", team, design});
    EXPECT_EQ(teams.status, 0) << teams.err.toStdString();
    EXPECT_EQ(teams.paths().size(), 1) << teams.out.toStdString();
    const Outcome missing = zelt(cardSet + QStringList{"--db", root.path() + "/none.db", design});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("Не удалось подключиться к базе данных\n") + root.path() +
                                     QStringLiteral("/none.db")))
        << missing.err.toStdString();
    boxes.answers = {vb::vbNo, vb::vbNo};
}

// compare as a gate: a design or a list it cannot read whole ends with 2 and says why on standard
// error, with nothing counted on standard output.
TEST_F(CommandLine, CompareCannotBeTrustedEndsWithTwo) {
    const QString example = copyExample();
    const QString list = QStringLiteral(ZELT_SOURCE_DIR "/examples/excel/Amplifier.xlsx");
    const QString broken = root.path() + QStringLiteral("/Broken.xlsx");
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a workbook");
    }
    // The example with its sheet Power.SchDoc gone, or something else than a file in its place.
    const auto exampleWithout = [&](const char* name, const std::function<bool(const QString&)>& instead) {
        const QString folder = root.path() + u'/' + QString::fromLatin1(name);
        QDir().mkpath(folder);
        for (const char* file : {"Amplifier.PrjPcb", "Top.SchDoc", "Channel.SchDoc"})
            QFile::copy(QStringLiteral(ZELT_SOURCE_DIR "/examples/altium/") + file, folder + u'/' + file);
        EXPECT_TRUE(instead(folder + QStringLiteral("/Power.SchDoc"))) << name;
        return folder + QStringLiteral("/Amplifier.PrjPcb");
    };
    const QString missing = exampleWithout("missing", [](const QString&) { return true; });
    const QString fifo = exampleWithout(
        "fifo", [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; });
    const QString folder = exampleWithout("folder", [](const QString& path) { return QDir().mkdir(path); });
    const struct {
        QStringList args;
        const char* reason;
    } cases[] = {
        {{"compare", "--sheet", "Нет такого", example, list}, "нет листа «Нет такого»"},
        {{"compare", example, broken}, "Broken.xlsx"},
        {{"compare", missing, list}, "Не прочитано: "},
        {{"compare", fifo, list}, "Это канал (FIFO), а не файл"},
        {{"compare", folder, list}, "Это папка, а не файл"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const Outcome run = zelt(c.args);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.reason))) << run.err.toStdString();
    }
    const Outcome named = zelt({"compare", "--sheet", activeSheetName(list), example, list});
    EXPECT_EQ(named.status, 0) << named.err.toStdString();
}

// A database the user may only read is read and never written; it is said, once and as a notice that
// leaves the status alone, only when the design holds a type it lacks.
TEST_F(CommandLine, AReadOnlyDatabaseIsANoticeAtMost) {
    const QString example = copyExample();
    const QString learned = root.path() + QStringLiteral("/learned.db");
    const QString fresh = root.path() + QStringLiteral("/fresh.db");
    for (const QString& path : {learned, fresh})
        db::createDatabase(path, QStringLiteral(ZELT_SOURCE_DIR "/data"));
    const Outcome learning = zelt({"generate", "--doc", "pe3", "--db", learned, "--out", out() + "/0", example});
    ASSERT_EQ(learning.status, 0) << learning.err.toStdString();
    const QString notice = QStringLiteral("доступен только для чтения");
    const struct {
        QString database;
        bool said;
    } cases[] = {{learned, false}, {fresh, true}};
    int run = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.database.toStdString());
        ASSERT_TRUE(QFile::setPermissions(c.database, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const QByteArray before = fileHash(c.database);
        const Outcome made = zelt(
            {"generate", "--doc", "pe3", "--db", c.database, "--out", out() + u'/' + QString::number(++run), example});
        EXPECT_EQ(made.status, 0) << made.err.toStdString();
        EXPECT_EQ(made.paths().size(), 1);
        EXPECT_EQ(made.err.count(notice), c.said ? 1 : 0) << made.err.toStdString();
        const Outcome compared = zelt(
            {"compare", "--db", c.database, example, QStringLiteral(ZELT_SOURCE_DIR "/examples/excel/Amplifier.xlsx")});
        EXPECT_EQ(compared.status, 0) << compared.err.toStdString();
        EXPECT_EQ(fileHash(c.database), before);
    }
}

// A database that refuses the load's additions (a link planted at its journal's name, which the
// engine will not follow): the documents are written, the run ends with 0, and standard error says
// once, in the user's words, what was not written where and why; the statements go to the
// activity log beside the program, not to the user.
TEST_F(CommandLine, ADatabaseRefusingTheLoadsAdditionsIsOneNoticeInPlainWords) {
    const QString example = copyExample();
    const QString program = copyProgram(appPath);
    ASSERT_FALSE(program.isEmpty());
    const QString database = root.path() + QStringLiteral("/fresh.db");
    db::createDatabase(database, QStringLiteral(ZELT_SOURCE_DIR "/data"));
    const QString elsewhere = root.path() + QStringLiteral("/elsewhere");
    ASSERT_TRUE(QFile::link(elsewhere, database + QStringLiteral("-journal")));
    const QByteArray before = fileHash(database);

    const Outcome run = zelt({"generate", "--doc", "pe3", "--db", database, "--out", out(), example}, program);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.paths().size(), 1) << run.out.toStdString();
    const QString notice = QStringLiteral("Изменения не записаны в базу данных %1: не открывается файл базы данных или "
                                          "её журнал.")
                               .arg(database);
    EXPECT_EQ(run.err.count(notice), 1) << run.err.toStdString();
    for (const char* statement : {"sSQL", "INSERT", "TypeAdd"})
        EXPECT_FALSE(run.err.contains(QString::fromLatin1(statement))) << run.err.toStdString();
    EXPECT_EQ(fileHash(database), before);
    EXPECT_FALSE(QFileInfo::exists(elsewhere)) << "the link is not followed";
    QFile log(appPath + QStringLiteral("/Log/zelt/zelt.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("TypeAdd: unable to open database file  sSQL = INSERT INTO PCBTYPES"));
}

// Every item a design holds is printed in the list of elements of some execution, left out by the
// design's own mark, or named: in the window's box after the load, and in the same words on
// standard error, where it makes the generation end with 1. Items are counted from the design as
// its author wrote it. A clean design says nothing and ends with 0.
enum class Source { Altium, KiCad, Dx, Pcad, List };

struct NamedCase {
    const char* name;
    Design (*design)();
    Source source;
    QStringList said; // on standard error and in the window's box; none for a clean design
    int status;       // of the generation
    bool written;     // the list of elements written all the same
    TypedList (*list)() = nullptr;
    const char* refused = nullptr; // why the list of elements was not written
    int loadBoxes = 1;             // after the load when something is said: the account's, and a reader's own
    bool untitledLeftOut = false;  // loaded with the setting that leaves parts without a title out
};

Design mistypedDesignators() {
    Design d = smallDesign(QStringLiteral("mistyped"), QStringLiteral("АБВГ.468179.021 ПЭ3"));
    // Cyrillic С, an unannotated one, a small letter, a blank, a letter after the number, none.
    for (const char* refDes : {"С3", "R?", "r4", "VD 2", "R3A", ""})
        d.parts << capacitor(QString::fromUtf8(refDes), QStringLiteral("0,1 мкФ"));
    return d;
}

// Every designator mistyped: no component is left for any document.
Design allMistyped() {
    Design d = mistypedDesignators();
    d.name = QStringLiteral("all mistyped");
    d.parts.erase(d.parts.begin(), d.parts.begin() + smallDesign({}, {}).parts.size());
    return d;
}

Design untitledDesign() {
    Design d = smallDesign(QStringLiteral("untitled"), QStringLiteral("АБВГ.468179.022 ПЭ3"));
    for (Part& part : d.parts)
        part.title.clear();
    return d;
}

Design partlyUntitled() {
    Design d = smallDesign(QStringLiteral("partly untitled"), QStringLiteral("АБВГ.468179.024 ПЭ3"));
    d.parts[1].title.clear();
    d.parts[2].title.clear();
    return d;
}

Design cleanDesign() {
    return smallDesign(QStringLiteral("clean"), QStringLiteral("АБВГ.468179.023 ПЭ3"));
}

// A module whose sheet file was never copied beside the project: its symbol is no item to buy.
Design missingChildSheet() {
    Design d = smallDesign(QStringLiteral("missing sheet"), QStringLiteral("АБВГ.468179.025 ПЭ3"));
    d.groups << Group{QStringLiteral("A1"), QStringLiteral("Модуль Propal"), {}, QStringLiteral("ЖКЛИ.467144.111")};
    d.groups.last().sheetMissing = true;
    return d;
}

// One sheet placed twice, annotated per placement: each placement is a group of its own.
Design referencesPerPlacement() {
    Design d = smallDesign(QStringLiteral("per placement"), QStringLiteral("АБВГ.468179.026 ПЭ3"));
    d.groupsShareSheet = true;
    for (const char* g : {"A1", "A2"})
        d.groups << Group{QString::fromLatin1(g), QStringLiteral("Канал")};
    for (const auto& [group, r, c] : {std::tuple{"A1", "R101", "C101"}, std::tuple{"A2", "R201", "C201"}}) {
        Part rp = resistor(QString::fromLatin1(r), QStringLiteral("10 кОм"));
        Part cp = capacitor(QString::fromLatin1(c), QStringLiteral("0,1 мкФ"));
        for (Part* p : {&rp, &cp}) {
            p->group = QString::fromLatin1(group);
            d.parts << *p;
        }
    }
    return d;
}

// A list whose row names its designators in a way no reading takes.
TypedList listWithUnreadableRow() {
    const QString res = QStringLiteral("Резистор");
    return typedList(
        QStringLiteral("list, an unreadable row"),
        {{QStringLiteral("R1, R2"), QStringLiteral("Резистор С2-33Н-0,25-10 кОм±5% ОЖ0.467.093 ТУ"),
          QStringLiteral("2")},
         {QStringLiteral("R4/R5"), QStringLiteral("Резистор С2-33Н-0,25-22 кОм±5% ОЖ0.467.093 ТУ"),
          QStringLiteral("2")},
         {QStringLiteral("C1"), QStringLiteral("Конденсатор К10-17б-Н50-0,1 мкФ ОЖ0.460.107 ТУ"), QStringLiteral("1")}},
        {listed("R1", res, "10 кОм"), listed("R2", res, "10 кОм"), listed("R4", res, "22 кОм"),
         listed("R5", res, "22 кОм"), listed("C1", QStringLiteral("Конденсатор"), "0,1 мкФ")});
}

Design noDesign() {
    return {};
}

const QStringList typedWrong{"Позиционные обозначения не по ЕСКД", "С3", "R?", "r4", "VD 2", "R3A", "(без обозначения"};
const QStringList untitledSaid{"Компоненты без наименования — 5"};
const QStringList missingSaid{"Символы листов, чьи листы не прочитаны", "A1 (файл GroupA1.SchDoc)"};
const char* const allNamed =
    "Ни один компонент загруженной схемы не вошёл в документы (позиционные обозначения не по ЕСКД";
const NamedCase namedCases[] = {
    {"mistyped designators Altium", mistypedDesignators, Source::Altium, typedWrong, 1, true},
    {"mistyped designators KiCad", mistypedDesignators, Source::KiCad, typedWrong, 1, true},
    {"mistyped designators DxDesigner", mistypedDesignators, Source::Dx, typedWrong, 1, true},
    {"mistyped designators PCAD", mistypedDesignators, Source::Pcad, typedWrong, 1, true},
    {"all mistyped Altium", allMistyped, Source::Altium, typedWrong, 1, false, nullptr, allNamed},
    {"all mistyped PCAD", allMistyped, Source::Pcad, typedWrong, 1, false, nullptr, allNamed},
    {"untitled Altium", untitledDesign, Source::Altium, untitledSaid + QStringList{"«TitAD»"}, 1, false, nullptr,
     "нет наименования", 1, true},
    {"untitled KiCad", untitledDesign, Source::KiCad, untitledSaid + QStringList{"«Title»"}, 1, false, nullptr,
     "нет наименования", 1, true},
    {"untitled DxDesigner", untitledDesign, Source::Dx, untitledSaid + QStringList{"«Title»"}, 1, false, nullptr,
     "нет наименования", 1, true},
    {"untitled PCAD", untitledDesign, Source::Pcad, untitledSaid + QStringList{"«Title»"}, 1, false, nullptr,
     "нет наименования", 1, true},
    {"partly untitled Altium",
     partlyUntitled,
     Source::Altium,
     {"Компоненты без наименования — 2", "C1, R2"},
     1,
     true,
     nullptr,
     nullptr,
     1,
     true},
    {"missing child sheet Altium", missingChildSheet, Source::Altium, missingSaid, 1, true},
    // The reader's own box says why the file was not read.
    {"missing child sheet KiCad",
     missingChildSheet,
     Source::KiCad,
     {"Символы листов, чьи листы не прочитаны", "A1 (файл GroupA1.kicad_sch)", "файл не найден"},
     1,
     true,
     nullptr,
     nullptr,
     2},
    {"list with an unreadable row", noDesign, Source::List, {"строка 3: R4/R5"}, 1, true, listWithUnreadableRow},
    // Nothing is lost: the split is a notice, and the generation succeeds.
    {"references per placement KiCad",
     referencesPerPlacement,
     Source::KiCad,
     {"A2 (GroupA1.kicad_sch): позиционные обозначения"},
     0,
     true},
    {"clean Altium", cleanDesign, Source::Altium, {}, 0, true},
    {"clean KiCad", cleanDesign, Source::KiCad, {}, 0, true},
    {"clean DxDesigner", cleanDesign, Source::Dx, {}, 0, true},
    {"clean PCAD", cleanDesign, Source::Pcad, {}, 0, true},
};

// The texts of the boxes that name items left out: the load's account, and a list reader's rows
// that became no record.
QString namingText(const QStringList& prompts) {
    QStringList texts;
    for (const QString& prompt : prompts) {
        if (prompt.startsWith(QStringLiteral("Не вошли ни в один документ"))) texts << prompt;
        if (const qsizetype at = prompt.indexOf(QStringLiteral("Не прочитаны позиционные обозначения")); at >= 0)
            texts << prompt.mid(at).section(QStringLiteral("\n\n"), 0, 0);
    }
    return texts.join(u'\n');
}

// Whether the text names the part: its designator, or an item without one.
bool names(const QString& text, const Part& part) {
    return part.refDes.isEmpty() ? text.contains(QStringLiteral("(без обозначения")) : holds(text, part.refDes);
}

// Every item of a design once: printed in the list of elements of some execution, left out by its
// own mark (and so in the loaded design's account as left out), or named in the load's box and on
// standard error.
class AccountedItems : public CommandLine {
protected:
    // The list of elements as the window generates it, or none when it writes none.
    PrintedDocument windowList(frmMain* main, const Design& design) {
        QStringList numbers;
        for (const Execution& e : design.executions)
            numbers << e.number;
        Start::OutPeFor = QStringLiteral("2");
        const int before = Spreadsheet::xlRunning.Workbooks().Count();
        main->tbMain_ButtonClick(QStringLiteral("pe"));
        xl::Workbook* book = Spreadsheet::xlRunning.ActiveWorkbook();
        if (Spreadsheet::xlRunning.Workbooks().Count() == before || !book || !book->ActiveSheet()) return {};
        PrintedDocument doc = readDocument(*book->ActiveSheet(), numbers);
        book->Close(false);
        return doc;
    }

    // The design's parts and groups against the window's list of elements, the load's boxes and,
    // for a design the command line reads, its standard error `err`; the parts printed go into
    // `printable`.
    QStringList itemFaults(const Design& design, const PrintedDocument& list, const QStringList& prompts,
                           const QString* err, Design& printable) {
        const QString named = namingText(prompts);
        const QList<Execution> all = executionsOf(design);
        printable = design;
        printable.parts.clear();
        QStringList faults;
        for (const Part& part : design.parts) {
            const QString shown = part.refDes.isEmpty() ? QStringLiteral("(no designator)") : part.refDes;
            bool printed = false;
            for (const Block& block : list.blocks)
                for (const Entry& e : block.entries)
                    printed = printed || printedIn(part, e, block, design);
            const bool marked = !baseOf(part.title).trimmed().isEmpty() && fittedIn(part, design.groups, all).isEmpty();
            const bool said = names(named, part);
            if (int(printed) + int(marked) + int(said) != 1)
                faults << QStringLiteral("%1: printed %2, left out by its mark %3, named %4")
                              .arg(shown)
                              .arg(printed)
                              .arg(marked)
                              .arg(said);
            if (said && err && !names(*err, part)) faults << shown + QStringLiteral(" not on standard error");
            if (marked != leftOutInAccount(part))
                faults << shown + QStringLiteral(": left out in the account ") + QString::number(!marked);
            if (printed) printable.parts << part;
        }
        for (const Group& g : design.groups) {
            const bool said = holds(named, g.refDes);
            if (said != g.sheetMissing) faults << g.refDes + QStringLiteral(": named ") + QString::number(said);
        }
        // Standard error ends its lines as the system does.
        for (QString prompt : prompts)
            if (err && !err->contains(prompt.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))))
                faults << QStringLiteral("not on standard error: ") + prompt;
        return faults;
    }

private:
    // Whether the loaded design's account holds the part as left out.
    static bool leftOutInAccount(const Part& part) {
        const auto& items = LoadAccount::loaded.items;
        return !part.refDes.isEmpty() && std::any_of(items.cbegin(), items.cend(), [&](const LoadAccount::Item& item) {
            return item.outcome == LoadAccount::Outcome::Excluded && holds(item.what, part.refDes);
        });
    }
};

class NamedItems : public AccountedItems, public testing::WithParamInterface<NamedCase> {};

TEST_P(NamedItems, ArePrintedLeftOutByTheirMarkOrSaid) {
    const NamedCase& c = GetParam();
    // Parts titled by their letter codes are printed; these cases keep them out as before.
    if (c.untitledLeftOut)
        vb::SaveSetting(QStringLiteral("zelt"), QStringLiteral("Settings"), QStringLiteral("UntitledByLetter"), "0");
    Design design;
    QString path;
    if (c.list) {
        const TypedList list = c.list();
        design = list.design;
        openList(list.book, path = root.path() + QStringLiteral("/List.xlsx"));
        Spreadsheet::xlRunning.Quit();
    } else {
        design = c.design();
        if (c.source == Source::Altium) path = writeAltium(design, folder);
        if (c.source == Source::KiCad) path = writeKiCad(design, folder);
    }
    Outcome run;
    if (!path.isEmpty()) {
        run = zelt({"generate", "--doc", "pe3", "--layout", "edit", "--out", out(), path});
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        EXPECT_EQ(run.paths().size(), c.written ? 1 : 0) << run.out.toStdString();
        for (const QString& text : c.said)
            EXPECT_TRUE(run.err.contains(text)) << text.toStdString() << "\n" << run.err.toStdString();
        if (c.refused) {
            EXPECT_TRUE(run.err.contains(c.refused)) << run.err.toStdString();
        }
        if (c.said.isEmpty()) {
            EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        }
    }

    // The window's box after the same load says the same.
    frmMain* main = c.list                      ? loadList(c.list().book)
                    : c.source == Source::KiCad ? loadKiCad(path)
                    : c.source == Source::Dx    ? loadDx(design)
                    : c.source == Source::Pcad  ? loadPcad(design)
                                                : loadDesign(path);
    ASSERT_TRUE(main) << boxes.prompts().join('\n').toStdString();
    const QStringList prompts = boxes.prompts();
    EXPECT_EQ(prompts.size(), c.said.isEmpty() ? 0 : c.loadBoxes) << prompts.join('\n').toStdString();
    for (const QString& text : c.said)
        EXPECT_TRUE(prompts.join(u'\n').contains(text)) << text.toStdString();

    const PrintedDocument list = windowList(main, design);
    EXPECT_EQ(list.blocks.isEmpty(), !c.written);
    if (c.refused) {
        EXPECT_TRUE(boxes.prompts().join(u'\n').contains(c.refused)) << boxes.prompts().join(u'\n').toStdString();
    }
    Design printable;
    const QStringList faults = itemFaults(design, list, prompts, path.isEmpty() ? nullptr : &run.err, printable);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();

    // What is printed keeps every promise of the documents, among them that a group, and so a
    // symbol without its sheet, is nothing to buy.
    if (c.written) expectContentKept(main, printable);
    if (c.written && !c.list) expectWindchillKept(main, printable);
    boxes.answers = {vb::vbNo, vb::vbNo};
}

INSTANTIATE_TEST_SUITE_P(Designs, NamedItems, testing::ValuesIn(namedCases),
                         [](const testing::TestParamInfo<NamedCase>& info) {
                             return QString::fromLatin1(info.param.name).replace(u' ', u'_').toStdString();
                         });

// A document that no component entered because the load named those that would have is the
// generation's failure, saying why, in the window and on the command line; a document that is
// empty by the design's own notes is written as before.
class EmptyDocuments : public AccountedItems, public testing::WithParamInterface<bool> {};

TEST_P(EmptyDocuments, AreRefusedOnlyWhenTheLoadNamedTheirComponents) {
    const bool named = GetParam();
    const char* const refused = "не вошёл ни один компонент загруженной схемы (позиционные обозначения не по ЕСКД";
    Design design = allMistyped();
    if (!named) design.parts.clear();
    design.parts << resistor(QStringLiteral("R1"), QStringLiteral("10 кОм"), FixedNotes::kPrintedElement);
    const QString path = writeAltium(design, folder);
    for (const auto& [doc, title] :
         {std::pair{"sp", "«Спецификация»"}, std::pair{"vp", "«Ведомость покупных изделий»"}}) {
        const Outcome run = zelt({"generate", "--doc", doc, "--layout", "edit", "--out", out(), path});
        EXPECT_EQ(run.status, named ? 1 : 0) << doc << run.err.toStdString();
        EXPECT_EQ(run.paths().size(), named ? 0 : 1) << doc << run.out.toStdString();
        EXPECT_EQ(run.err.contains(
                      QStringLiteral("В документ %1 %2").arg(QString::fromUtf8(title), QString::fromUtf8(refused))),
                  named)
            << run.err.toStdString();
    }
    const Outcome listed = zelt({"generate", "--doc", "pe3", "--layout", "edit", "--out", out(), path});
    EXPECT_EQ(listed.paths().size(), 1) << listed.err.toStdString();

    frmMain* main = loadDesign(path);
    ASSERT_TRUE(main);
    boxes.shown.clear();
    Start::OutVpFor = QStringLiteral("2");
    main->tbMain_ButtonClick(QStringLiteral("vp"));
    const QString said = boxes.prompts().join(u'\n');
    EXPECT_EQ(Spreadsheet::xlRunning.Workbooks().Count(), named ? 0 : 1) << said.toStdString();
    EXPECT_EQ(said.contains(QString::fromUtf8(refused)), named) << said.toStdString();
    boxes.answers = {vb::vbNo, vb::vbNo};
}

INSTANTIATE_TEST_SUITE_P(NamedOrNot, EmptyDocuments, testing::Bool());

// The property over every design of the table, through every source a design of it comes in: its
// items as its author wrote them are each printed, left out by their own mark or named, and the
// command line names on standard error what the window's box names.
class EveryDesign : public AccountedItems, public testing::WithParamInterface<DesignRow> {
protected:
    // The loaded design read by the command line: its standard error, or nothing for a design that
    // lives only in a running CAD program.
    std::optional<QString> commandLineErr(const DesignRow& row) {
        if (row.dx || row.pcad) return std::nullopt;
        const Outcome run =
            zelt({"generate", "--doc", "pe3", "--layout", "edit", "--out", out(), DesignState::DesignFile()});
        EXPECT_EQ(run.paths().size(), 1) << run.err.toStdString();
        return run.err;
    }
};

TEST_P(EveryDesign, ItemsArePrintedLeftOutByTheirMarkOrNamed) {
    const DesignRow& row = GetParam();
    Design design;
    QStringList foreignNotes;
    frmMain* main = loadRow(row, design, foreignNotes);
    ASSERT_TRUE(main) << boxes.prompts().join('\n').toStdString();
    const QStringList prompts = boxes.prompts();
    const std::optional<QString> err = commandLineErr(row);
    Design printable;
    const QStringList faults = itemFaults(design, windowList(main, design), prompts, err ? &*err : nullptr, printable);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    boxes.answers = {vb::vbNo, vb::vbNo};
}

INSTANTIATE_TEST_SUITE_P(Table, EveryDesign, testing::ValuesIn(designRows()), designRowName);
INSTANTIATE_TEST_SUITE_P(Pcad, EveryDesign, testing::ValuesIn(pcadRows()), designRowName);

// The examples of every source, each the Altium example's design: nothing named, the command line
// silent and ending with 0.
class Examples : public AccountedItems, public testing::WithParamInterface<const char*> {
protected:
    // The example of that source copied and loaded as its user loads it; its file.
    QString loadExampleOf(const QString& source, frmMain*& main) {
        if (source == u"altium") {
            main = loadExample();
            return root.path() + QStringLiteral("/Example/Amplifier.PrjPcb");
        }
        const QString from = QStringLiteral(ZELT_SOURCE_DIR "/examples/") + source;
        const QString to = root.path() + u'/' + source;
        QDir().mkpath(to);
        for (const QString& name : QDir(from).entryList(QDir::Files))
            QFile::copy(from + u'/' + name, to + u'/' + name);
        if (source == u"kicad") {
            main = loadKiCad(to + QStringLiteral("/Amplifier.kicad_pro"));
            return to + QStringLiteral("/Amplifier.kicad_pro");
        }
        const QString book = to + QStringLiteral("/Amplifier.xlsx");
        Spreadsheet::xlRunning.Workbooks().Open(book, false);
        withDatabase();
        Start::Main();
        if (frmLoad* dialog = frmLoad::Loaded()) {
            dialog->tsLoad->setCurrentIndex(4);
            QTest::keyClick(dialog, Qt::Key_Return);
        }
        main = frmMain::Loaded();
        return book;
    }
};

TEST_P(Examples, ItemsArePrintedLeftOutByTheirMarkOrNamed) {
    const QString source = QString::fromLatin1(GetParam());
    const Design design = readAltium(QStringLiteral(ZELT_SOURCE_DIR "/examples/altium/Amplifier.PrjPcb"));
    frmMain* main = nullptr;
    const QString file = loadExampleOf(source, main);
    ASSERT_TRUE(main) << boxes.prompts().join('\n').toStdString();
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join('\n').toStdString();
    const Outcome run = zelt({"generate", "--doc", "pe3", "--layout", "edit", "--out", out(), file});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    Design printable;
    const QStringList faults = itemFaults(design, windowList(main, design), boxes.prompts(), &run.err, printable);
    EXPECT_TRUE(faults.isEmpty()) << faults.join("\n").toStdString();
    boxes.answers = {vb::vbNo, vb::vbNo};
}

INSTANTIATE_TEST_SUITE_P(Sources, Examples, testing::Values("altium", "kicad", "excel"));

// A KiCad 6 channel sheet whose R2 is 10 кОм in A1 and 22 кОм in A2: both printed, each under
// its own channel, and the list of purchased items buys each value once.
TEST_F(CommandLine, KiCadSixValuesPerPlacementArePrintedAndBoughtEach) {
    const QString path = kicad::writeSixChannels(folder);
    const Outcome run = zelt({"generate", "--doc", "pe3", "--doc", "vp", "--layout", "edit", "--out", out(), path});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("A2 (chan6.kicad_sch)")) << run.err.toStdString();
    ASSERT_EQ(run.paths().size(), 2) << run.out.toStdString();
    xl::Application app;
    QMap<QString, QStringList> rows; // by document: designators and quantity of each entry naming a value
    for (const QString& book : run.paths()) {
        const PrintedDocument doc = readDocument(*app.Workbooks().Open(book, true).ActiveSheet(), {});
        const QString kind = doc.allText.contains("Канал") ? "ПЭ3" : "ВП";
        for (const Block& block : doc.blocks)
            for (const Entry& e : block.entries)
                if (const auto m = QRegularExpression("\\d+ кОм").match(e.name); m.hasMatch())
                    rows[kind] << e.refDes.join(',') + u' ' + m.captured() + u' ' + QString::number(e.quantity);
    }
    app.Quit();
    EXPECT_EQ(rows.value("ПЭ3"), QStringList({"R2 10 кОм 1", "R2 22 кОм 1"}));
    EXPECT_EQ(rows.value("ВП"), QStringList({" 10 кОм 1", " 22 кОм 1"}));
}

// The kind of a component, by the latest version of its kind key: graphical items, net ties and
// standard parts kept out of the bill are left out by that mark, never named as mistyped
// designators; mechanical parts, net ties in the bill and jumpers are printed.
TEST_F(CommandLine, ComponentKindsOutOfTheBillAreLeftOutByTheirMark) {
    struct Kind {
        const char* refDes;
        const char* keys;
        const char* leftOut; // the account's mark, or nullptr for a printed element
    };
    const Kind kinds[] = {
        {"R1", "|COMPONENTKIND=0", nullptr},
        {"LOGO1", "|COMPONENTKIND=0|COMPONENTKINDVERSION2=2", "вид компонента: графический"},
        {"NT1", "|COMPONENTKINDVERSION2=3", nullptr},
        {"NT2", "|COMPONENTKINDVERSION2=4", "вид компонента: перемычка цепей вне перечня"},
        {"X1", "|COMPONENTKIND=1", nullptr},
        {"X2", "|COMPONENTKIND=0|COMPONENTKINDVERSION2=0|COMPONENTKINDVERSION3=6", nullptr},
        {"R2", "|COMPONENTKINDVERSION2=5", "вид компонента: стандартный вне перечня"},
        // A later version decides against an earlier one.
        {"R3", "|COMPONENTKINDVERSION2=5|COMPONENTKINDVERSION3=0", nullptr},
    };
    QStringList records{altium::sheet(0)};
    for (const Kind& kind : kinds) {
        const int owner = int(records.size());
        records << altium::component(QStringLiteral("LIB"), 1, QString::fromLatin1(kind.keys))
                << altium::designator(owner, QString::fromLatin1(kind.refDes), 100 + 10 * owner, 500)
                << altium::param(owner, QStringLiteral("TitAD"), QStringLiteral("Изделие ") + kind.refDes);
    }
    altium::Folder files;
    const QString path = files.writeSheet(QStringLiteral("Kinds.SchDoc"), records);

    const Outcome run = zelt({"generate", "--doc", "pe3", "--layout", "edit", "--out", out(), path});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    ASSERT_EQ(run.paths().size(), 1) << run.out.toStdString();
    xl::Application app;
    const PrintedDocument list = readDocument(*app.Workbooks().Open(run.paths()[0], true).ActiveSheet(), {});
    app.Quit();
    QStringList printed;
    for (const Block& block : list.blocks)
        for (const Entry& e : block.entries)
            printed << e.refDes;
    printed.sort();

    LoadAccount::Account account;
    ASSERT_TRUE(DesignSources::Load(path, {}, &account));
    QStringList expected, marks;
    for (const Kind& kind : kinds) {
        if (!kind.leftOut)
            expected << QString::fromLatin1(kind.refDes);
        else
            marks << QString::fromLatin1(kind.refDes) + u' ' + QString::fromUtf8(kind.leftOut);
    }
    expected.sort();
    EXPECT_EQ(printed, expected);
    QStringList leftOut;
    for (const LoadAccount::Item& item : account.items) {
        EXPECT_EQ(item.outcome, LoadAccount::Outcome::Excluded) << item.what.toStdString();
        leftOut << item.what + u' ' + item.detail;
    }
    EXPECT_EQ(leftOut, marks);
    EXPECT_TRUE(account.Text().isEmpty()) << account.Text().toStdString();
}

// A project's two variants are executions 01 and 02 beside the base design's 00: the list of
// elements names the parts each leaves out under its execution, the list of purchased items of an
// execution buys only the parts fitted in it, and --exec 01 makes the first variant's documents.
TEST_F(CommandLine, ProjectVariantsAreExecutions) {
    QStringList records{altium::sheet(0)};
    const auto place = [&](const char* refDes, const char* title, const char* value) {
        const int owner = int(records.size());
        records << altium::component(QStringLiteral("LIB"), 1, QStringLiteral("|UNIQUEID=U") + refDes)
                << altium::designator(owner, QString::fromLatin1(refDes), 100 + 10 * owner, 500)
                << altium::param(owner, QStringLiteral("TitAD"), QString::fromUtf8(title))
                << altium::param(owner, QStringLiteral("Value"), QString::fromUtf8(value));
    };
    place("C1", "Конденсатор", "0,1 мкФ");
    place("C5", "Конденсатор", "4,7 мкФ");
    place("R1", "Резистор", "10 кОм");
    place("R2", "Резистор", "10 кОм");
    altium::Folder files;
    files.writeSheet(QStringLiteral("Board.SchDoc"), records);
    const QString path =
        files.writeText(QStringLiteral("Board.PrjPcb"),
                        {"[Design]", "[Document1]", "DocumentPath=Board.SchDoc", "[Parameter1]", "Name=OBOZ",
                         "Value=АБВГ.468179.002 ПЭ3", "[ProjectVariant1]", "Description=Без C5",
                         "Variation1=Designator=C5|UniqueId=\\UC5|Kind=1|AlternatePart=", "[ProjectVariant2]",
                         "Description=Без R2", "Variation1=Designator=R2|UniqueId=\\UR2|Kind=1|AlternatePart="});

    const Outcome run = zelt({"generate", "--doc", "pe3", "--doc", "vp", "--layout", "edit", "--out", out(), path});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("01 — Без C5\n02 — Без R2"))) << run.err.toStdString();
    ASSERT_EQ(run.paths().size(), 2) << run.out.toStdString();
    const QStringList numbers{"00", "01", "02"};
    xl::Application app;
    const PrintedDocument list = readDocument(*app.Workbooks().Open(run.paths()[0], true).ActiveSheet(), numbers);
    EXPECT_TRUE(list.allText.contains(QStringLiteral("Переменные данные для исполнений")));
    // The parts each execution leaves out, by execution.
    QStringList notFitted;
    for (const Block& block : list.blocks)
        for (const Entry& e : block.entries)
            // The list breaks the note over two lines, "Не устана-" over "вливается".
            if (e.note.startsWith(QStringLiteral("Не устана"))) notFitted << block.heading + u' ' + e.refDes.join(u',');
    EXPECT_EQ(notFitted, QStringList({"АБВГ.468179.002-01 C5", "АБВГ.468179.002-02 R2"}));

    // One execution's purchased items: what it fits, no more.
    const auto bought = [&](const char* exec) {
        const QString folder = out() + u'/' + QString::fromLatin1(exec);
        const Outcome one =
            zelt({"generate", "--doc", "vp", "--exec", exec, "--layout", "edit", "--out", folder, path});
        EXPECT_EQ(one.status, 0) << one.err.toStdString();
        QStringList items; // the value and quantity of each entry
        if (one.paths().size() != 1) return items;
        static const QRegularExpression value(QStringLiteral("[\\d,]+ (мкФ|кОм)"));
        for (const Block& block : readDocument(*app.Workbooks().Open(one.paths()[0], true).ActiveSheet(), {}).blocks)
            for (const Entry& e : block.entries)
                items << value.match(e.name).captured() + u' ' + QString::number(e.quantity);
        items.sort();
        return items;
    };
    EXPECT_EQ(bought("00"), QStringList({"0,1 мкФ 1", "10 кОм 2", "4,7 мкФ 1"}));
    EXPECT_EQ(bought("01"), QStringList({"0,1 мкФ 1", "10 кОм 2"}));
    EXPECT_EQ(bought("02"), QStringList({"0,1 мкФ 1", "10 кОм 1", "4,7 мкФ 1"}));
    app.Quit();
}

// A list without a designation names its specification after itself with the code "СП", never
// with the list's own name: --overwrite replaces the earlier run's specification and leaves the
// list as it was; without it the next name is taken.
TEST_F(CommandLine, OverwriteNeverReplacesTheList) {
    ASSERT_TRUE(loadList(typedLists().at(0).book));
    const QString list = root.path() + QStringLiteral("/List.xlsx");
    const QString specification = root.path() + QStringLiteral("/List СП.xlsx");
    const QByteArray before = fileHash(list);
    for (int run = 0; run < 2; ++run) {
        const Outcome made = zelt({"generate", "--doc", "sp", "--overwrite", list});
        EXPECT_EQ(made.paths(), QStringList{specification}) << made.err.toStdString();
    }
    const Outcome kept = zelt({"generate", "--doc", "sp", list});
    EXPECT_EQ(kept.paths(), QStringList{root.path() + QStringLiteral("/List СП (2).xlsx")}) << kept.err.toStdString();
    EXPECT_EQ(fileHash(list), before);
    QStringList names = filesIn(root.path()).filter(QStringLiteral("List"));
    names.sort();
    EXPECT_EQ(names, (QStringList{"List СП (2).xlsx", "List СП.xlsx", "List.xlsx"}));
    boxes.answers = {vb::vbNo, vb::vbNo};
}

// A KiCad sheet whose parts carry no Title: a part whose letter code the library names is printed
// under that kind beside its value, the titles made are named once and the run succeeds; a letter
// code neither letter table gives a kind stays untitled and fails the run as before; with the setting "не
// включать в документы" nothing is made and the run is what it was before titles were made.
TEST_F(CommandLine, UntitledPartsAreNamedByTheirLetterCodes) {
    const auto write = [&](const QString& name, const QList<std::pair<QString, QString>>& parts) {
        QString text =
            kicad::header(20211123, QStringLiteral("10000000-0000-0000-0000-0000000000%1").arg(parts.size()));
        double x = 20;
        for (const auto& [refDes, value] : parts) {
            QList<std::pair<QString, QString>> fields{{QStringLiteral("Value"), value}};
            if (refDes == u"XS1") fields << std::pair{QStringLiteral("Title"), QStringLiteral("No Title")};
            text += kicad::symbol(QStringLiteral("own:R"), 1, x += 10, 50, refDes, fields);
        }
        QFile file(folder.path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write((text + kicad::footer()).toUtf8()) > 0);
        return folder.path(name);
    };
    const QString lettered =
        write(QStringLiteral("lettered.kicad_sch"),
              {{"R1", "10k"}, {"C1", "0.1u"}, {"L6", "470ns"}, {"DD1", "КР1533ЛА3"}, {"XS1", "x"}});
    Outcome run = zelt({"generate", "--doc", "pe3", "--doc", "sp", "--doc", "vp", "--out", out(), lettered});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    ASSERT_EQ(run.paths().size(), 3) << run.err.toStdString();
    EXPECT_EQ(run.err.count(QStringLiteral("Наименование составлено по букве позиционного обозначения — 4: ")), 1)
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("заполните в схеме параметр «Title»")));
    xl::Application app;
    const PrintedDocument pe3 = readDocument(*app.Workbooks().Open(run.paths()[0], true).ActiveSheet(), {});
    app.Quit();
    QMap<QString, QString> names;
    for (const Block& block : pe3.blocks)
        for (const Entry& entry : block.entries)
            for (const QString& refDes : entry.refDes)
                names[refDes] = entry.name;
    // The value through the value rules, kept as typed where its unit is not the letter code's; the
    // library symbol ("own:R") is no type of any of them.
    const QMap<QString, QString> expected{{"R1", "Резистор 10 кОм"},
                                          {"C1", "Конденсатор 0,1 мкФ"},
                                          {"L6", "Дроссель 470ns"},
                                          {"DD1", "Микросхема КР1533ЛА3"}};
    EXPECT_EQ(names, expected);

    // A chip drawn with another standard's code is printed under its kind, the notice giving its ESKD
    // designator; a code neither table knows stays untitled and fails the run.
    const QString foreign = write(QStringLiteral("foreign.kicad_sch"), {{"R1", "10k"}, {"U1", "LM358"}, {"ZZ1", "x"}});
    run = zelt({"generate", "--doc", "pe3", "--out", out(), foreign});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Компоненты без наименования — 1: заполните в схеме параметр "
                                                "«Title»:\nлист foreign.kicad_sch: ZZ1")))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(
        QStringLiteral("Вид определён по буквенному коду не по ЕСКД — 1: U1 → DA1 или DD1 (микросхема)")))
        << run.err.toStdString();

    vb::SaveSetting(QStringLiteral("zelt"), QStringLiteral("Settings"), QStringLiteral("UntitledByLetter"), "0");
    run = zelt({"generate", "--doc", "pe3", "--out", out(), lettered});
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(run.err.contains(QStringLiteral("Наименование составлено"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Компоненты без наименования — 4")));
    EXPECT_TRUE(run.paths().isEmpty());
}

// With the setting that leaves parts without a title out, the documents are byte for byte those of
// the same design with those parts taken out by hand, as the program wrote them before it titled
// such parts by their letter codes; titled so, the parts are printed and bought.
TEST_F(CommandLine, UntitledPartsLeftOutGiveTheDocumentsOfTheDesignWithoutThem) {
    const Design titled = smallDesign(QStringLiteral("untitled left out"), QStringLiteral("АБВГ.468179.031 ПЭ3"));
    Design whole = titled;
    whole.parts << Part{"R9", {}, "С2-33Н-0,25", "47 кОм", "ОЖ0.467.093 ТУ", {}}
                << Part{"DD9", {}, "К1533ТМ2", {}, "бК0.348.806 ТУ", {}};
    // Each set of documents in a folder of its own, at one source date, by file name.
    const auto documents = [&](const QString& design, const QString& into, Outcome& run) {
        run = zelt({"generate", "--doc", "pe3", "--doc", "sp", "--doc", "vp", "--layout", "print", "--out",
                    out() + into, design},
                   zeltProgram(), {{"SOURCE_DATE_EPOCH", "1700000000"}});
        QMap<QString, QByteArray> hashes;
        for (const QString& path : run.paths())
            hashes.insert(QFileInfo(path).fileName(), fileHash(path));
        return hashes;
    };
    for (const bool kicad : {false, true}) {
        SCOPED_TRACE(kicad ? "KiCad" : "Altium");
        vb::SaveSetting(QStringLiteral("zelt"), QStringLiteral("Settings"), QStringLiteral("UntitledByLetter"), "1");
        altium::Folder byHand, asDrawn;
        const auto write = [&](const Design& d, altium::Folder& f) {
            return kicad ? writeKiCad(d, f) : writeAltium(d, f);
        };
        const QString source = kicad ? "/kicad" : "/altium";
        Outcome run;
        const QMap<QString, QByteArray> expected = documents(write(titled, byHand), source + "/by-hand", run);
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        ASSERT_EQ(expected.size(), 3) << run.err.toStdString();
        const QString design = write(whole, asDrawn);
        const QMap<QString, QByteArray> lettered = documents(design, source + "/lettered", run);
        EXPECT_EQ(lettered.keys(), expected.keys());
        for (auto it = lettered.cbegin(); it != lettered.cend(); ++it)
            EXPECT_NE(*it, expected.value(it.key())) << it.key().toStdString();

        vb::SaveSetting(QStringLiteral("zelt"), QStringLiteral("Settings"), QStringLiteral("UntitledByLetter"), "0");
        EXPECT_EQ(documents(design, source + "/left-out", run), expected);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(run.err.contains(QStringLiteral("Компоненты без наименования — 2"))) << run.err.toStdString();
    }
}

// ---- As a release pipeline runs it ----

// The program run by bash, whose redirection `redirect` gives it the standard output of the case;
// its arguments as given (the database of the test named).
Outcome throughShell(const QString& redirect, const QStringList& args) {
    return finish(startProgram(QStringList{"-c", "exec \"$@\" " + redirect, "zelt"} + args, "/bin/bash", {}));
}

// compare as a gate: a design of which a file was not read is no comparison, whatever its list
// holds: nothing counted on standard output, 2.
TEST_F(CommandLine, CompareOfADesignNotReadEndsWithTwo) {
    const QString list = QStringLiteral(ZELT_SOURCE_DIR "/examples/excel/Amplifier.xlsx");
    const QString folder = root.path() + QStringLiteral("/unread");
    ASSERT_TRUE(QDir().mkpath(folder));
    const auto written = [&](const char* name, const QByteArray& bytes) {
        QFile file(folder + u'/' + QString::fromLatin1(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    };
    // The KiCad example with its root sheet saved by a KiCad after 9.
    const QString kicad = root.path() + QStringLiteral("/kicad");
    ASSERT_TRUE(QDir().mkpath(kicad));
    for (const char* name : {"Amplifier.kicad_pro", "Amplifier.kicad_sch", "Channel.kicad_sch", "Power.kicad_sch"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZELT_SOURCE_DIR "/examples/kicad/") + name, kicad + u'/' + name));
    {
        QFile root(kicad + QStringLiteral("/Amplifier.kicad_sch"));
        ASSERT_TRUE(root.open(QIODevice::ReadWrite));
        QByteArray text = root.readAll();
        text.replace("(version 20231120)", "(version 20991231)");
        root.resize(0);
        root.write(text);
    }
    const struct {
        const char* name;
        QString design;
    } cases[] = {
        {"a sheet that is no sheet", written("Broken.SchDoc", "not a schematic\r\n")},
        {"a binary sheet cut short", written("Cut.SchDoc", QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))},
        {"a project naming no sheet", written("Empty.PrjPcb", "[Design]\r\nVersion=1.0\r\nHierarchyMode=0\r\n")},
        {"a project whose sheets are missing",
         written("Missing.PrjPcb", "[Design]\r\nVersion=1.0\r\n[Document1]\r\nDocumentPath=Gone.SchDoc\r\n")},
        {"KiCad newer than 9", kicad + QStringLiteral("/Amplifier.kicad_pro")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = zelt({"compare", c.design, list});
        EXPECT_EQ(run.status, 2) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("Сравнение не выполнено"))) << run.err.toStdString();
    }
}

// Sheets of two designs written with --overwrite into one folder: each keeps its own file, and a
// design's sheet written again replaces only its own.
TEST_F(CommandLine, WindchillSheetsOfTwoDesignsKeepTheirFiles) {
    const QString first = copyExample();
    const QString other = root.path() + QStringLiteral("/Other");
    ASSERT_TRUE(QDir().mkpath(other));
    for (const char* name : {"Top.SchDoc", "Power.SchDoc", "Channel.SchDoc"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(ZELT_SOURCE_DIR "/examples/altium/") + name, other + u'/' + name));
    {
        QFile example(QStringLiteral(ZELT_SOURCE_DIR "/examples/altium/Amplifier.PrjPcb"));
        ASSERT_TRUE(example.open(QIODevice::ReadOnly));
        QByteArray text = example.readAll();
        // The designation alone (the first parameter) names another design.
        const qsizetype at = text.indexOf("468179.001");
        ASSERT_GE(at, 0);
        text.replace(at, 10, "468179.002");
        QFile project(other + QStringLiteral("/Amplifier.PrjPcb"));
        ASSERT_TRUE(project.open(QIODevice::WriteOnly));
        project.write(text);
    }
    const QString second = other + QStringLiteral("/Amplifier.PrjPcb");
    const QStringList args{"generate", "--doc", "windchill", "--exec", "01", "--overwrite", "--out", out()};
    const Outcome a = zelt(args + QStringList{first});
    const Outcome b = zelt(args + QStringList{second});
    const Outcome again = zelt(args + QStringList{first});
    for (const Outcome* run : {&a, &b, &again})
        EXPECT_EQ(run->status, 0) << run->err.toStdString();
    EXPECT_EQ(a.paths(), QStringList{out() + QStringLiteral("/PT01.xlsx")});
    EXPECT_EQ(b.paths(), QStringList{out() + QStringLiteral("/АБВГ.468179.002 PT01.xlsx")});
    EXPECT_TRUE(b.err.contains(QStringLiteral("не лист Windchill проекта АБВГ.468179.002"))) << b.err.toStdString();
    EXPECT_EQ(again.paths(), a.paths());
    EXPECT_TRUE(again.err.isEmpty()) << again.err.toStdString();
    EXPECT_EQ(filesIn(out()), (QStringList{"PT01.xlsx", "АБВГ.468179.002 PT01.xlsx"}));
    // The sheet inside keeps its name.
    EXPECT_EQ(activeSheetName(b.paths().value(0)), QStringLiteral("PT01"));
}

// A PDF where the program's fonts are not installed: none at all is a failure that names the font
// and the packages, the workbook written all the same; another family standing in is a notice that
// names both.
TEST_F(CommandLine, PdfWithoutTheProgramsFonts) {
    const QString example = copyExample();
    const QString dejavu = QStringLiteral("/usr/share/fonts/truetype/dejavu");
    if (!QFileInfo(dejavu).isDir()) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    const struct {
        const char* name;
        QString dirs;
        int status;
        const char* said;
        bool pdf;
    } cases[] = {
        {"none", {}, 1, "установите пакет fonts-liberation / fonts-crosextra-carlito", false},
        {"dejavu", "<dir>" + dejavu + "</dir>", 0, "Шрифт «Arial» не установлен, вместо него — «DejaVu", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = root.path() + u'/' + QString::fromLatin1(c.name);
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile config(folder + QStringLiteral("/fonts.conf"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(("<?xml version=\"1.0\"?><fontconfig>" + c.dirs + "<cachedir>" + folder + "/cache</cachedir>" +
                      "</fontconfig>")
                         .toUtf8());
        config.close();
        const QString docs = folder + QStringLiteral("/docs");
        const Outcome run =
            zelt({"generate", "--doc", "pe3", "--format", "xlsx", "--format", "pdf", "--out", docs, example},
                 zeltProgram(), {{"FONTCONFIG_FILE", config.fileName()}});
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.said))) << run.err.toStdString();
        const QStringList written = filesIn(docs);
        EXPECT_EQ(written.filter(QStringLiteral(".xlsx")).size(), 1) << written.join(' ').toStdString();
        EXPECT_EQ(written.filter(QStringLiteral(".pdf")).size(), c.pdf ? 1 : 0) << written.join(' ').toStdString();
        EXPECT_EQ(run.paths().size(), written.size()) << run.out.toStdString();
    }
}

// A run ended by SIGTERM, SIGINT or SIGHUP at any step of its write removes its temporary and
// leaves the old document as it was; one a SIGKILL left goes with the next run into the folder,
// while a live run's temporary there stays.
TEST_F(CommandLine, ASignalWhileWritingLeavesNoTemporary) {
    const QString example = copyExample();
    const QStringList args{"generate", "--doc", "pe3", "--overwrite", "--out", out(), example};
    const Outcome first = zelt(args);
    ASSERT_EQ(first.paths().size(), 1) << first.err.toStdString();
    const QString document = first.paths()[0];
    const QByteArray old = fileHash(document);
    const auto hidden = [&] {
        return QDir(out())
            .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)
            .filter(QRegularExpression(QStringLiteral("^\\.")));
    };
    // The signals end the program as they end any: not ignored because the test's runner ignores them.
    std::vector<std::pair<int, void (*)(int)>> dispositions;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        dispositions.emplace_back(signal, std::signal(signal, SIG_DFL));
    const auto restored = qScopeGuard([&] {
        for (const auto& [signal, previous] : dispositions)
            std::signal(signal, previous);
    });
    // A run paused at the step of its write, once its temporary is there besides `before`.
    const auto paused = [&](const char* step, const QStringList& before) {
        QProcess* run = start(args, zeltProgram(), {{"ZELT_TEST_PAUSE_WRITE", QString::fromLatin1(step)}});
        QElapsedTimer waited;
        waited.start();
        while (hidden().size() <= before.size() && waited.elapsed() < 120000 && run->state() != QProcess::NotRunning)
            QThread::msleep(10);
        return run;
    };
    const auto ended = [](QProcess* run, int signal) {
        ::kill(pid_t(run->processId()), signal);
        run->waitForFinished(120000);
        const bool bySignal = run->exitStatus() == QProcess::CrashExit;
        delete run;
        return bySignal;
    };
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        for (const char* step : {"created", "written", "placing"}) {
            SCOPED_TRACE(std::string(strsignal(signal)) + " " + step);
            QProcess* run = paused(step, {});
            ASSERT_EQ(hidden().size(), 1);
            EXPECT_TRUE(ended(run, signal));
            EXPECT_EQ(hidden(), QStringList());
            EXPECT_EQ(fileHash(document), old);
        }
    QProcess* killed = paused("written", {});
    EXPECT_TRUE(ended(killed, SIGKILL));
    const QStringList left = hidden();
    ASSERT_EQ(left.size(), 1);
    // Made before the next run began, as a killed run's is.
    const QByteArray leftPath = QFile::encodeName(out() + u'/' + left[0]);
    const timeval times[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
    ASSERT_EQ(::utimes(leftPath.constData(), times), 0);
    QProcess* live = paused("written", left);
    const QStringList both = hidden();
    ASSERT_EQ(both.size(), 2);
    const Outcome next = zelt({"generate", "--doc", "sp", "--out", out(), example});
    EXPECT_EQ(next.status, 0) << next.err.toStdString();
    QStringList liveOnly = both;
    liveOnly.removeOne(left[0]);
    EXPECT_EQ(hidden(), liveOnly);
    EXPECT_TRUE(ended(live, SIGTERM));
    EXPECT_EQ(hidden(), QStringList());
    EXPECT_EQ(fileHash(document), old);
}

// Standard output that takes nothing (a full disk, a closed stream) loses what the program printed:
// a failure, said on standard error; the documents written stay.
TEST_F(CommandLine, StandardOutputThatTakesNothingIsAFailure) {
    const QString example = copyExample();
    const QString list = QStringLiteral(ZELT_SOURCE_DIR "/examples/excel/Amplifier.xlsx");
    for (const char* redirect : {">/dev/full", ">&-"}) {
        SCOPED_TRACE(redirect);
        const QString docs = out() + u'/' + QString::fromLatin1(redirect).remove(QRegularExpression("[^a-z]"));
        const struct {
            QStringList args;
            int status;
        } cases[] = {
            {{zeltProgram(), "generate", "--db", programDatabase(), "--doc", "pe3", "--out", docs, example}, 1},
            {{zeltProgram(), "compare", "--db", programDatabase(), example, list}, 2},
            {{zeltProgram(), "--version"}, 1},
            {{zeltProgram(), "help", "compare"}, 1},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.args.value(1).toStdString());
            const Outcome run = throughShell(QString::fromLatin1(redirect), c.args);
            EXPECT_EQ(run.status, c.status) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(QStringLiteral("Не удалось записать в стандартный вывод")))
                << run.err.toStdString();
        }
        EXPECT_EQ(filesIn(docs).size(), 1);
    }
}

// With no argument the windows open only where a display shows them: a platform that draws
// nowhere, or a display that does not answer, is a usage error in the user's words, with no line
// of Qt's.
TEST_F(CommandLine, NoArgumentWithoutADisplayIsAUsageError) {
    int unused = 90;
    while (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(unused)))
        ++unused;
    const QString dead = QStringLiteral(":%1").arg(unused);
    const QList<QList<std::pair<QString, QString>>> cases{
        {{"QT_QPA_PLATFORM", "offscreen"}},
        {{"DISPLAY", dead}},
        {{"DISPLAY", dead}, {"QT_QPA_PLATFORM", "xcb"}},
        {{"WAYLAND_DISPLAY", "wayland-none"}, {"XDG_RUNTIME_DIR", root.path()}},
        // The seed is Qt's to complain of before the program runs: the launcher the user starts takes it away.
        {{"DISPLAY", dead}, {"QT_HASH_SEED", "1"}},
    };
    for (const auto& vars : cases)
        for (const char* program : {"/zelt", "/zelt-app"}) {
            if (vars.back().first == u"QT_HASH_SEED" && program != std::string_view("/zelt")) continue;
            SCOPED_TRACE(program + (": " + vars.front().first + "=" + vars.front().second).toStdString());
            const Outcome run = zelt({}, QStringLiteral(ZELT_BUILD_DIR) + QLatin1String(program), vars);
            EXPECT_EQ(run.status, 2);
            EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
            EXPECT_TRUE(run.err.startsWith(QString::fromUtf8(::CommandLine::kNoDisplay))) << run.err.toStdString();
            EXPECT_FALSE(run.err.contains(QRegularExpression(QStringLiteral("[Qq]t|QT_")))) << run.err.toStdString();
        }
    // Qt's word on a seed the caller set reaches nobody either.
    const Outcome run =
        zelt({"generate", "--doc", "pe3", "--out", out(), copyExample()}, zeltProgram(), {{"QT_HASH_SEED", "1"}});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
}

// --exec given twice: the lists joined, as one list.
TEST_F(CommandLine, ExecutionListsGivenTwiceAreJoined) {
    const QString example = copyExample();
    const Outcome run = zelt(
        {"generate", "--doc", "gsp", "--exec", "01", "--exec", "02,01", "--layout", "print", "--out", out(), example});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.paths().size(), 1) << run.out.toStdString();
}

// A folder whose name is not UTF-8 (windows-1251 bytes, as an archive made on Windows unpacks): the
// design read from it, its documents written beside it and their paths printed as its bytes.
TEST_F(CommandLine, AFolderNamedInAnotherEncodingIsReadAndWritten) {
    const QString example = copyExample();
    // "Проект" in windows-1251.
    const QByteArray folder = QFile::encodeName(root.path()) + "/\xCF\xF0\xEE\xE5\xEA\xF2";
    ASSERT_EQ(::rename(QFile::encodeName(QFileInfo(example).absolutePath()).constData(), folder.constData()), 0);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral("/bin/bash"), {"-c",
                                                "exec \"$0\" generate --db \"$1\" --doc pe3 \"$(printf "
                                                "'%s/\\317\\360\\356\\345\\352\\362' \"$2\")/Amplifier.PrjPcb\"",
                                                zeltProgram(), programDatabase(), root.path()});
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QByteArray printed = process.readAllStandardOutput();
    EXPECT_TRUE(printed.startsWith(folder + '/') && printed.endsWith(".xlsx\n")) << printed.toStdString();
    EXPECT_EQ(::access(printed.trimmed().constData(), F_OK), 0) << printed.toStdString();
}

} // namespace
