#pragma once

// Lets GoogleTest print Qt values in its failure messages as their texts:
// strings in quotes, lists of strings as lists, JSON values as compact JSON.
// GoogleTest finds these by the argument's namespace (Qt's are global), so
// they must be seen where the comparison is written: the support headers that
// hand out Qt values include this one.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '{';
    for (qsizetype i = 0; i < list.size(); ++i) {
        *out << (i ? ", " : "");
        PrintTo(list[i], out);
    }
    *out << '}';
}

inline void PrintTo(const QPoint& point, std::ostream* out) {
    *out << '(' << point.x() << ", " << point.y() << ')';
}

inline void PrintTo(const QJsonObject& object, std::ostream* out) {
    *out << QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

inline void PrintTo(const QJsonArray& array, std::ostream* out) {
    *out << QJsonDocument(array).toJson(QJsonDocument::Compact).toStdString();
}

inline void PrintTo(const QJsonValue& value, std::ostream* out) {
    switch (value.type()) {
    case QJsonValue::Object:
        return PrintTo(value.toObject(), out);
    case QJsonValue::Array:
        return PrintTo(value.toArray(), out);
    case QJsonValue::String:
        return PrintTo(value.toString(), out);
    case QJsonValue::Bool:
        *out << (value.toBool() ? "true" : "false");
        return;
    case QJsonValue::Double:
        *out << value.toDouble();
        return;
    case QJsonValue::Null:
        *out << "null";
        return;
    case QJsonValue::Undefined:
        *out << "(no value)";
        return;
    }
}

// What indexing a JSON object or array gives: printed as the value it names.
inline void PrintTo(const QJsonValueConstRef& value, std::ostream* out) {
    PrintTo(QJsonValue(value), out);
}

inline void PrintTo(const QJsonValueRef& value, std::ostream* out) {
    PrintTo(QJsonValue(value), out);
}
