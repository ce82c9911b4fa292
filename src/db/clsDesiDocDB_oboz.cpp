#include "core/Start.h"
#include "core/clsFunc.h"
#include "db/clsDesiDocDB.h"

#include "platform/error/VbError.h"
#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

namespace {

const QString kLetter = QStringLiteral("*[А-ЯЁа-яёA-Za-z]*");

bool isDigitOrDash(QChar c) {
    return vb::Like(QString(c), QStringLiteral("[0-9-]"));
}

QString withoutBlanks(const QString& s) {
    return vb::Replace(s, QStringLiteral(" "), QString());
}

// Gives a code of "1М" (Cyrillic or Latin M) one fixed form, so that the digit 1 is not read as
// part of the designation's final group.
QString separateOneM(QString s) {
    // Every form below holds a "1" followed by a Cyrillic or Latin M.
    if (!s.contains(QStringLiteral("1М")) && !s.contains(QStringLiteral("1M"))) return s;
    if (vb::Like(s, QStringLiteral("*[ 0-9]1[МM]"))) {
        s = withoutBlanks(s);
        return vb::Left(s, vb::Len(s) - 2) + u' ' + vb::Right(s, 2);
    }
    if (vb::Like(s, QStringLiteral("*[ 0-9]1[МM](#)"))) {
        s = withoutBlanks(s);
        return vb::Trim(vb::Left(s, vb::Len(s) - 5)) + u' ' + vb::Right(s, 5);
    }
    if (vb::Like(s, QStringLiteral("*##[ 0-9]1[МM](##)"))) {
        s = withoutBlanks(s);
        return vb::Trim(vb::Left(s, vb::Len(s) - 6)) + u' ' + vb::Right(s, 6);
    }
    if (vb::Like(s, QStringLiteral("*СБ 1[MМ]-УД*"))) {
        s = vb::Replace(s, QStringLiteral("СБ 1M-УД"), QStringLiteral("СБ1М-УД"));
        return vb::Replace(s, QStringLiteral("СБ 1М-УД"), QStringLiteral("СБ1М-УД"));
    }
    if (vb::Like(s, QStringLiteral("*[ 0-9]1[MМ]-УД*"))) {
        const QString mark = QStringLiteral("1М-УД");
        s = vb::Replace(s, QStringLiteral("1M-УД"), mark);
        const int first = vb::InStr(s, mark);
        const int second = vb::InStr(first + vb::Len(mark), s, mark);
        const int after = first + vb::Len(mark);
        const QString between = second > 0 ? vb::Mid(s, after, second - after) : vb::Mid(s, after);
        return vb::Trim(vb::Left(s, first - 1)) + QStringLiteral(" ") + mark + between;
    }
    return s;
}

bool isInventoryType(const QString& oneLine) {
    return oneLine == u"Опись папки" || oneLine == u"Опись альбома" || oneLine == u"Опись футляра";
}

} // namespace

QString clsDesiDocDB::readWord(const QString& w, const QString& n, QString& sObozProd, QString& sCodeDoc,
                               QString& sTypeDocOneLine, QString& sTypeDocMultiLine, QString& sObozWithSpace,
                               QString& sIzme, QString& sIzmRnd, bool& gaveUp) {
    const int bracket = vb::InStr(w, QStringLiteral("("));
    if (bracket > 0) {
        const int next = vb::InStr(bracket + 1, w, QStringLiteral("("));
        sIzmRnd = next > 0 ? vb::Mid(w, bracket + 1, next - bracket - 1) : vb::Mid(w, bracket + 1);
        sIzme = vb::Replace(vb::Replace(sIzmRnd, QStringLiteral("("), QString()), QStringLiteral(")"), QString());
    } else if (!n.isEmpty() && vb::InStr(n, QStringLiteral("изм."), vb::Compare::Text) > 0) {
        const QString mark = QStringLiteral("изм.");
        QString rest = vb::Mid(n, vb::InStr(n, mark, vb::Compare::Text) + vb::Len(mark));
        const int second = vb::InStr(rest, mark, vb::Compare::Text);
        if (second > 0) rest = vb::Left(rest, second - 1);
        QString prefix;
        QString suffix;
        sIzme = func_->ExtractNaturalNumber(rest, prefix, suffix);
    }

    const QString h = bracket > 0 ? vb::Left(w, bracket - 1) : w;
    const QStringList parts = vb::Split(h, QStringLiteral("."));
    if (h.isEmpty() || parts.size() < 2) {
        gaveUp = true;
        return {};
    }
    QString middle;
    QString finalGroup;
    QString code;
    bool codeFound = false;
    for (int i = 1; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (!vb::Like(part, kLetter)) {
            middle += (middle.isEmpty() ? QString() : QStringLiteral(".")) + part;
            continue;
        }
        int at = 1;
        while (at <= vb::Len(part) && isDigitOrDash(part[at - 1]))
            finalGroup += part[at++ - 1];
        code = vb::Mid(part, at);
        QString recognised;
        codeFound = ThisCodeDoc(code, recognised, sTypeDocOneLine, sTypeDocMultiLine);
        if (!codeFound) code.clear();
        if (i + 1 < parts.size()) {
            code += u'.' + parts[i + 1];
            if (isInventoryType(sTypeDocOneLine)) sTypeDocOneLine += QStringLiteral(" № ") + parts[i + 1];
        }
        break;
    }
    sObozProd = parts[0];
    if (!middle.isEmpty()) sObozProd += u'.' + middle;
    if (!finalGroup.isEmpty()) sObozProd += u'.' + finalGroup;
    // A two-part word whose second part is no designation group stays one designation.
    if (parts.size() == 2 && middle.isEmpty() && finalGroup.isEmpty() && !codeFound) sObozProd = h;
    sCodeDoc = code;
    sObozWithSpace = sObozProd + u' ' + code;
    return sObozProd + code;
}

