/*
 * Helpers that the sheet writer's other methods draw on: they take designations and file names
 * apart, turn cell values into text, and make small calls to the spreadsheet application and the
 * status panel. They share no working state; the language and alignment members are only read
 * here. BaseOboz relies on the execution test in the anonymous namespace, and both file name
 * methods on the same search for the last separator. A null application gives a null workbook in
 * ExcelWorkbookAdd but an exception in AddInPelmarReInstall.
 */
#include "core/ListCode.h"
#include "platform/vb/vb.h"
#include "writer/Labels.h"
#include "writer/clsPelmar.h"
#include <QCoreApplication>

namespace {

// The part of a path after its last separator.
qsizetype fileNameStart(const QString& ffn) {
    // Without a separator both searches give -1, so the name starts at 0 and the whole string is
    // taken.
    return std::max(ffn.lastIndexOf(u'\\'), ffn.lastIndexOf(u'/')) + 1;
}

// A digit, a hyphen or an em dash, then "###", "##" or "##.##" at the end: an execution number.
bool endsWithExecution(const QString& oboz) {
    const qsizetype n = oboz.size();
    const auto digitAt = [&](qsizetype i) { return i >= 0 && oboz[i] >= u'0' && oboz[i] <= u'9'; };
    const auto dashAfterDigitAt = [&](qsizetype i) {
        return i >= 1 && (oboz[i] == u'-' || oboz[i] == u'—') && digitAt(i - 1);
    };
    if (!digitAt(n - 1) || !digitAt(n - 2)) return false;
    if (dashAfterDigitAt(n - 3)) return true;
    if (digitAt(n - 3) && dashAfterDigitAt(n - 4)) return true;
    // For "12-01.02" n is 8: the point is at 5, digits at 4 and 3, the hyphen at 2 after a digit.
    // The n >= 3 test guards the direct access to oboz[n - 3], which digitAt does not cover.
    return n >= 3 && oboz[n - 3] == u'.' && digitAt(n - 4) && digitAt(n - 5) && dashAfterDigitAt(n - 6);
}

} // namespace

xl::Workbook* clsPelmar::ExcelWorkbookAdd(xl::Application* oExcel) {
    if (!oExcel) return nullptr;
    try {
        return &oExcel->Workbooks().Add();
    } catch (const std::exception&) {
        // No workbook is the answer; every caller checks it.
        return nullptr;
    }
}

void clsPelmar::AddInPelmarReInstall(xl::Application* oExcel) {
    if (!oExcel) throw vb::Error(vb::errObjectRequired, QStringLiteral("Нет приложения электронных таблиц"));
    for (xl::AddIn& addIn : oExcel->AddIns) {
        if (!addIn.Name.contains(QLatin1String("Pelmar.xlam"), Qt::CaseInsensitive)) continue;
        addIn.Installed = false;
        QCoreApplication::processEvents();
        addIn.Installed = true;
        QCoreApplication::processEvents();
        return;
    }
}

QString clsPelmar::RusOrEng(const QString& sName) const {
    return labels::InLanguage(sName, mLanguage == QLatin1String("0"));
}

int clsPelmar::VerticAlignByUser() const {
    switch (mVerticAlign) {
    case 1:
        return xl::xlCenter;
    case 2:
        return xl::xlTop;
    default:
        return xl::xlBottom;
    }
}

