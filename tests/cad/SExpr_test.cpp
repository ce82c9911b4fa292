// The s-expression reader of the KiCad design files: what it finds, where it finds it in the
// bytes, and the faults it names instead of guessing; the checked reading of a design file.
#include "platform/cad/DesignFile.h"
#include "platform/cad/SExpr.h"
#include "platform/error/VbError.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Walks one small file that packs in the awkward input: a byte order mark, CRLF, a tab, Cyrillic
// text, escapes and an empty string. Elements count from 0, the keyword, so the property's value
// is element 2.
TEST(SExpr, FindsListsAtomsAndTheirBytes) {
    const QByteArray text =
        "\xEF\xBB\xBF(kicad_sch (version 20231120)\r\n\t(property \"Value\" \"4k7 \\\"A\\\"\\\\x\\n\")"
        " (title \"Усилитель\") (empty \"\"))";
    const sexpr::Document doc = sexpr::Document::parse(text);
    const int root = doc.root();
    EXPECT_EQ(doc.head(root), "kicad_sch");
    EXPECT_EQ(doc.textAt(doc.child(root, "version"), 1), "20231120");
    const int property = doc.child(root, "property");
    EXPECT_EQ(doc.textAt(property, 1), "Value");
    // Escapes are read from left to right: the doubled backslash gives one backslash and the x
    // after it stays a plain letter, while the last backslash and n give a line feed.
    EXPECT_EQ(doc.textAt(property, 2), "4k7 \"A\"\\x\n");
    EXPECT_EQ(doc.textAt(doc.child(root, "title"), 1), "Усилитель");
    EXPECT_EQ(doc.textAt(doc.child(root, "empty"), 1), "");
    // The same texts as UTF-8, escapes read.
    EXPECT_EQ(doc.utf8(doc.element(property, 2)), "4k7 \"A\"\\x\n");
    EXPECT_EQ(doc.utf8(doc.element(doc.child(root, "title"), 1)), "Усилитель");
    EXPECT_EQ(doc.utf8(doc.element(doc.child(root, "version"), 1)), "20231120");
    // An empty string, a list and the index -1 all give empty bytes here, so an empty result alone
    // does not tell them apart.
    EXPECT_TRUE(doc.utf8(doc.element(doc.child(root, "empty"), 1)).isEmpty());
    EXPECT_TRUE(doc.utf8(property).isEmpty());
    EXPECT_TRUE(doc.utf8(-1).isEmpty());
    EXPECT_EQ(doc.element(property, 3), -1);
    EXPECT_EQ(doc.child(root, "missing"), -1);
    EXPECT_EQ(doc.children(root, "property").size(), 1);
    // A string node spans its quotes in the bytes, so a writer replaces it and nothing else.
    const sexpr::Node& value = doc.node(doc.element(property, 2));
    EXPECT_EQ(text.mid(value.begin, value.end - value.begin), "\"4k7 \\\"A\\\"\\\\x\\n\"");
    // Offsets count from the first byte of the input with the byte order mark included, so the
    // root opens at byte 3. A parser that dropped the mark before counting would shift each
    // position.
    EXPECT_EQ(text.mid(doc.node(root).begin, 1), "(");
    EXPECT_EQ(doc.node(root).end, text.size());
}

