#pragma once

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

// Two connected pseudo-terminals made by socat, named by links in a scratch folder: what one
// end writes, the other reads, as a null-modem cable between two serial ports would.
class PtyPair
{
public:
    // The socat's links, a and b; started by start().
    QString a() const { return m_dir.filePath(QStringLiteral("a")); }
    QString b() const { return m_dir.filePath(QStringLiteral("b")); }

    static bool socatPresent() { return !QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty(); }

    bool start()
    {
        m_socat.setProgram(QStandardPaths::findExecutable(QStringLiteral("socat")));
        m_socat.setArguments({QStringLiteral("pty,raw,echo=0,link=") + a(), QStringLiteral("pty,raw,echo=0,link=") + b()});
        m_socat.start();
        if (!m_socat.waitForStarted(5000))
            return false;
        return QTest::qWaitFor([this] { return QFileInfo::exists(a()) && QFileInfo::exists(b()); }, 5000);
    }

    // The cable pulled: both ends go away.
    void stop()
    {
        closeWriter();
        m_socat.terminate();
        m_socat.waitForFinished(5000);
    }

    ~PtyPair() { stop(); }

    // The far end as the box's side writes it: a plain descriptor, so the test's writes owe
    // nothing to the code under test.
    bool openWriter(const QString& path)
    {
        m_fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        return m_fd >= 0;
    }
    bool write(char byte) { return m_fd >= 0 && ::write(m_fd, &byte, 1) == 1; }
    void closeWriter()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }
    int writerFd() const { return m_fd; }

private:
    QTemporaryDir m_dir;
    QProcess m_socat;
    int m_fd = -1;
};

// socat comes with the test tools (scripts/install-deps --test); on a CI machine its absence
// is a fault, elsewhere the serial tests are skipped.
#define REQUIRE_SOCAT()                                                                         \
    do {                                                                                        \
        if (!PtyPair::socatPresent()) {                                                         \
            if (!qEnvironmentVariableIsEmpty("CI"))                                             \
                QFAIL("socat is missing: scripts/install-deps --test installs it");            \
            QSKIP("socat is missing: scripts/install-deps --test installs it");                \
        }                                                                                       \
    } while (false)
