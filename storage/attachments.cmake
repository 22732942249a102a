# The attachment table and the attachments' upload and download task tables.
add_component(storage_attachments
    SOURCES
        src/AttachmentDao.h
        src/AttachmentDownloadTaskDao.h
        src/AttachmentUploadTaskDao.h
        src/impl/AttachmentDaoImpl.cpp
        src/impl/AttachmentDaoImpl.h
        src/impl/AttachmentDownloadTaskDaoImpl.cpp
        src/impl/AttachmentDownloadTaskDaoImpl.h
        src/impl/AttachmentUploadTaskDaoImpl.cpp
        src/impl/AttachmentTransferTaskTable.h
        src/impl/AttachmentUploadTaskDaoImpl.h
    PUBLIC_DEPS storage_core
    PRIVATE_DEPS SQLite::SQLite3
)

add_component_test(storage_attachments_tests
    SOURCES
        tests/AttachmentDaoTest.cpp
        tests/AttachmentDownloadTaskDaoTest.cpp
        tests/AttachmentTransferTaskDaoContract.h
        tests/AttachmentUploadTaskDaoTest.cpp
    DEPS storage_attachments
)
