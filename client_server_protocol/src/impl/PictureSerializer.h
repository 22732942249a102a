#pragma once

#include "client_server_protocol/src/impl/EntitySerializer.h"

#include <type_traits>

namespace client_server_protocol_impl {

/// User and room pictures are the same five elements: the owner's id (the user's or the room's),
/// the image, the properties and the two times. Only the owner and the properties type differ.
class PictureSerializer
{
public:
    template <typename Picture>
    static QByteArray toByteArray(const Picture& picture, qint64 (Picture::*ownerId)() const)
    {
        return EntitySerializer::toByteArray(picture, [&](ArgList* args) {
            args->appendInt64((picture.*ownerId)());
            args->appendByteArray(picture.imageData());
            args->appendByteArray(picture.properties().toByteArray());
            args->appendInt64(picture.createdUtcMillis());
            args->appendInt64(picture.lastModifiedUtcMillis());
        });
    }

    /// Logs under `function`, as EntitySerializer does.
    template <typename Picture>
    static bool fromByteArray(
        const QByteArray& serializedPicture, Picture* picture, const char* function)
    {
        using Properties = std::decay_t<decltype(picture->properties())>;
        return EntitySerializer::fromByteArray(
            serializedPicture, picture, function, [](ArgReader& it) {
                const qint64 ownerId = it.nextInt64();
                const QByteArray imageData = it.nextByteArray();
                const QByteArray properties = it.nextByteArray();
                const qint64 createdUtcMillis = it.nextInt64();
                const qint64 lastModifiedUtcMillis = it.nextInt64();
                return [=] {
                    return Picture(ownerId, imageData, Properties::fromByteArray(properties),
                        createdUtcMillis, lastModifiedUtcMillis);
                };
            });
    }
};

} // namespace client_server_protocol_impl
