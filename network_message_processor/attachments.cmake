# The attachment area's handlers: creating attachment records, driving and probing uploads,
# chunk and thumbnail downloads, listing and synchronisation, rename, move and delete, and the
# relay of client-side checksum progress.
list(APPEND NMP_SOURCES
    attachments/src/impl/AppendAttachmentChunkRequestHandler.cpp
    attachments/src/impl/AppendAttachmentChunkRequestHandler.h
    attachments/src/impl/AttachmentChange.cpp
    attachments/src/impl/AttachmentChange.h
    attachments/src/impl/AttachmentChecksumCalculationProgressBroadcastHandler.cpp
    attachments/src/impl/AttachmentChecksumCalculationProgressBroadcastHandler.h
    attachments/src/impl/AttachmentChunkRequestHandler.cpp
    attachments/src/impl/AttachmentChunkRequestHandler.h
    attachments/src/impl/AttachmentFileInfoRequestHandler.cpp
    attachments/src/impl/AttachmentFileInfoRequestHandler.h
    attachments/src/impl/AttachmentIdToLastModifiedRequestHandler.cpp
    attachments/src/impl/AttachmentIdToLastModifiedRequestHandler.h
    attachments/src/impl/AttachmentPagesRequestHandler.cpp
    attachments/src/impl/AttachmentPagesRequestHandler.h
    attachments/src/impl/AttachmentRequestHandlers.cpp
    attachments/src/impl/AttachmentSummaryChecksumsRequestHandler.cpp
    attachments/src/impl/AttachmentSummaryChecksumsRequestHandler.h
    attachments/src/impl/AttachmentThumbnailRequestHandler.cpp
    attachments/src/impl/AttachmentThumbnailRequestHandler.h
    attachments/src/impl/AttachmentsRequestHandler.cpp
    attachments/src/impl/AttachmentsRequestHandler.h
    attachments/src/impl/CreateAttachmentRequestHandler.cpp
    attachments/src/impl/CreateAttachmentRequestHandler.h
    attachments/src/impl/DeleteAttachmentRequestHandler.cpp
    attachments/src/impl/DeleteAttachmentRequestHandler.h
    attachments/src/impl/MoveAttachmentToAnotherTextMessageRequestHandler.cpp
    attachments/src/impl/MoveAttachmentToAnotherTextMessageRequestHandler.h
    attachments/src/impl/RenameAttachmentRequestHandler.cpp
    attachments/src/impl/RenameAttachmentRequestHandler.h
    attachments/src/impl/SetAttachmentFileChecksumRequestHandler.cpp
    attachments/src/impl/SetAttachmentFileChecksumRequestHandler.h
    attachments/src/impl/SetAttachmentThumbnailRequestHandler.cpp
    attachments/src/impl/SetAttachmentThumbnailRequestHandler.h
    attachments/src/impl/UpdateAttachmentStateRequestHandler.cpp
    attachments/src/impl/UpdateAttachmentStateRequestHandler.h
)
list(APPEND NMP_HANDLER_AREAS Attachments)
list(APPEND NMP_TEST_SOURCES
    attachments/tests/AttachmentRequestHandlersTest.cpp
    attachments/tests/SyncTestSupport.h
)
