# The text message area's handlers: sending, editing, deleting, reactions, types, priorities,
# issues, meetings and read times, and the read-only paging and synchronisation requests.
set(nmp_tm ${CMAKE_CURRENT_SOURCE_DIR}/text_messages)
list(APPEND NMP_SOURCES
    ${nmp_tm}/src/impl/TextMessagesRequestHandlers.cpp
    ${nmp_tm}/src/impl/TextMessagesWithAttachments.h
    ${nmp_tm}/src/impl/TextMessagesWithAttachments.cpp
    ${nmp_tm}/src/impl/CreateTextMessageRequestHandler.h
    ${nmp_tm}/src/impl/CreateTextMessageRequestHandler.cpp
    ${nmp_tm}/src/impl/DeleteTextMessageRequestHandler.h
    ${nmp_tm}/src/impl/DeleteTextMessageRequestHandler.cpp
    ${nmp_tm}/src/impl/SetTextMessagesReadTimestampsRequestHandler.h
    ${nmp_tm}/src/impl/SetTextMessagesReadTimestampsRequestHandler.cpp
    ${nmp_tm}/src/impl/TextMessageChangeRequestHandlers.h
    ${nmp_tm}/src/impl/TextMessageChangeRequestHandlers.cpp
    ${nmp_tm}/src/impl/TextMessagesInRoomRequestHandler.h
    ${nmp_tm}/src/impl/TextMessagesInRoomRequestHandler.cpp
    ${nmp_tm}/src/impl/LatestTextMessagesInRoomRequestHandler.h
    ${nmp_tm}/src/impl/LatestTextMessagesInRoomRequestHandler.cpp
    ${nmp_tm}/src/impl/TextMessageBundleRequestHandler.h
    ${nmp_tm}/src/impl/TextMessageBundleRequestHandler.cpp
    ${nmp_tm}/src/impl/TextMessagesRequestHandler.h
    ${nmp_tm}/src/impl/TextMessagesRequestHandler.cpp
    ${nmp_tm}/src/impl/TextMessageChecksumRequestHandlers.h
    ${nmp_tm}/src/impl/TextMessageChecksumRequestHandlers.cpp
    ${nmp_tm}/src/impl/TextMessagePagesRequestHandler.h
    ${nmp_tm}/src/impl/TextMessagePagesRequestHandler.cpp
    ${nmp_tm}/src/impl/CreateTextMessagePagesResponseTask.h
    ${nmp_tm}/src/impl/CreateTextMessagePagesResponseTask.cpp
)
list(APPEND NMP_HANDLER_AREAS TextMessages)
list(APPEND NMP_TEST_SOURCES
    ${nmp_tm}/tests/TextMessagesServerFixture.h
    ${nmp_tm}/tests/TextMessagesServerFixture.cpp
    ${nmp_tm}/tests/TextMessageChangeRequestHandlersTest.cpp
    ${nmp_tm}/tests/TextMessagePagingRequestHandlersTest.cpp
    ${nmp_tm}/tests/TextMessageSyncRequestHandlersTest.cpp
    ${nmp_tm}/tests/TextMessageHistoryAnswersTest.cpp
)
