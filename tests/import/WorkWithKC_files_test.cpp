// The files of a KiCad design as the system has them, whatever names the design gives them: a sheet
// reached under two names is one file whose edits are all written, a write-back killed between its
// renames with a sheet in a folder of its own is completed by the next load, and a design that asks
// more work than any real one is refused within bounded memory and processor time.
#include "common/BoundedChild.h"
#include "import/KiCadTestSupport.h"

#include "common/SyscallWatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fstream>
#include <functional>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace kicad;

const QString Root = QStringLiteral("10000000-0000-0000-0000-000000000001");
const QString Sheet1 = QStringLiteral("20000000-0000-0000-0000-000000000001");
const QString Sheet2 = QStringLiteral("20000000-0000-0000-0000-000000000002");
const QString RootPath = u'/' + Root;

class KiCadFiles : public LoadTest {
protected:
    void writeBack() {
        int nDoc = 0, nComps = 0, nAttrs = 0;
        ASSERT_TRUE(WorkWithKC::AttributesToKC(prods, notes, nDoc, nComps, nAttrs));
        WorkWithKC::SaveChangedFiles();
    }
    QString title(const QString& ref) const { return comp(ref) ? comp(ref)->aTitle() : QStringLiteral("none"); }

    // What loading `path` told the user, run in a child whose address space may grow by a
    // gigabyte and whose work may take half a minute of processor time, whatever the machine's
    // load; an alarm at ten times that guards a hang. "killed" when it did not end by itself.
    QString loadBounded(const QString& path) {
        return test::inBoundedChild(rlim_t(1) << 30, 30, [&] {
            load(path);
            return boxText().toUtf8() + "\ncomponents: " + QByteArray::number(qsizetype(comps().size()));
        });
    }
};

