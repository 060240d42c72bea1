/*
 * Turns original slide names into library file names and plans which slides an import stores,
 * comparing names whole and case-sensitively.
 */
#include "library/slidenames.h"

#include "util/filenames.h"

#include <QFileInfo>

QString importedSlideBaseName(const QString& slideFolder, const QString& originalFileName)
{
    return QFileInfo(slideFolder + QLatin1Char('/') + originalFileName + QStringLiteral(".vql")).baseName();
}

QList<QPair<int, QString>> timelineImportPlan(const QStringList& originalFileNames, const QString& slideFolder)
{
    QList<QPair<int, QString>> plan;
    QStringList handled;
    for (int i = 0; i < originalFileNames.size(); ++i) {
        const QString& name = originalFileNames.at(i);
        if (handled.contains(name))
            continue;
        const QString base = importedSlideBaseName(slideFolder, name);
        if (!isPlainFileName(base))
            continue;
        // Only accepted names are recorded, so {"a.b", "a.b", "c"} plans (0, "a") and (2, "c") if
        // both bases are plain.
        handled.append(name);
        plan.append({i, base});
    }
    return plan;
}
