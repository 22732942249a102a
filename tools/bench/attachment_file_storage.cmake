# Attachment files on a real engine stack and a temporary directory: a 1 GiB upload in 1 MiB
# chunks, its server-side checksum, and the read back in 1 MiB chunks, with the peak memory.
add_benchmark(attachment_file_storage_bench QT_MAIN
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/attachment_file_storage/AttachmentFileStorageBench.cpp
    DEPS attachment_file_storage_core engine storage storage_cache)
