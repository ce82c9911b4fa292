/*
 * Checks how line breaks are remembered by the shape of a text and put back into other texts of
 * that shape. MaskToDB reduces a text to a mask of character classes and stores the break
 * positions in the column for the given kind. StringWithBreak and StringWithBreak2 look the mask
 * up again, the first from the table, the second from a cache that must follow each change.
 * RecordInToDB stores a dictionary text and its mask in one call.
 */
#include "DesiDocTest.h"

namespace {

const QString CRLF = QStringLiteral("\r\n");

class DocumentMasks : public DesiDocTest {
protected:
    QStringList masks() {
        // IFNULL is needed because in SQLite joining with NULL makes the whole text NULL, and the
        // row would not be readable here.
        return folder.column(
            QStringLiteral("SELECT MASK || '|' || IFNULL(SP, '') || '|' || IFNULL(PE_NT, '') FROM MASKS "
                           "ORDER BY MASK_ID;"));
    }
};

TEST_F(DocumentMasks, BreaksAreRememberedUnderTheWidthMaskOfTheText) {
    start();
    // A position is the place of the carriage return, counted from 1, with earlier breaks taken as
    // two characters. ab-, break, cd gives 4. With ab, cd and ef on three lines the returns stand
    // at 3 and 7. A break after a dash adds nothing to the mask, otherwise it becomes a blank.
    EXPECT_EQ(docs.MaskToDB(QStringLiteral("ab-") + CRLF + QStringLiteral("cd"), QStringLiteral("SP")), 1);
    EXPECT_EQ(docs.MaskToDB(QStringLiteral("ab") + CRLF + QStringLiteral("cd") + CRLF + QStringLiteral("ef"),
                            QStringLiteral("SP")),
              1);
    // Letters of similar width share a sign: Ж and M become W, the apostrophe becomes i.
    EXPECT_EQ(docs.MaskToDB(QStringLiteral("Ж1q'") + CRLF + QStringLiteral("M10x"), QStringLiteral("PE_NT")), 1);
    EXPECT_EQ(masks(), (QStringList{"xx-xx|4|", "xx xx xx|3,7|", "W1qi W10x||5"}));
    // The new rows are in the cache.
    EXPECT_EQ(docs.StringWithBreak2(QStringLiteral("gh - kn"), QStringLiteral("SP"), QStringLiteral("¶")),
              QStringLiteral("gh-¶kn"));
    // A text without breaks forgets them for its shape; the cache follows.
    EXPECT_EQ(docs.MaskToDB(QStringLiteral("ab-cd"), QStringLiteral("SP")), 1);
    // The row stays and only its SP entry is emptied, so the mask is still listed first.
    EXPECT_EQ(masks().first(), QStringLiteral("xx-xx||"));
    EXPECT_EQ(docs.StringWithBreak2(QStringLiteral("gh-kn"), QStringLiteral("SP"), QStringLiteral("¶")),
              QStringLiteral("gh-kn"));
    // The kind is used as a column name, so a text that is none is refused with -1 and a box
    // before anything is stored.
    EXPECT_EQ(docs.MaskToDB(QStringLiteral("ab"), QStringLiteral("SP; DROP TABLE MASKS")), -1);
    EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("MaskToDB:") + CRLF +
                                           QStringLiteral("Недопустимое имя столбца: SP; DROP TABLE MASKS")});
}

