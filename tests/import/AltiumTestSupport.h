#pragma once
// Designs in the ASCII schematic format written into a temporary folder, and a test base that
// starts every test from an empty load with the built-in attribute names and records its boxes.
#include "common/LoadState.h"
#include "core/Start.h"
#include "gen_altium.h"
#include "import/WorkWithAD.h"
#include "model/clsComponentSCH.h"
#include "platform/cfb/CompoundFile.h"
#include "platform/error/VbError.h"
#include "platform/system/MsgBox.h"
#include "platform/vb/VbTextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace altium {

inline const QString Header = QStringLiteral("|HEADER=Protel for Windows - Schematic Capture ASCII File Version 5.0");
inline const QString BinaryHeader =
    QStringLiteral("|HEADER=Protel for Windows - Schematic Capture Binary File Version 5.0");

using gen::binaryRecords;

// A text sheet's lines saved binary, its header made the binary one.
inline QByteArray binarySheet(QStringList lines) {
    if (!lines.isEmpty()) lines[0].replace(Header, BinaryHeader);
    return gen::binarySheet(lines);
}

// A sheet record: style, and the extra fields after it.
inline QString sheet(int style, const QString& extra = {}) {
    return QStringLiteral("|RECORD=31|SHEETSTYLE=") + QString::number(style) + extra;
}
inline QString component(const QString& libRef, int partId = 1, const QString& extra = {}) {
    return QStringLiteral("|RECORD=1|LIBREFERENCE=") + libRef + QStringLiteral("|CURRENTPARTID=") +
           QString::number(partId) + extra;
}
inline QString designator(int owner, const QString& text, int x, int y) {
    return QStringLiteral("|RECORD=34|OWNERINDEX=%1|LOCATION.X=%2|LOCATION.Y=%3|TEXT=%4|NAME=Designator")
        .arg(owner)
        .arg(x)
        .arg(y)
        .arg(text);
}
inline QString param(int owner, const QString& name, const QString& text) {
    return QStringLiteral("|RECORD=41|OWNERINDEX=%1|NAME=%2|TEXT=%3").arg(owner).arg(name, text);
}
inline QString sheetParam(const QString& name, const QString& text) {
    return QStringLiteral("|RECORD=41|OWNERINDEX=0|OWNERPARTID=-1|NAME=%1|TEXT=%2").arg(name, text);
}
inline QString line(int x1, int y1, int x2, int y2) {
    return QStringLiteral("|RECORD=13|LOCATION.X=%1|LOCATION.Y=%2|CORNER.X=%3|CORNER.Y=%4")
        .arg(x1)
        .arg(y1)
        .arg(x2)
        .arg(y2);
}
// A sheet symbol (owner record `owner`) with its name and file-name records.
inline QStringList sheetSymbol(int owner, const QString& name, const QString& files, int x = 500, int y = 500) {
    return {QStringLiteral("|RECORD=15|LOCATION.X=%1|LOCATION.Y=%2").arg(x).arg(y),
            QStringLiteral("|RECORD=32|OWNERINDEX=%1|LOCATION.X=%2|LOCATION.Y=%3|TEXT=%4")
                .arg(owner)
                .arg(x)
                .arg(y)
                .arg(name),
            QStringLiteral("|RECORD=33|OWNERINDEX=%1|TEXT=%2").arg(owner).arg(files)};
}

class Folder {
public:
    QString path(const QString& name) const { return dir.path() + QStringLiteral("/") + name; }

    // The header with the record count, then the records, in windows-1251 with CR LF.
    QString writeSheet(const QString& name, const QStringList& records, const QString& lineEnd = "\r\n") {
        vb::TextFile file;
        file.lines << Header + QStringLiteral("|WEIGHT=") + QString::number(records.size());
        file.lines << records;
        file.lineEnd = lineEnd;
        file.write(path(name));
        return path(name);
    }
    QString writeText(const QString& name, const QStringList& lines,
                      vb::Encoding encoding = vb::Encoding::Windows1251) {
        vb::TextFile file;
        file.lines = lines;
        file.encoding = encoding;
        file.write(path(name));
        return path(name);
    }
    // A project listing the sheets, and its document parameters as name and value pairs.
    QString writeProject(const QString& name, const QStringList& documents,
                         const QList<std::pair<QString, QString>>& parameters = {}) {
        QStringList lines{QStringLiteral("[Design]"), QStringLiteral("Version=1.0")};
        for (int i = 0; i < documents.size(); ++i)
            lines << QStringLiteral("[Document%1]").arg(i + 1) << QStringLiteral("DocumentPath=") + documents[i]
                  << QStringLiteral("AnnotationEnabled=1");
        for (int i = 0; i < parameters.size(); ++i)
            lines << QStringLiteral("[Parameter%1]").arg(i + 1) << QStringLiteral("Name=") + parameters[i].first
                  << QStringLiteral("Value=") + parameters[i].second;
        return writeText(name, lines);
    }
    // The sheet with the header and the records, saved binary.
    QString writeBinarySheet(const QString& name, const QStringList& records) {
        return writeBytes(
            name,
            binarySheet(QStringList{Header + QStringLiteral("|WEIGHT=") + QString::number(records.size())} + records));
    }
    // The text sheet of that name saved binary in its place.
    void saveAsBinary(const QString& name) { writeBytes(name, binarySheet(vb::TextFile::read(path(name)).lines)); }
    QString writeBytes(const QString& name, const QByteArray& bytes) {
        QFile f(path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size());
        return path(name);
    }
    QByteArray bytes(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

class LoadTest : public ::testing::Test {
protected:
    LoadTest() {
        test::resetLoad();
        Start::bFromAD = true;
    }
    ~LoadTest() override { Common::arrComponents.clear(); }

    // Loads the file as the refresh does; the panels' texts are kept in `all` and `excluded`.
    void load(const QString& ffn) {
        Start::ffnAD = ffn;
        WorkWithAD::AttributesFromAD(
            prods, notes, [this](const QString& t) { all << t; }, [this](const QString& t) { excluded << t; }, noted);
    }
    // The records of the list, empty slots left out.
    std::vector<std::shared_ptr<clsComponentSCH>> comps() const {
        std::vector<std::shared_ptr<clsComponentSCH>> found;
        for (const auto& c : Common::arrComponents)
            if (c) found.push_back(c);
        return found;
    }
    std::shared_ptr<clsComponentSCH> comp(const QString& refDes) const {
        for (const auto& c : Common::arrComponents)
            if (c && c->RefDes == refDes) return c;
        return nullptr;
    }

    vb::MsgBoxRecorder boxes;
    Folder folder;
    QString prods;
    QStringList notes;
    // What the loads noted of the items they left out.
    LoadAccount::Account noted;
    QStringList all, excluded;
};

} // namespace altium
