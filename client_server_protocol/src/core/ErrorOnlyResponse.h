#pragma once

#include "client_server_protocol/src/core/Response.h"

#include <QtGlobal>

#include <type_traits>

class ArgList;

namespace client_server_protocol {

/// What the responses that carry nothing but the request id and the outcome share: the body
/// [Int32 request id, ByteArray error] and the text form "<type name>[m_requestId=...,
/// m_error=...]"
/// ("<type name>[Null]" for the null one). Derive from ErrorOnlyResponse, not from this class.
class ErrorOnlyResponseBase : public Response
{
public:
    ~ErrorOnlyResponseBase() override;

    ArgList toArgs() const override;
    /// Opens with the name that the type table gives the type, which is the class's own name.
    QString toString() const override;

protected:
    explicit ErrorOnlyResponseBase(NetworkMessageType networkMessageType);
    ErrorOnlyResponseBase(
        NetworkMessageType networkMessageType, int requestId, const ResponseError& error);

    /// Reads a body written by toArgs(). False, after one critical "Wrong args:" line with the
    /// bounded text of the list, when it does not decode; the line is logged with the file, line
    /// and function given.
    static bool readArgs(const ArgList& args, const char* file, int line, const char* function,
        qint32* requestId, ResponseError* error);
};

/// A response of the type `Type` that carries nothing but the request id and the outcome. The
/// class `Derived` bears the name of its type in the type table (the factory checks it at
/// compile time, since the text form takes the class name from there) and takes over the
/// constructors; its own fromArgs calls decode() with the log context of that function, so
/// that a body that does not decode is logged under the class's own fromArgs:
///
///     class DeleteRoomResponse
///         : public ErrorOnlyResponse<DeleteRoomResponse, NetworkMessageType::DeleteRoomResponse>
///     {
///     public:
///         using ErrorOnlyResponse::ErrorOnlyResponse;
///         static DeleteRoomResponse fromArgs(const ArgList& args)
///         {
///             return decode(args, QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC);
///         }
///     };
template <typename Derived, NetworkMessageType::Value Type>
class ErrorOnlyResponse : public ErrorOnlyResponseBase
{
public:
    static constexpr NetworkMessageType::Value MessageType = Type;

    /// The null response: id 0, no error.
    ErrorOnlyResponse()
        : ErrorOnlyResponseBase(Type)
    { }
    ErrorOnlyResponse(int requestId, const ResponseError& error)
        : ErrorOnlyResponseBase(Type, requestId, error)
    { }

protected:
    /// The response that the body gives; the null one, after the "Wrong args:" line logged with
    /// the context given, when it does not decode.
    static Derived decode(const ArgList& args, const char* file, int line, const char* function)
    {
        static_assert(std::is_base_of_v<ErrorOnlyResponse, Derived>,
            "Derived is the class that derives from ErrorOnlyResponse");
        qint32 requestId = 0;
        ResponseError error;
        if (!readArgs(args, file, line, function, &requestId, &error))
            return Derived();
        return Derived(requestId, error);
    }
};

} // namespace client_server_protocol
