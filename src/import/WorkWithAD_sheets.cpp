#include "import/WorkWithAD.h"

#include "core/Progress.h"
#include "core/Sorting_textfiles.h"
#include "core/Start.h"
#include "import/CommonASCII.h"
#include "import/LoadAccount.h"
#include "platform/error/VbError.h"
#include "platform/safe/FileAccess.h"
#include "platform/system/System.h"
#include "platform/vb/VbString.h"
#include "platform/vb/VbTextFile.h"

#include <QStringDecoder>
#include <algorithm>
#include <memory>
#include <optional>

namespace WorkWithAD {

using CommonASCII::FieldGet;
using CommonASCII::LineHas;

namespace {

// Folder texts use "/"; the design files written on Windows name their documents with "\".
QString localPath(QString path) {
    return path.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString folderOf(const QString& ffn) {
    return ffn.left(ffn.lastIndexOf(QLatin1Char('/')) + 1);
}

// A document path as a project or a sheet writes it: relative to the folder, or absolute (a root,
// a drive letter or a network share), which is taken as it stands.
QString documentPath(const QString& sFolder, const QString& sWritten) {
    const QString sLocal = localPath(sWritten);
    const bool bAbsolute = sLocal.startsWith(QLatin1Char('/')) ||
                           (sLocal.size() >= 2 && sLocal[1] == QLatin1Char(':') && sLocal[0].isLetter());
    return bAbsolute ? sLocal : sFolder + sLocal;
}

QString fileNameOf(const QString& ffn) {
    return ffn.mid(ffn.lastIndexOf(QLatin1Char('/')) + 1);
}

// A name written on Windows finds its file whatever its letter case; the name as written when
// nothing matches, so that the message names what the design asked for.
QString onDisk(const QString& ffn) {
    const QString found = sys::findFileCaseBlind(ffn);
    return found.isEmpty() ? ffn : found;
}

// The file's lines, each read as UTF-8 on its own (empty where its bytes are not UTF-8), and
// whether every line's bytes were.
struct Utf8Lines {
    QStringList lines;
    bool whole = false;
};

Utf8Lines utf8Lines(const QString& ffn) {
    QByteArray bytes;
    try {
        bytes = vb::readFile(ffn, vb::FileKind::Text);
    } catch (const vb::Error&) {
        return {};
    }
    Utf8Lines read{{}, true};
    // Split as the lines read in the code page are: Latin-1 keeps each byte as one character.
    for (const QString& line : vb::splitLines(QString::fromLatin1(bytes))) {
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString text = decoder.decode(line.toLatin1());
        read.whole = read.whole && !decoder.hasError();
        read.lines << (decoder.hasError() ? QString() : text);
    }
    return read;
}

// The line holds the key, "=" and the value (exact case) followed by "|" or the line's end. A field
// with that name and value holds it; other lines are scanned.
bool holdsWholeField(const SheetSlot& slot, int nLine, QStringView sKeyName, const QString& sValue) {
    const QString& sLine = slot.lines[nLine];
    const CommonASCII::RecordFields& fields = slot.index.fields;
    for (int f = 0; f < fields.count(nLine); ++f)
        if (fields.name(sLine, nLine, f) == sKeyName && fields.value(sLine, nLine, f) == sValue) return true;
    const QString sField = sKeyName.toString() + QStringLiteral("=") + sValue;
    for (qsizetype at = CommonASCII::FindKey(sLine, sField); at >= 0;
         at = CommonASCII::FindKey(sLine, sField, at + 1)) {
        const qsizetype end = at + sField.size();
        if (end == sLine.size() || sLine[end] == QLatin1Char('|')) return true;
    }
    return false;
}

// The designator a record line belongs to, when the sheet tells it: its own text for a designator
// or sheet-symbol name, else the designator owned by the same record as the line (for a component
// line, the first designator after it).
QString designatorOfLine(const QStringList& lines, const QList<int>& kinds, int nLine) {
    const int nKind = kinds.value(nLine, -1);
    if (nKind == 34 || nKind == 32) return vb::Trim(FieldGet(lines[nLine], QStringLiteral("TEXT=")));
    if (nKind == 1) {
        for (int j = nLine + 1; j < lines.size() && kinds.value(j) != 1; ++j)
            if (kinds.value(j) == 34) return vb::Trim(FieldGet(lines[j], QStringLiteral("TEXT=")));
        return {};
    }
    const QString sOwner = FieldGet(lines[nLine], QStringLiteral("OWNERINDEX="));
    if (sOwner.isEmpty()) return {};
    for (int j = 1; j < lines.size(); ++j)
        if (kinds.value(j) == 34 && FieldGet(lines[j], QStringLiteral("OWNERINDEX=")) == sOwner)
            return vb::Trim(FieldGet(lines[j], QStringLiteral("TEXT=")));
    return {};
}

// What a sheet's lines say about the file being whole, reported once per sheet.
struct SheetCheck {
    int records = 0;
    int malformed = 0;
    int firstMalformed = -1;
    int badFields = 0; // records with a field lacking "=", read without that field
    int firstBadField = -1;
    QStringList badChannels; // channel arrays that cannot be expanded

    void report(const QString& ffn, const QStringList& lines, const QList<int>& kinds) const {
        if (malformed > 0)
            Start::ShowError(QStringLiteral("В файле") + vb::vbCrLf + ffn + vb::vbCrLf +
                             QStringLiteral("строк, которые не являются ") + QStringLiteral("записями схемы: ") +
                             QString::number(malformed) + QStringLiteral(" (первая - строка ") +
                             QString::number(firstMalformed + 1) + QStringLiteral("). Эти строки пропущены."));
        if (badFields > 0) {
            const QString sRefDes = designatorOfLine(lines, kinds, firstBadField);
            Start::ShowError(QStringLiteral("В файле") + vb::vbCrLf + ffn + vb::vbCrLf +
                             QStringLiteral("записей с полем без знака \"=\": ") + QString::number(badFields) +
                             QStringLiteral(" (первая - строка ") + QString::number(firstBadField + 1) +
                             (sRefDes.isEmpty() ? QString() : QStringLiteral(", поз. обозначение ") + sRefDes) +
                             QStringLiteral("). Эти поля пропущены, остальные поля записей прочитаны."));
        }
        if (!badChannels.isEmpty())
            Start::ShowError(QStringLiteral("В файле") + vb::vbCrLf + ffn + vb::vbCrLf +
                             QStringLiteral("массивы каналов не развёрнуты и пропущены: ") +
                             badChannels.join(QStringLiteral(", ")));
        bool ok = false;
        const int weight = FieldGet(lines.value(0), QStringLiteral("WEIGHT=")).toInt(&ok);
        if (ok && records < weight)
            Start::ShowError(QStringLiteral("Файл") + vb::vbCrLf + ffn + vb::vbCrLf +
                             QStringLiteral("обрезан: в нём ") + QString::number(records) +
                             QStringLiteral(" записей из ") + QString::number(weight) + QStringLiteral("."));
    }
};

// The sheet number, made unique among the slots read before with "R" appended.
void SheetNumberFromLine(SheetTable& arrTable, int nSlot, int nLine) {
    SheetSlot& slot = arrTable[nSlot];
    if (!slot.sheetNumber.isEmpty()) return;
    const QString& sLine = slot.lines.at(nLine);
    if (!LineHas(sLine, QStringLiteral("NAME=SheetNumber"))) return;
    QString sNumber = vb::Trim(FieldGet(sLine, QStringLiteral("TEXT=")));
    if (sNumber.isEmpty()) sNumber = QString::number(nSlot);
    for (int s = 0; s < SheetSlots && !arrTable[s].sheetNumber.isEmpty();) {
        if (arrTable[s].sheetNumber == sNumber) {
            sNumber += QStringLiteral("R");
            s = 0;
        } else {
            ++s;
        }
    }
    slot.sheetNumber = sNumber;
}

void ZoneStartLineMark(SheetTable& arrTable, int nSlot, int nLine) {
    SheetSlot& slot = arrTable[nSlot];
    if (slot.zoneStartLine.isEmpty() && LineHas(slot.lines.at(nLine), QStringLiteral("NAME=ZoneStartNumber")))
        slot.zoneStartLine = QString::number(nLine);
}

// Sheet numbers become known when a sheet has been read: the entries of this slot get it. Only the
// rows given an entry of the slot can hold one.
void FillSheetNumbers(int nSlot, const QList<int>& rows, const QString& sSheetNumber) {
    const QString sSlot = QString::number(nSlot);
    for (const int row : rows) {
        RefDesTable::Row& r = arrRefDesAD[row];
        if (!r[2].contains(QLatin1Char('@'))) continue;
        // Most designators stand on one sheet: nothing to split.
        if (!r[1].contains(QLatin1Char(';')) && !r[2].contains(QLatin1Char(';'))) {
            if (r[1] == sSlot && r[2] == QLatin1String("@")) r[2] = sSheetNumber;
            continue;
        }
        const QStringList arrSlots = r[1].split(QLatin1Char(';'));
        QStringList arrNumbers = r[2].split(QLatin1Char(';'));
        for (int k = 0; k < arrNumbers.size() && k < arrSlots.size(); ++k) {
            if (arrSlots[k] == sSlot && arrNumbers[k] == QLatin1String("@")) arrNumbers[k] = sSheetNumber;
        }
        r[2] = arrNumbers.join(QLatin1Char(';'));
    }
}

// True when the sheet is read already or being read; a sheet being read is an ancestor of this
// one, which is a cycle.
bool AlreadyRead(const SheetTable& arrTemp, const QStringList& arrSheets, const QString& ffnSheet) {
    for (int s = 0; s < SheetSlots; ++s) {
        if (arrTemp[s].path.compare(ffnSheet, Qt::CaseInsensitive) == 0) return true;
    }
    for (int s = 0; s < SheetSlots; ++s) {
        if (arrSheets[s].startsWith(ffnSheet + QStringLiteral(","), Qt::CaseInsensitive) && !arrTemp[s].inUse()) {
            ReportSheetCycle(ffnSheet);
            return true;
        }
    }
    return false;
}

// Parents before their children. A child that names one of its ancestors would make the swaps go on
// for ever, so such references are left out of the order (and reported).
void OrderSheetList(QStringList& arrSheets, int nCount) {
    auto isChildOf = [&](int i, int j) {
        const QStringList parts = arrSheets[j].split(QLatin1Char(','));
        const QString& sPath = arrSheets[i].section(QLatin1Char(','), 0, 0);
        for (int n = 1; n < parts.size(); ++n) {
            if (!parts[n].isEmpty() && sPath.contains(QStringLiteral("/") + localPath(parts[n]), Qt::CaseInsensitive))
                return true;
        }
        return false;
    };
    // Parent relation between entry positions, without the references that close a cycle.
    QList<QList<bool>> parentOf(nCount, QList<bool>(nCount, false));
    for (int i = 0; i < nCount; ++i) {
        for (int j = 0; j < nCount; ++j)
            parentOf[j][i] = i != j && isChildOf(i, j);
    }
    QList<int> state(nCount, 0);
    std::function<void(int)> visit = [&](int j) {
        state[j] = 1;
        for (int i = 0; i < nCount; ++i) {
            if (!parentOf[j][i]) continue;
            if (state[i] == 1) {
                parentOf[j][i] = false;
                ReportSheetCycle(arrSheets[i].section(QLatin1Char(','), 0, 0));
            } else if (state[i] == 0) {
                visit(i);
            }
        }
        state[j] = 2;
    };
    for (int j = 0; j < nCount; ++j) {
        if (state[j] == 0) visit(j);
    }
    for (int i = 0; i < nCount; ++i) {
        for (int j = i + 1; j < nCount; ++j) {
            if (!parentOf[j][i]) continue;
            arrSheets.swapItemsAt(i, j);
            for (QList<bool>& row : parentOf)
                row.swapItemsAt(i, j);
            parentOf.swapItemsAt(i, j);
            i = -1;
            break;
        }
    }
}

} // namespace

void ReportSheetCycle(const QString& ffnSheet) {
    if (bCycleReported) return;
    bCycleReported = true;
    Start::ShowError(QStringLiteral("Лист схемы вложен сам в себя:") + vb::vbCrLf + ffnSheet + vb::vbCrLf +
                     QStringLiteral("Повторная ссылка на него пропущена."));
}

namespace {

// The project's lines, in the encoding in which its documents are found: the byte-order mark's, or
// the ANSI code page unless only UTF-8 finds a document. A project edited line by line may name a
// document in UTF-8 among lines in the code page: each line's UTF-8 reading is kept beside it.
struct ProjectText {
    QStringList lines;
    vb::Encoding encoding;
    QStringList utf8;
};

// The document a project line names, in the code page's letters or, when only they find nothing,
// in the line's UTF-8 reading.
QString documentFile(const QString& sFolder, const QString& sWritten, const QString& sWrittenUtf8) {
    const QString ffn = onDisk(documentPath(sFolder, sWritten));
    if (sWrittenUtf8.isEmpty() || sWrittenUtf8 == sWritten || sys::fileExists(ffn)) return ffn;
    const QString ffnUtf8 = onDisk(documentPath(sFolder, sWrittenUtf8));
    return sys::fileExists(ffnUtf8) ? ffnUtf8 : ffn;
}

ProjectText projectText(const QString& ffnProject) {
    const vb::TextFile project = vb::TextFile::read(ffnProject);
    ProjectText text{project.lines, project.encoding, {}};
    if (project.byteOrderMark) return text;
    const QString sFolder = folderOf(ffnProject);
    for (const QString& sLine : text.lines) {
        const int at = vb::InStr(sLine, QStringLiteral("DocumentPath="), vb::Compare::Text);
        if (at == 0) continue;
        const QString ffnDoc = onDisk(documentPath(sFolder, vb::Mid(sLine, at + 13)));
        if (!sys::fileExists(ffnDoc) && !Sorting::CanOpenFile(ffnDoc)) {
            Utf8Lines utf8 = utf8Lines(ffnProject);
            if (utf8.whole)
                text = {std::move(utf8.lines), vb::Encoding::Utf8, {}};
            else if (utf8.lines.size() == text.lines.size())
                text.utf8 = std::move(utf8.lines);
            break;
        }
    }
    return text;
}

// The sheets a project names, the first of each document section, in their order; and the
// designator script it names.
struct ProjectDocuments {
    QStringList sheets;
    QString script;
};

ProjectDocuments projectDocuments(const ProjectText& project, const QString& sFolder) {
    ProjectDocuments documents;
    bool bInSection = false;
    bool bSectionDone = false;
    for (int i = 0; i < project.lines.size(); ++i) {
        const QString& sLine = project.lines[i];
        if (LineHas(sLine, QStringLiteral("[Document"))) {
            bInSection = true;
            bSectionDone = false;
            continue;
        }
        if (!bInSection || bSectionDone) continue;
        const QString sPath = CommonASCII::ValueAfterKey(sLine, QStringLiteral("DocumentPath="));
        if (sPath.isEmpty()) continue;
        const QString sPathUtf8 = CommonASCII::ValueAfterKey(project.utf8.value(i), QStringLiteral("DocumentPath="));
        if (vb::Like(sPath, QStringLiteral("*.[Ss][Cc][Hh][Dd][Oo][Cc]"))) {
            documents.sheets << documentFile(sFolder, sPath, sPathUtf8);
            bSectionDone = true;
        } else if (sPath.startsWith(QStringLiteral("SelectDesignator.pas"), Qt::CaseInsensitive)) {
            documents.script = documentFile(sFolder, sPath, sPathUtf8);
        }
    }
    return documents;
}

} // namespace

QStringList DesignFiles() {
    if (!bProjectAD) return {Start::ffnAD};
    try {
        return QStringList{Start::ffnAD} + projectDocuments(projectText(Start::ffnAD), folderOf(Start::ffnAD)).sheets;
    } catch (const vb::Error&) {
        // The project's reader says why it cannot read it.
        return {Start::ffnAD};
    }
}

void ResetTables() {
    for (SheetSlot& slot : arrSheetLines)
        slot = SheetSlot{};
    arrRefDesAD.clear();
    arrZones = {ZoneTable::Row{}};
    bCycleReported = false;
    arrPartsApart.clear();
    arrJoinedSheets.clear();
}

bool SheetsRead(LoadAccount::Account& account) {
    try {
        auto arrTemp = std::make_unique<SheetTable>();
        QStringList arrSheets(SheetSlots);
        int nNested = 0;
        // A sheet named but not read has had its reason told; only a design naming none is told so.
        bool bSheetNamed = bSheetAD;

        if (bSheetAD) {
            SheetsReadTemp(*arrTemp, arrSheets, Start::ffnAD, -1, nNested, account);
        } else if (bProjectAD) {
            const ProjectText project = projectText(Start::ffnAD);
            const ProjectDocuments documents = projectDocuments(project, folderOf(Start::ffnAD));
            arrProjectLines = project.lines;
            projectEncoding = project.encoding; // UTF-8 when the file carries the byte-order mark
            bProjectChanged = false;
            ffnRefDesScript = documents.script;
            int nLastSlot = -1;
            bSheetNamed = !documents.sheets.isEmpty();
            for (const QString& ffnSheet : documents.sheets) {
                SheetsReadTemp(*arrTemp, arrSheets, ffnSheet, nLastSlot, nNested, account);
                for (int s = SheetSlots - 1; s > nLastSlot; --s) {
                    if (arrTemp->at(s).inUse()) {
                        nLastSlot = s;
                        break;
                    }
                }
            }
        }

        int nCount = 0;
        while (nCount < SheetSlots && arrTemp->at(nCount).inUse())
            ++nCount;
        bool bAnyPath = false;
        for (const SheetSlot& slot : *arrTemp)
            bAnyPath = bAnyPath || slot.inUse();
        if (!bAnyPath) {
            if (!bSheetNamed) {
                account.Unread(Start::ffnAD);
                Start::ShowError(QStringLiteral("Файлы листов схемы не найдены"));
            }
            return false;
        }
        Progress::Show(Progress::lblState, QStringLiteral("Подготовка к обработке данных ..."));

        if (nCount == 1) {
            SheetToArray(arrSheetLines, *arrTemp, arrTemp->at(0).path, 0, 0);
            ZonesToArray(arrSheetLines, 0);
        } else if (nCount > 1) {
            OrderSheetList(arrSheets, nCount);
            for (int nTarget = 0; nTarget < nCount; ++nTarget) {
                const QString sPath = arrSheets[nTarget].section(QLatin1Char(','), 0, 0);
                for (int nSource = 0; nSource < SheetSlots; ++nSource) {
                    if (arrTemp->at(nSource).path != sPath) continue;
                    SheetToArray(arrSheetLines, *arrTemp, sPath, nTarget, nSource);
                    ZonesToArray(arrSheetLines, nTarget);
                    break;
                }
            }
        }

        for (int row = 0; row <= arrRefDesAD.lastRow(); ++row)
            arrRefDesAD[row][1].remove(QLatin1Char('@'));
        if (Start::ShowComponentLocation && Start::TypeComponentLocation == QLatin1String("1"))
            ZoneStartNumberCorrect();
    } catch (const vb::Error& e) {
        Start::ShowError(QStringLiteral("Листы проекта прочитаны не целиком: ") + e.description());
    }
    return true;
}

// A sheet that is not there said, or what stands at its name instead.
static void ShowSheetMissing(const QString& path, LoadAccount::Account& account) {
    account.Unread(path);
    const QString instead = sys::notAFile(path);
    Start::ShowError(instead.isEmpty() ? QStringLiteral("Не найден файл") + vb::vbCrLf + path : instead);
}

void SheetsReadTemp(SheetTable& arrTemp, QStringList& arrSheets, const QString& ffnSheet, int nPrevSlot, int& nNested,
                    LoadAccount::Account& account) {
    try {
        if (AlreadyRead(arrTemp, arrSheets, ffnSheet)) return;
        if (!sys::fileExists(ffnSheet)) {
            ShowSheetMissing(ffnSheet, account);
            return;
        }
        Progress::Show(Progress::lblState, QStringLiteral("Загрузка данных...  ") + fileNameOf(ffnSheet));

        SchSheetFile::Sheet file = SchSheetFile::Read(ffnSheet);
        if (!CommonASCII::IsSchAsciiText(file.lines.value(0), ffnSheet)) {
            account.Unread(ffnSheet);
            return;
        }

        const int nSlot = bProjectAD ? nPrevSlot + 1 : nNested;
        if (nSlot < 0 || nSlot >= SheetSlots)
            throw vb::Error(vb::errSubscript, QStringLiteral("в проекте больше ") + QString::number(SheetSlots) +
                                                  QStringLiteral(" листов, лист не прочитан: ") + ffnSheet);
        SheetSlot& slot = arrTemp[nSlot];
        arrSheets[nSlot] = ffnSheet + QStringLiteral(",");
        slot.lines = std::move(file.lines);
        slot.binary = std::move(file.binary);
        // Named before its records are read: the load's account says where they stand.
        slot.fileName = fileNameOf(ffnSheet);

        SheetCheck check;
        int nComponentLine = -1;
        IndexSheetLines(slot);
        const QStringList& lines = slot.lines;
        arrRefDesAD.reserve(arrRefDesAD.lastRow() + 1 +
                            int(std::count_if(slot.index.kinds.begin(), slot.index.kinds.end(),
                                              [](int nKind) { return nKind == 34 || nKind == 32; })));
        for (int i = 1; i < lines.size(); ++i) {
            const QString& sLine = lines[i];
            Progress::YieldToEvents();
            if (sLine.isEmpty()) continue;
            const int nKind = slot.index.kinds[i];
            if (nKind < 0) {
                if (check.malformed++ == 0) check.firstMalformed = i;
                continue;
            }
            // A field without "=" is never read by its key: the record's other fields are.
            if (!slot.index.fields.wellFormed(i) && check.badFields++ == 0) check.firstBadField = i;
            ++check.records;
            if (nKind == 1) nComponentLine = i;
            if (nKind == 41) {
                SheetNumberFromLine(arrTemp, nSlot, i);
                ZoneStartLineMark(arrTemp, nSlot, i);
            } else if (nKind == 31) {
                SheetSizes(arrTemp, nSlot, i);
            } else if (nKind == 13) {
                ZonesCountESKD(arrTemp, nSlot, i);
            } else if (nKind == 34 || nKind == 32) {
                if (!AddRefDesToArray(arrTemp, nSlot, i, nComponentLine, account) && nKind == 32) {
                    const QString sName = vb::Trim(slot.index.fields.get(sLine, i, u"TEXT="));
                    if (sName.startsWith(QStringLiteral("Repeat"), Qt::CaseInsensitive)) check.badChannels << sName;
                }
            } else if (nKind == 33) {
                const QString sText = slot.index.fields.get(sLine, i, u"TEXT=");
                if (sText.isEmpty()) continue;
                for (const QString& sName : sText.split(QLatin1Char(';'))) {
                    if (LineHas(arrSheets[nSlot], QStringLiteral(",") + sName + QStringLiteral(","))) continue;
                    if (bSheetAD) {
                        const QString ffnChild = onDisk(documentPath(folderOf(ffnSheet), sName));
                        if (sys::fileExists(ffnChild)) {
                            ++nNested;
                            SheetsReadTemp(arrTemp, arrSheets, ffnChild, -1, nNested, account);
                            // A child that was not read leaves no gap in the slots.
                            if (nNested < SheetSlots && !arrTemp[nNested].inUse() && arrSheets[nNested].isEmpty())
                                --nNested;
                        } else {
                            ShowSheetMissing(ffnChild, account);
                        }
                    }
                    arrSheets[nSlot] += sName + QStringLiteral(",");
                }
            }
        }
        check.report(ffnSheet, slot.lines, slot.index.kinds);

        if (!arrRefDesAD.isEmpty()) FillSheetNumbers(nSlot, slot.unnumberedRows, slot.sheetNumber);
        slot.path = ffnSheet;
        slot.lastLine = int(slot.lines.size()) - 1;
    } catch (const vb::Error& e) {
        account.Unread(ffnSheet);
        Start::ShowError(QStringLiteral("Лист не прочитан: ") + e.description());
    }
}

void SheetToArray(SheetTable& arrTarget, const SheetTable& arrSource, const QString& ffnSheet, int nTarget,
                  int nSource) {
    try {
        const SheetSlot& source = arrSource.at(nSource);
        SheetSlot& target = arrTarget.at(nTarget);
        target.lines = source.lines;
        target.binary = source.binary;
        target.index = source.index;
        if (nTarget != nSource) {
            const QString sSource = QString::number(nSource);
            const QString sTarget = QString::number(nTarget) + QStringLiteral("@");
            for (int row = 0; row <= arrRefDesAD.lastRow(); ++row) {
                QString& sCell = arrRefDesAD[row][1];
                if (sCell.contains(QLatin1Char(';'))) {
                    QStringList arrSlots = sCell.split(QLatin1Char(';'));
                    const qsizetype k = arrSlots.indexOf(sSource);
                    if (k >= 0) {
                        arrSlots[k] = sTarget;
                        sCell = arrSlots.join(QLatin1Char(';'));
                    }
                } else if (sCell == sSource) {
                    sCell = sTarget;
                }
            }
        }
        target.path = source.path;
        target.sheetNumber = source.sheetNumber;
        target.zoneStartLine = source.zoneStartLine;
        target.width = source.width;
        target.height = source.height;
        target.zoneWidth = source.zoneWidth;
        target.zoneHeight = source.zoneHeight;
        target.zonesX = source.zonesX;
        target.zonesY = source.zonesY;
        target.groupFiles = source.groupFiles;
        target.fileName = fileNameOf(ffnSheet);
        target.lastLine = int(target.lines.size()) - 1;
    } catch (const std::out_of_range&) {
        Start::ShowError(QStringLiteral("SheetToArray: Индекс вне границ массива"));
    }
}

namespace {

// The account's mark of a component whose kind keeps it out of the bill of materials; empty for
// the kinds that are elements (standard, mechanical, net tie in the bill, jumper). Each later
// version of the kind key stands beside the earlier ones and decides.
QString KindLeftOut(const CommonASCII::RecordFields& fields, const QString& sComponent, int nComponentLine) {
    QString sKind;
    for (const char16_t* key : {u"COMPONENTKINDVERSION3=", u"COMPONENTKINDVERSION2=", u"COMPONENTKIND="}) {
        sKind = vb::Trim(fields.get(sComponent, nComponentLine, key));
        if (!sKind.isEmpty()) break;
    }
    if (sKind == u"2") return QStringLiteral("вид компонента: графический");
    if (sKind == u"4") return QStringLiteral("вид компонента: перемычка цепей вне перечня");
    if (sKind == u"5") return QStringLiteral("вид компонента: стандартный вне перечня");
    return {};
}

} // namespace

bool AddRefDesToArray(SheetTable& arrTable, int nSlot, int nLine, int nComponentLine, LoadAccount::Account& account) {
    try {
        const SheetSlot& slot = arrTable.at(nSlot);
        const QString& sLine = slot.lines.at(nLine);
        const int nKind = slot.index.kinds.value(nLine, -1);
        const bool bDesignator = nKind == 34;
        if (!bDesignator && nKind != 32) return false;

        const CommonASCII::RecordFields& fields = slot.index.fields;
        const QString sName = vb::Trim(fields.text(sLine, nLine));
        QString sPartId;
        if (bDesignator && nComponentLine > 0) {
            const QString& sComponent = slot.lines.at(nComponentLine);
            // A component of a kind the design keeps out of its bill of materials.
            if (const QString sKindMark = KindLeftOut(fields, sComponent, nComponentLine); !sKindMark.isEmpty()) {
                account.Exclude(sName, slot.fileName, sKindMark);
                return false;
            }
            sPartId = fields.get(sComponent, nComponentLine, u"CURRENTPARTID=");
            if (sName.isEmpty())
                account.Name(LoadAccount::Reason::NotDesignator, {}, slot.fileName,
                             fields.get(sComponent, nComponentLine, u"LIBREFERENCE="));
        }

        QString sFirst;
        const QString sNames = ExpandRepeat(sName, sFirst);

        QString sOwner, sX, sY;
        if (holdsWholeField(slot, nLine, u"TEXT", vb::Trim(fields.get(sLine, nLine, u"TEXT=")))) {
            // A missing key reads as empty.
            sOwner = fields.get(sLine, nLine, u"OWNERINDEX=");
            sX = fields.get(sLine, nLine, u"LOCATION.X=");
            sY = fields.get(sLine, nLine, u"LOCATION.Y=");
        }

        const QString sSlot = QString::number(nSlot);
        bool bEntered = false;
        for (const QString& sRefDes : sNames.split(QLatin1Char(','))) {
            if (sRefDes.isEmpty()) continue;
            bool bNew = false;
            const int row = arrRefDesAD.findOrAppend(sRefDes, bNew);
            if (bNew) {
                arrTable[nSlot].unnumberedRows.append(row);
                RefDesTable::Row& r = arrRefDesAD[row];
                r[1] = sSlot;
                r[2] = QStringLiteral("@");
                r[3] = sOwner;
                r[4] = sPartId;
                r[6] = sX;
                r[7] = sY;
            } else {
                RefDesTable::Row& r = arrRefDesAD[row];
                const bool bSameSheet = r[1].section(QLatin1Char(';'), -1) == sSlot;
                const QString sSep = bSameSheet ? QStringLiteral(",") : QStringLiteral(";");
                r[6] += sSep + sX;
                r[7] += sSep + sY;
                r[3] += sSep + sOwner;
                r[4] += sSep + sPartId;
                if (!bSameSheet) {
                    arrTable[nSlot].unnumberedRows.append(row);
                    r[1] += QStringLiteral(";") + sSlot;
                    r[2] += QStringLiteral(";@");
                }
            }
            bEntered = true;
        }
        return bEntered;
    } catch (const std::out_of_range&) {
        Start::ShowError(QStringLiteral("AddRefDesToArray: Индекс вне границ массива"));
        return false;
    }
}

QString ExpandRepeat(const QString& sText, QString& sFirst) {
    // More channels than the designator table can hold are not expanded.
    constexpr long long maxChannels = 100000;
    QString s = vb::Trim(sText);
    const bool repeat = s.startsWith(QStringLiteral("Repeat"), Qt::CaseInsensitive);
    if (repeat) {
        for (const char* sMark : {"Repeat", "(", ")"})
            s = vb::Replace(s, QLatin1String(sMark), QString(), vb::Compare::Text);
        const QStringList parts = s.split(QLatin1Char(','));
        if (parts.size() == 3) {
            // A channel array that cannot be expanded names no designator: its parts are no names.
            bool okFirst = false;
            bool okLast = false;
            const int nFirst = vb::Trim(parts[1]).toInt(&okFirst);
            const int nLast = vb::Trim(parts[2]).toInt(&okLast);
            sFirst.clear();
            if (!okFirst || !okLast || nFirst > nLast || (long long)nLast - nFirst >= maxChannels) return {};
            const QString sName = vb::Trim(parts[0]);
            QStringList arrNames;
            for (int n = nFirst; n <= nLast; ++n)
                arrNames << sName + QString::number(n);
            sFirst = arrNames.first();
            return arrNames.join(QLatin1Char(','));
        }
    }
    // A channel array that is not one is cut before its dot; a designator keeps its dot: "R1.1" is
    // no R1, which would stand twice beside the real one.
    const int dot = repeat ? vb::InStr(s, QStringLiteral(".")) : 0;
    if (dot > 0) s = vb::Left(s, dot - 1);
    sFirst = vb::Trim(s);
    return sFirst;
}

} // namespace WorkWithAD
