/*
 * Produces random bytes, password text and yes/no draws; bytes and passwords read the system
 * generator, while decisions use the cheaper process-wide one, and no random state is kept here.
 */
#include "foundation/prime/src/RandomUtil.h"

#include <QRandomGenerator64>
#include <QRandomGenerator>

#include <cmath>

QByteArray RandomUtil::randomByteArray(int n)
{
    if (n <= 0)
        return QByteArray();
    QRandomGenerator* generator = QRandomGenerator::system();
    QByteArray bytes(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        bytes[i] = static_cast<char>(generator->generate() & 0xFFu);
    return bytes;
}

QString RandomUtil::randomPassword(int n)
{
    QString password;
    if (n <= 0)
        return password;
    password.reserve(n);
    QRandomGenerator* generator = QRandomGenerator::system();
    static const QString lookAlikes = QStringLiteral("1IlLO0");
    // Rejected draws append nothing, so the loop runs until n characters were accepted; redrawing
    // leaves the remaining characters equally likely within their category.
    while (password.size() < n) {
        const quint32 category = generator->bounded(3u);
        QChar ch;
        switch (category) {
        case 0:
            ch = QChar(u'a' + generator->bounded(26u));
            break;
        case 1:
            ch = QChar(u'A' + generator->bounded(26u));
            break;
        default:
            ch = QChar(u'0' + generator->bounded(10u));
            break;
        }
        if (lookAlikes.contains(ch))
            continue;
        if (password.isEmpty() && ch.isDigit())
            continue;
        password.append(ch);
    }
    return password;
}

bool RandomUtil::randomDecision(double probability)
{
    const quint64 r = QRandomGenerator64::global()->generate64();
    // Keeping the top 53 bits fills a double's precision exactly and puts u in [0, 1), so p = 0
    // never succeeds and p = 1 always does.
    const double u = static_cast<double>(r >> 11) * 0x1.0p-53;
    double p = std::isnan(probability) ? 0.0 : probability;
    if (p < 0.0)
        p = 0.0;
    if (p > 1.0)
        p = 1.0;
    return u < p;
}
