// clsFunc: file and folder names. Folders are separated by "/", the platform's separator.
#include "core/clsFunc.h"

#include "platform/vb/VbNumber.h"
#include "platform/vb/VbString.h"

#include <QDir>
#include <exception>

namespace {

QString sep() {
    return QStringLiteral("/");
}
QString sepShown() {
    return QStringLiteral(" / ");
}

// The first name a directory search for `path` finds ("*" and "?" are wildcards); empty when none.
QString firstFound(const QString& path, QDir::Filters filters) {
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folder = slash < 0 ? QStringLiteral(".") : path.left(slash + 1);
    QString pattern = path.mid(slash + 1);
    if (pattern.isEmpty()) pattern = QStringLiteral("*");
    pattern.replace(u'[', QStringLiteral("[[]"));
    const QStringList names = QDir(folder).entryList({pattern}, filters, QDir::Name);
    return names.isEmpty() ? QString() : names.first();
}

// The number a text starts with, skipping leading characters until one above 0 is found.
int positiveNumberIn(QString text) {
    int number = vb::CLng(vb::Round(vb::Val(text)));
    while (number <= 0 && !text.isEmpty()) {
        text = vb::Mid(text, 2);
        number = vb::CLng(vb::Round(vb::Val(text)));
    }
    return number;
}

} // namespace

QString clsFunc::CommonPath(const QString& ffn1, const QString& ffn2, QString& sEndPath1, QString& sEndPath2,
                            bool bWithSpaces) const {
    sEndPath1.clear();
    sEndPath2.clear();
    if (ffn1.isEmpty() || ffn2.isEmpty()) {
        if (!ffn1.isEmpty())
            sEndPath1 = ffn1;
        else
            sEndPath2 = ffn2;
        return {};
    }

    const QStringList parts1 = ffn1.split(sep());
    const QStringList parts2 = ffn2.split(sep());
    const qsizetype last = std::min(parts1.size(), parts2.size()) - 1;
    QStringList common;
    for (qsizetype i = 0; i < last && parts1[i] == parts2[i]; ++i)
        common.append(parts1[i]);
    const QString sCommon = common.join(sep());

    // Only the leading copy goes: a folder of the same name further down stays in the remainder.
    sEndPath1 = ffn1.mid(sCommon.size());
    sEndPath2 = ffn2.mid(sCommon.size());
    if (bWithSpaces) {
        sEndPath1.replace(sep(), sepShown());
        sEndPath2.replace(sep(), sepShown());
    }
    return QString(sCommon + sep()).replace(sep(), sepShown());
}

int clsFunc::IzmFromFFN(const QString& obd, const QString& ffn, QString& sNaimenWithoutIzme) const {
    if (ffn.isEmpty()) return 0;
    try {
        QString fn = vb::Mid(ffn, vb::InStrRev(ffn, sep()) + 1);
        const int dot = vb::InStrRev(fn, QStringLiteral("."));
        if (dot == 0) return 0;
        fn = vb::Left(fn, dot - 1);

        QStringList parts = fn.split(QStringLiteral("изм."), Qt::KeepEmptyParts, Qt::CaseInsensitive);
        if (parts.size() == 1) parts = fn.split(QStringLiteral("изм"), Qt::KeepEmptyParts, Qt::CaseInsensitive);
        if (parts.size() == 2) {
            const int number = positiveNumberIn(parts[1]);
            if (number > 0) sNaimenWithoutIzme = vb::Trim(vb::Mid(parts[0], vb::Len(obd) + 1));
            return number;
        }
        const QString bare = QString(fn).remove(u' ');
        const int bracket = vb::InStr(fn, QStringLiteral("("));
        if (bare.startsWith(QString(obd).remove(u' '), Qt::CaseInsensitive) && bracket > 0)
            return vb::CLng(vb::Round(vb::Val(vb::Mid(fn, bracket + 1))));
        return 0;
    } catch (const std::exception&) {
        // A change number that is no number counts as none.
        return 0;
    }
}

bool clsFunc::DirectoryExists(const QString& fdn, QString& dn) const {
    dn.clear();
    if (fdn.isEmpty()) return false;
    dn = firstFound(fdn, QDir::AllEntries);
    return !dn.isEmpty();
}

bool clsFunc::FileExists(const QString& ffn, QString& fn, QString& ffnFound) const {
    fn.clear();
    ffnFound.clear();
    if (ffn.isEmpty()) return false;
    // Ordinary files first, then system and hidden ones.
    const QDir::Filters tries[] = {QDir::Files, QDir::Files | QDir::System, QDir::Files | QDir::Hidden,
                                   QDir::Files | QDir::System | QDir::Hidden};
    for (const QDir::Filters filters : tries) {
        fn = firstFound(ffn, filters);
        if (!fn.isEmpty()) break;
    }
    ffnFound = vb::Left(ffn, vb::InStrRev(ffn, sep())) + fn;
    return !fn.isEmpty();
}
