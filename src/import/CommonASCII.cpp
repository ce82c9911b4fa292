#include "import/CommonASCII.h"

#include "core/Start.h"
#include "import/WorkWithAD.h"
#include "platform/system/System.h"
#include "platform/vb/VbError.h"
#include "platform/vb/VbString.h"
#include "platform/vb/VbTextFile.h"

namespace CommonASCII {

namespace {

const QString CRLF = QStringLiteral("\r\n");

QString withoutBlanks(QString text) {
    return text.remove(QLatin1Char(' '));
}

// A designator as a script string literal: apostrophes doubled, so that no designator text can end
// the literal and become part of the script.
QString scriptLiteral(const QString& sRefDes) {
    QString s = sRefDes;
    s.replace(QStringLiteral("'"), QStringLiteral("''"));
    return QStringLiteral("'") + s + QStringLiteral("'");
}

} // namespace

QString FieldGet(const QString& sLine, const QString& sKey) {
    for (const QString& sField : sLine.split(QLatin1Char('|'))) {
        if (!sField.contains(sKey) || sField.contains(QStringLiteral("%UTF8%"), Qt::CaseInsensitive)) continue;
        return ValueAfterKey(sField, sKey);
    }
    return {};
}

QString ValueAfterKey(const QString& sText, const QString& sKey) {
    if (!sText.startsWith(sKey, Qt::CaseInsensitive)) return {};
    return sText.mid(sKey.size());
}

bool LineHas(const QString& sLine, const QString& sKey) {
    return sLine.contains(sKey, Qt::CaseInsensitive);
}

QString OwnerKey(const QString& sOwner) {
    return QStringLiteral("|OWNERINDEX=") + sOwner + QStringLiteral("|");
}

bool IsSchAsciiText(const QString& sFirstLine, const QString& ffn) {
    static const QString sHeader = QStringLiteral("Protel for Windows - Schematic Capture ASCII File Version 5.0");
    if (withoutBlanks(sFirstLine).contains(withoutBlanks(sHeader), Qt::CaseInsensitive)) return true;
    Start::ShowError(ffn + CRLF + CRLF + QStringLiteral("Внимание! Это не текстовый файл") + CRLF +
                     QStringLiteral("'") + sHeader + QStringLiteral("'") + CRLF +
                     QStringLiteral("Файл не может быть прочитан"));
    return false;
}

bool IsSchAsciiFile(const QString& ffn) {
    QString sFirstLine;
    try {
        const vb::TextFile file = vb::TextFile::read(ffn);
        if (!file.lines.isEmpty()) sFirstLine = file.lines.first();
    } catch (const vb::Error&) {
        sFirstLine.clear();
    }
    return IsSchAsciiText(sFirstLine, ffn);
}

void UpdateRefDesScript(const QString& sRefDesList) {
    if (sRefDesList.isEmpty()) {
        Start::ShowError(QStringLiteral("Поз. обозначения не заданы"));
        return;
    }
    const QString& ffnScript = WorkWithAD::ffnRefDesScript;
    if (ffnScript.isEmpty()) {
        Start::ShowError(QStringLiteral("Скрипта для вставки поз. обозначений нет в проекте"));
        return;
    }
    if (!sys::fileExists(ffnScript)) {
        Start::ShowError(QStringLiteral("Скрипт для вставки поз. обозначений не найден"));
        return;
    }

    static const QString sKey = QStringLiteral("(Component.Designator.Text = ");
    QString sCondition = QStringLiteral("if (");
    const QStringList arrRefDes = sRefDesList.split(QLatin1Char(','));
    for (int i = 0; i < arrRefDes.size(); ++i) {
        if (i > 0) sCondition += QStringLiteral(" or ");
        sCondition += sKey + scriptLiteral(arrRefDes[i]) + QStringLiteral(")");
    }
    sCondition += QStringLiteral(")");

    try {
        vb::TextFile script = vb::TextFile::read(ffnScript);
        for (QString& sLine : script.lines) {
            if (!sLine.contains(sKey, Qt::CaseInsensitive)) continue;
            const int p = vb::InStr(sLine, QStringLiteral("if ("), vb::Compare::Text);
            sLine = (p > 1 ? vb::Space(p - 1) : QString()) + sCondition;
            script.write(ffnScript);
            return;
        }
    } catch (const vb::Error& e) {
        Start::ShowError(QStringLiteral("Скрипт для вставки поз. обозначений не записан: ") + e.description());
        return;
    }
    Start::ShowError(QStringLiteral("Поз. обозначения в скрипте не изменены"));
}

} // namespace CommonASCII
