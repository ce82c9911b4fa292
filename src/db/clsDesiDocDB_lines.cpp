#include "core/clsFunc.h"
#include "db/clsDesiDocDB.h"

#include "platform/error/VbError.h"
#include "platform/system/MsgBox.h"
#include "platform/vb/VbString.h"

namespace {

enum class Rule { None, Standard, Tu, Firm, Quote };

QString withoutBlanks(const QString& text) {
    return QString(text).remove(u' ');
}

// Cuts off the blank part that begins with the marker; the text before it, trimmed at its end,
// stays in `sNaim`.
QString cutBlankPart(QString& sNaim) {
    const int pos = vb::InStr(1, sNaim, clsFunc::ZAGOTOV_DLYA(), vb::Compare::Text);
    if (pos == 0) return {};
    const QString part = vb::Mid(sNaim, pos);
    sNaim = vb::RTrim(vb::Left(sNaim, pos - 1));
    return part;
}

} // namespace

void clsDesiDocDB::indexNaims() {
    naimIndex_.clear();
    naimsFirstEmpty_ = arrNaims_.UBound(2) + 1;
    for (int r = arrNaims_.LBound(2); r <= arrNaims_.UBound(2); ++r) {
        const QString& naim = arrNaims_(0, r);
        if (naim.isEmpty()) {
            naimsFirstEmpty_ = std::min(naimsFirstEmpty_, r);
            continue;
        }
        const QString key = naim.toCaseFolded();
        if (!naimIndex_.contains(key)) naimIndex_.insert(key, r);
    }
}

QString clsDesiDocDB::OneToMany(const QString& strOne) const {
    // The names end at the first empty row.
    const int row = naimIndex_.value(strOne.toCaseFolded(), -1);
    return row >= 0 && row < naimsFirstEmpty_ ? arrNaims_(1, row) : strOne;
}

void clsDesiDocDB::PluralToSingular(QString& sString) const {
    // Along a run of related group names the longest one that begins the text wins.
    int candidate = -1;
    for (int r = arrNaims_.LBound(2); r <= arrNaims_.UBound(2); ++r) {
        const QString& plural = arrNaims_(1, r);
        if (candidate >= 0 && !plural.contains(arrNaims_(1, candidate))) break;
        if (!plural.isEmpty() && sString.startsWith(plural + u' ')) candidate = r;
    }
    if (candidate < 0) return;
    const QString& plural = arrNaims_(1, candidate);
    const QString& singular = arrNaims_(0, candidate);
    if (plural.size() == singular.size())
        sString.replace(0, singular.size() + 1, singular + u' ');
    else
        sString.replace(plural + u' ', singular + u' ');
}

QString clsDesiDocDB::NameFromNaim(const QString& sNaim, QString& sNaimPlural, QString& sSectVP) const {
    sNaimPlural.clear();
    if (sNaim.isEmpty()) return {};
    int found = -1;
    const auto tryPrefix = [&](const QString& prefix) {
        const int row = naimIndex_.value(prefix.toCaseFolded(), -1);
        if (row >= 0) found = row;
    };
    for (int blank = int(sNaim.indexOf(u' ')); blank >= 0; blank = int(sNaim.indexOf(u' ', blank + 1)))
        tryPrefix(sNaim.left(blank));
    tryPrefix(sNaim);
    if (found < 0) return {};
    sNaimPlural = arrNaims_(1, found);
    sSectVP = arrNaims_(2, found);
    return arrNaims_(0, found);
}

QString clsDesiDocDB::DocumFromLine(const QString& sLine, QString& sSectVP, QString& sCodeVP, QString& sSuppVP,
                                    QString& sOperVE) const {
    sSectVP.clear();
    sCodeVP.clear();
    sSuppVP.clear();
    sOperVE.clear();
    const QString line = withoutBlanks(sLine);
    if (line.isEmpty()) return {};
    QString best;
    for (int r = arrDocums_.LBound(2); r <= arrDocums_.UBound(2); ++r) {
        const QString& docum = arrDocums_(0, r);
        const QString compact = withoutBlanks(docum);
        if (compact.isEmpty() || docum.size() <= best.size() || !line.contains(compact, Qt::CaseInsensitive)) continue;
        best = docum;
        sSectVP = arrDocums_(1, r);
        sCodeVP = arrDocums_(2, r);
        sSuppVP = arrDocums_(3, r);
        sOperVE = arrDocums_(4, r);
    }
    return best;
}

