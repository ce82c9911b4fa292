#include "platform/cad/Cad.h"
#include "platform/cad/FakeCad.h"

#include <QFile>
#include <QJsonDocument>
#include <QtEndian>
#include <algorithm>
#include <array>

namespace cad {

namespace {

// The library is not there: no connection is ever made.
class LiveDbx : public Dbx {
public:
    int TOpenDesign(int, int, const QString&, QByteArray&) override { return kDbxNoConnection; }
    int TCloseDesign(QByteArray&, int) override { return kDbxNoConnection; }
    int TGetDesignInfo(QByteArray&, QByteArray&) override { return kDbxNoConnection; }
    int TGetFirstComponent(QByteArray&, QByteArray&) override { return kDbxNoConnection; }
    int TGetNextComponent(QByteArray&, QByteArray&) override { return kDbxNoConnection; }
    int TGetFirstCompAttribute(QByteArray&, const QByteArray&, QByteArray&) override { return kDbxNoConnection; }
    int TGetNextCompAttribute(QByteArray&, QByteArray&) override { return kDbxNoConnection; }
    int TGetFirstCompSymbol(QByteArray&, const QByteArray&, QByteArray&) override { return kDbxNoConnection; }
    int TGetNextCompSymbol(QByteArray&, QByteArray&) override { return kDbxNoConnection; }
    int TModifySymbol(QByteArray&, QByteArray&) override { return kDbxNoConnection; }
    int TGetFirstDesignAttribute(QByteArray&, QByteArray&) override { return kDbxNoConnection; }
    int TGetNextDesignAttribute(QByteArray&, QByteArray&) override { return kDbxNoConnection; }
    int TDeleteDesignAttribute(QByteArray&, QByteArray&) override { return kDbxNoConnection; }
    int TDeleteCompAttribute(QByteArray&, const QByteArray&, QByteArray&) override { return kDbxNoConnection; }
    int TGetFirstSelectedItem(QByteArray&, QByteArray&) override { return kDbxNoConnection; }
    int TModifyCompAttribute(QByteArray&, const QByteArray&, QByteArray&) override { return kDbxNoConnection; }
    int TAddCompAttribute(QByteArray&, const QByteArray&, QByteArray&) override { return kDbxNoConnection; }
    int TModifyDesignAttribute(QByteArray&, QByteArray&) override { return kDbxNoConnection; }
    int TAddDesignAttribute(QByteArray&, QByteArray&) override { return kDbxNoConnection; }
    int TSaveDesign(QByteArray&) override { return kDbxNoConnection; }
};

LiveDbx liveDbx;
std::unique_ptr<FakeCad> fakeCad;

// "line L, column C" of a byte offset.
QString placeOf(const QByteArray& text, int offset) {
    const QByteArray before = text.left(offset);
    const int line = int(before.count('\n')) + 1;
    const int column = int(QString::fromUtf8(before.mid(before.lastIndexOf('\n') + 1)).size()) + 1;
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

} // namespace

dx::ApplicationPtr AttachDx() {
    return fakeCad ? fakeCad->DxApplication() : nullptr;
}

Dbx& DbxLibrary() {
    return fakeCad ? fakeCad->DbxLibrary() : liveDbx;
}

QStringList PcadWindowTitles() {
    return fakeCad ? fakeCad->PcadWindowTitles() : QStringList();
}

FakeCad* InstalledFake() {
    return fakeCad.get();
}

bool InstallFakeText(const QByteArray& description, const QString& source, QString& error) {
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(description, &parse);
    if (parse.error != QJsonParseError::NoError) {
        error = source + QStringLiteral(", ") + placeOf(description, parse.offset) + QStringLiteral(": ") +
                parse.errorString();
        return false;
    }
    if (!doc.isObject()) {
        error = source + QStringLiteral(": an object expected");
        return false;
    }
    auto cad = std::make_unique<FakeCad>();
    const QString fault = cad->load(doc.object());
    if (!fault.isEmpty()) {
        error = source + QStringLiteral(", ") + fault;
        return false;
    }
    fakeCad = std::move(cad);
    return true;
}

bool InstallFake(const QString& path, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = path + QStringLiteral(": ") + file.errorString();
        return false;
    }
    return InstallFakeText(file.readAll(), path, error);
}

void UninstallFake() {
    fakeCad.reset();
}

bool InstallFromEnvironment(QString& error) {
    const QString path = qEnvironmentVariable("ZELT_CAD_FAKE");
    return path.isEmpty() || InstallFake(path, error);
}

namespace dbxfield {

namespace {

// Bytes 0x80 to 0xBF of windows-1251; 0xC0 to 0xFF are А to я in order.
constexpr std::array<char16_t, 64> kHighHalf{
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, 0x20AC, 0x2030, 0x0409, 0x2039, 0x040A,
    0x040C, 0x040B, 0x040F, 0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, 0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6,
    0x00A7, 0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, 0x00B0, 0x00B1, 0x0406, 0x0456,
    0x0491, 0x00B5, 0x00B6, 0x00B7, 0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457};

QChar fromAnsi(uchar byte) {
    if (byte < 0x80) return QChar(byte);
    if (byte >= 0xC0) return QChar(char16_t(0x0410 + byte - 0xC0));
    return QChar(kHighHalf[byte - 0x80]);
}

// A character the code page lacks becomes "?".
char toAnsi(char16_t c) {
    if (c < 0x80) return char(c);
    if (c >= 0x0410 && c <= 0x044F) return char(0xC0 + (c - 0x0410));
    for (size_t i = 0; i < kHighHalf.size(); ++i)
        if (kHighHalf[i] == c) return char(0x80 + i);
    return '?';
}

} // namespace

QString text(const QByteArray& record, int offset, int width) {
    if (offset < 0 || offset >= record.size()) return {};
    const int end = int(std::min<qsizetype>(record.size(), qsizetype(offset) + width));
    int last = offset;
    while (last < end && record[last] != '\0')
        ++last;
    while (last > offset && record[last - 1] == ' ')
        --last;
    QString field(last - offset, Qt::Uninitialized);
    for (int i = offset; i < last; ++i)
        field[i - offset] = fromAnsi(uchar(record[i]));
    return field;
}

void setText(QByteArray& record, int offset, int width, const QString& value) {
    if (offset < 0 || offset + width > record.size()) return;
    const QByteArray bytes = ansi(value);
    char* field = record.data() + offset;
    const int length = int(std::min<qsizetype>(bytes.size(), width));
    std::copy_n(bytes.constData(), length, field);
    if (length < width) field[length] = '\0';
    std::fill(field + std::min(length + 1, width), field + width, ' ');
}

qint32 integer(const QByteArray& record, int offset) {
    if (offset < 0 || offset + 4 > record.size()) return 0;
    return qFromLittleEndian<qint32>(record.constData() + offset);
}

void setInteger(QByteArray& record, int offset, qint32 value) {
    if (offset < 0 || offset + 4 > record.size()) return;
    qToLittleEndian<qint32>(value, record.data() + offset);
}

QByteArray ansi(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        bytes.append(toAnsi(text[i].unicode()));
        // A pair of surrogates is one character.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
    }
    return bytes;
}

} // namespace dbxfield

} // namespace cad
