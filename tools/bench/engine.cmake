# The engine over the real storage stack, and the cost of verifying a stored password hash.
add_benchmark(engine_bench
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/engine/PasswordHashingBench.cpp
            ${CMAKE_CURRENT_LIST_DIR}/engine/EngineBench.cpp
    DEPS engine)
