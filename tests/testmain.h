/*
 * Gives a QtTest program its main function: the macro isolates the home before QApplication
 * exists, sets the identity that QSettings looks its store up by, then runs the test object and
 * returns the result of qExec as the exit code.
 */
#pragma once

#include "isolatedhome.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>

namespace vorelian_test {

// The identity the settings store is keyed by, as the application sets it.
inline void setApplicationIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("Vorelian"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orvik"));
    // VORELIAN_VERSION must expand to a quoted string literal, because QStringLiteral takes
    // nothing else.
    QCoreApplication::setApplicationVersion(QStringLiteral(VORELIAN_VERSION));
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
