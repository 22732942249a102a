# Text messages and their properties, read time stamps, reactions and unread summaries; issues,
# issue charts, discussion charts and local data items.
list(APPEND MODEL_MESSAGES_SOURCES
    src/TextMessageType.h src/TextMessageType.cpp
    src/TextMarkupType.h src/TextMarkupType.cpp
    src/TextMessagePriority.h src/TextMessagePriority.cpp
    src/TextMessageReadTimestamps.h src/TextMessageReadTimestamps.cpp
    src/TextMessageUserReaction.h src/TextMessageUserReaction.cpp
    src/TextMessageUserReactionList.h src/TextMessageUserReactionList.cpp
    src/TextMessageUserReactions.h src/TextMessageUserReactions.cpp
    src/TextMessageProperties.h src/TextMessageProperties.cpp
    src/TextMessage.h src/TextMessage.cpp
    src/TextMessageSet.h src/TextMessageSet.cpp
    src/UnreadTextMessagesSummary.h src/UnreadTextMessagesSummary.cpp
    src/IssueType.h src/IssueType.cpp
    src/IssueStatus.h src/IssueStatus.cpp
    src/IssueFilter.h src/IssueFilter.cpp
    src/IssueChart.h src/IssueChart.cpp
    src/DiscussionChart.h src/DiscussionChart.cpp
    src/DiscussionChartSerializer_p.h src/DiscussionChartSerializer_p.cpp
    src/LocalDataItemDataType.h src/LocalDataItemDataType.cpp
    src/LocalDataItem.h src/LocalDataItem.cpp
)
list(APPEND MODEL_MESSAGES_DEPS internationalization)

macro(model_tests_text_messages)
    add_component_test(model_text_messages_tests
        SOURCES
            tests/text_messages/TextMessageEnumerationsTest.cpp
            tests/text_messages/TextMessageReadTimestampsTest.cpp
            tests/text_messages/TextMessageUserReactionsTest.cpp
            tests/text_messages/TextMessagePropertiesTest.cpp
            tests/text_messages/TextMessageTest.cpp
            tests/text_messages/UnreadTextMessagesSummaryTest.cpp
            tests/text_messages/IssueTest.cpp
            tests/text_messages/DiscussionChartTest.cpp
            tests/text_messages/LocalDataItemTest.cpp
        DEPS model_messages)
endmacro()
list(APPEND MODEL_TEST_HOOKS text_messages)
