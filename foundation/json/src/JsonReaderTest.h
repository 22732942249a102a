#pragma once

/// Builds the sample paths and documents the reader is known to handle. Has no effect.
class JsonReaderTest
{
public:
    JsonReaderTest() = delete;

    static void run();
    static void testJsonPathSplitter();
    static void testJsonReader();
};
