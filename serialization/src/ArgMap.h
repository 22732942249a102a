#pragma once

#include "serialization/src/ArgList.h"

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <concepts>

/// A property bag: one typed value under each signed 16-bit key, kept in ascending key order.
/// Each value is held as a one-element ArgList. The byte form is an ArgList of pairs (an Int16
/// key, then a ByteArray holding the value's encoded element). Getters never convert between
/// kinds; nothing here logs or throws. A value type with implicit sharing.
class ArgMap
{
public:
    ArgMap() = default;

    qsizetype size() const { return m_entries.size(); }
    void clear() { m_entries.clear(); }

    bool operator==(const ArgMap& other) const { return m_entries == other.m_entries; }
    bool operator!=(const ArgMap& other) const { return !(*this == other); }

    // Each kind has three operations: get(key, out) gives true and the value when the key holds
    // a value of that kind, else false with *out untouched; get(key, default) gives the value or
    // the default; insert(key, value) replaces whatever the key held. The out-pointer forms
    // are constrained templates only so that a default written as a literal 0 or as {} (as in
    // getInt64(key, 0) or getString(key, {})) picks the default form instead of converting to a
    // null out-pointer.
    template <std::same_as<bool*> Out> bool getBool(qint16 key, Out out) const
    {
        return getValue(key, out, &ArgList::getBool);
    }
    bool getBool(qint16 key, bool defaultValue) const;
    void insertBool(qint16 key, bool value);
    template <std::same_as<qint8*> Out> bool getInt8(qint16 key, Out out) const
    {
        return getValue(key, out, &ArgList::getInt8);
    }
    qint8 getInt8(qint16 key, qint8 defaultValue) const;
    void insertInt8(qint16 key, qint8 value);
    template <std::same_as<quint8*> Out> bool getUInt8(qint16 key, Out out) const
    {
        return getValue(key, out, &ArgList::getUInt8);
    }
    quint8 getUInt8(qint16 key, quint8 defaultValue) const;
    void insertUInt8(qint16 key, quint8 value);
    template <std::same_as<qint16*> Out> bool getInt16(qint16 key, Out out) const
    {
        return getValue(key, out, &ArgList::getInt16);
    }
    qint16 getInt16(qint16 key, qint16 defaultValue) const;
    void insertInt16(qint16 key, qint16 value);
    template <std::same_as<quint16*> Out> bool getUInt16(qint16 key, Out out) const
    {
        return getValue(key, out, &ArgList::getUInt16);
    }
    quint16 getUInt16(qint16 key, quint16 defaultValue) const;
    void insertUInt16(qint16 key, quint16 value);
    template <std::same_as<qint32*> Out> bool getInt32(qint16 key, Out out) const
    {
        return getValue(key, out, &ArgList::getInt32);
    }
    qint32 getInt32(qint16 key, qint32 defaultValue) const;
    void insertInt32(qint16 key, qint32 value);
    template <std::same_as<quint32*> Out> bool getUInt32(qint16 key, Out out) const
    {
        return getValue(key, out, &ArgList::getUInt32);
    }
    quint32 getUInt32(qint16 key, quint32 defaultValue) const;
    void insertUInt32(qint16 key, quint32 value);
    template <std::same_as<qint64*> Out> bool getInt64(qint16 key, Out out) const
    {
        return getValue(key, out, &ArgList::getInt64);
    }
    qint64 getInt64(qint16 key, qint64 defaultValue) const;
    void insertInt64(qint16 key, qint64 value);
    template <std::same_as<quint64*> Out> bool getUInt64(qint16 key, Out out) const
    {
        return getValue(key, out, &ArgList::getUInt64);
    }
    quint64 getUInt64(qint16 key, quint64 defaultValue) const;
    void insertUInt64(qint16 key, quint64 value);
    template <std::same_as<float*> Out> bool getFloat(qint16 key, Out out) const
    {
        return getValue(key, out, &ArgList::getFloat);
    }
    float getFloat(qint16 key, float defaultValue) const;
    void insertFloat(qint16 key, float value);
    template <std::same_as<double*> Out> bool getDouble(qint16 key, Out out) const
    {
        return getValue(key, out, &ArgList::getDouble);
    }
    double getDouble(qint16 key, double defaultValue) const;
    void insertDouble(qint16 key, double value);
    template <std::same_as<QList<qint8>*> Out> bool getInt8List(qint16 key, Out out) const
    {
        return getValue(key, out, &ArgList::getInt8List);
    }
    QList<qint8> getInt8List(qint16 key, const QList<qint8>& defaultValue) const;
    void insertInt8List(qint16 key, const QList<qint8>& value);
    template <std::same_as<QList<quint8>*> Out> bool getUInt8List(qint16 key, Out out) const
    {
        return getValue(key, out, &ArgList::getUInt8List);
    }
    QList<quint8> getUInt8List(qint16 key, const QList<quint8>& defaultValue) const;
    void insertUInt8List(qint16 key, const QList<quint8>& value);
    template <std::same_as<QList<qint16>*> Out> bool getInt16List(qint16 key, Out out) const
    {
        return getValue(key, out, &ArgList::getInt16List);
    }
    QList<qint16> getInt16List(qint16 key, const QList<qint16>& defaultValue) const;
    void insertInt16List(qint16 key, const QList<qint16>& value);
    template <std::same_as<QList<quint16>*> Out> bool getUInt16List(qint16 key, Out out) const
    {
        return getValue(key, out, &ArgList::getUInt16List);
    }
    QList<quint16> getUInt16List(qint16 key, const QList<quint16>& defaultValue) const;
    void insertUInt16List(qint16 key, const QList<quint16>& value);
    template <std::same_as<QList<qint32>*> Out> bool getInt32List(qint16 key, Out out) const
    {
        return getValue(key, out, &ArgList::getInt32List);
    }
    QList<qint32> getInt32List(qint16 key, const QList<qint32>& defaultValue) const;
    void insertInt32List(qint16 key, const QList<qint32>& value);
    template <std::same_as<QList<quint32>*> Out> bool getUInt32List(qint16 key, Out out) const
    {
        return getValue(key, out, &ArgList::getUInt32List);
    }
    QList<quint32> getUInt32List(qint16 key, const QList<quint32>& defaultValue) const;
    void insertUInt32List(qint16 key, const QList<quint32>& value);
    template <std::same_as<QList<qint64>*> Out> bool getInt64List(qint16 key, Out out) const
    {
        return getValue(key, out, &ArgList::getInt64List);
    }
    QList<qint64> getInt64List(qint16 key, const QList<qint64>& defaultValue) const;
    void insertInt64List(qint16 key, const QList<qint64>& value);
    template <std::same_as<QList<quint64>*> Out> bool getUInt64List(qint16 key, Out out) const
    {
        return getValue(key, out, &ArgList::getUInt64List);
    }
    QList<quint64> getUInt64List(qint16 key, const QList<quint64>& defaultValue) const;
    void insertUInt64List(qint16 key, const QList<quint64>& value);
    template <std::same_as<QList<float>*> Out> bool getFloatList(qint16 key, Out out) const
    {
        return getValue(key, out, &ArgList::getFloatList);
    }
    QList<float> getFloatList(qint16 key, const QList<float>& defaultValue) const;
    void insertFloatList(qint16 key, const QList<float>& value);
    template <std::same_as<QList<double>*> Out> bool getDoubleList(qint16 key, Out out) const
    {
        return getValue(key, out, &ArgList::getDoubleList);
    }
    QList<double> getDoubleList(qint16 key, const QList<double>& defaultValue) const;
    void insertDoubleList(qint16 key, const QList<double>& value);
    template <std::same_as<ArgList*> Out> bool getArgList(qint16 key, Out out) const
    {
        return getValue(key, out, &ArgList::getArgList);
    }
    ArgList getArgList(qint16 key, const ArgList& defaultValue) const;
    void insertArgList(qint16 key, const ArgList& value);
    template <std::same_as<QByteArray*> Out> bool getByteArray(qint16 key, Out out) const
    {
        return getValue(key, out, &ArgList::getByteArray);
    }
    QByteArray getByteArray(qint16 key, const QByteArray& defaultValue) const;
    void insertByteArray(qint16 key, const QByteArray& value);
    template <std::same_as<QString*> Out> bool getString(qint16 key, Out out) const
    {
        return getValue(key, out, &ArgList::getString);
    }
    QString getString(qint16 key, const QString& defaultValue) const;
    void insertString(qint16 key, const QString& value);
    template <std::same_as<QStringList*> Out> bool getStringList(qint16 key, Out out) const
    {
        return getValue(key, out, &ArgList::getStringList);
    }
    QStringList getStringList(qint16 key, const QStringList& defaultValue) const;
    void insertStringList(qint16 key, const QStringList& value);
    template <std::same_as<QPoint*> Out> bool getPoint(qint16 key, Out out) const
    {
        return getValue(key, out, &ArgList::getPoint);
    }
    QPoint getPoint(qint16 key, const QPoint& defaultValue) const;
    void insertPoint(qint16 key, const QPoint& value);
    template <std::same_as<QSize*> Out> bool getSize(qint16 key, Out out) const
    {
        return getValue(key, out, &ArgList::getSize);
    }
    QSize getSize(qint16 key, const QSize& defaultValue) const;
    void insertSize(qint16 key, const QSize& value);
    template <std::same_as<QRect*> Out> bool getRect(qint16 key, Out out) const
    {
        return getValue(key, out, &ArgList::getRect);
    }
    QRect getRect(qint16 key, const QRect& defaultValue) const;
    void insertRect(qint16 key, const QRect& value);

