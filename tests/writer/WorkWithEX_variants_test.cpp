// Designs with random variant tags: every execution's list of elements, specification and list of
// purchased items hold exactly the components of that execution, each with the texts it reads there.
#include "core/Start.h"
#include "core/WorkWithEX_plural.h"
#include "import/DesignState.h"
#include "import/WorkWithEX.h"
#include "model/clsComponentSCH.h"
#include "model/clsRefDes.h"
#include "writer/WorkWithEX_fill.h"
#include "writer/WriterTestSupport.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <random>

using namespace WorkWithEX;

namespace {

const QStringList kVariants{"00", "01", "02"};
const QString kNotFitted = QStringLiteral("Не устанавливается");

// One attribute as the generator meant it: a base text and the texts of the variants it tags.
struct Attr {
    QString base;
    QMap<QString, QString> tagged;
    bool withBase = true;

    QString text() const {
        QString out = withBase ? base : QString();
        for (auto it = tagged.begin(); it != tagged.end(); ++it)
            out += "<" + it.key() + ">" + it.value() + "</" + it.key() + ">";
        return out;
    }
    // What a member variant reads: its own segment, else the base.
    QString in(const QString& vn) const {
        if (tagged.contains(vn)) return tagged.value(vn);
        return withBase ? base : QString();
    }
};

struct Generated {
    QString refDes;
    Attr title, value, note;
    bool plainNote = false; // the note carries no segment

    // The variants the component is fitted in: the note's, else those of a title without a base
    // text; every variant when neither is tagged or the title has a text of its own.
    bool member(const QString& vn) const {
        if (!plainNote) return note.tagged.contains(vn);
        return title.withBase || title.tagged.isEmpty() || title.tagged.contains(vn);
    }
    bool inList(const QString& vn) const { return member(vn) && !title.in(vn).isEmpty(); }
    bool inSpec(const QString& vn) const { return inList(vn) && note.in(vn) != kNotFitted; }
    QString name(const QString& vn) const { return (title.in(vn) + " Т1 " + value.in(vn) + " ДОК").simplified(); }
    // In every variant with the same texts: what the main window marks as constant data.
    bool constant() const {
        for (const QString& vn : kVariants)
            if (!inList(vn) || name(vn) != name(kVariants.first()) || note.in(vn) != note.in(kVariants.first()))
                return false;
        return true;
    }
};

// A random subset of the variants, never empty.
QStringList someVariants(std::mt19937& rng) {
    for (;;) {
        QStringList out;
        for (const QString& vn : kVariants)
            if (rng() % 2) out << vn;
        if (!out.isEmpty()) return out;
    }
}

Attr randomAttr(std::mt19937& rng, const QString& base, const QStringList& variantTexts) {
    Attr a;
    a.base = base;
    switch (rng() % 4) {
    case 0: // untagged: the same in every variant
        break;
    case 1: // partly tagged: a base and some variants of their own
    case 2:
        for (const QString& vn : someVariants(rng))
            a.tagged[vn] = variantTexts[vn.toInt()];
        break;
    default: // tagged only: a variant without a segment reads nothing
        a.withBase = false;
        for (const QString& vn : someVariants(rng))
            a.tagged[vn] = variantTexts[vn.toInt()];
    }
    return a;
}

std::vector<Generated> randomDesign(std::mt19937& rng, int count) {
    std::vector<Generated> out;
    for (int i = 1; i <= count; ++i) {
        Generated g;
        const bool r = rng() % 2;
        g.refDes = (r ? "R" : "C") + QString::number(i);
        const QString title = r ? QStringLiteral("Резистор") : QStringLiteral("Конденсатор");
        g.title = randomAttr(rng, title, {title + " А", title + " Б", title + " В"});
        g.value = randomAttr(rng, QString::number(i) + (r ? " кОм" : " мкФ"),
                             {QStringLiteral("1 кОм"), QStringLiteral("2 кОм"), QStringLiteral("3 кОм")});
        g.plainNote = rng() % 4 == 0;
        const QStringList notes{QString(), kNotFitted, QStringLiteral("Подбирают")};
        g.note.base = notes[rng() % 3];
        if (!g.plainNote)
            for (const QString& vn : someVariants(rng))
                g.note.tagged[vn] = notes[rng() % 3];
        out.push_back(g);
    }
    return out;
}

void Load(const std::vector<Generated>& design) {
    Common::arrComponents.clear();
    for (const Generated& g : design) {
        auto c = std::make_shared<clsComponentSCH>();
        c->RefDes = g.refDes;
        c->StringRefDes = g.refDes;
        c->StringCompoundRefDes = g.refDes;
        c->RefDesForSort = g.refDes.left(1) + g.refDes.mid(1).rightJustified(11, u'0');
        c->Char(g.refDes.left(1));
        c->aTitle(g.title.text());
        c->aType1("Т1");
        c->aValue(g.value.text());
        c->aDocum("ДОК");
        c->aNote(g.note.text());
        c->ConstantData = g.constant();
        c->VariableData = !c->ConstantData;
        Common::arrComponents.push_back(c);
    }
}

class VariantDocuments : public WriterTest {
protected:
    VariantDocuments() {
        Start::ResetSettings();
        settings = GenerationSettings::FromRecord();
        settings.fontName = "Arial";
        settings.peGrouping = false;
        settings.spGrouping = false;
        settings.vpGrouping = false;
        settings.vpWithSections = false;
        settings.spDocumentation = settings.spAssemblies = settings.spParts = settings.spOtherItems = true;
        settings.vpProductsCount = "1";
        settings.notation.spaceBeforeValue = true;
        PluralEndingsInit();
    }
    ~VariantDocuments() override {
        Start::ResetSettings();
        Common::arrComponents.clear();
    }

