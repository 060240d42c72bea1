/*
 * Names archive files after the MD5 of their content, so equal files with the same suffix share
 * one name, and brings them into the archive in two steps. hashWhileStaging copies the source to a
 * hidden name and returns the digest; the caller builds the final name from it, and
 * publishStagedFile renames the copy or discards it.
 */
#include "library/archivefiles.h"

#include "util/filenames.h"
#include "util/handoff.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>

QString archiveDigest(const QByteArray& content)
{
    return QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex());
}

QString storedArchiveName(const QString& digest, const QString& fileName)
{
    // Only the part after the last dot is kept: "a.tar.gz" is stored as the digest and ".gz".
    return digest + QLatin1Char('.') + QFileInfo(fileName).suffix();
}

QString digestOfStoredName(const QString& storedName)
{
    const int dot = storedName.lastIndexOf(QLatin1Char('.'));
    QString digest = dot < 0 ? storedName : storedName.left(dot);
    return digest.remove(QLatin1Char('.'));
}

QString localArchivePath(const QUrl& url)
{
    if (url.isLocalFile())
        return url.toLocalFile();
    return localPathOf(url.toString());
}

QString completeTextName(const QString& name)
{
    if (name.contains(QLatin1String(".txt")))
        return name;
    return name + QLatin1String(".txt");
}

QString hashWhileStaging(const QString& folder, const QString& source, const QByteArray& content, QString* stagedPath)
{
    static QAtomicInt counter;
    QString digest;
    const PoolTask hashing = runInPool([&content, &digest] { digest = archiveDigest(content); });
    const QString staging = QStringLiteral("%1/.import-%2-%3")
                                .arg(folder)
                                .arg(QCoreApplication::applicationPid())
                                .arg(counter.fetchAndAddRelaxed(1));
    // Process id and counter keep running imports apart; a leftover of the same name would make
    // QFile::copy refuse.
    QFile::remove(staging);
    // QFile::copy lets the kernel move the bytes where it can. A copy that came out short (a
    // full disk) is no copy.
    const bool copied = QFile::copy(source, staging) && QFileInfo(staging).size() == content.size();
    if (!copied)
        QFile::remove(staging);
    *stagedPath = copied ? staging : QString();
    // The task uses content and digest by reference, so it must end before this function returns,
    // even when the copy failed.
    hashing.wait(false);
    return digest;
}

bool publishStagedFile(const QString& stagedPath, const QString& destination)
{
    // The rename refuses an existing name, so two imports of one content never overwrite.
    if (!QFileInfo::exists(destination) && QFile::rename(stagedPath, destination))
        return true;
    QFile::remove(stagedPath);
    return false;
}
