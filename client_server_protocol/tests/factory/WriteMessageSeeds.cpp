// Writes the seeds of the message decoder's fuzz target into the folder given as the only
// argument (the build target message_decoder_fuzzer_seeds names the committed folder).
#include "client_server_protocol/tests/factory/MessageSeeds.h"

#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    for (const protocol_test::MessageSeed& seed : protocol_test::messageDecoderSeeds()) {
        QFile file(folder.filePath(seed.fileName));
        if (!file.open(QIODevice::WriteOnly) || file.write(seed.frame) != seed.frame.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return 0;
}
