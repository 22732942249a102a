# The bounded caches of text messages and attachments with their id-to-last-modified indexes
# and summary checksums.
list(APPEND STORAGE_CACHE_SOURCES
    src/impl/EntityIdToLastModifiedIndex.h
    src/impl/ExpiringCache.h
    src/impl/LruCache.h
    src/impl/StepScheduler.h
    src/impl/SummaryChecksumMemo.h
    src/impl/attachment_cache/AttachmentCache.cpp
    src/impl/attachment_cache/AttachmentCache.h
    src/impl/attachment_cache/AttachmentHash.cpp
    src/impl/attachment_cache/AttachmentHash.h
    src/impl/attachment_cache/AttachmentIdToLastModifiedCache.cpp
    src/impl/attachment_cache/AttachmentIdToLastModifiedCache.h
    src/impl/attachment_cache/AttachmentSummaryChecksumCache.cpp
    src/impl/attachment_cache/AttachmentSummaryChecksumCache.h
    src/impl/text_message_cache/TextMessageCache.cpp
    src/impl/text_message_cache/TextMessageCache.h
    src/impl/text_message_cache/TextMessageHash.cpp
    src/impl/text_message_cache/TextMessageHash.h
    src/impl/text_message_cache/TextMessageIdToLastModifiedCache.cpp
    src/impl/text_message_cache/TextMessageIdToLastModifiedCache.h
    src/impl/text_message_cache/TextMessageSummaryChecksumCache.cpp
    src/impl/text_message_cache/TextMessageSummaryChecksumCache.h
)
set(STORAGE_CACHE_TEXT_TEST_SOURCES
    tests/AttachmentCacheTest.cpp
    tests/CacheOverStorage.h
    tests/ExpiringCacheTest.cpp
    tests/IdRangeInStepsTest.cpp
    tests/SummaryChecksumContentionTest.cpp
    tests/SummaryChecksumMemoTest.cpp
    tests/SummaryChecksumPagesTest.cpp
    tests/RoomCacheBoundsTest.cpp
    tests/TextMessageCacheTest.cpp
)
list(APPEND STORAGE_CACHE_TEST_SOURCES ${STORAGE_CACHE_TEXT_TEST_SOURCES})