QString clsDesiDocDB::QuoteCorrection(const QString& sStr, bool bQuoteToApos) {
    QString s = sStr;
    s.replace(QStringLiteral("''"), QStringLiteral("\""));
    for (const QChar quote : {QChar(0x201C), QChar(0x201D), QChar(0x201E), QChar(0x00AB), QChar(0x00BB)})
        s.replace(quote, u'"');
    if (bQuoteToApos) s.replace(QStringLiteral("\""), QStringLiteral("''"));
    return s;
}

QString clsDesiDocDB::SubtitlePlusNaim(QString heading, const QString& line, const QString& document) {
    QString tail;
    if (heading.count(u',') == 1) {
        const int comma = int(heading.indexOf(u','));
        const QString after = heading.mid(comma + 1).trimmed();
        heading = heading.left(comma);
        if (!after.isEmpty()) tail = QStringLiteral(", ") + after;
    }
    if (!document.isEmpty()) {
        const int p = vb::InStr(1, heading, document, vb::Compare::Text);
        if (p > 0 && p + vb::Len(document) - 1 == vb::Len(heading)) heading = vb::RTrim(vb::Left(heading, p - 1));
    }
    QString before;
    QString afterPart;
    bool itemHeld = false;
    for (const QString& word : heading.split(u' ')) {
        if (line.startsWith(word)) {
            itemHeld = !word.isEmpty();
        } else if (!itemHeld) {
            before += u' ' + word;
        } else {
            afterPart += u' ' + word;
        }
    }
    if (!vb::Trim(document).isEmpty()) afterPart = document;
    if (!afterPart.isEmpty()) before.remove(afterPart);
    before = vb::Trim(before);
    if (afterPart.startsWith(u' ')) {
        const QString trimmed = vb::Trim(afterPart);
        if (heading.contains(trimmed)) return heading + u' ' + line;
        return heading + u' ' + trimmed + u' ' + line;
    }
    return before + u' ' + line + u' ' + afterPart + tail;
}

QString clsDesiDocDB::DocumFromNaim(QString& sNaim, const QString& sSubtitle, QString& sZagotDlya) {
    QString document;
    try {
        sNaim = QuoteCorrection(sNaim, false);
        if (sNaim.isEmpty()) return document;
        const QString blankPart = cutBlankPart(sNaim);
        if (!blankPart.isEmpty()) sZagotDlya = vb::Trim(blankPart);
        QString sect, code, supp, oper;
        document = DocumFromLine(sNaim, sect, code, supp, oper);
        const QString trimmed = vb::Trim(document);
        if (!trimmed.isEmpty()) {
            sNaim.replace(trimmed, trimmed, Qt::CaseInsensitive);
            if (!sSubtitle.isEmpty()) sNaim = sSubtitle + u' ' + sNaim;
        } else if (!sSubtitle.isEmpty()) {
            document = DocumFromLine(sSubtitle, sect, code, supp, oper);
            sNaim = SubtitlePlusNaim(sSubtitle, sNaim, document);
        }
        // The name goes back without its document, wherever the document stood.
        const QString found = vb::Trim(document);
        if (!found.isEmpty()) sNaim = vb::RTrim(QString(sNaim).remove(found, Qt::CaseInsensitive));
        PluralToSingular(sNaim);
    } catch (const vb::Error& e) {
        vb::MsgBox(QStringLiteral("DocumFromNaim: ") + e.description(), vb::vbExclamation);
    }
    return document;
}

