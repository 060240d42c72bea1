#include "library/archivefiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

QString archiveDigest(const QByteArray& content)
{
    return QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex());
}

QString storedArchiveName(const QString& digest, const QString& fileName)
{
    return digest + QLatin1Char('.') + QFileInfo(fileName).suffix();
}

QString digestOfStoredName(const QString& storedName)
{
    const int dot = storedName.lastIndexOf(QLatin1Char('.'));
    QString digest = dot < 0 ? storedName : storedName.left(dot);
    return digest.remove(QLatin1Char('.'));
}

QString localArchivePath(const QString& pathOrUrl)
{
    if (!pathOrUrl.contains(QLatin1String("file:///")))
        return pathOrUrl;
    QString path = pathOrUrl;
    path.remove(QLatin1String("file:///"));
    // "file:///C:/x" leaves a drive path; on systems without drives the root slash of
    // "file:///home/x" went with the scheme and is put back.
    if (QDir::isRelativePath(path))
        path.prepend(QLatin1Char('/'));
    return path;
}

QString localArchivePath(const QUrl& url)
{
    if (url.isLocalFile())
        return url.toLocalFile();
    return localArchivePath(url.toString());
}

QString completeTextName(const QString& name)
{
    if (name.contains(QLatin1String(".txt")))
        return name;
    return name + QLatin1String(".txt");
}

bool writeNewArchiveFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    if (file.write(content) != content.size() || !file.flush()) {
        file.close();
        file.remove();
        return false;
    }
    file.close();
    if (file.error() != QFileDevice::NoError) {
        file.remove();
        return false;
    }
    return true;
}
