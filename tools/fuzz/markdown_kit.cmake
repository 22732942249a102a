# Markdown of message texts, rendered to HTML.
add_fuzzer(markdown2html_fuzzer
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/markdown_kit/Markdown2HtmlFuzzer.cpp
    DEPS markdown_kit)
