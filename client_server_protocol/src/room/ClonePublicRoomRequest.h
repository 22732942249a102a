/*
 * Declares the request that names a room to clone and the name of its clone.
 */
#pragma once

#include "client_server_protocol/src/core/Request.h"

#include <QString>

namespace client_server_protocol {

class ClonePublicRoomRequest : public Request
{
public:
    ClonePublicRoomRequest();
    ClonePublicRoomRequest(int requestId, qint64 roomIdToBeCloned, const QString& clonedRoomName);
    // Declaring a destructor suppresses the implicit move operations, so these objects are copied;
    // the QString shares its data on a copy.
    ~ClonePublicRoomRequest() override;

    qint64 roomIdToBeCloned() const { return m_roomIdToBeCloned; }
    const QString& clonedRoomName() const { return m_clonedRoomName; }

    ArgList toArgs() const override;
    QString toString() const override;

    static ClonePublicRoomRequest fromArgs(const ArgList& args);

private:
    qint64 m_roomIdToBeCloned;
    QString m_clonedRoomName;
};

} // namespace client_server_protocol
