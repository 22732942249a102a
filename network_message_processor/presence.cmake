# The presence area's handlers: presence statuses, the own status and idle state, the typing
# relay, nudges with their push notifications, and the client's push settings (the server's
# Firebase options and the device token).
list(APPEND NMP_SOURCES
    presence/src/impl/PresenceRequestHandlers.cpp
    presence/src/impl/NudgePushNotificationSender.h
    presence/src/impl/NudgePushNotificationSender.cpp
    presence/src/impl/PresenceStatusRequestHandlers.h
    presence/src/impl/PresenceStatusRequestHandlers.cpp
    presence/src/impl/PushSettingRequestHandlers.h
    presence/src/impl/PushSettingRequestHandlers.cpp
    presence/src/impl/SendNudgeRequestHandler.h
    presence/src/impl/SendNudgeRequestHandler.cpp
    presence/src/impl/TypingStateBroadcastHandler.h
    presence/src/impl/TypingStateBroadcastHandler.cpp
)
list(APPEND NMP_HANDLER_AREAS Presence)
list(APPEND NMP_TEST_SOURCES
    presence/tests/PresenceNudgeTest.cpp
    presence/tests/PresenceRequestHandlersTest.cpp
)
