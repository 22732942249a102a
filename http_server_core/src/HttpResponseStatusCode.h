/*
 * Wraps a status code as a small value type that converts to and from its enum, so callers can
 * pass a named constant or, explicitly, a plain number. The range tests work on the number alone
 * and therefore also classify codes that have no constant.
 */
#pragma once

#include <QString>

/// The status code of a response; holds any integer, names the codes of HTTP/1.1.
class HttpResponseStatusCode
{
public:
    // The fixed underlying type makes every int a valid value of the enum, which the conversion
    // from int relies on for codes not listed here.
    enum Value : int {
        Continue = 100,
        SwitchingProtocols = 101,
        Ok = 200,
        Created = 201,
        Accepted = 202,
        NonAuthoritativeInformation = 203,
        NoContent = 204,
        ResetContent = 205,
        PartialContent = 206,
        MultipleChoices = 300,
        MovedPermanently = 301,
        Found = 302,
        SeeOther = 303,
        NotModified = 304,
        UseProxy = 305,
        TemporaryRedirect = 307,
        BadRequest = 400,
        Unauthorized = 401,
        PaymentRequired = 402,
        Forbidden = 403,
        NotFound = 404,
        MethodNotAllowed = 405,
        NotAcceptable = 406,
        ProxyAuthenticationRequired = 407,
        RequestTimeout = 408,
        Conflict = 409,
        Gone = 410,
        LengthRequired = 411,
        PreconditionFailed = 412,
        RequestEntityTooLarge = 413,
        RequestUriTooLarge = 414,
        UnsupportedMediaType = 415,
        RequestedRangeNotSatisfiable = 416,
        ExpectationFailed = 417,
        TooManyRequests = 429,
        InternalServerError = 500,
        NotImplemented = 501,
        BadGateway = 502,
        ServiceUnavailable = 503,
        GatewayTimeout = 504,
        HttpVersionNotSupported = 505
    };

    HttpResponseStatusCode(Value value) // NOLINT(google-explicit-constructor)
        : m_value(value)
    { }
    // Explicit, so that a stray integer does not silently become a status code. No range check is
    // made: 0 or 600 is stored as given.
    explicit HttpResponseStatusCode(int code)
        : m_value(static_cast<Value>(code))
    { }

    Value value() const { return m_value; }
    operator Value() const { return m_value; } // NOLINT(google-explicit-constructor)
    bool operator==(const HttpResponseStatusCode& other) const { return m_value == other.m_value; }
    bool operator!=(const HttpResponseStatusCode& other) const { return m_value != other.m_value; }

    // The five tests cover separate ranges from 100 to 599; a code outside them, such as 600,
    // answers false to all.
    bool isInformational() const { return m_value >= 100 && m_value <= 199; }
    bool isSuccess() const { return m_value >= 200 && m_value <= 299; }
    bool isRedirection() const { return m_value >= 300 && m_value <= 399; }
    bool isClientError() const { return m_value >= 400 && m_value <= 499; }
    bool isServerError() const { return m_value >= 500 && m_value <= 599; }

    QString name() const;
    QString reasonPhrase() const;
    QString toString() const;

private:
    Value m_value;
};