// The root places one sheet file twice under two names: a link beside it, or the same folder
// reached through a link. Two symbols, each edited through another placement: both edits are kept.
TEST_F(KiCadFiles, ASheetUnderTwoNamesIsOneFileAndKeepsEveryEdit) {
    struct Case {
        const char* name;
        const char* first;
        const char* second;
        std::function<bool(const QString& folder)> link;
    };
    const Case cases[] = {
        {"a link to the sheet", "s.kicad_sch", "t.kicad_sch",
         [](const QString& folder) {
             return QFile::link(QStringLiteral("s.kicad_sch"), folder + QStringLiteral("/t.kicad_sch"));
         }},
        {"a folder reached through a link", "sub/s.kicad_sch", "common/s.kicad_sch",
         [](const QString& folder) { return QFile::link(QStringLiteral("sub"), folder + QStringLiteral("/common")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString home = folder.path(QString::fromLatin1(c.name).replace(u' ', u'_'));
        ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/sub")));
        ASSERT_TRUE(c.link(home));
        const QString sheetFile = home + u'/' + QLatin1String(c.first);
        QFile sheetOut(sheetFile);
        ASSERT_TRUE(sheetOut.open(QIODevice::WriteOnly));
        sheetOut.write((header(20231120, "30000000-0000-0000-0000-000000000001") +
                        symbol("own:R", 1, 60, 60, "C1", {{"Title", "Конденсатор"}},
                               {{RootPath + u'/' + Sheet1, "C1", "1"}, {RootPath + u'/' + Sheet2, "C2", "1"}}) +
                        symbol("own:R", 1, 80, 60, "D1", {{"Title", "Диод"}},
                               {{RootPath + u'/' + Sheet1, "D1", "1"}, {RootPath + u'/' + Sheet2, "D2", "1"}}) +
                        ")\n")
                           .toUtf8());
        sheetOut.close();
        QFile rootOut(home + QStringLiteral("/top.kicad_sch"));
        ASSERT_TRUE(rootOut.open(QIODevice::WriteOnly));
        rootOut.write((header(20231120, Root) + sheet("One", QLatin1String(c.first), Sheet1, 60, 100, RootPath, "2") +
                       sheet("Two", QLatin1String(c.second), Sheet2, 120, 100, RootPath, "3") + footer())
                          .toUtf8());
        rootOut.close();

        load(home + QStringLiteral("/top.kicad_sch"));
        ASSERT_TRUE(comp("C1") && comp("D2")) << boxText().toStdString();
        EXPECT_EQ(WorkWithKC::DesignFiles().size(), 2) << WorkWithKC::DesignFiles().join(' ').toStdString();
        comp("C1")->aTitle("Конденсатор керамический");
        comp("D2")->aTitle("Диод Шоттки");
        writeBack();

        load(home + QStringLiteral("/top.kicad_sch"));
        for (const char* ref : {"C1", "C2"})
            EXPECT_EQ(title(QLatin1String(ref)), "Конденсатор керамический") << ref;
        for (const char* ref : {"D1", "D2"})
            EXPECT_EQ(title(QLatin1String(ref)), "Диод Шоттки") << ref;
        EXPECT_TRUE(QFileInfo(home + u'/' + QLatin1String(c.second)).isSymLink() ||
                    QFileInfo(home + QStringLiteral("/common")).isSymLink())
            << "the link stays a link";
    }
}

// The root and one sheet in the project's folder, a shared sheet placed from "../lib"; the
// write-back dies before the shared sheet's rename. The next load completes it: every file new,
// nothing said against the shared sheet, no temporary left beside it.
TEST_F(KiCadFiles, AWriteBackKilledBeforeASheetOutsideTheFolderIsCompletedByTheNextLoad) {
    const QString project = folder.path(QStringLiteral("proj"));
    const QString lib = folder.path(QStringLiteral("lib"));
    ASSERT_TRUE(QDir().mkpath(project) && QDir().mkpath(lib));
    const auto put = [](const QString& path, const QString& text) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) > 0;
    };
    const QString top = project + QStringLiteral("/top.kicad_sch");
    ASSERT_TRUE(put(top, header(20231120, Root) +
                             symbol("own:R", 1, 35, 35, "R1", {{"Title", "Резистор"}}, {{RootPath, "R1", "1"}}) +
                             sheet("A", "a.kicad_sch", Sheet1, 60, 100, RootPath, "2") +
                             sheet("B", "../lib/b.kicad_sch", Sheet2, 120, 100, RootPath, "3") + footer()));
    ASSERT_TRUE(
        put(project + QStringLiteral("/a.kicad_sch"),
            header(20231120, "30000000-0000-0000-0000-000000000001") +
                symbol("own:R", 1, 60, 60, "R2", {{"Title", "Резистор"}}, {{RootPath + u'/' + Sheet1, "R2", "1"}}) +
                ")\n"));
    ASSERT_TRUE(put(lib + QStringLiteral("/b.kicad_sch"), header(20231120, "30000000-0000-0000-0000-000000000002") +
                                                              symbol("own:R", 1, 60, 60, "R3", {{"Title", "Резистор"}},
                                                                     {{RootPath + u'/' + Sheet2, "R3", "1"}}) +
                                                              ")\n"));

    load(top);
    ASSERT_TRUE(comp("R1") && comp("R2") && comp("R3")) << boxText().toStdString();
    for (const char* ref : {"R1", "R2", "R3"})
        comp(QLatin1String(ref))->aTitle("Резистор новый");
    int nDoc = 0, nComps = 0, nAttrs = 0;
    ASSERT_TRUE(WorkWithKC::AttributesToKC(prods, notes, nDoc, nComps, nAttrs));
    const pid_t child = ::fork();
    if (child == 0) {
        testing_support::killBeforeRenameTo("/b.kicad_sch");
        try {
            WorkWithKC::SaveChangedFiles();
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the write-back did not die at the rename";
    ASSERT_FALSE(QFileInfo(lib + QStringLiteral("/b.kicad_sch")).size() == 0);

    boxes.shown.clear();
    load(top);
    EXPECT_FALSE(boxText().contains(QStringLiteral("не выполнен"))) << boxText().toStdString();
    EXPECT_TRUE(boxText().contains(QStringLiteral("Прерванная запись файлов завершена"))) << boxText().toStdString();
    for (const char* ref : {"R1", "R2", "R3"})
        EXPECT_EQ(title(QLatin1String(ref)), "Резистор новый") << ref;
    EXPECT_EQ(QDir(lib).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("b.kicad_sch")});
    EXPECT_EQ(QDir(project).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("a.kicad_sch"), QStringLiteral("top.kicad_sch")}));
}

