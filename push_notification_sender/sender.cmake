# The sender interface and its implementation: the payloads, the delayed text-message queue and
# the credentials manager with its push-token service fetcher.
list(APPEND PUSH_SENDER_SOURCES
    src/PushDeliveryContext.cpp
    src/PushDeliveryContext.h
    src/PushNotificationSender.cpp
    src/PushNotificationSender.h
    src/PushTokenServiceSettings.cpp
    src/PushTokenServiceSettings.h
    src/impl/PushNotificationSenderImpl.cpp
    src/impl/PushNotificationSenderImpl.h
    src/impl/PushTokenManager.cpp
    src/impl/PushTokenManager.h
    src/impl/PushTokensFetcher.cpp
    src/impl/PushTokensFetcher.h
    src/impl/TextMessagePushQueue.cpp
    src/impl/TextMessagePushQueue.h
)
list(APPEND PUSH_SENDER_TEST_SOURCES
    tests/PushDeliveryContextTest.cpp
    tests/PushNotificationSenderTest.cpp
    tests/PushSenderTestStack.h
    tests/PushTokenManagerTest.cpp
    tests/TextMessagePushQueueTest.cpp
)