// Returns the designation without its execution number: "AB.12-01 PE" gives base "AB.12",
// execution "01", code "PE" and the result "AB.12 PE". The input is copied before the outputs are
// cleared, so empty input leaves all three empty.
QString clsPelmar::BaseOboz(const QString& sObozIsp, QString& sBase, QString& sIsp, QString& sDocCode) {
    const QString text = vb::Trim(sObozIsp);
    sBase.clear();
    sIsp.clear();
    sDocCode.clear();
    if (text.isEmpty()) return text;

    QString oboz = text;
    QString joint = QStringLiteral(" ");
    if (const int blank = vb::InStr(text, QStringLiteral(" ")); blank > 0) {
        sDocCode = vb::Trim(vb::Mid(text, blank));
        oboz = vb::Left(text, blank - 1);
    } else if (const ListCodeSplit split = SplitListCode(text); !split.code.isEmpty()) {
        // A list-of-elements code written straight after the number keeps its spelling.
        sDocCode = split.code;
        oboz = split.base;
        joint.clear();
    }
    QString result;
    if (endsWithExecution(oboz)) {
        int dash = vb::InStrRev(oboz, QStringLiteral("-"));
        if (dash == 0) dash = vb::InStrRev(oboz, QStringLiteral("—"));
        sBase = vb::Left(oboz, dash - 1);
        sIsp = vb::Mid(oboz, dash + 1);
        result = sBase;
    } else {
        sBase = oboz;
        result = oboz;
    }
    if (!sDocCode.isEmpty()) result += joint + sDocCode;
    return result;
}

QString clsPelmar::TypeDocAddNumber(const QString& sTypeDoc, const QString& sDocCode) {
    // The second part is the number: "X.2" and "X.2.3" give 2, while "X" without a point gives 1.
    const QStringList parts = sDocCode.split(u'.');
    const QString number = parts.size() >= 2 ? parts[1] : QStringLiteral("1");
    return sTypeDoc + " № " + number;
}

QString clsPelmar::FileNameWithExtention(const QString& ffn) {
    return ffn.mid(fileNameStart(ffn));
}

QString clsPelmar::FileNameWithoutExtention(const QString& ffn) {
    if (ffn.isEmpty()) return {};
    const QString name = FileNameWithExtention(ffn);
    // Only the last extension goes: "a.b.xls" becomes "a.b". An empty path returns empty text, but
    // a name without a point throws.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0) throw vb::Error(vb::errInvalidCall, QStringLiteral("В имени файла нет расширения: ") + name);
    return name.left(dot);
}

// A value of any other kind than these four comes back as empty text.
QString clsPelmar::VarToText(const xl::Value& v, bool bTrim) {
    QString text;
    if (auto d = std::get_if<double>(&v))
        text = vb::CStr(*d);
    else if (auto s = std::get_if<QString>(&v))
        text = *s;
    else if (auto b = std::get_if<bool>(&v))
        text = vb::CStr(*b);
    else if (auto date = std::get_if<xl::DateValue>(&v))
        text = vb::Format(vb::CDate(date->serial), QStringLiteral("General Date"));
    return bTrim ? vb::Trim(text) : text;
}

QString clsPelmar::RemoveDoubleSpaces(const QString& s) {
    // A pair of blanks vanishes instead of shrinking to one: "a  b" becomes "ab" and "a   b"
    // becomes "a b". SingleSpaces gives "a b" for both.
    QString text = s;
    while (text.contains(QLatin1String("  ")))
        text.replace(QLatin1String("  "), QString());
    return text;
}

QString clsPelmar::SingleSpaces(const QString& s) {
    QString text;
    text.reserve(s.size());
    for (const QChar ch : s)
        if (ch != u' ' || !text.endsWith(u' ')) text += ch;
    return text;
}

QString clsPelmar::RepeatChar(int count, const QString& s) {
    return count > 0 && !s.isEmpty() ? QString(count, s.front()) : QString();
}

void clsPelmar::PanelText(StatusPanel* sbPanel, const QString& sText) {
    if (!sbPanel) return;
    sbPanel->setText(sText);
    // Lets the panel repaint while the caller is still busy; other pending events are handled here
    // as well.
    QCoreApplication::processEvents();
}

void clsPelmar::DoubleTopBorder(xl::Range oRange) {
    xl::Border top = oRange.Borders(xl::xlEdgeTop);
    top.setLineStyle(xl::xlDouble);
    top.setWeight(xl::xlThick);
}
