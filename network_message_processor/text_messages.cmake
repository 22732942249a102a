# The text message area's handlers: sending, editing, deleting, reactions, types, priorities,
# issues, meetings and read times, and the read-only paging and synchronisation requests.
list(APPEND NMP_SOURCES
    text_messages/src/impl/TextMessagesRequestHandlers.cpp
    text_messages/src/impl/TextMessagesWithAttachments.h
    text_messages/src/impl/TextMessagesWithAttachments.cpp
    text_messages/src/impl/CreateTextMessageRequestHandler.h
    text_messages/src/impl/CreateTextMessageRequestHandler.cpp
    text_messages/src/impl/DeleteTextMessageRequestHandler.h
    text_messages/src/impl/DeleteTextMessageRequestHandler.cpp
    text_messages/src/impl/SetTextMessagesReadTimestampsRequestHandler.h
    text_messages/src/impl/SetTextMessagesReadTimestampsRequestHandler.cpp
    text_messages/src/impl/TextMessageChangeRequestHandlers.h
    text_messages/src/impl/TextMessageChangeRequestHandlers.cpp
    text_messages/src/impl/TextMessagesInRoomRequestHandler.h
    text_messages/src/impl/TextMessagesInRoomRequestHandler.cpp
    text_messages/src/impl/LatestTextMessagesInRoomRequestHandler.h
    text_messages/src/impl/LatestTextMessagesInRoomRequestHandler.cpp
    text_messages/src/impl/TextMessageBundleRequestHandler.h
    text_messages/src/impl/TextMessageBundleRequestHandler.cpp
    text_messages/src/impl/TextMessagesRequestHandler.h
    text_messages/src/impl/TextMessagesRequestHandler.cpp
    text_messages/src/impl/TextMessageChecksumRequestHandlers.h
    text_messages/src/impl/TextMessageChecksumRequestHandlers.cpp
    text_messages/src/impl/TextMessagePagesRequestHandler.h
    text_messages/src/impl/TextMessagePagesRequestHandler.cpp
)
list(APPEND NMP_HANDLER_AREAS TextMessages)
list(APPEND NMP_TEST_SOURCES
    text_messages/tests/TextMessagesServerFixture.h
    text_messages/tests/TextMessagesServerFixture.cpp
    text_messages/tests/TextMessageChangeRequestHandlersTest.cpp
    text_messages/tests/TextMessagePagingRequestHandlersTest.cpp
    text_messages/tests/TextMessageSyncRequestHandlersTest.cpp
    text_messages/tests/TextMessageHistoryAnswersTest.cpp
)