QString clsDesiDocDB::DocumByNaim(QString& sNaim, const QStringList& arrStd, const QString& sNaTyDoc,
                                  QString& sZagotDlya) {
    if (sNaim.isEmpty()) return {};
    if (!func_) func_ = std::make_unique<clsFunc>();
    // The first rule that applies to the text gives the document, which runs to its end; a rule
    // whose start is not in the text does not apply.
    const auto documentOf = [this, &arrStd](const QString& t, QString& doc) {
        const int last = vb::Len(t);
        QString sStan;
        if (func_->StandardProduct(t, arrStd, sStan)) {
            const int p = vb::InStr(t, sStan);
            if (p > 0) {
                doc = vb::Mid(t, p);
                return Rule::Standard;
            }
        }
        int p = 0;
        if (vb::Like(t, QStringLiteral("* ТУ[ 0-9]*")))
            p = vb::InStr(t, QStringLiteral(" ТУ"));
        else if (vb::Like(t, QStringLiteral("* ТУ"))) {
            const int lastBlank = vb::InStrRev(t, QStringLiteral(" "));
            p = lastBlank > 1 ? vb::InStrRev(t, QStringLiteral(" "), lastBlank - 1) : 0;
        } else if (vb::Like(t, QStringLiteral("*[! ]ТУ")))
            p = vb::InStrRev(t, QStringLiteral(" "));
        if (p > 0) {
            doc = vb::LTrim(vb::Mid(t, p));
            return Rule::Tu;
        }
        if (vb::Like(t, QStringLiteral("*[Фф]ирма*")))
            p = vb::InStrRev(t, QStringLiteral("фирма"), last - 1, vb::Compare::Text);
        if (p == 0 && vb::Like(t, QStringLiteral("*[Фф].*")))
            p = vb::InStrRev(t, QStringLiteral("ф."), last - 1, vb::Compare::Text);
        if (p > 0) {
            doc = vb::Trim(vb::Mid(t, p));
            return Rule::Firm;
        }
        if (vb::Like(t, QStringLiteral("*?\""))) p = vb::InStrRev(t, QStringLiteral("\""), last - 1);
        if (p > 0) {
            doc = vb::Trim(vb::Mid(t, p));
            return Rule::Quote;
        }
        return Rule::None;
    };

    QString document;
    try {
        const QString blankPart = cutBlankPart(sNaim);
        if (!blankPart.isEmpty()) sZagotDlya = blankPart;
        if (documentOf(sNaim, document) != Rule::None) {
            if (!sNaTyDoc.isEmpty()) sNaim = sNaTyDoc + u' ' + sNaim;
        } else if (!sNaTyDoc.isEmpty()) {
            const Rule rule = documentOf(sNaTyDoc, document);
            if (rule != Rule::None) {
                QString rest = vb::RTrim(QString(sNaTyDoc).remove(document));
                if (rule == Rule::Quote && rest.contains(u' ')) {
                    const QString lastWord = vb::Mid(rest, vb::InStrRev(rest, QStringLiteral(" ")) + 1);
                    if (sNaim.contains(lastWord)) rest = vb::RTrim(rest.remove(lastWord));
                }
                sNaim = vb::Trim(rest + u' ' + sNaim + u' ' + document);
            } else {
                sNaim = sNaTyDoc + u' ' + sNaim;
            }
        }
        if (!document.isEmpty()) sNaim = vb::RTrim(sNaim.remove(document));
        if (!sNaTyDoc.isEmpty()) PluralToSingular(sNaim);
    } catch (const vb::Error& e) {
        vb::MsgBox(QStringLiteral("DocumByNaim: ") + e.description(), vb::vbExclamation);
    }
    return document;
}

QString clsDesiDocDB::AbbrStdPlusNameForSort(const QStringList& arrStd, const QString& sNaim) {
    if (!func_) func_ = std::make_unique<clsFunc>();
    QString sAbbrStdIndex;
    func_->AbbrStdCountry(sNaim, arrStd, sAbbrStdIndex);
    return sAbbrStdIndex;
}
