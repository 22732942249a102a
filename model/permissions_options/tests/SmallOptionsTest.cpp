#include "model/permissions_options/src/SelfSignedSslCertificateOptions.h"
#include "model/permissions_options/src/UserSelfRegistrationOptions.h"
#include "model/permissions_options/src/WebClientOptions.h"
#include "model/permissions_options/tests/PermissionsTestUtil.h"

#include "test_support/src/LogCapture.h"
#include "test_support/src/Printers.h"

#include <gtest/gtest.h>

using namespace permissions_test;

TEST(WebClientOptionsTest, NullDefaultAndEquality)
{
    EXPECT_TRUE(WebClientOptions().isNull());
    const WebClientOptions& defaults = WebClientOptions::defaultValue();
    EXPECT_EQ(&defaults, &WebClientOptions::defaultValue());
    EXPECT_EQ(defaults, WebClientOptions(true, true));
    EXPECT_FALSE(defaults.isNull());
    EXPECT_NE(WebClientOptions(false, true), WebClientOptions(true, true));
    EXPECT_NE(WebClientOptions(true, false), WebClientOptions(true, true));
    EXPECT_NE(WebClientOptions(), WebClientOptions(false, false));
}

TEST(WebClientOptionsTest, ByteForm)
{
    test_support::LogCapture log;
    EXPECT_EQ(WebClientOptions().toByteArray(), QByteArray());
    EXPECT_TRUE(WebClientOptions::fromByteArray(QByteArray()).isNull());
    EXPECT_EQ(
        WebClientOptions::defaultValue().toByteArray(), boolElement(true) + boolElement(true));
    EXPECT_EQ(WebClientOptions(false, true).toByteArray(), boolElement(false) + boolElement(true));
    EXPECT_EQ(WebClientOptions::fromByteArray(WebClientOptions::defaultValue().toByteArray()),
        WebClientOptions::defaultValue());
    EXPECT_EQ(
        WebClientOptions::fromByteArray(boolElement(false) + boolElement(true) + int8Element(1)),
        WebClientOptions(false, true));
    EXPECT_TRUE(log.texts().isEmpty());

    EXPECT_TRUE(WebClientOptions::fromByteArray(boolElement(true) + int8Element(1)).isNull());
    EXPECT_EQ(log.criticalCount(QStringLiteral("Cannot read bool by index 1")), 1);
    EXPECT_TRUE(WebClientOptions::fromByteArray(QByteArray::fromHex("ff")).isNull());
    EXPECT_EQ(log.criticalCount(QStringLiteral("Cannot create ArgList from QByteArray")), 1);
}

TEST(WebClientOptionsTest, LogForm)
{
    EXPECT_EQ(WebClientOptions(true, false).toString(),
        QStringLiteral(
            "QString WebClientOptions[m_isWebApiEnabled=true, m_isWebClientEnabled=false]"));
    EXPECT_EQ(WebClientOptions().toString(), QStringLiteral("QString WebClientOptions[Null]"));
}

TEST(UserSelfRegistrationOptionsTest, NullRecordIsWrittenAsTwoFalseFlags)
{
    const UserSelfRegistrationOptions& defaults = UserSelfRegistrationOptions::defaultValue();
    EXPECT_EQ(&defaults, &UserSelfRegistrationOptions::defaultValue());
    EXPECT_FALSE(defaults.isNull());
    EXPECT_FALSE(defaults.isUserSelfRegistrationEnabled());
    EXPECT_FALSE(defaults.isEmailVerificationRequired());
    EXPECT_NE(UserSelfRegistrationOptions(), defaults);

    const QByteArray nullBytes = UserSelfRegistrationOptions().toByteArray();
    EXPECT_EQ(nullBytes, boolElement(false) + boolElement(false));
    const UserSelfRegistrationOptions read = UserSelfRegistrationOptions::fromByteArray(nullBytes);
    EXPECT_FALSE(read.isNull());
    EXPECT_EQ(read, defaults);

    const UserSelfRegistrationOptions on(true, true);
    EXPECT_EQ(on.toByteArray(), boolElement(true) + boolElement(true));
    EXPECT_EQ(UserSelfRegistrationOptions::fromByteArray(on.toByteArray()), on);
    EXPECT_NE(on, UserSelfRegistrationOptions(true, false));
}

TEST(UserSelfRegistrationOptionsTest, EmptyInputIsAnError)
{
    test_support::LogCapture log;
    EXPECT_TRUE(UserSelfRegistrationOptions::fromByteArray(QByteArray()).isNull());
    EXPECT_EQ(log.criticalCount(QStringLiteral("Cannot read bool by index 0")), 1);
    EXPECT_EQ(log.texts().size(), 1);
    EXPECT_EQ(UserSelfRegistrationOptions(true, false).toString(),
        QStringLiteral("QString UserSelfRegistrationOptions[m_isUserSelfRegistrationEnabled=true, "
                       "m_isEmailVerificationRequired=false]"));
}

TEST(SelfSignedSslCertificateOptionsTest, ByteFormAndSecretFreeLogForm)
{
    const QByteArray certificate(
        "-----BEGIN CERTIFICATE-----\nMIIBcertificatebody\n-----END CERTIFICATE-----\n");
    const QByteArray key(
        "-----BEGIN PRIVATE KEY-----\nMIIEprivatekeybody\n-----END PRIVATE KEY-----\n");
    const SelfSignedSslCertificateOptions options(certificate, key);
    EXPECT_EQ(options.toByteArray(), byteArrayElement(certificate) + byteArrayElement(key));
    const SelfSignedSslCertificateOptions read
        = SelfSignedSslCertificateOptions::fromByteArray(options.toByteArray());
    EXPECT_FALSE(read.isNull());
    EXPECT_EQ(read.caCertificateInPem(), certificate);
    EXPECT_EQ(read.privateKeyInPem(), key);

    const QString text = options.toString();
    EXPECT_EQ(text,
        QStringLiteral("QString SelfSignedSslCertificateOptions[m_caCertificateInPem.size()=%1, "
                       "m_privateKeyInPem.size()=%2]")
            .arg(certificate.size())
            .arg(key.size()));
    EXPECT_FALSE(text.contains(QStringLiteral("privatekeybody")));
    EXPECT_FALSE(text.contains(QString::fromLatin1(key.toHex())));
    EXPECT_FALSE(text.contains(QStringLiteral("certificatebody")));
}

TEST(SelfSignedSslCertificateOptionsTest, NullAndUnreadable)
{
    test_support::LogCapture log;
    EXPECT_EQ(SelfSignedSslCertificateOptions().toByteArray(), QByteArray());
    EXPECT_TRUE(SelfSignedSslCertificateOptions::fromByteArray(QByteArray()).isNull());
    EXPECT_TRUE(log.texts().isEmpty());
    EXPECT_EQ(SelfSignedSslCertificateOptions().toString(),
        QStringLiteral("QString SelfSignedSslCertificateOptions[Null]"));

    EXPECT_TRUE(SelfSignedSslCertificateOptions::fromByteArray(byteArrayElement("x")).isNull());
    EXPECT_EQ(log.criticalCount(QStringLiteral("Cannot read QByteArray by index 1")), 1);
    EXPECT_TRUE(SelfSignedSslCertificateOptions::fromByteArray(
        stringElement(QStringLiteral("a")) + byteArrayElement("x"))
                    .isNull());
    EXPECT_EQ(log.criticalCount(QStringLiteral("Cannot read QByteArray by index 0")), 1);
}
