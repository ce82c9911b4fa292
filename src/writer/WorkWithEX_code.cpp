#include "core/ListCode.h"
#include "core/Progress.h"
#include "core/Start.h"
#include "import/DesignSources.h"
#include "platform/error/VbError.h"
#include "platform/excel/PdfFile.h"
#include "platform/excel/Workbook.h"
#include "platform/safe/SafeFolder.h"
#include "platform/system/System.h"
#include "platform/vb/VbString.h"
#include "writer/DocumentKinds.h"
#include "writer/DocumentName.h"
#include "writer/WorkWithEX_fill.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace WorkWithEX {

QString DocumentCode(const DesignState::Snapshot& design, const QString& sOboz, const QString& sTitle) {
    QString base;
    QString code = QString::fromUtf8(DocumentKinds::Of(DocumentKinds::Kind::PE).code);
    QString withCode; // the list of elements keeps a code the designation already has, as it is written
    if (vb::Trim(sOboz).isEmpty()) {
        // Without a designation the design file's name of the chosen window stands in for it.
        QString name = design.pcadTitle;
        name = name.mid(name.lastIndexOf(u'[') + 1).remove(u']');
        const qsizetype blank = name.indexOf(u' ');
        const qsizetype dot = name.lastIndexOf(u'.');
        base = blank >= 0 ? name.left(blank) : dot >= 0 ? name.left(dot) : name;
        // Without a design window the chosen design file's name stands in.
        if (base.isEmpty() && !design.file.isEmpty()) base = QFileInfo(design.file).completeBaseName();
    } else {
        const ListCodeSplit split = SplitListCode(sOboz);
        base = split.base;
        if (!split.code.isEmpty()) {
            code = split.code;
            withCode = vb::Trim(sOboz);
        }
    }
    // No base at all: the code alone, without a blank before it.
    const auto withBase = [&](const QString& c) { return base.isEmpty() ? c : base + u' ' + c; };
    const DocumentKinds::Row* kind = DocumentKinds::ByTitle(sTitle);
    const DocumentKinds::Naming naming = kind ? kind->naming : DocumentKinds::Naming::Specification;
    if (naming == DocumentKinds::Naming::OwnCode) return withCode.isEmpty() ? withBase(code) : withCode;
    if (naming == DocumentKinds::Naming::WithCode) return withBase(QString::fromUtf8(kind->code));
    // A list's specification named after the list alone would take the list's own file name.
    if (vb::Trim(sOboz).isEmpty() && DesignSources::IsList(design.file)) return withBase(QStringLiteral("СП"));
    return base;
}

namespace {

// The document's designation and code, `word` after them where given, then the change in brackets.
QString NameWith(const DesignState::Snapshot& design, const QString& sTitle, const QString& word) {
    QString name = DocumentCode(design, design.attributes.get(clsAttDoc::aOboz), sTitle);
    if (!word.isEmpty()) name = name.isEmpty() ? word : QString(name + u' ' + word);
    const QString izme = design.attributes.get(clsAttDoc::aIzme);
    if (!izme.isEmpty()) name += " (" + izme + ")";
    return name;
}

} // namespace

QString NameOfDocument(const DesignState::Snapshot& design, const QString& sTitle) {
    return NameWith(design, sTitle, {});
}

QString FileNameOfDocument(const DesignState::Snapshot& design, const QString& sTitle) {
    const DocumentKinds::Row* kind = DocumentKinds::ByTitle(sTitle);
    const bool apart = kind && kind->naming == DocumentKinds::Naming::GroupSpecification;
    return NameWith(design, sTitle, apart ? QString::fromUtf8(DocumentKinds::kGroupFileWord) : QString());
}

namespace {

QString PaperFormat(const QString& code) {
    for (const char* pattern : {"ПЭ*", "ВФ*", "ВН*", "1М-УД*", "СБ1М-УД*"})
        if (vb::Like(code, QString::fromUtf8(pattern))) return QStringLiteral("A4");
    if (vb::Like(code, QStringLiteral("ВП*"))) return QStringLiteral("A3");
    return {};
}

} // namespace

void DocumentationSectionFill(const DocBuild& build, xl::Worksheet& oWorksheet, int nRow,
                              const Progress::Caption& lblState) {
    const ColumnNumbers& cols = build.columns;
    Progress::Show(lblState, QStringLiteral("Заполнение раздела \"Документация\"..."));
    RowsInsert(oWorksheet, nRow, 2);
    CellValueSet(oWorksheet.Cells(nRow, cols.name), QStringLiteral("Документация"), xl::xlCenter,
                 xl::xlUnderlineStyleSingle);
    int r = nRow + 2;
    for (const QString& entry : build.settings.spDocumentTypes) {
        if (entry.isEmpty()) continue;
        RowsInsert(oWorksheet, r, 1);
        QStringList parts = vb::Split(entry, QStringLiteral("  "));
        const QString code = parts.takeLast();
        CellValueSet(oWorksheet.Cells(r, cols.frmt), PaperFormat(code), xl::xlCenter, xl::xlUnderlineStyleNone);
        CellValueSet(oWorksheet.Cells(r, cols.oboz), DocumentName(build, oWorksheet) + " " + code, xl::xlLeft,
                     xl::xlUnderlineStyleNone);
        // An entry of a code alone still takes a row of its own.
        if (parts.isEmpty()) ++r;
        for (int i = 0; i < parts.size(); ++i) {
            if (i > 0) RowsInsert(oWorksheet, r, 1);
            CellValueSet(oWorksheet.Cells(r, cols.name), parts[i], xl::xlLeft, xl::xlUnderlineStyleNone);
            ++r;
        }
    }
}

