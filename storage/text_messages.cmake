# The text message table: messages, their read state, and the discussion and issue charts
# drawn from it.
add_component(storage_text_messages
    SOURCES
        src/TextMessageDao.h
        src/impl/TextMessageDaoImpl.cpp
        src/impl/TextMessageDaoImpl.h
    PUBLIC_DEPS storage_core
    PRIVATE_DEPS SQLite::SQLite3
)

add_component_test(storage_text_messages_tests
    SOURCES
        tests/TextMessageDaoChartsTest.cpp
        tests/TextMessageDaoQueryPlanTest.cpp
        tests/TextMessageDaoReadStateTest.cpp
        tests/TextMessageDaoTest.cpp
        tests/TextMessageDaoTest.h
    DEPS storage_text_messages SQLite::SQLite3
)
