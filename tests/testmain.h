#pragma once

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>

namespace vorelian_test {

// Points HOME and the XDG folders into a fresh temporary folder so that no test reads or
// writes the real user's settings, archive or library. Must run before QApplication exists.
inline QTemporaryDir* isolateHome()
{
    static QTemporaryDir home(QDir::tempPath() + QStringLiteral("/vorelian-test-XXXXXX"));
    const QByteArray root = home.path().toLocal8Bit();
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    QDir().mkpath(home.path() + QStringLiteral("/runtime"));
    QFile::setPermissions(home.path() + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // No OpenGL without a display: Qt Quick items draw in software.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    return &home;
}

// The identity the settings store is keyed by, as the application sets it.
inline void setApplicationIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("Vorelian"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orvik"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.202004.2959"));
}

} // namespace vorelian_test

#define VORELIAN_TEST_MAIN(TestObject)                                   \
    int main(int argc, char** argv)                                      \
    {                                                                    \
        vorelian_test::isolateHome();                                    \
        QApplication app(argc, argv);                                    \
        vorelian_test::setApplicationIdentity();                         \
        app.setAttribute(Qt::AA_Use96Dpi, true);                         \
        TestObject tc;                                                   \
        QTEST_SET_MAIN_SOURCE_PATH                                       \
        return QTest::qExec(&tc, argc, argv);                            \
    }
