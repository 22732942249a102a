// Writes passes to a storage until it is killed. Each pass allocates a fixed number of ids and
// records its own number as the server id; after its commit it reports the number on stdout.
#include "model/permissions_options/src/ServerProperty.h"
#include "storage/src/LocalDataItemDao.h"
#include "storage/src/ServerPropertyDao.h"
#include "storage/src/StorageImpl.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        return 2;
    }
    const qint64 idsPerPass = QByteArray(argv[2]).toLongLong();
    StorageImpl storage(QString::fromLocal8Bit(argv[1]), nullptr);
    for (qint64 pass = 1;; ++pass) {
        for (qint64 i = 0; i < idsPerPass; ++i) {
            storage.localDataItemDao()->nextLocalDataItemId();
        }
        storage.serverPropertyDao()->insertOrReplaceServerProperty(
            ServerProperty::fromServerId(QByteArray::number(pass)));
        // The pass ends: the zero-interval commit timer fires.
        QCoreApplication::processEvents();
        std::printf("%lld\n", static_cast<long long>(pass));
        std::fflush(stdout);
    }
}
