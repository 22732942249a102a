# The requests that read a room's history, over a history made by orlimo_history (the directory
# in ORLIMO_HISTORY_DIR): the first time after a start and again.
add_benchmark(history_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/history/HistoryBench.cpp
    DEPS permissions client_server_protocol_room_messages
    QT_MAIN)
