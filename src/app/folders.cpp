#include "app/folders.h"

#include "util/logcategories.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

namespace {

QString normalised(const QString& path)
{
    QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return QDir::cleanPath(canonical.isEmpty() ? info.absoluteFilePath() : canonical);
}

bool isSameOrAncestor(const QString& candidate, const QString& path)
{
    if (candidate == path)
        return true;
    const QString prefix = candidate.endsWith(QLatin1Char('/')) ? candidate : candidate + QLatin1Char('/');
    return path.startsWith(prefix);
}

} // namespace

bool isSafeToWipe(const QString& path, const QString& archivePath, const QString& homePath)
{
    if (path.trimmed().isEmpty())
        return false;
    const QString target = normalised(path);
    if (QDir(target).isRoot())
        return false;
    if (!homePath.isEmpty() && target == normalised(homePath))
        return false;
    if (!archivePath.isEmpty() && isSameOrAncestor(target, normalised(archivePath)))
        return false;
    return true;
}

void createFolderReported(const QString& path)
{
    if (QDir().mkpath(path))
        qCDebug(logFiles).noquote() << QStringLiteral("Path ") + path + QStringLiteral(" created!");
    else
        qCDebug(logFiles).noquote() << QStringLiteral("Error creating ") + path;
}
