#pragma once

#include <QByteArray>
#include <QObject>

class HttpMultipartPartDevice;

/// The body of a request; it may still be arriving when the request is announced.
class HttpRequestBody : public QObject
{
    Q_OBJECT
public:
    explicit HttpRequestBody(QObject* parent);

    /// True once the whole body has arrived.
    virtual bool isReadyRead() const = 0;
    /// The whole body once it has arrived; empty before that and for a multipart body.
    virtual QByteArray data() const = 0;
    /// For a complete multipart body, a new device over part `index`, owned by the caller;
    /// null otherwise.
    virtual HttpMultipartPartDevice* multipartDevice(int index) const = 0;

signals:
    void readyRead();
};
