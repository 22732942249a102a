/*
 * Turns one captured address and the names found for it into text, as a line of a stack dump or as
 * a listing of the fields. A frame built with the five-argument constructor counts as non-null
 * even when its address is null and its names are empty.
 */
#include "foundation/execution_monitor/src/StackFrame.h"

#include <cstdint>

StackFrame::StackFrame(void* address, const QString& functionName, const QString& moduleName,
    const QString& sourceFileName, int sourceLineNumber)
    : m_address(address)
    , m_functionName(functionName)
    , m_moduleName(moduleName)
    , m_sourceFileName(sourceFileName)
    , m_sourceLineNumber(sourceLineNumber)
    , m_isNull(false)
{ }

QString StackFrame::addressToHex(const void* address)
{
    const auto value = static_cast<quint64>(reinterpret_cast<std::uintptr_t>(address));
    // The width is a minimum, filled up with zeros: 0x1234 becomes 0x00001234, and 0x7f0012345678
    // becomes 0x00007f0012345678.
    const int width = value < (quint64(1) << 32) ? 8 : 16;
    return QStringLiteral("0x") + QStringLiteral("%1").arg(value, width, 16, QLatin1Char('0'));
}

QString StackFrame::displayText() const
{
    QString text;
    if (!m_moduleName.isEmpty())
        text += m_moduleName + QStringLiteral(" - ");
    if (!m_functionName.isEmpty())
        text += m_functionName;
    else
        text += addressToHex(m_address) + QStringLiteral("()");
    // The file name alone decides: a frame with a line number but no file shows no line.
    if (!m_sourceFileName.isEmpty())
        text += QStringLiteral(", line: ") + QString::number(m_sourceLineNumber);
    return text;
}

QString StackFrame::toString() const
{
    if (m_isNull)
        return QStringLiteral("StackFrame[Null]");
    const QChar quote = QLatin1Char('"');
    return QStringLiteral("StackFrame[m_address=") + addressToHex(m_address)
        + QStringLiteral(", m_functionName=") + quote + m_functionName + quote
        + QStringLiteral(", m_moduleName=") + quote + m_moduleName + quote
        + QStringLiteral(", m_sourceFileName=") + quote + m_sourceFileName + quote
        + QStringLiteral(", m_sourceLineNumber=") + QString::number(m_sourceLineNumber)
        + QLatin1Char(']');
}
