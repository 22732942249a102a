# The caches derived from the text messages: unread summaries per user, authors per room,
# discussion charts per room and issue charts per filter.
set(STORAGE_CACHE_DERIVED_SOURCES
    src/impl/text_message_cache/DiscussionChartCache.cpp
    src/impl/text_message_cache/DiscussionChartCache.h
    src/impl/text_message_cache/IssueChartCache.cpp
    src/impl/text_message_cache/IssueChartCache.h
    src/impl/text_message_cache/UnreadTextMessagesSummaryCache.cpp
    src/impl/text_message_cache/UnreadTextMessagesSummaryCache.h
    src/impl/text_message_cache/UserIdsByRoomIdCache.cpp
    src/impl/text_message_cache/UserIdsByRoomIdCache.h
)
set(STORAGE_CACHE_DERIVED_TEST_SOURCES
    tests/DiscussionChartCacheTest.cpp
    tests/IssueChartCacheTest.cpp
    tests/TextMessageDerivedCacheTest.h
    tests/UnreadSummaryAndMembershipTest.cpp
    tests/UnreadTextMessagesSummaryCacheTest.cpp
    tests/UserIdsByRoomIdCacheTest.cpp
)
list(APPEND STORAGE_CACHE_SOURCES ${STORAGE_CACHE_DERIVED_SOURCES})
list(APPEND STORAGE_CACHE_TEST_SOURCES ${STORAGE_CACHE_DERIVED_TEST_SOURCES})
