#include "platform/cad/Cad.h"
#include "platform/cad/FakeCad.h"

#include <QFile>
#include <QJsonDocument>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>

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

QString text(const QByteArray& record, int offset, int width) {
    if (offset < 0 || offset >= record.size()) return {};
    QByteArray field = record.mid(offset, width);
    const int nul = int(field.indexOf('\0'));
    if (nul >= 0) field.truncate(nul);
    while (field.endsWith(' '))
        field.chop(1);
    return QStringDecoder("windows-1251").decode(field);
}

void setText(QByteArray& record, int offset, int width, const QString& value) {
    if (offset < 0 || offset + width > record.size()) return;
    QByteArray field = ansi(value) + QByteArray(1, '\0');
    field = field.leftJustified(width, ' ', true);
    record.replace(offset, width, field);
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
    return QStringEncoder("windows-1251").encode(text);
}

} // namespace dbxfield

} // namespace cad
