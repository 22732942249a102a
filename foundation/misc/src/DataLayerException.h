#pragma once

#include <QString>

#include <stdexcept>

/// Thrown by the storage layer. `place` is the throwing function's signature, ":" and the line;
/// what() is the message in UTF-8.
class DataLayerException : public std::runtime_error
{
public:
    DataLayerException(const QString& place, const QString& message);
    ~DataLayerException() override;

    const QString& place() const { return m_place; }
    QString toString() const;

private:
    QString m_place;
};
