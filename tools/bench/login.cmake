# Logins under a flood of guesses: the real user's login time while 100 connections keep guessing
# his password, over real TLS on loopback through the whole server and its message processor.
add_benchmark(login_flood_bench QT_MAIN
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/login/LoginFloodBench.cpp
    DEPS network_message_processor server engine tcp_connection_test_client test_support)
