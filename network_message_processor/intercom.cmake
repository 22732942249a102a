# The intercom area's handlers: a session's intercom rooms, the summaries of the people one
# shares rooms with, the VoIP push token and the camera snapshot relay.
set(nmp_ic ${CMAKE_CURRENT_SOURCE_DIR}/intercom)
list(APPEND NMP_SOURCES
    ${nmp_ic}/src/impl/CameraSnapshotBroadcastHandler.h
    ${nmp_ic}/src/impl/CameraSnapshotBroadcastHandler.cpp
    ${nmp_ic}/src/impl/IntercomRequestHandlers.cpp
    ${nmp_ic}/src/impl/SetUserIntercomSummaryRequestHandler.h
    ${nmp_ic}/src/impl/SetUserIntercomSummaryRequestHandler.cpp
    ${nmp_ic}/src/impl/SetVoIPDeviceTokenRequestHandler.h
    ${nmp_ic}/src/impl/SetVoIPDeviceTokenRequestHandler.cpp
    ${nmp_ic}/src/impl/UserIntercomSummariesRequestHandler.h
    ${nmp_ic}/src/impl/UserIntercomSummariesRequestHandler.cpp
)
list(APPEND NMP_HANDLER_AREAS Intercom)
list(APPEND NMP_TEST_SOURCES
    ${nmp_ic}/tests/IntercomRequestHandlersTest.cpp
)
