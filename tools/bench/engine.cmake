# The engine over the real storage stack, the cost of verifying a stored password hash, and
# logins per second through the password pool.
add_benchmark(engine_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine/PasswordHashingBench.cpp
            ${CMAKE_CURRENT_LIST_DIR}/engine/PasswordWorkPoolBench.cpp
            ${CMAKE_CURRENT_LIST_DIR}/engine/EngineBench.cpp
    DEPS engine)
