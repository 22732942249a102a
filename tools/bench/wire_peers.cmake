# Our frame cut and decode beside two peers that decode the same fields: Protocol Buffers (a
# benchmark-only dependency, never linked into the server) and QDataStream, with memcpy as the
# ceiling.
find_package(Protobuf)
if(Protobuf_FOUND)
    set(wire_peers_generated ${CMAKE_CURRENT_BINARY_DIR}/wire_peers)
    file(MAKE_DIRECTORY ${wire_peers_generated})
    add_custom_command(
        OUTPUT ${wire_peers_generated}/WirePeers.pb.cc ${wire_peers_generated}/WirePeers.pb.h
        COMMAND protobuf::protoc --cpp_out=${wire_peers_generated}
            -I${CMAKE_CURRENT_LIST_DIR}/wire_peers ${CMAKE_CURRENT_LIST_DIR}/wire_peers/WirePeers.proto
        DEPENDS ${CMAKE_CURRENT_LIST_DIR}/wire_peers/WirePeers.proto protobuf::protoc
        VERBATIM)
    add_executable(wire_peers_benchmark
        ${CMAKE_CURRENT_LIST_DIR}/wire_peers/WirePeersBenchmark.cpp
        ${wire_peers_generated}/WirePeers.pb.cc)
    # The generated code is not ours: built without the project's warning flags.
    target_include_directories(wire_peers_benchmark SYSTEM PRIVATE ${wire_peers_generated})
    target_link_libraries(wire_peers_benchmark PRIVATE
        orlimo_options benchmark::benchmark protobuf::libprotobuf client_server_protocol_factory)
    set_source_files_properties(${wire_peers_generated}/WirePeers.pb.cc
        PROPERTIES COMPILE_OPTIONS "-w")
else()
    message(STATUS "Protocol Buffers not found: wire_peers_benchmark is not built")
endif()
