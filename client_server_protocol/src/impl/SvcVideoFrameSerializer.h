#pragma once

#include <QByteArray>

class SvcVideoFrame;

namespace client_server_protocol_impl {

/// The byte form of a scalable-video frame: sequence number, key-frame flag, the layer count,
/// three elements per layer, then the original size. A null frame is zero bytes, and zero bytes
/// read as the null frame. The reader logs nothing and leaves the output untouched on false.
class SvcVideoFrameSerializer
{
public:
    static QByteArray toByteArray(const SvcVideoFrame& frame);
    static bool fromByteArray(const QByteArray& serializedFrame, SvcVideoFrame* frame);
};

} // namespace client_server_protocol_impl
