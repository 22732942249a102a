#pragma once

#include <QByteArray>

class OrlimoVideoFrame;

namespace client_server_protocol_impl {

/// The byte form of an encoded video frame. A null frame is zero bytes, and zero bytes read as
/// the null frame. The reader logs nothing of its own and leaves the output untouched on false.
class VideoFrameSerializer
{
public:
    static QByteArray toByteArray(const OrlimoVideoFrame& frame);
    static bool fromByteArray(const QByteArray& serializedFrame, OrlimoVideoFrame* frame);
};

} // namespace client_server_protocol_impl
