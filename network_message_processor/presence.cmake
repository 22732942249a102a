# The presence area's handlers: presence statuses, the own status and idle state, the typing
# relay, nudges with their push notifications, and the client's push settings (the server's
# Firebase options and the device token).
set(nmp_presence ${CMAKE_CURRENT_SOURCE_DIR}/presence)
list(APPEND NMP_SOURCES
    ${nmp_presence}/src/impl/PresenceRequestHandlers.cpp
    ${nmp_presence}/src/impl/NudgePushNotificationSender.h
    ${nmp_presence}/src/impl/NudgePushNotificationSender.cpp
    ${nmp_presence}/src/impl/PresenceStatusRequestHandlers.h
    ${nmp_presence}/src/impl/PresenceStatusRequestHandlers.cpp
    ${nmp_presence}/src/impl/PushSettingRequestHandlers.h
    ${nmp_presence}/src/impl/PushSettingRequestHandlers.cpp
    ${nmp_presence}/src/impl/SendNudgeRequestHandler.h
    ${nmp_presence}/src/impl/SendNudgeRequestHandler.cpp
    ${nmp_presence}/src/impl/TypingStateBroadcastHandler.h
    ${nmp_presence}/src/impl/TypingStateBroadcastHandler.cpp
)
list(APPEND NMP_HANDLER_AREAS Presence)
list(APPEND NMP_TEST_SOURCES
    ${nmp_presence}/tests/PresenceNudgeTest.cpp
    ${nmp_presence}/tests/PresenceRequestHandlersTest.cpp
)