    /// The byte form; an empty map gives empty bytes.
    QByteArray toByteArray() const;
    /// Decodes the byte form into *map, replacing its whole content; on malformed bytes returns
    /// false and leaves *map exactly as it was. A key met twice keeps its last value.
    static bool fromByteArray(const QByteArray& bytes, ArgMap* map);

    /// "ArgMap[" + "key=<ArgList text>" per key in ascending order, ", " between, + "]".
    QString toString() const;

private:
    template <typename T> using Getter = bool (ArgList::*)(qint64, T*) const;

    template <typename T> bool getValue(qint16 key, T* out, Getter<T> getter) const
    {
        const Entry* entry = find(key);
        return entry && (entry->value.*getter)(0, out);
    }

    template <typename T> T getOrDefault(qint16 key, const T& defaultValue, Getter<T> getter) const
    {
        T value {};
        return getValue(key, &value, getter) ? value : defaultValue;
    }

    template <typename T> void insertValue(qint16 key, T value, void (ArgList::*appender)(T))
    {
        ArgList element;
        (element.*appender)(value);
        insertElement(key, std::move(element));
    }

    template <typename T>
    void insertValue(qint16 key, const T& value, void (ArgList::*appender)(const T&))
    {
        ArgList element;
        (element.*appender)(value);
        insertElement(key, std::move(element));
    }

    struct Entry
    {
        qint16 key;
        ArgList value;

        bool operator==(const Entry& other) const
        {
            return key == other.key && value == other.value;
        }
    };

    const Entry* find(qint16 key) const;
    /// Replaces what the key held, or adds it in key order.
    void insertElement(qint16 key, ArgList&& element);

    // In ascending key order, each key once. A map holds a handful of keys and is decoded far
    // more often than changed: one array, searched by halving, instead of a node per key.
    QList<Entry> m_entries;
};