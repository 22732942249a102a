# The attachment area's handlers: creating attachment records, driving and probing uploads,
# chunk and thumbnail downloads, listing and synchronisation, rename, move and delete, and the
# relay of client-side checksum progress.
set(nmp_att ${CMAKE_CURRENT_SOURCE_DIR}/attachments)
list(APPEND NMP_SOURCES
    ${nmp_att}/src/impl/AppendAttachmentChunkRequestHandler.cpp
    ${nmp_att}/src/impl/AppendAttachmentChunkRequestHandler.h
    ${nmp_att}/src/impl/AttachmentChange.cpp
    ${nmp_att}/src/impl/AttachmentChange.h
    ${nmp_att}/src/impl/AttachmentChecksumCalculationProgressBroadcastHandler.cpp
    ${nmp_att}/src/impl/AttachmentChecksumCalculationProgressBroadcastHandler.h
    ${nmp_att}/src/impl/AttachmentChunkRequestHandler.cpp
    ${nmp_att}/src/impl/AttachmentChunkRequestHandler.h
    ${nmp_att}/src/impl/AttachmentFileInfoRequestHandler.cpp
    ${nmp_att}/src/impl/AttachmentFileInfoRequestHandler.h
    ${nmp_att}/src/impl/AttachmentIdToLastModifiedRequestHandler.cpp
    ${nmp_att}/src/impl/AttachmentIdToLastModifiedRequestHandler.h
    ${nmp_att}/src/impl/AttachmentPagesRequestHandler.cpp
    ${nmp_att}/src/impl/AttachmentPagesRequestHandler.h
    ${nmp_att}/src/impl/AttachmentRequestHandlers.cpp
    ${nmp_att}/src/impl/AttachmentSummaryChecksumsRequestHandler.cpp
    ${nmp_att}/src/impl/AttachmentSummaryChecksumsRequestHandler.h
    ${nmp_att}/src/impl/AttachmentThumbnailRequestHandler.cpp
    ${nmp_att}/src/impl/AttachmentThumbnailRequestHandler.h
    ${nmp_att}/src/impl/AttachmentsRequestHandler.cpp
    ${nmp_att}/src/impl/AttachmentsRequestHandler.h
    ${nmp_att}/src/impl/CreateAttachmentRequestHandler.cpp
    ${nmp_att}/src/impl/CreateAttachmentRequestHandler.h
    ${nmp_att}/src/impl/DeleteAttachmentRequestHandler.cpp
    ${nmp_att}/src/impl/DeleteAttachmentRequestHandler.h
    ${nmp_att}/src/impl/MoveAttachmentToAnotherTextMessageRequestHandler.cpp
    ${nmp_att}/src/impl/MoveAttachmentToAnotherTextMessageRequestHandler.h
    ${nmp_att}/src/impl/RenameAttachmentRequestHandler.cpp
    ${nmp_att}/src/impl/RenameAttachmentRequestHandler.h
    ${nmp_att}/src/impl/SetAttachmentFileChecksumRequestHandler.cpp
    ${nmp_att}/src/impl/SetAttachmentFileChecksumRequestHandler.h
    ${nmp_att}/src/impl/SetAttachmentThumbnailRequestHandler.cpp
    ${nmp_att}/src/impl/SetAttachmentThumbnailRequestHandler.h
    ${nmp_att}/src/impl/UpdateAttachmentStateRequestHandler.cpp
    ${nmp_att}/src/impl/UpdateAttachmentStateRequestHandler.h
)
list(APPEND NMP_HANDLER_AREAS Attachments)
list(APPEND NMP_TEST_SOURCES
    ${nmp_att}/tests/AttachmentRequestHandlersTest.cpp
    ${nmp_att}/tests/SyncTestSupport.h
)