// Designs small on disk that ask gigabytes and minutes: a sheet placing 64 times a sheet that
// places 64 times a sheet of 4,000 symbols (sixteen million placed symbols), a root sheet of
// one-letter words, a root sheet and a project file larger than any real one. Each is refused
// with a box in Russian naming the file, within the bounds of memory and processor time.
TEST_F(KiCadFiles, ADesignAskingMoreWorkThanAnyRealOneIsRefused) {
    const auto put = [&](const QString& name, const QByteArray& bytes) {
        QFile file(folder.path(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    const auto sparse = [&](const QString& name, qint64 size) {
        QFile file(folder.path(name));
        return file.open(QIODevice::WriteOnly) && file.write("(") == 1 && file.resize(size);
    };
    const auto placing = [](const QString& uuid, const QString& file, const QString& parentPath) {
        QString text = header(20231120, uuid);
        for (int i = 0; i < 64; ++i)
            text += sheet(QStringLiteral("S%1").arg(i), file,
                          QStringLiteral("60000000-0000-0000-0000-%1").arg(i, 12, 10, QLatin1Char('0')), 10, 10,
                          parentPath, QString::number(i + 2));
        return (text + footer()).toUtf8();
    };
    QString big = header(20231120, "70000000-0000-0000-0000-000000000001");
    for (int i = 0; i < 4000; ++i)
        big += symbol("own:R", 1, 10, 10, QStringLiteral("R%1").arg(i + 1), {});
    ASSERT_TRUE(put("amp.kicad_sch", placing(Root, "mid.kicad_sch", RootPath)) &&
                put("mid.kicad_sch", placing("80000000-0000-0000-0000-000000000001", "big.kicad_sch", RootPath)) &&
                put("big.kicad_sch", (big + ")\n").toUtf8()));
    QByteArray words = "(kicad_sch (version 20231120)";
    words += QByteArray(40 << 20, 'a').replace("aa", "a ");
    ASSERT_TRUE(put("words.kicad_sch", words + ')'));
    ASSERT_TRUE(sparse("huge.kicad_sch", qint64(499) << 20));
    const QByteArray small = header(20231120, Root).toUtf8() + symbol("own:R", 1, 10, 10, "R1", {}).toUtf8() + ")\n";
    ASSERT_TRUE(put("pro.kicad_sch", small) && sparse("pro.kicad_pro", qint64(400) << 20));

    const struct {
        const char* file;
        const char* says;
    } cases[] = {
        {"amp.kicad_sch", "amp.kicad_sch: проект не читается: символов на всех размещениях листов больше"},
        {"words.kicad_sch", "words.kicad_sch: файл повреждён (слишком много элементов"},
        {"huge.kicad_sch", "huge.kicad_sch не прочитан: файл слишком велик"},
        {"pro.kicad_sch", "pro.kicad_pro не прочитан: файл слишком велик"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString said = loadBounded(folder.path(QLatin1String(c.file)));
        EXPECT_TRUE(said.contains(QString::fromUtf8(c.says))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("bad_alloc")));
    }
}

// Something under the project file's name beside the root sheet that is no file to read: the load
// names it and why, and reads the sheets.
TEST_F(KiCadFiles, AProjectNameHoldingNoFileIsNamed) {
    const struct {
        const char* name;
        std::function<bool(const QString& path)> make;
        const char* says;
    } cases[] = {
        {"a pipe", [](const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0; },
         "это не обычный файл"},
        {"a dangling link", [](const QString& path) { return QFile::link(QStringLiteral("gone.kicad_pro"), path); },
         "файл не найден"},
        {"a folder", [](const QString& path) { return QDir().mkdir(path); }, "не прочитан"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString home = folder.path(QString::fromLatin1(c.name).replace(u' ', u'_'));
        ASSERT_TRUE(QDir().mkpath(home));
        QFile root(home + QStringLiteral("/p.kicad_sch"));
        ASSERT_TRUE(root.open(QIODevice::WriteOnly));
        root.write((header(20231120, Root) + symbol("own:R", 1, 35, 35, "R1", {}, {{RootPath, "R1", "1"}}) + footer())
                       .toUtf8());
        root.close();
        ASSERT_TRUE(c.make(home + QStringLiteral("/p.kicad_pro")));
        boxes.shown.clear();
        load(home + QStringLiteral("/p.kicad_sch"));
        EXPECT_TRUE(boxText().contains(QStringLiteral("p.kicad_pro")) && boxText().contains(QString::fromUtf8(c.says)))
            << boxText().toStdString();
        EXPECT_TRUE(comp("R1"));
    }
}

} // namespace
