#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringView>
#include <QtGlobal>

/// A text for a log line or an answer that may show what a peer sent: built piece by piece, it
/// keeps no more than its bound, so that whoever builds it can stop producing as soon as
/// isFull() says so instead of rendering megabytes that are cut away afterwards.
///
/// The result is the whole text when it is no longer than the bound; else its first
/// (bound - 3) characters followed by CutMark, so that it never exceeds the bound.
/// A plain stack object, used by one thread at a time.
class BoundedText
{
public:
    /// What log lines and answers show of a peer's message or argument list at most, in UTF-16
    /// units: enough for the head of any message and the fields that identify it.
    static constexpr qsizetype DefaultMaxLength = 4096;
    /// Ends a text that was cut.
    static constexpr QLatin1String CutMark { "..." };
    /// The smallest bound that still shows something besides the mark.
    static constexpr qsizetype MinMaxLength = 16;

    /// maxLength below MinMaxLength counts as MinMaxLength; a negative one means no bound.
    explicit BoundedText(qsizetype maxLength = DefaultMaxLength);

    void append(QStringView text);
    void append(QLatin1String text);
    void append(QChar character);

    /// True once more than the bound was offered: nothing appended from now on is kept.
    bool isFull() const { return m_maxLength >= 0 && m_text.size() > m_maxLength; }
    /// How many more characters are still wanted before the text is known to be cut; a large
    /// number when there is no bound.
    qsizetype room() const;

    /// The text, cut with CutMark when more than the bound was offered.
    QString toString() const;

    /// The same cut applied to a text already made (for texts that are small by construction).
    static QString cut(const QString& text, qsizetype maxLength = DefaultMaxLength);

private:
    qsizetype m_maxLength;
    // At most m_maxLength + 1 characters: the one past the bound tells that the text is cut.
    QString m_text;
};