TEST(SExpr, RootElementsNotWantedWholeKeepTheirKeywordAlone) {
    const QByteArray text =
        "(kicad_sch (wire (pts (xy 1 2)) \"a)\\\"(b\\\\\") (symbol (at 3 4)) () (\"x\" y) (junction))";
    // The second argument names the root elements to read whole. The wire is not among them, and
    // its string holds brackets, an escaped quote and an escaped backslash, so skipping it right
    // takes the same string rules as reading it.
    const sexpr::Document doc = sexpr::Document::parse(text, {"symbol"});
    const int root = doc.root();
    const int wire = doc.element(root, 1);
    EXPECT_EQ(doc.head(wire), "wire");
    // The wire has a list and a string after its keyword, yet neither is kept as a node. Its span
    // in the bytes still covers the whole element.
    EXPECT_EQ(doc.element(wire, 1), -1);
    EXPECT_EQ(text.mid(doc.node(wire).begin, doc.node(wire).end - doc.node(wire).begin),
              "(wire (pts (xy 1 2)) \"a)\\\"(b\\\\\")");
    // The wanted element, the empty and the headless lists are whole; the siblings stay linked.
    EXPECT_EQ(doc.textAt(doc.child(doc.child(root, "symbol"), "at"), 2), "4");
    // Root elements here are 0 the keyword, 1 wire, 2 symbol, 3 the empty list, 4 the list that
    // starts with a string, 5 junction. A skipped wire must not shift these numbers.
    EXPECT_EQ(doc.element(doc.element(root, 3), 0), -1);
    EXPECT_EQ(doc.textAt(doc.element(root, 4), 1), "y");
    EXPECT_EQ(doc.head(doc.element(root, 5)), "junction");
    EXPECT_EQ(doc.element(root, 6), -1);
    EXPECT_LT(doc.nodeCount(), sexpr::Document::parse(text).nodeCount());
    // Inside the elements read whole, the lists named alone keep their keyword, wherever they stand;
    // those named alone below, only deeper than the elements' own lists.
    const sexpr::Document pruned = sexpr::Document::parse(
        "(kicad_sch (symbol (pin \"1\" (at 1 2)) (property \"V\" \"1k\" (at 7 8) (effects (hide yes)) (pin 3)) (at 5 "
        "6)) (pin 4) (at 9 10))",
        {"symbol", "pin", "at"}, {"effects", "pin"}, {"at"});
    // The three sets act at different depths. "pin" in the second set cuts the pins inside the
    // symbol, both its own and the property's, but not the root's. "at" in the third set cuts only
    // the one inside the property, so the symbol's own "at" still gives 6 and the root's gives 10.
    const int symbol = pruned.child(pruned.root(), "symbol");
    EXPECT_EQ(pruned.element(pruned.child(symbol, "pin"), 1), -1);
    const int property = pruned.child(symbol, "property");
    EXPECT_EQ(pruned.textAt(property, 2), "1k");
    EXPECT_EQ(pruned.element(pruned.child(property, "effects"), 1), -1);
    EXPECT_EQ(pruned.element(pruned.child(property, "pin"), 1), -1);
    EXPECT_EQ(pruned.element(pruned.child(property, "at"), 1), -1);
    EXPECT_EQ(pruned.textAt(pruned.child(symbol, "at"), 2), "6");
    EXPECT_EQ(pruned.textAt(pruned.child(pruned.root(), "pin"), 1), "4");
    EXPECT_EQ(pruned.textAt(pruned.child(pruned.root(), "at"), 2), "10");

    // The bytes of an element kept as its keyword are checked as those of any other, at the same
    // offsets.
    const QByteArray deep = "(kicad_sch (wire " + QByteArray(sexpr::MaxDepth, '(');
    // An unclosed string is reported at its opening quote, byte 17, and a cut-off list at the end
    // of the text, byte 22. The last offset depends on MaxDepth being 200: two lists are open
    // before byte 17, so the bracket one too deep is the 199th of the run, at 17 + 198 = 215.
    const struct {
        QByteArray text;
        qsizetype offset;
    } damaged[] = {{"(kicad_sch (wire \"open))", 17},
                   {"(kicad_sch (wire \"a\\\") b))", 17},
                   {"(kicad_sch (wire (pts)", 22},
                   {deep, 215}};
    for (const auto& [bytes, offset] : damaged) {
        // Each damaged text is parsed both whole and filtered, so the filter cannot hide a fault
        // or move its offset.
        for (const bool filtered : {false, true}) {
            try {
                filtered ? sexpr::Document::parse(bytes, {"symbol"}) : sexpr::Document::parse(bytes);
                ADD_FAILURE() << bytes.constData();
            } catch (const sexpr::ParseError& e) {
                EXPECT_EQ(e.offset, offset) << bytes.constData();
            }
        }
    }
}

