/*
 * Draws ids from a file-local counter, stores them as int and reads them back.
 */
#include "qtaux_network/src/NetworkUtil.h"

#include <QNetworkRequest>
#include <QVariant>

namespace {

quint16 nextRequestId = 1;

} // namespace

void NetworkUtil::setNetworkRequestId(QNetworkRequest* request)
{
    request->setAttribute(QNetworkRequest::User, int(nextRequestId));
    ++nextRequestId;
}

int NetworkUtil::networkRequestId(const QNetworkRequest& request)
{
    return request.attribute(QNetworkRequest::User).toInt();
}

bool NetworkUtil::hasNetworkRequestId(const QNetworkRequest& request)
{
    // Tells an untagged request from one tagged 0: networkRequestId() gives 0 for both.
    return request.attribute(QNetworkRequest::User).isValid();
}
