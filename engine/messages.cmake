# The text message, attachment and attachment transfer-task engines.
list(APPEND ENGINE_SOURCES
    src/impl/AttachmentDownloadTaskEngineImpl.cpp
    src/impl/AttachmentDownloadTaskEngineImpl.h
    src/impl/AttachmentEngineImpl.cpp
    src/impl/AttachmentEngineImpl.h
    src/impl/AttachmentUploadTaskEngineImpl.cpp
    src/impl/AttachmentUploadTaskEngineImpl.h
    src/impl/TextMessageEngineImpl.cpp
    src/impl/TextMessageEngineImpl.h
    src/impl/TextMessageEngineImplReadStateAndQueries.cpp
)
list(APPEND ENGINE_TEST_SOURCES
    tests/AttachmentEngineTest.cpp
    tests/AttachmentTransferTaskEngineTest.cpp
    tests/MessagesTestFixture.h
    tests/TextMessageEngineCreateUpdateTest.cpp
    tests/TextMessageEngineDeletionTest.cpp
    tests/TextMessageEngineQueriesTest.cpp
    tests/TextMessageEngineReadStateTest.cpp
)