TEST_F(DocumentMasks, RememberedBreaksArePutBackFromTheTableOrTheCache) {
    folder.exec(
        QStringLiteral("INSERT INTO MASKS (MASK, SP, VP) VALUES ('xx-xx', '4', ''), ('xx xx xx', '3,7', '9,x,0,3'), "
                       "('Xx Xx', '3', '');"));
    start();
    struct Case {
        const char* text;
        const char* kind;
        QString fromTable;
        QString fromCache;
    };
    // Positions fit the text as it grows. In "ab cd ef" the blank at 3 becomes a two-character
    // break, which moves the second blank from 6 to 7, the stored value. With the one-character
    // sign ¶ the same numbers must still hit the same blanks.
    const Case cases[] = {
        {"ab-cd", "SP", QStringLiteral("ab-") + CRLF + QStringLiteral("cd"), QStringLiteral("ab-¶cd")},
        {"ab cd ef", "SP", QStringLiteral("ab") + CRLF + QStringLiteral("cd") + CRLF + QStringLiteral("ef"),
         QStringLiteral("ab¶cd¶ef")},
        // Positions that are no whole number or lie past the text are passed over.
        {"ab cd ef", "VP", QStringLiteral("ab") + CRLF + QStringLiteral("cd ef"), QStringLiteral("ab¶cd ef")},
        {"xyz", "SP", QStringLiteral("xyz"), QStringLiteral("xyz")}, // a blank or dash is needed to break
        {"ab-cd", "CR", QStringLiteral("ab-cd"), QStringLiteral("ab-cd")},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text), kind = QString::fromUtf8(c.kind);
        EXPECT_EQ(docs.StringWithBreak(text, kind), kind == u"CR" ? text : c.fromTable) << c.text << c.kind;
        EXPECT_EQ(docs.StringWithBreak2(text, kind, QStringLiteral("¶")), c.fromCache) << c.text << c.kind;
    }
    // A mask stored as Xx Xx serves a text whose mask is xx xx.
    EXPECT_EQ(docs.StringWithBreak2(QStringLiteral("ab cd"), QStringLiteral("SP"), QStringLiteral("¶")),
              QStringLiteral("ab¶cd"));
    // Breaks and outer blanks already in the text are removed before the mask is formed, so the
    // text counts as "ab cd" and gets the new sign at position 3.
    EXPECT_EQ(docs.StringWithBreak2(QStringLiteral(" ab¶") + CRLF + QStringLiteral(" cd "), QStringLiteral("SP"),
                                    QStringLiteral("|")),
              QStringLiteral("ab|cd"));
    EXPECT_TRUE(boxes.shown.isEmpty());
}

TEST_F(DocumentMasks, DictionaryRowsKeepTheirTextWithItsBreaks) {
    start();
    const QString documums = QStringLiteral("DOCUMS"), docum = QStringLiteral("DOCUM"),
                  breaks = QStringLiteral("SECT_VP");
    const QString twoLines = QStringLiteral("ТУ 'А'") + CRLF + QStringLiteral("[*]");
    // Id 0 means "store this text": the second, equal call also returns 1 but adds no row. A
    // positive id, as in the next call, replaces the text of that row and its breaks.
    EXPECT_EQ(docs.RecordInToDB(documums, docum, breaks, twoLines, 0), 1);
    EXPECT_EQ(docs.RecordInToDB(documums, docum, breaks, twoLines, 0), 1);
    EXPECT_EQ(docs.RecordInToDB(documums, docum, breaks, QStringLiteral("ТУ 2"), 1), 1);
    EXPECT_EQ(folder.column(QStringLiteral("SELECT DOCUM_ID || '|' || DOCUM || '|' || SECT_VP FROM DOCUMS;")),
              QStringList{"1|ТУ 2|"});
    // Both texts left their masks, though the first text has been replaced. The break in the first
    // one stands after six characters, hence 7.
    EXPECT_EQ(folder.column(QStringLiteral("SELECT MASK || '|' || SP FROM MASKS ORDER BY MASK_ID;")),
              (QStringList{"XX iXi [*]|7", "XX 0|"}));
    // A negative id is refused with -1 and a box.
    EXPECT_EQ(docs.RecordInToDB(documums, docum, breaks, QStringLiteral("x"), -2), -1);
    // An empty text with a positive id deletes the row. The two masks remain, since they belong to
    // the shape and not to the row.
    EXPECT_EQ(docs.RecordInToDB(documums, docum, breaks, {}, 1), 1);
    EXPECT_TRUE(folder.column(QStringLiteral("SELECT DOCUM FROM DOCUMS;")).isEmpty());
    EXPECT_EQ(folder.column(QStringLiteral("SELECT COUNT(*) FROM MASKS;")), QStringList{"2"});
    EXPECT_EQ(boxes.prompts(), QStringList{QStringLiteral("RecordInToDB: Недопустимый номер записи: -2")});
}

} // namespace
