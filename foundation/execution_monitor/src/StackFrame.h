#pragma once

#include <QString>

/// One frame of a captured call stack.
class StackFrame
{
public:
    StackFrame() = default;
    StackFrame(void* address, const QString& functionName, const QString& moduleName,
        const QString& sourceFileName, int sourceLineNumber);

    void* address() const { return m_address; }
    const QString& functionName() const { return m_functionName; }
    const QString& moduleName() const { return m_moduleName; }
    const QString& sourceFileName() const { return m_sourceFileName; }
    int sourceLineNumber() const { return m_sourceLineNumber; }
    bool isNull() const { return m_isNull; }

    /// The line of the frame in a stack dump: "module - function" or "module - 0x...()".
    QString displayText() const;
    QString toString() const;

    /// "0x" and lower-case hex digits, 8 of them below 2^32 and 16 above.
    static QString addressToHex(const void* address);

private:
    void* m_address = nullptr;
    QString m_functionName;
    QString m_moduleName;
    QString m_sourceFileName;
    int m_sourceLineNumber = 0;
    bool m_isNull = true;
};
