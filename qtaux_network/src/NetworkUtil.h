#pragma once

class QNetworkRequest;

/// Small integer ids on HTTP client requests, carried in the request attribute
/// QNetworkRequest::User, so that the log lines of a request and its reply can be matched.
/// The counter is one process-wide variable without a lock: hand out ids from one thread.
class NetworkUtil
{
public:
    /// Tags the request with the next id (a 16-bit counter that starts at 1 and wraps to 0).
    static void setNetworkRequestId(QNetworkRequest* request);
    /// The request's id; 0 when it has none.
    static int networkRequestId(const QNetworkRequest& request);
    static bool hasNetworkRequestId(const QNetworkRequest& request);
};
