# The intercom area's handlers: a session's intercom rooms, the summaries of the people one
# shares rooms with, the VoIP push token and the camera snapshot relay.
list(APPEND NMP_SOURCES
    intercom/src/impl/CameraSnapshotBroadcastHandler.h
    intercom/src/impl/CameraSnapshotBroadcastHandler.cpp
    intercom/src/impl/IntercomRequestHandlers.cpp
    intercom/src/impl/SetUserIntercomSummaryRequestHandler.h
    intercom/src/impl/SetUserIntercomSummaryRequestHandler.cpp
    intercom/src/impl/SetVoIPDeviceTokenRequestHandler.h
    intercom/src/impl/SetVoIPDeviceTokenRequestHandler.cpp
    intercom/src/impl/UserIntercomSummariesRequestHandler.h
    intercom/src/impl/UserIntercomSummariesRequestHandler.cpp
)
list(APPEND NMP_HANDLER_AREAS Intercom)
list(APPEND NMP_TEST_SOURCES
    intercom/tests/IntercomRequestHandlersTest.cpp
)
