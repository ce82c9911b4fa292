/*
 * Turns JSON values into Qt types and throws DescriptionError at the first one that doesn't fit.
 * The overloads that take a value check its type; those that take an object and a key fetch the
 * value through field() and extend the place by the key, so the error names the full path. The
 * optional readers give a default for an absent key but still fail on a wrong type.
 */
#pragma once
// Reading the fake's JSON description: typed field access that names the place of a missing or
// wrong field.
#include "platform/cad/FakeCad.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>

namespace cad::fake {

// A missing or wrong field, at `place` ("dxdesigner.boards[0].name").
struct DescriptionError {
    QString place;
    QString what;
};

class JsonReader {
public:
    // Never returns, so callers can use a value straight after their check.
    [[noreturn]] void fail(const QString& place, const QString& what) const { throw DescriptionError{place, what}; }

    QJsonObject object(const QJsonValue& v, const QString& place) const {
        if (!v.isObject()) fail(place, QStringLiteral("an object expected"));
        return v.toObject();
    }
    QJsonArray array(const QJsonValue& v, const QString& place) const {
        if (!v.isArray()) fail(place, QStringLiteral("a list expected"));
        return v.toArray();
    }
    QString text(const QJsonValue& v, const QString& place) const {
        if (!v.isString()) fail(place, QStringLiteral("a text expected"));
        return v.toString();
    }
    // The text, sharing the storage of an equal text read before.
    QString sharedText(const QJsonValue& v, const QString& place) const { return *texts_.insert(text(v, place)); }
    // Accepts 3 and 3.0 alike; 3.5 fails, as it becomes 3 and no longer compares equal.
    qint32 integer(const QJsonValue& v, const QString& place) const {
        if (!v.isDouble() || v.toDouble() != double(qint32(v.toDouble())))
            fail(place, QStringLiteral("a whole number expected"));
        return qint32(v.toDouble());
    }

    // A key whose value is null counts as present, and is then refused by the type check.
    QJsonValue field(const QJsonObject& o, const QString& key, const QString& place) const {
        if (!o.contains(key)) fail(place + QStringLiteral(".") + key, QStringLiteral("missing"));
        return o[key];
    }
    QString text(const QJsonObject& o, const QString& key, const QString& place) const {
        return text(field(o, key, place), place + QStringLiteral(".") + key);
    }
    QJsonArray array(const QJsonObject& o, const QString& key, const QString& place) const {
        return array(field(o, key, place), place + QStringLiteral(".") + key);
    }
    qint32 integer(const QJsonObject& o, const QString& key, const QString& place) const {
        return integer(field(o, key, place), place + QStringLiteral(".") + key);
    }
    QString optionalText(const QJsonObject& o, const QString& key, const QString& place) const {
        return o.contains(key) ? text(o, key, place) : QString();
    }
    QJsonArray optionalArray(const QJsonObject& o, const QString& key, const QString& place) const {
        return o.contains(key) ? array(o, key, place) : QJsonArray();
    }
    bool optionalBool(const QJsonObject& o, const QString& key, const QString& place) const {
        if (!o.contains(key)) return false;
        if (!o[key].isBool()) fail(place + QStringLiteral(".") + key, QStringLiteral("true or false expected"));
        return o[key].toBool();
    }

private:
    // Mutable so that the const sharedText can add to it. It keeps each distinct text for the
    // reader's lifetime.
    mutable QSet<QString> texts_;
};

// Only declared here, so users of this header can pass the model around by pointer but not look
// inside.
struct DxModel;
std::shared_ptr<DxModel> loadDx(const JsonReader& in, const QJsonObject& o);

} // namespace cad::fake
