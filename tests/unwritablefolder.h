#pragma once

// POSIX only (Linux): a folder on which writes fail the way a full or read-only disk makes
// them fail, for the tests that check that no write of ours destroys a good file.
//
// Where the process may mount file systems (root), the folder is a 1 MB tmpfs that is filled
// up or remounted read-only. Where mounting is refused (a container without the right), the
// process's file size limit stands in: with RLIMIT_FSIZE at 0 and SIGXFSZ ignored, every write
// into a regular file fails, as on a full disk; for read-only, a user who is not root gets a
// folder without write permission. Setting VORELIAN_TEST_NO_MOUNT tries the stand-ins here.

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace vorelian_test {

class UnwritableFolder
{
public:
    enum Kind { Full, ReadOnly };

    explicit UnwritableFolder(Kind kind)
        : m_kind(kind)
    {
#ifdef Q_OS_LINUX
        if (!m_root.isValid()) {
            m_whyNot = QStringLiteral("no temporary folder");
            return;
        }
        m_path = m_root.path() + QStringLiteral("/disk");
        QDir().mkpath(m_path);
        const QByteArray target = QFile::encodeName(m_path);
        if (qEnvironmentVariableIsEmpty("VORELIAN_TEST_NO_MOUNT")
            && ::mount("tmpfs", target.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m,mode=0700") == 0) {
            m_method = Method::Tmpfs;
        } else if (kind == ReadOnly && ::geteuid() != 0) {
            m_method = Method::Permissions;
        } else {
            m_method = Method::SizeLimit;
        }
#else
        m_whyNot = QStringLiteral("needs a POSIX system that can mount a tmpfs or limit file sizes");
#endif
    }

    ~UnwritableFolder()
    {
        release();
#ifdef Q_OS_LINUX
        if (m_method == Method::Tmpfs)
            ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
#endif
    }

    UnwritableFolder(const UnwritableFolder&) = delete;
    UnwritableFolder& operator=(const UnwritableFolder&) = delete;

    bool isValid() const { return m_method != Method::None; }
    // Why the folder cannot be had; the test skips with it.
    QString whyNot() const { return m_whyNot; }
    QString path() const { return m_path; }

    // From here on writes into the folder fail. Files written before stay readable.
    bool engage()
    {
#ifdef Q_OS_LINUX
        if (m_engaged)
            return true;
        switch (m_method) {
        case Method::None:
            return false;
        case Method::Tmpfs:
            if (m_kind == Full)
                m_engaged = fillUp();
            else
                m_engaged = remount(MS_RDONLY);
            break;
        case Method::Permissions:
            m_engaged = setFolderPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            break;
        case Method::SizeLimit: {
            if (::getrlimit(RLIMIT_FSIZE, &m_savedLimit) != 0)
                return false;
            m_savedHandler = std::signal(SIGXFSZ, SIG_IGN);
            rlimit none = m_savedLimit;
            none.rlim_cur = 0;
            m_engaged = ::setrlimit(RLIMIT_FSIZE, &none) == 0;
            if (!m_engaged)
                std::signal(SIGXFSZ, m_savedHandler);
            break;
        }
        }
        return m_engaged;
#else
        return false;
#endif
    }

    // Writes work again (the files the test checks are left as they are).
    void release()
    {
#ifdef Q_OS_LINUX
        if (!m_engaged)
            return;
        m_engaged = false;
        switch (m_method) {
        case Method::None:
            break;
        case Method::Tmpfs:
            if (m_kind == Full)
                QFile::remove(fillerPath());
            else
                remount(0);
            break;
        case Method::Permissions:
            setFolderPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            break;
        case Method::SizeLimit:
            ::setrlimit(RLIMIT_FSIZE, &m_savedLimit);
            std::signal(SIGXFSZ, m_savedHandler);
            break;
        }
#endif
    }

private:
    enum class Method { None, Tmpfs, Permissions, SizeLimit };

    QString fillerPath() const { return m_path + QStringLiteral("/.filler"); }

    // The folder and every folder below it.
    bool setFolderPermissions(QFileDevice::Permissions permissions)
    {
        bool ok = QFile::setPermissions(m_path, permissions);
        QDirIterator it(m_path, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            ok = QFile::setPermissions(it.next(), permissions) && ok;
        return ok;
    }

#ifdef Q_OS_LINUX
    bool remount(unsigned long flags)
    {
        return ::mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", MS_REMOUNT | MS_NOSUID | MS_NODEV | flags,
                       "size=1m,mode=0700")
            == 0;
    }

    // Takes every free block, down to the last byte.
    bool fillUp()
    {
        QFile filler(fillerPath());
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        for (int chunk = 64 * 1024; chunk > 0; chunk /= 4) {
            const QByteArray bytes(chunk, 'x');
            while (filler.write(bytes) == bytes.size()) {
            }
            filler.unsetError();
        }
        return true;
    }

    rlimit m_savedLimit{};
    void (*m_savedHandler)(int) = SIG_DFL;
#endif

    Kind m_kind;
    Method m_method = Method::None;
    bool m_engaged = false;
    QTemporaryDir m_root;
    QString m_path;
    QString m_whyNot;
};

} // namespace vorelian_test
