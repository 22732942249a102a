# Fuzz targets of the mail client: every decoder of a mail server's bytes.
add_fuzzer(email_kit_smtp_reply_fuzzer
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/email_kit/SmtpReplyFuzzer.cpp
    DEPS email_kit)