TEST(SExpr, QuotedTextReadsBackAsWritten) {
    // Covers the empty text, Cyrillic, the characters that need an escape (quote, backslash, line
    // feed, tab, carriage return) and variant tags, which must pass through unchanged.
    for (const QString& text : {QString(), QStringLiteral("10 кОм"), QStringLiteral("a\"b\\c\nd\te\r"),
                                QStringLiteral("<01>Подбирают</01>")}) {
        const sexpr::Document doc = sexpr::Document::parse("(p " + sexpr::quoted(text) + ")");
        EXPECT_EQ(doc.textAt(doc.root(), 1), text);
    }
}

TEST(SExpr, DamagedTextIsNamedWithItsPlace) {
    // One bracket more than allowed, with all of them closed, so that depth is the only fault. The
    // first bracket has offset 0, which puts the one too many at offset MaxDepth.
    const QByteArray deep = QByteArray(sexpr::MaxDepth + 1, '(') + QByteArray(sexpr::MaxDepth + 1, ')');
    // Each case holds the text, the byte of the fault and a part of the reason. Blank input is
    // reported at its end, so two spaces and a line feed give 3; surplus text is reported at its
    // first byte that is not blank.
    const std::tuple<QByteArray, qsizetype, const char*> cases[] = {
        {"", 0, "пуст"},
        {"  \n", 3, "пуст"},
        {"(kicad_sch (version 1)", 22, "обрезан"},
        {"(a \"open)", 3, "не закрыта"},
        {"(a \"\\", 3, "не закрыта"},
        {"(a) (b)", 4, "после конца"},
        {"(a))", 3, "после конца"},
        {"word", 0, "не список"},
        {")", 0, "не список"},
        {deep, sexpr::MaxDepth, "вложенность"},
    };
    for (const auto& [text, offset, reason] : cases) {
        try {
            sexpr::Document::parse(text);
            ADD_FAILURE() << "parsed: " << text.left(40).toStdString();
        } catch (const sexpr::ParseError& e) {
            EXPECT_EQ(e.offset, offset) << text.left(40).toStdString();
            EXPECT_TRUE(e.reason.contains(QString::fromUtf8(reason))) << e.reason.toStdString();
        }
    }
}

TEST(DesignFile, ReadsRegularFilesAndRefusesTheRest) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.kicad_sch"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("(kicad_sch)");
    // Closing writes out the buffered bytes; the read below opens the file by its path and would
    // otherwise be able to find it empty.
    out.close();
    EXPECT_EQ(cad::readDesignFile(file), "(kicad_sch)");
    // A sheet linked into the project reads as its file does.
    const QString link = dir.filePath(QStringLiteral("link.kicad_sch"));
    ASSERT_TRUE(QFile::link(file, link));
    EXPECT_EQ(cad::readDesignFile(link), "(kicad_sch)");
    const QString fifo = dir.filePath(QStringLiteral("fifo.kicad_sch"));
    // Opening a fifo that has no writer blocks a plain read, so a reader that did not check the
    // kind of file first would hang here instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const std::pair<QString, const char*> refused[] = {
        {dir.filePath(QStringLiteral("missing.kicad_sch")), "не найден"},
        {fifo, "не обычный файл"},
        {dir.path(), "папка"},
    };
    for (const auto& [path, reason] : refused) {
        try {
            cad::readDesignFile(path);
            ADD_FAILURE() << "read: " << path.toStdString();
        } catch (const vb::Error& e) {
            // The message has to carry the path as well as the reason, so that the user can tell
            // which file was refused.
            EXPECT_TRUE(e.description().contains(path)) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QString::fromUtf8(reason))) << e.description().toStdString();
        }
    }
    try {
        // The file holds 11 bytes, so a limit of 5 refuses it although the same path was read
        // above without a limit given.
        cad::readDesignFile(file, 5);
        ADD_FAILURE() << "a file over the limit was read";
    } catch (const vb::Error& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("велик")));
    }
}

} // namespace
