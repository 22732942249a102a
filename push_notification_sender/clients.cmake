# The APNs and FCM clients, the routing client over them, and the payload encryption and the
# request poster they share.
list(APPEND PUSH_SENDER_SOURCES
    src/impl/ApnsClient.cpp
    src/impl/ApnsClient.h
    src/impl/FcmClient.cpp
    src/impl/FcmClient.h
    src/impl/JsonEncryptor.cpp
    src/impl/JsonEncryptor.h
    src/impl/PushCallObject.cpp
    src/impl/PushCallObject.h
    src/impl/PushNotificationClient.cpp
    src/impl/PushNotificationClient.h
    src/impl/PushRequestPoster.cpp
    src/impl/PushRequestPoster.h
)
list(APPEND PUSH_SENDER_TEST_SOURCES
    tests/ApnsClientTest.cpp
    tests/FcmClientTest.cpp
    tests/JsonEncryptorTest.cpp
    tests/PushClientBench.h
    tests/PushNotificationClientTest.cpp
    tests/PushRequestPosterTest.cpp
    tests/PushServiceFixtureTest.cpp
)
