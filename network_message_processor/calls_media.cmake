# The calls and media area's handlers: call signalling (start, accept, end), the relays of
# shared screens, remote input and camera video, and the remote-control grants.
list(APPEND NMP_SOURCES
    calls_media/src/impl/CallsMediaRequestHandlers.cpp
    calls_media/src/impl/AcceptCallRequestHandler.h
    calls_media/src/impl/AcceptCallRequestHandler.cpp
    calls_media/src/impl/CameraVideoReceivers.h
    calls_media/src/impl/CameraVideoReceivers.cpp
    calls_media/src/impl/EndCallRequestHandler.h
    calls_media/src/impl/EndCallRequestHandler.cpp
    calls_media/src/impl/KeyFrameForScreenSharingRequiredRequestHandler.h
    calls_media/src/impl/KeyFrameForScreenSharingRequiredRequestHandler.cpp
    calls_media/src/impl/NotifyScreenSharingFinishedCommandHandler.h
    calls_media/src/impl/NotifyScreenSharingFinishedCommandHandler.cpp
    calls_media/src/impl/RemoteUserInputEventHandler.h
    calls_media/src/impl/RemoteUserInputEventHandler.cpp
    calls_media/src/impl/RoomMembership.h
    calls_media/src/impl/RoomMembership.cpp
    calls_media/src/impl/SendScreenVideoFrameRequestHandler.h
    calls_media/src/impl/SendScreenVideoFrameRequestHandler.cpp
    calls_media/src/impl/SetRemoteControlEnabledRequestHandler.h
    calls_media/src/impl/SetRemoteControlEnabledRequestHandler.cpp
    calls_media/src/impl/StartCallRequestHandler.h
    calls_media/src/impl/StartCallRequestHandler.cpp
    calls_media/src/impl/SvcVideoFrameEventConfirmationCommandHandler.h
    calls_media/src/impl/SvcVideoFrameEventConfirmationCommandHandler.cpp
    calls_media/src/impl/TransmitSvcVideoFrameRequestHandler.h
    calls_media/src/impl/TransmitSvcVideoFrameRequestHandler.cpp
    calls_media/src/impl/TransmitVideoFrameRequestHandler.h
    calls_media/src/impl/TransmitVideoFrameRequestHandler.cpp
)
list(APPEND NMP_HANDLER_AREAS CallsMedia)
list(APPEND NMP_TEST_SOURCES
    calls_media/tests/CallsMediaTestFixture.h
    calls_media/tests/CallsMediaCallHandlersTest.cpp
    calls_media/tests/CallsMediaScreenSharingHandlersTest.cpp
    calls_media/tests/CallsMediaVideoRelayHandlersTest.cpp
)