    // The rows' texts in the given columns, from row 3 to the last used row; a row without text
    // in any of them is left out.
    QList<QStringList> rows(const QList<int>& cols) const {
        QList<QStringList> out;
        for (int r = 3; r <= UsedRows(*sheet); ++r) {
            QStringList cells;
            for (int c : cols)
                cells << CellText(*sheet, r, c);
            if (!cells.join(QString()).isEmpty()) out << cells;
        }
        return out;
    }

    // Designator -> name of the records: a row with a quantity begins one, and the rows below it
    // up to an empty row carry on its designators and its name.
    QMap<QString, QString> listed(int refDesCol, int nameCol, int qtyCol) const {
        QMap<QString, QString> out;
        QString name;
        QStringList record;
        for (const QStringList& row : rows({refDesCol, nameCol, qtyCol})) {
            if (!row[2].isEmpty()) {
                name = row[1];
                record.clear();
            } else if (row[0].isEmpty() && row[1].isEmpty()) {
                record.clear();
                continue;
            } else if (!row[1].isEmpty()) {
                name = record.isEmpty() ? row[1] : name + u' ' + row[1];
            }
            if (row[0].contains(QRegularExpression("^[RC]\\d")))
                for (const QString& one : Start::oRefDes.GroupToSingle(row[0]).split(u',', Qt::SkipEmptyParts)) {
                    EXPECT_FALSE(out.contains(one.trimmed()) && !record.contains(one.trimmed()))
                        << one.toStdString() << " listed twice";
                    if (!record.contains(one.trimmed())) record << one.trimmed();
                }
            for (const QString& one : record)
                out[one] = name;
        }
        return out;
    }

    void fill(const QString& vn, const QString& kind) {
        sheet->Cells().Delete();
        ProdTable prods{{vn, "", ""}};
        QStringList notes;
        if (kind.isEmpty()) {
            sheet->setName("АБВГ.468179.001 ПЭ3");
            writer.DocumentBlank(sheet, 6, "Arial", false, 10);
            DocBuild build{.settings = settings, .design = DesignState::Current()};
            PE_Create(build, *sheet, prods, notes, {}, 3);
            return;
        }
        const bool sp = kind == u"Спецификация";
        sheet->setName("АБВГ.468179.001");
        writer.DocumentBlank(sheet, sp ? clsPelmar::SPA_EDIT : clsPelmar::VPA_EDIT, "Arial", false, 10);
        DocBuild build{.settings = settings, .design = DesignState::Current()};
        SP_VP_Create(build, *sheet, prods, notes, 0, UsedRows(*sheet) + (sp ? 2 : 0), kind, {});
    }
    GenerationSettings settings;
};

} // namespace

TEST_F(VariantDocuments, EachExecutionListsItsOwnComponentsWithTheTextsItReads) {
    for (const unsigned seed : {1U, 2U, 3U, 4U, 5U}) {
        std::mt19937 rng(seed);
        const std::vector<Generated> design = randomDesign(rng, 30);
        Load(design);
        for (const QString& vn : kVariants) {
            SCOPED_TRACE(QStringLiteral("seed %1, execution %2").arg(seed).arg(vn).toStdString());
            QMap<QString, QString> inList, inSpec;
            QMap<QString, int> purchased; // name -> quantity
            for (const Generated& g : design) {
                if (g.inList(vn)) inList[g.refDes] = g.name(vn);
                if (g.inSpec(vn)) {
                    inSpec[g.refDes] = g.name(vn);
                    ++purchased[QString(g.name(vn)).remove(QStringLiteral(" ДОК"))];
                }
            }

            fill(vn, {});
            EXPECT_EQ(listed(1, 2, 3), inList);

            fill(vn, QStringLiteral("Спецификация"));
            EXPECT_EQ(listed(7, 5, 6), inSpec);

            fill(vn, QStringLiteral("Ведомость покупных изделий"));
            QMap<QString, int> bought;
            for (const QStringList& row : rows({2, 7}))
                if (!row[1].isEmpty()) bought[row[0]] += row[1].toInt();
            EXPECT_EQ(bought, purchased);
        }
    }
    EXPECT_TRUE(boxes.prompts().isEmpty()) << boxes.prompts().join("\n").toStdString();
}
