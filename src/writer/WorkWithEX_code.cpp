#include "core/Start.h"
#include "import/DesignState.h"
#include "platform/excel/Workbook.h"
#include "platform/system/System.h"
#include "platform/vb/VbError.h"
#include "platform/vb/VbString.h"
#include "writer/WorkWithEX_fill.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace WorkWithEX {

QString DocumentCode(const QString& sOboz, const QString& sTitle) {
    QString base;
    QString code = QStringLiteral("ПЭ3");
    if (sOboz.isEmpty()) {
        // Without a designation the design file's name of the chosen window stands in for it.
        QString name = Start::sPcadTitle;
        name = name.mid(name.lastIndexOf(u'[') + 1).remove(u']');
        const qsizetype blank = name.indexOf(u' ');
        const qsizetype dot = name.lastIndexOf(u'.');
        base = blank >= 0 ? name.left(blank) : dot >= 0 ? name.left(dot) : name;
    } else if (vb::Like(sOboz, QStringLiteral("*?* ПЭ[0-7]"))) {
        const int blank = vb::InStrRev(sOboz, QStringLiteral(" "));
        code = vb::Mid(sOboz, blank + 1);
        base = vb::Left(sOboz, blank - 1);
    } else {
        base = sOboz;
    }
    if (sTitle == u"Перечень элементов") return base + " " + code;
    if (sTitle == u"Ведомость покупных изделий") return base + QStringLiteral(" ВП");
    if (sTitle == u"Карты рабочих режимов") return base + QStringLiteral(" Д4");
    return base;
}

namespace {

QString PaperFormat(const QString& code) {
    for (const char* pattern : {"ПЭ*", "ВФ*", "ВН*", "1М-УД*", "СБ1М-УД*"})
        if (vb::Like(code, QString::fromUtf8(pattern))) return QStringLiteral("A4");
    if (vb::Like(code, QStringLiteral("ВП*"))) return QStringLiteral("A3");
    return {};
}

} // namespace

void DocumentationSectionFill(xl::Worksheet& oWorksheet, int nRow, const WorkWithPC::Caption& lblState) {
    WorkWithPC::ShowProgress(lblState, QStringLiteral("Заполнение раздела \"Документация\"..."));
    RowsInsert(oWorksheet, nRow, 2);
    CellValueSet(oWorksheet.Cells(nRow, nCol.name), QStringLiteral("Документация"), xl::xlCenter,
                 xl::xlUnderlineStyleSingle);
    int r = nRow + 2;
    for (const QString& entry : Start::SpTDocForSectDocumentation) {
        if (entry.isEmpty()) continue;
        RowsInsert(oWorksheet, r, 1);
        QStringList parts = vb::Split(entry, QStringLiteral("  "));
        const QString code = parts.takeLast();
        CellValueSet(oWorksheet.Cells(r, nCol.frmt), PaperFormat(code), xl::xlCenter, xl::xlUnderlineStyleNone);
        CellValueSet(oWorksheet.Cells(r, nCol.oboz), oWorksheet.Name() + " " + code, xl::xlLeft,
                     xl::xlUnderlineStyleNone);
        // An entry of a code alone still takes a row of its own.
        if (parts.isEmpty()) ++r;
        for (int i = 0; i < parts.size(); ++i) {
            if (i > 0) RowsInsert(oWorksheet, r, 1);
            CellValueSet(oWorksheet.Cells(r, nCol.name), parts[i], xl::xlLeft, xl::xlUnderlineStyleNone);
            ++r;
        }
    }
}

QString GeneratedBookPath(const QString& sBaseName, const QString& sFolder) {
    QStringList folders{sFolder};
    const QString design = DesignState::DesignFile();
    if (!design.isEmpty()) folders << QFileInfo(design).absolutePath();
    folders << QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A document of a design without a designation is named by its code alone.
    QString name = sys::fileNamePart(sBaseName).trimmed();
    if (name.trimmed().isEmpty()) name = QStringLiteral("Документ");
    QStringList tried;
    for (const QString& folder : folders) {
        if (folder.isEmpty()) continue;
        if (folder == folders.last()) QDir().mkpath(folder);
        const QFileInfo info(folder);
        tried << QDir::toNativeSeparators(folder);
        if (!info.isDir() || !info.isWritable()) continue;
        const QDir dir(folder);
        QString path = dir.filePath(name + ".xlsx");
        for (int n = 2; QFileInfo::exists(path); ++n)
            path = dir.filePath(QStringLiteral("%1 (%2).xlsx").arg(name).arg(n));
        return path;
    }
    throw vb::Error(vb::errPermissionDenied, QStringLiteral("Документ %1.xlsx не сохранён: нет папки, доступной для "
                                                            "записи (%2)")
                                                 .arg(name, tried.join(QStringLiteral(", "))));
}

void SaveAndOpen(xl::Workbook& book, const QString& sBaseName, const QString& sFolder) {
    QString path;
    try {
        path = GeneratedBookPath(sBaseName, sFolder);
        book.SaveAs(path);
    } catch (const std::exception& e) {
        Start::ShowError(vb::Description(e));
        return;
    }
    sys::shellOpen(path);
}

} // namespace WorkWithEX
