#include "model/clsAttDoc.h"

#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

// Name, document type, material and organisation, the literal and the composite caption.

void clsAttDoc::letLines3(Field field, const QString& text) {
    QString& value = *texts(field).value;
    value = text;
    SplitLines3(value, *texts(Field(field + 1)).value, *texts(Field(field + 2)).value, *texts(Field(field + 3)).value);
}

QString clsAttDoc::aNaimMultiLine() const {
    return get(aNaim);
}
QString clsAttDoc::aNaimSingleLine() const {
    return SingleLine(get(aNaim));
}
QString clsAttDoc::aNaimForDB() const {
    return aNaimSingleLine();
}
QString clsAttDoc::NaimCrLf() const {
    return CrLfPositions(get(aNaim));
}

QString clsAttDoc::aTdocDB() const {
    return JoinWithSpaces(get(aTdoc1), get(aTdoc2), get(aTdoc3));
}
QString clsAttDoc::TdocCrLf() const {
    return CrLfPositions(get(aTdoc));
}

QString clsAttDoc::mateRead() const {
    const QString& stored = *texts(aMate).value;
    return stored.isEmpty() ? JoinLines3(get(aMate1), get(aMate2), get(aMate3)) : stored;
}

QString clsAttDoc::mateFirstRead() const {
    const QString& stored = *texts(aMate).first;
    return stored.isEmpty() ? JoinLines3(getFirst(aMate1), getFirst(aMate2), getFirst(aMate3)) : stored;
}

QString clsAttDoc::aMateForDB() const {
    return JoinWithSpaces(get(aMate1), get(aMate2), get(aMate3));
}
QString clsAttDoc::MateCrLf() const {
    return CrLfPositions(*texts(aMate).value);
}

bool clsAttDoc::beginsWithZagot(const QString& text) {
    return vb::InStr(text, QStringLiteral("Загот"), vb::Compare::Text) == 1;
}

// A blank ("Заготовка ...") has no MCAD material. The name is hidden, whether the stored material
// or its one-line form begins so, but kept in storage: a read never changes the set, and the next
// material shows the name again.
QString clsAttDoc::mateMcadRead() const {
    if (beginsWithZagot(*texts(aMate).value) || beginsWithZagot(aMateForDB())) return {};
    return *texts(aMateMCAD).value;
}

QString clsAttDoc::densMcadRead() const {
    const QString& stored = *texts(aDensMCAD).value;
    return vb::IsNumeric(stored) ? stored : QString();
}

QString clsAttDoc::firmRead() const {
    const QString& stored = *texts(aFirm).value;
    return stored.isEmpty() ? JoinLines3(get(aFirm1), get(aFirm2), get(aFirm3)) : stored;
}

QString clsAttDoc::aFirmForDB() const {
    return JoinWithSpaces(get(aFirm1), get(aFirm2), get(aFirm3));
}
QString clsAttDoc::FirmCrLf() const {
    return CrLfPositions(*texts(aFirm).value);
}

QString clsAttDoc::ObozIzmeNaim() const {
    QString caption = get(aOboz);
    if (!get(aIzme).isEmpty()) caption += QStringLiteral("(") + get(aIzme) + QStringLiteral(")");
    return SingleLine(caption + QStringLiteral(" ") + get(aNaim));
}

QString clsAttDoc::LettersShown() const {
    const QString first = get(aLit1);
    if (first.contains(QStringLiteral("См."))) return first;
    QStringList cells{first, get(aLit2), get(aLit3)};
    while (!cells.isEmpty() && cells.last().isEmpty())
        cells.removeLast();
    return cells.join(u',');
}

QString clsAttDoc::literal(const QString& cell1, const QString& cell2, const QString& cell3) {
    if (vb::InStr(cell1, QStringLiteral("См.")) > 0)
        return QStringLiteral("См.") + vb::vbCrLf + QStringLiteral("табл.");
    return cell1 + QStringLiteral(",") + cell2 + QStringLiteral(",") + cell3;
}

QString clsAttDoc::LiteLast(const QString& sLiteString) {
    const QString text = vb::Trim(sLiteString);
    if (text.isEmpty()) return {};
    const QStringList pieces = vb::Split(text, QStringLiteral(","));
    for (auto piece = pieces.crbegin(); piece != pieces.crend(); ++piece)
        if (!piece->isEmpty()) return *piece;
    return {};
}
