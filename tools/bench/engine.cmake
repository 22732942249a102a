# The engine over the real storage stack, the cost of verifying a stored password hash, logins
# per second through the password pool, and a user found by e-mail address among 10,000.
add_benchmark(engine_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine/PasswordHashingBench.cpp
            ${CMAKE_CURRENT_LIST_DIR}/engine/PasswordWorkPoolBench.cpp
            ${CMAKE_CURRENT_LIST_DIR}/engine/EngineBench.cpp
            ${CMAKE_CURRENT_LIST_DIR}/engine/EmailLookupBench.cpp
    DEPS engine)