QString clsDesiDocDB::ObozFromString(const QString& sStr, QString& sObozProd, QString& sCodeDoc,
                                     QString& sTypeDocOneLine, QString& sTypeDocMultiLine, QString& sNaimen,
                                     QString& sObozWithSpace, QString& sIzme, QString& sIzmRnd) {
    sObozProd.clear();
    sCodeDoc.clear();
    sTypeDocOneLine.clear();
    sTypeDocMultiLine.clear();
    sNaimen.clear();
    sIzme.clear();
    sIzmRnd.clear();
    QString result;
    try {
        if (!func_) func_ = std::make_unique<clsFunc>();
        QString s = vb::Trim(sStr);
        if (s.isEmpty()) return {};
        while (s.contains(QStringLiteral("  ")))
            s = vb::Replace(s, QStringLiteral("  "), QStringLiteral(" "));
        s = separateOneM(s);
        QStringList words = vb::Split(s, QStringLiteral(" "));

        QString t;
        bool gaveUp = false;
        if (words.size() == 1) {
            t = words[0];
            result = readWord(t, {}, sObozProd, sCodeDoc, sTypeDocOneLine, sTypeDocMultiLine, sObozWithSpace, sIzme,
                              sIzmRnd, gaveUp);
        } else {
            QString changeText;
            const int bracket = vb::InStr(words[1], QStringLiteral("("));
            if (bracket >= 2) {
                changeText = words[1];
                words[1] = vb::Left(words[1], bracket - 1);
            }
            QString recognised;
            QString oneLine;
            QString multiLine;
            if (ThisCodeDoc(words[1], recognised, oneLine, multiLine)) {
                sObozProd = words[0];
                sCodeDoc = words[1];
                sTypeDocOneLine = oneLine;
                sNaimen = words.mid(2).join(u' ');
                sObozWithSpace = words[0] + u' ' + words[1];
                result = words[0] + words[1];
                if (!changeText.isEmpty()) {
                    const int open = vb::InStr(changeText, QStringLiteral("("));
                    const int close = vb::InStr(open + 1, changeText, QStringLiteral(")"));
                    sIzme = close > 0 ? vb::Mid(changeText, open + 1, close - open - 1) : QString();
                }
                t = s;
            } else {
                sNaimen = words.mid(1).join(u' ');
                t = words[0];
                result = readWord(t, sNaimen, sObozProd, sCodeDoc, sTypeDocOneLine, sTypeDocMultiLine, sObozWithSpace,
                                  sIzme, sIzmRnd, gaveUp);
            }
        }
        if (gaveUp) return {};

        if (sIzme.isEmpty())
            sIzme = vb::CStr(func_->IzmFromFFN(result, t, sNaimen));
        else
            sIzmRnd = u'(' + sIzme + u')';

        if (sNaimen.isEmpty()) {
            const QString withCode = result + sIzmRnd;
            const QString withSpace = sObozProd + u' ' + sCodeDoc + sIzmRnd;
            if (t.startsWith(withCode, Qt::CaseInsensitive))
                sNaimen = t.mid(withCode.size());
            else if (t.startsWith(withSpace, Qt::CaseInsensitive))
                sNaimen = t.mid(withSpace.size());
        }
        sNaimen = vb::Trim(sNaimen);

        if (sTypeDocOneLine.isEmpty() && sCodeDoc.isEmpty())
            sTypeDocOneLine = vb::Like(sObozProd, QStringLiteral("[А-Я][А-Я][А-Я][А-Я].7[1-6]*"))
                                  ? QStringLiteral("Чертеж детали")
                                  : QStringLiteral("Спецификация");
        if (sTypeDocMultiLine.isEmpty()) sTypeDocMultiLine = sTypeDocOneLine;
    } catch (const vb::Error& e) {
        Start::ShowError(QStringLiteral("ObozFromString:") + vb::vbCrLf + vb::vbCrLf + e.description());
    }
    return result;
}