namespace {

// Why a document's name is not to be replaced though the user asked for it: a link (whoever made
// it chose where the document goes) or another user's file; empty where it may be, or is free.
QString notToReplace(const QString& file) {
    struct stat st {};
    if (::lstat(QFile::encodeName(file).constData(), &st) != 0) return {};
    const QString owner = vb::safe::userName(st.st_uid);
    if (S_ISLNK(st.st_mode)) return QStringLiteral("это символьная ссылка, её владелец %1").arg(owner);
    if (st.st_uid != ::geteuid()) return QStringLiteral("это файл пользователя %1").arg(owner);
    return {};
}

} // namespace

QString GeneratedBookPath(const QString& sBaseName, const QString& sFolder, const QString& sDesignFile, bool withPdf,
                          bool replace, QStringList* leftAlone) {
    QStringList folders{sFolder};
    if (!sDesignFile.isEmpty()) folders << QFileInfo(sDesignFile).absolutePath();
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
        // The design's own file is never a document to replace.
        const auto replaceable = [&](const QString& file) {
            const QFileInfo taken(file);
            return !taken.exists() || (taken.isFile() && !taken.isSymLink() && taken != QFileInfo(sDesignFile));
        };
        if (replace) {
            QStringList others;
            QStringList names(path);
            if (withPdf) names << PdfPathOf(path);
            for (const QString& file : names)
                if (const QString why = notToReplace(file); !why.isEmpty())
                    others << QStringLiteral("Файл %1 оставлен как есть: %2.").arg(QDir::toNativeSeparators(file), why);
            if (others.isEmpty() && replaceable(path) && (!withPdf || replaceable(PdfPathOf(path)))) return path;
            if (leftAlone) *leftAlone << others;
        }
        // Any name taken counts, a link to nothing included: the save would go where it points.
        const auto nameTaken = [&] { return sys::nameTaken(path) || (withPdf && sys::nameTaken(PdfPathOf(path))); };
        for (int n = 2; nameTaken(); ++n)
            path = dir.filePath(QStringLiteral("%1 (%2).xlsx").arg(name).arg(n));
        return path;
    }
    throw vb::Error(vb::errPermissionDenied, QStringLiteral("Документ %1.xlsx не сохранён: нет папки, доступной для "
                                                            "записи (%2)")
                                                 .arg(name, tried.join(QStringLiteral(", "))));
}

QString PdfPathOf(const QString& bookPath) {
    const QFileInfo info(bookPath);
    return info.dir().filePath(info.completeBaseName() + QStringLiteral(".pdf"));
}

namespace {

// The formed pages as a PDF under the name, over a file of that name only when `replace`; the
// pages the paper could not hold as the sheets ask are named once.
bool WritePdf(const xl::Workbook& book, const QString& path, bool replace, GenerationReport& report) {
    std::vector<const xl::Worksheet*> sheets;
    for (const auto& sheet : book.sheets())
        sheets.push_back(sheet.get());
    const xl::PdfPages pdf = xl::pdfOf(sheets, QFileInfo(path).completeBaseName());
    if (!xl::writePdf(pdf, path, replace)) return false;
    if (!pdf.notes.isEmpty()) report.notice(pdf.notes.join(vb::vbCrLf));
    return true;
}

} // namespace

QStringList SaveAndOpen(xl::Workbook& book, const QString& sBaseName, const QString& sFolder,
                        const QString& sDesignFile, const OutputFiles& files, GenerationReport& report, bool formed) {
    const bool workbook = !formed || files.workbook;
    const bool pdf = formed && files.pdf;
    if (!workbook && !pdf) {
        if (files.previewName) *files.previewName = sBaseName;
        return {};
    }
    QString path;
    bool bookSaved = false;
    QStringList leftAlone;
    try {
        // Another program may take the chosen name before the book is in place: the next free one.
        for (;;) {
            leftAlone.clear();
            path = GeneratedBookPath(sBaseName, sFolder, sDesignFile, pdf, files.replace, &leftAlone);
            if (workbook && files.replace) {
                book.SaveAs(path);
                bookSaved = true;
            } else if (workbook && !(bookSaved = book.SaveAsNew(path))) {
                continue;
            }
            if (!pdf || WritePdf(book, PdfPathOf(path), files.replace, report)) break;
            if (workbook)
                throw vb::Error(vb::errFileExists, QStringLiteral("PDF не записан: файл ") +
                                                       QDir::toNativeSeparators(PdfPathOf(path)) +
                                                       QStringLiteral(" появился во время записи."));
        }
    } catch (const std::exception& e) {
        report.failure(vb::Description(e));
        return bookSaved ? QStringList{path} : QStringList{};
    }
    QStringList written;
    if (workbook) written << path;
    if (pdf) written << PdfPathOf(path);
    // The user asked for the document under its own name: it is elsewhere, and a reader of that
    // name would read another's file.
    if (!leftAlone.isEmpty())
        report.failure(leftAlone.join(vb::vbCrLf) + vb::vbCrLf + QStringLiteral("Документ записан в файл ") +
                       QDir::toNativeSeparators(written.join(QStringLiteral(", "))) + u'.');
    // The desktop may have no program to open it with.
    const QString shown = written.first();
    if (!sys::shellOpen(shown))
        report.notice(QStringLiteral("Документ записан в файл") + vb::vbCrLf + shown + vb::vbCrLf + vb::vbCrLf +
                      (workbook
                           ? QStringLiteral("Открыть его не удалось: не найдена программа, открывающая книги .xlsx.")
                           : QStringLiteral("Открыть его не удалось: не найдена программа, открывающая файлы PDF.")));
    return written;
}

} // namespace WorkWithEX
