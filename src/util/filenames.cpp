/*
 * Turns file URLs into local paths and checks names for path parts, working on the text alone
 * without looking at the disk.
 */
#include "util/filenames.h"

#include <QDir>
#include <QLatin1String>

QString localPathOf(const QString& pathOrUrl)
{
    const QLatin1String scheme("file:///");
    if (!pathOrUrl.contains(scheme))
        return pathOrUrl;
    QString path = pathOrUrl;
    path.remove(scheme);
    if (QDir::isRelativePath(path) && QDir::rootPath() == QLatin1String("/"))
        path.prepend(QLatin1Char('/'));
    return path;
}

bool isPlainFileName(const QString& name)
{
    // The ".." test matches anywhere in the name, so "a..b.png" is refused as well.
    if (name.trimmed().isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20)
            return false;
    }
    return true;
}
