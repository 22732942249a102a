# Attachments, transfer tasks, diagnostics, ping statistics, audio and video frames, push
# payloads, session info and meeting times (library model_messages).
list(APPEND MODEL_MESSAGES_SOURCES
    src/AttachmentState.h src/AttachmentState.cpp
    src/AttachmentProperties.h src/AttachmentProperties.cpp
    src/Attachment.h src/Attachment.cpp
    src/AttachmentSet.h src/AttachmentSet.cpp
    src/AttachmentDownloadTaskState.h src/AttachmentDownloadTaskState.cpp
    src/AttachmentUploadTaskState.h src/AttachmentUploadTaskState.cpp
    src/AttachmentDownloadTask.h src/AttachmentDownloadTask.cpp
    src/AttachmentUploadTask.h src/AttachmentUploadTask.cpp
    src/AttachmentFileInfo.h src/AttachmentFileInfo.cpp
    src/OrlimoServerHealth.h src/OrlimoServerHealth.cpp
    src/TelemetrySnapshot.h src/TelemetrySnapshot.cpp
    src/UserSessionDiagnosticSettings.h src/UserSessionDiagnosticSettings.cpp
    src/PingScore.h src/PingScore.cpp
    src/PingStats.h src/PingStats.cpp
    src/PingTimes.h src/PingTimes.cpp
    src/OrlimoAudioFrame.h src/OrlimoAudioFrame.cpp
    src/OldOrlimoAudioFrame.h src/OldOrlimoAudioFrame.cpp
    src/UserIntercomSummary.h src/UserIntercomSummary.cpp
    src/video_frame/VideoCodingFormat.h src/video_frame/VideoCodingFormat.cpp
    src/video_frame/OrlimoVideoFrame.h src/video_frame/OrlimoVideoFrame.cpp
    src/video_frame/SvcVideoFrameLayer.h src/video_frame/SvcVideoFrameLayer.cpp
    src/video_frame/SvcVideoFrame.h src/video_frame/SvcVideoFrame.cpp
    src/UserSessionInfo.h src/UserSessionInfo.cpp
    src/UserSessionInfoList.h src/UserSessionInfoList.cpp
    src/DateTimeDuration.h src/DateTimeDuration.cpp
    src/push_payload/PushPayloadType.h src/push_payload/PushPayloadType.cpp
    src/push_payload/PushPayload.h src/push_payload/PushPayload.cpp
    src/push_payload/UnknownPushPayload.h src/push_payload/UnknownPushPayload.cpp
    src/push_payload/TestPushPayload.h src/push_payload/TestPushPayload.cpp
    src/push_payload/TextMessagePushPayload.h src/push_payload/TextMessagePushPayload.cpp
    src/push_payload/NudgePushPayload.h src/push_payload/NudgePushPayload.cpp
    src/push_payload/VoIpPushPayload.h src/push_payload/VoIpPushPayload.cpp
    src/push_payload/LegacyPushPayload.h src/push_payload/LegacyPushPayload.cpp
)
list(APPEND MODEL_MESSAGES_DEPS json misc)

macro(model_tests_media_attachments)
    if(TARGET model AND TARGET model_messages)
        add_component_test(model_media_attachments_tests
            SOURCES
                tests/media_attachments/AttachmentTest.cpp
                tests/media_attachments/DiagnosticsTest.cpp
                tests/media_attachments/PingStatsTest.cpp
                tests/media_attachments/AudioIntercomTest.cpp
                tests/media_attachments/VideoFrameTest.cpp
                tests/media_attachments/UserSessionInfoTest.cpp
                tests/media_attachments/DateTimeDurationTest.cpp
                tests/media_attachments/PushPayloadTest.cpp
            DEPS model_messages)
    endif()
endmacro()
list(APPEND MODEL_TEST_HOOKS media_attachments)
