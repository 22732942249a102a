#include "qtaux_network/src/impl/Resources.h"

#include "foundation/misc/src/FileUtil.h"

#include <QtGlobal>

// The resource set lives in a static library, so nothing registers it unless it is named here;
// the macro must stand outside any namespace.
static void initQtauxNetworkResources() { Q_INIT_RESOURCE(qtaux_network_impl); }

namespace qtaux_network_impl {

Resources::Resources()
{
    initQtauxNetworkResources();
    load(QStringLiteral("chrome_root_store_certs.pem"), &m_rootStoreCertificates);
    load(QStringLiteral("service_chain_1.pem"), &m_firstServiceChain);
    load(QStringLiteral("service_chain_2.pem"), &m_secondServiceChain);
}

const Resources& Resources::global()
{
    static const Resources resources;
    return resources;
}

bool Resources::load(const QString& fileName, QByteArray* out)
{
    const QString path = QStringLiteral(":/qtaux_network_impl/") + fileName;
    if (!FileUtil::readAll(path, out)) {
        out->clear();
        qCritical() << "Cannot read file:" << path << ", SSL may not work properly.";
        return false;
    }
    return true;
}

} // namespace qtaux_network_impl
