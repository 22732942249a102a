# The calls and media area's handlers: call signalling (start, accept, end), the relays of
# shared screens, remote input and camera video, and the remote-control grants.
set(nmp_cm ${CMAKE_CURRENT_SOURCE_DIR}/calls_media)
list(APPEND NMP_SOURCES
    ${nmp_cm}/src/impl/CallsMediaRequestHandlers.cpp
    ${nmp_cm}/src/impl/AcceptCallRequestHandler.h
    ${nmp_cm}/src/impl/AcceptCallRequestHandler.cpp
    ${nmp_cm}/src/impl/CameraVideoReceivers.h
    ${nmp_cm}/src/impl/CameraVideoReceivers.cpp
    ${nmp_cm}/src/impl/EndCallRequestHandler.h
    ${nmp_cm}/src/impl/EndCallRequestHandler.cpp
    ${nmp_cm}/src/impl/KeyFrameForScreenSharingRequiredRequestHandler.h
    ${nmp_cm}/src/impl/KeyFrameForScreenSharingRequiredRequestHandler.cpp
    ${nmp_cm}/src/impl/NotifyScreenSharingFinishedCommandHandler.h
    ${nmp_cm}/src/impl/NotifyScreenSharingFinishedCommandHandler.cpp
    ${nmp_cm}/src/impl/RemoteUserInputEventHandler.h
    ${nmp_cm}/src/impl/RemoteUserInputEventHandler.cpp
    ${nmp_cm}/src/impl/RoomMembership.h
    ${nmp_cm}/src/impl/RoomMembership.cpp
    ${nmp_cm}/src/impl/SendScreenVideoFrameRequestHandler.h
    ${nmp_cm}/src/impl/SendScreenVideoFrameRequestHandler.cpp
    ${nmp_cm}/src/impl/SetRemoteControlEnabledRequestHandler.h
    ${nmp_cm}/src/impl/SetRemoteControlEnabledRequestHandler.cpp
    ${nmp_cm}/src/impl/StartCallRequestHandler.h
    ${nmp_cm}/src/impl/StartCallRequestHandler.cpp
    ${nmp_cm}/src/impl/SvcVideoFrameEventConfirmationCommandHandler.h
    ${nmp_cm}/src/impl/SvcVideoFrameEventConfirmationCommandHandler.cpp
    ${nmp_cm}/src/impl/TransmitSvcVideoFrameRequestHandler.h
    ${nmp_cm}/src/impl/TransmitSvcVideoFrameRequestHandler.cpp
    ${nmp_cm}/src/impl/TransmitVideoFrameRequestHandler.h
    ${nmp_cm}/src/impl/TransmitVideoFrameRequestHandler.cpp
)
list(APPEND NMP_HANDLER_AREAS CallsMedia)
list(APPEND NMP_TEST_SOURCES
    ${nmp_cm}/tests/CallsMediaTestFixture.h
    ${nmp_cm}/tests/CallsMediaCallHandlersTest.cpp
    ${nmp_cm}/tests/CallsMediaScreenSharingHandlersTest.cpp
    ${nmp_cm}/tests/CallsMediaVideoRelayHandlersTest.cpp
)
