// Waits here: the attribute set's members by name: no caller in the program reaches them.
#include "model/clsAttDoc.h"

#include "model/WorkWithPC_values.h"
#include "platform/error/VbError.h"

#include <QHash>
#include <functional>

// The one table from member name to accessor, for the writer and the document database that
// address the set's members by name.

namespace {

// One named member of the set as up to three callables: read, write and run. An empty one marks an
// operation the member does not offer, and memberGet, memberLet and memberCall test for that
// before they call. Each callable is handed the set as an argument and holds no instance, so a
// single table serves every clsAttDoc object.
struct Member {
    std::function<QVariant(const clsAttDoc&)> get;
    std::function<void(clsAttDoc&, const QVariant&)> let;
    std::function<void(clsAttDoc&)> call;
};

using Table = QHash<QString, Member>;
using F = clsAttDoc::Field;
using C = clsAttDoc::Companions;

// A value given by name becomes text as VB's CStr makes it: a number keeps the decimal comma.
QString textOf(const QVariant& value) {
    return WorkWithPC::VariantToText(value);
}

// Enters one field under one to four names. The base name always goes in; then the field's
// companions decide how early to stop: ValueOnly after one name, FirstOnly after two, NoRef after
// three. A field named X with NoRef thus gives X, XFirst and XModified, but no XRef.
void addField(Table& table, F f) {
    const QString name = QString::fromLatin1(clsAttDoc::info(f).name);
    const C companions = clsAttDoc::info(f).companions;
    Member value{[f](const clsAttDoc& s) { return QVariant(s.get(f)); }, {}, {}};
    // aLite gets no writer, here or for its First companion, so memberLet on either name ends in
    // refuse while reading still works. The lambdas copy f because they outlive this call.
    if (f != clsAttDoc::aLite) value.let = [f](clsAttDoc& s, const QVariant& v) { s.let(f, textOf(v)); };
    table.insert(name, value);
    if (companions == C::ValueOnly) return;
    Member first{[f](const clsAttDoc& s) { return QVariant(s.getFirst(f)); }, {}, {}};
    if (f != clsAttDoc::aLite) first.let = [f](clsAttDoc& s, const QVariant& v) { s.letFirst(f, textOf(v)); };
    table.insert(name + QStringLiteral("First"), first);
    if (companions == C::FirstOnly) return;
    // The modified state can be read by name but not set: with no writer, memberLet refuses it.
    table.insert(name + QStringLiteral("Modified"),
                 {[f](const clsAttDoc& s) { return QVariant(s.modified(f)); }, {}, {}});
    if (companions == C::NoRef) return;
    table.insert(name + QStringLiteral("Ref"), {[f](const clsAttDoc& s) { return QVariant(s.getRef(f)); },
                                                [f](clsAttDoc& s, const QVariant& v) { s.letRef(f, textOf(v)); },
                                                {}});
}

// Writes go straight into the data member as text, without passing through clsAttDoc::let as the
// fields do.
void addText(Table& table, const char* name, QString clsAttDoc::*text) {
    table.insert(QString::fromLatin1(name), {[text](const clsAttDoc& s) { return QVariant(s.*text); },
                                             [text](clsAttDoc& s, const QVariant& v) { s.*text = textOf(v); },
                                             {}});
}

void addRead(Table& table, const char* name, QString (clsAttDoc::*read)() const) {
    table.insert(QString::fromLatin1(name), {[read](const clsAttDoc& s) { return QVariant((s.*read)()); }, {}, {}});
}

// Unlike the texts and fields, the value is passed on as the QVariant it came in, with no textOf;
// its conversion is left to the write method.
void addView(Table& table, const char* name, QVariant (clsAttDoc::*read)() const,
             void (clsAttDoc::*write)(const QVariant&)) {
    table.insert(QString::fromLatin1(name), {[read](const clsAttDoc& s) { return (s.*read)(); },
                                             [write](clsAttDoc& s, const QVariant& v) { (s.*write)(v); },
                                             {}});
}

Table build() {
    Table table;
    addText(table, "WhereUsed", &clsAttDoc::WhereUsed);
    addText(table, "CodeDoc", &clsAttDoc::CodeDoc);
    addText(table, "LiteProj", &clsAttDoc::LiteProj);
    addText(table, "TrueMass", &clsAttDoc::TrueMass);
    addText(table, "TrueScal", &clsAttDoc::TrueScal);
    addText(table, "AlitProj", &clsAttDoc::AlitProj);
    addText(table, "TitAppr", &clsAttDoc::TitAppr);
    addText(table, "TitAgre", &clsAttDoc::TitAgre);
    addText(table, "TitHead", &clsAttDoc::TitHead);
    addText(table, "TitReli", &clsAttDoc::TitReli);
    addText(table, "mPostd0", &clsAttDoc::mPostd0);
    addText(table, "mPostd0First", &clsAttDoc::mPostd0First);
    addText(table, "mPostd0Ref", &clsAttDoc::mPostd0Ref);
    addText(table, "mPostd1", &clsAttDoc::mPostd1);
    addText(table, "mPostd1First", &clsAttDoc::mPostd1First);
    addText(table, "mPostd1Ref", &clsAttDoc::mPostd1Ref);
    addText(table, "mPostd2", &clsAttDoc::mPostd2);
    addText(table, "mPostd2First", &clsAttDoc::mPostd2First);
    addText(table, "mPostd2Ref", &clsAttDoc::mPostd2Ref);
    addText(table, "mPostd3", &clsAttDoc::mPostd3);
    addText(table, "mPostd3First", &clsAttDoc::mPostd3First);
    addText(table, "mPostd3Ref", &clsAttDoc::mPostd3Ref);
    addText(table, "mPostd4", &clsAttDoc::mPostd4);
    addText(table, "mPostd4First", &clsAttDoc::mPostd4First);
    addText(table, "mPostd4Ref", &clsAttDoc::mPostd4Ref);
    addText(table, "mPostd5", &clsAttDoc::mPostd5);
    addText(table, "mPostd5First", &clsAttDoc::mPostd5First);
    addText(table, "mPostd5Ref", &clsAttDoc::mPostd5Ref);

    for (const clsAttDoc::CodeRead& code : clsAttDoc::codeReads()) {
        const QString text = QString::fromLatin1(code.code);
        // The entry yields the code itself and ignores the set: a code X is read as A_X and gives
        // X for every object. The text is copied into the lambda, since the loop's string is gone
        // by the time it is read.
        table.insert(QStringLiteral("A_") + text, {[text](const clsAttDoc&) { return QVariant(text); }, {}, {}});
    }

    addView(table, "Stamp", &clsAttDoc::Stamp, &clsAttDoc::letStamp);
    addView(table, "Post", &clsAttDoc::Post, &clsAttDoc::letPost);
    addView(table, "Postf", &clsAttDoc::Postf, &clsAttDoc::letPostf);
    addView(table, "Postd", &clsAttDoc::Postd, &clsAttDoc::letPostd);

    // The cast relies on the Field values running from 0 to FieldCount - 1 without gaps.
    // QHash::insert replaces an entry of the same name, so on a clash the later registration wins.
    for (int f = 0; f < clsAttDoc::FieldCount; ++f)
        addField(table, F(f));

    addRead(table, "ObozIzmeNaim", &clsAttDoc::ObozIzmeNaim);
    addRead(table, "aNaimMultiLine", &clsAttDoc::aNaimMultiLine);
    addRead(table, "aNaimSingleLine", &clsAttDoc::aNaimSingleLine);
    addRead(table, "aNaimForDB", &clsAttDoc::aNaimForDB);
    addRead(table, "NaimCrLf", &clsAttDoc::NaimCrLf);
    addRead(table, "aTdocDB", &clsAttDoc::aTdocDB);
    addRead(table, "TdocCrLf", &clsAttDoc::TdocCrLf);
    addRead(table, "aMateForDB", &clsAttDoc::aMateForDB);
    addRead(table, "MateCrLf", &clsAttDoc::MateCrLf);
    addRead(table, "aFirmForDB", &clsAttDoc::aFirmForDB);
    addRead(table, "FirmCrLf", &clsAttDoc::FirmCrLf);

    // The sole entry with a call and nothing to read or write, so memberGet and memberLet refuse
    // it.
    table.insert(QStringLiteral("Clear"), {{}, {}, [](clsAttDoc& s) { s.Clear(); }});
    return table;
}

// The table is built at the first lookup and never changed afterwards, which keeps the returned
// reference valid for the rest of the run. Names match exactly, case included.
const Member& member(const QString& name) {
    static const Table table = build();
    const auto found = table.constFind(name);
    if (found == table.constEnd())
        throw vb::Error(clsAttDoc::errNoSuchMember, QStringLiteral("Нет члена %1").arg(name),
                        QStringLiteral("clsAttDoc"));
    return found.value();
}

// Raises the same error number as an unknown name; only the message tells the two apart. It never
// returns, so the callers go on to the call without an else; an empty std::function would throw
// std::bad_function_call there.
[[noreturn]] void refuse(const QString& name) {
    throw vb::Error(clsAttDoc::errNoSuchMember, QStringLiteral("Член %1 так не вызывается").arg(name),
                    QStringLiteral("clsAttDoc"));
}

} // namespace

QVariant clsAttDoc::memberGet(const QString& name) const {
    const Member& m = member(name);
    if (!m.get) refuse(name);
    return m.get(*this);
}

// Both the lookup and the writer test come before the write, so an unknown or read-only name
// leaves the set as it was.
void clsAttDoc::memberLet(const QString& name, const QVariant& value) {
    const Member& m = member(name);
    if (!m.let) refuse(name);
    m.let(*this, value);
}

void clsAttDoc::memberCall(const QString& name) {
    const Member& m = member(name);
    if (!m.call) refuse(name);
    m.call(*this);
}
