/*
 * Moves document attributes from the loaded design source into Start::oAttDoc, the products text
 * and the notes list. DocAttrsFromEcad takes the source's table of names and values and passes
 * each row to DocAttrFromEcadName, which converts the text and files it as a numbered piece or a
 * coded field. The pieces are joined only after the last row, so their order in the source does
 * not matter. What differs between sources goes through the optional hooks of DesignSources. The
 * remaining functions give captions, codes and icon keys to callers.
 */
#include "import/Common_import.h"

#include "core/Start.h"
#include "import/DesignSources.h"
#include "import/WriteBack.h"
#include "model/clsAttDoc.h"
#include "model/clsRefDes.h"
#include "platform/error/VbError.h"
#include "platform/vb/VbString.h"

#include <algorithm>

namespace Common {

// Names are compared whole, so the order of the pairs has no effect. The size is written out and
// must be raised when a pair is added.
const std::array<DocCode, 23> DocCodes{{
    {"PROJ", clsAttDoc::aProj}, {"PERV", clsAttDoc::aPerv},  {"SPRA", clsAttDoc::aSpra}, {"DESI", clsAttDoc::aDesi},
    {"CHEC", clsAttDoc::aChec}, {"ADDB", clsAttDoc::aAddb},  {"ADDF", clsAttDoc::aAddf}, {"NCON", clsAttDoc::aNcon},
    {"APPR", clsAttDoc::aAppr}, {"OBLU", clsAttDoc::ObozLU}, {"OBOZ", clsAttDoc::aOboz}, {"NAIM", clsAttDoc::aNaim},
    {"LITE", clsAttDoc::aLit1}, {"FIRM", clsAttDoc::aFirm},  {"IZME", clsAttDoc::aIzme}, {"IZML", clsAttDoc::aIzml},
    {"NDOC", clsAttDoc::aNdoc}, {"INPO", clsAttDoc::aInpo},  {"INVZ", clsAttDoc::aInvz}, {"INDU", clsAttDoc::aIndu},
    {"ALIT", clsAttDoc::aAlit}, {"ADOC", clsAttDoc::aAdoc},  {"ICUS", clsAttDoc::aIcus},
}};

namespace {

// "PRODS" or "NOTES" followed by one or two digits, letter case ignored.
bool isNumberedPiece(const QString& sName, const QString& sPrefix) {
    // In a Like pattern "#" stands for exactly one digit: PRODS7 and PRODS12 match, PRODS and
    // PRODS123 do not.
    const QString sUpper = vb::UCase(sName);
    return vb::Like(sUpper, sPrefix + QStringLiteral("#")) || vb::Like(sUpper, sPrefix + QStringLiteral("##"));
}

// The piece number: the digits after the prefix, whatever the prefix's letter case.
void storePiece(QStringList& arrPieces, const QString& sName, const QString& sPrefix, const QString& sValue) {
    // An empty value must not wipe a piece already stored under the same number, such as PRODS3
    // and PRODS03, which share slot 3.
    if (sValue.isEmpty()) return;
    const int n = sName.mid(sPrefix.size()).toInt();
    // The number is used directly as the index. PRODS3 on a list of one slot grows it to four, and
    // slots 1 and 2 stay empty until their pieces come.
    if (arrPieces.size() - 1 < n) arrPieces.resize(n + 1);
    arrPieces[n] = sValue;
}

} // namespace

void DocAttrsFromEcad(QString& sXmlProds, QStringList& arrNotes) {
    QStringList arrProds{QString()};
    QStringList arrNotePieces{QString()};
    arrNotes = QStringList{QString()};

    const DocAttrTable arrDocAttrs = EcadDocAttrTable();
    // A source without attributes has to give one blank row, as DocAttrNames does, and not an
    // empty table. When this throws, arrNotes is already reset but sXmlProds keeps the caller's
    // text.
    if (arrDocAttrs.isEmpty()) throw vb::Error(vb::errSubscript, QStringLiteral("нет таблицы атрибутов документа"));
    for (const auto& row : arrDocAttrs) {
        if (row[0].isEmpty()) continue;
        // Only names this program knows are deleted, and only when the raw value is empty; unknown
        // attributes stay in the design.
        if (DocAttrFromEcadName(row[0], row[1], arrProds, arrNotePieces) && row[1].isEmpty()) EcadDocAttrDelete(row[0]);
    }

    sXmlProds = arrProds.join(QString());
    QString sNotes = arrNotePieces.join(vb::vbCrLf);
    // One pass turns three line breaks in a row into two, so it repeats until no pair is left.
    // NOTES1 and NOTES3 alone end as an empty entry from slot 0 followed by the two notes.
    while (sNotes.contains(vb::vbCrLf + vb::vbCrLf))
        sNotes.replace(vb::vbCrLf + vb::vbCrLf, vb::vbCrLf);
    arrNotes = sNotes.isEmpty() ? QStringList{QString()} : sNotes.split(vb::vbCrLf);
    WriteBack::loadedDocument = {Start::oAttDoc, sXmlProds, arrNotes};
}

DocAttrTable EcadDocAttrTable() {
    const DesignSources::Source* source = DesignSources::Loaded();
    if (source && source->docAttrNames) return source->docAttrNames();
    throw vb::Error(vb::errObjectRequired, QStringLiteral("источник проекта не выбран"));
}

// Returns whether the name is known, not whether a text was stored: an empty PRODS2 still gives
// true, which lets the caller delete it.
bool DocAttrFromEcadName(const QString& sName, const QString& sValue, QStringList& arrProds, QStringList& arrNotes) {
    const QString sText = TextFromEcad(sValue);
    if (isNumberedPiece(sName, QStringLiteral("PRODS"))) {
        storePiece(arrProds, sName, QStringLiteral("PRODS"), sText);
        return true;
    }
    if (isNumberedPiece(sName, QStringLiteral("NOTES"))) {
        storePiece(arrNotes, sName, QStringLiteral("NOTES"), sText);
        return true;
    }
    for (const DocCode& code : DocCodes) {
        if (sName.compare(QLatin1String(code.code), Qt::CaseInsensitive) == 0) {
            Start::oAttDoc.let(code.field, sText);
            return true;
        }
    }
    return false;
}

bool EcadDocAttrDelete(const QString& sName) {
    // An Altium design's parameters are the lines of its files, written back as they are: an empty
    // parameter stays there, and the attribute it fills stays empty in memory.
    const DesignSources::Source* source = DesignSources::Loaded();
    return source && source->docAttrDelete && source->docAttrDelete(sName);
}

QString DocAttrMessage(const QString& sName, const QString& sRest) {
    return QStringLiteral("Атрибут \"") + sName + QStringLiteral("\" документа ") + sRest;
}

QString TextFromEcad(const QString& text) {
    // Most texts hold none of the escapes' first characters; they come back as they are.
    const auto isFirst = [](QChar c) {
        const char16_t u = c.unicode();
        return u == u'Ћ' || u == u'[' || u == u'<' || u == u'\'' || u == u'{';
    };
    // This shortcut is right only while each escape begins with one of the five characters above;
    // an escape with another first character would never reach the source's converter.
    if (std::none_of(text.begin(), text.end(), isFirst)) return text;
    const auto in = DesignSources::Current().textIn;
    return in ? in(text) : text;
}

QString TextToEcad(const QString& text) {
    const auto out = DesignSources::Current().textOut;
    return out ? out(text) : text;
}

QString AttrCodeByCaption(const QString& sCaption) {
    static const std::array<std::pair<QString, QString>, 9> codes{
        {{QStringLiteral("Название"), QStringLiteral("TIT")},
         {QStringLiteral("Подтип"), QStringLiteral("STY")},
         {QStringLiteral("Номинал"), QStringLiteral("VLU")},
         {QStringLiteral("Пред. откл."), QStringLiteral("TLR")},
         {QStringLiteral("Доб. инф."), QStringLiteral("ADI")},
         {QStringLiteral("Документ"), QStringLiteral("DCU")},
         {QStringLiteral("Примечание"), QStringLiteral("NTE")},
         {QStringLiteral("Поставщик"), QStringLiteral("SUP")},
         {QStringLiteral("Код продукц."), QStringLiteral("COD")}}};
    for (const auto& [caption, code] : codes) {
        if (caption == sCaption) return code;
    }
    return {};
}

// Tries the whole letter part among the caller's keys, then its first letter in ilRefDesIcons.
// Letters "DA" without an icon of their own thus show "D" if that one exists, else the empty icon.
QString RefDesIconKey(const QStringList& imageKeys, const QString& sRefDes, bool bIncluded) {
    if (!bIncluded) return QStringLiteral("nodoc");
    try {
        const QString sChar = Start::oRefDes.Char(sRefDes);
        if (imageKeys.contains(sChar)) return sChar;
        if (sChar.size() > 1 && ilRefDesIcons.contains(sChar.left(1))) return sChar.left(1);
    } catch (const vb::Error&) {
        // A designator without a letter part shows the empty icon.
        return QStringLiteral("empty");
    }
    return QStringLiteral("empty");
}

QString UserCaption() {
    return QStringLiteral("Пользователь: ") + Start::sUser + QStringLiteral(" ") +
           (Start::bIsAdmin ? QStringLiteral("[Администратор]") : QString());
}

} // namespace Common
