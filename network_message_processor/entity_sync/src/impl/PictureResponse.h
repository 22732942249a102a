#pragma once

#include <QtGlobal>

#include <type_traits>

namespace network_message_processor_impl {

/// The answer to a picture fetch, alike for users and rooms: not found when the owner has no
/// stored picture (-1), not modified when the client holds the stored time, else the picture,
/// loaded only then.
template <typename ResponseType, typename LoadPicture>
ResponseType* pictureResponse(int requestId, qint64 ownerId, qint64 storedLastModifiedUtcMillis,
    qint64 clientLastModifiedUtcMillis, LoadPicture loadPicture)
{
    using Picture = std::invoke_result_t<LoadPicture>;
    if (storedLastModifiedUtcMillis == -1) {
        return new ResponseType(requestId, ResponseType::StatusNotFound, ownerId, Picture());
    }
    if (storedLastModifiedUtcMillis == clientLastModifiedUtcMillis) {
        return new ResponseType(requestId, ResponseType::StatusNotModified, ownerId, Picture());
    }
    return new ResponseType(requestId, ResponseType::CreatedOrUpdated, ownerId, loadPicture());
}

} // namespace network_message_processor_impl
