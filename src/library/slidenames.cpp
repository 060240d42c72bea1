#include "library/slidenames.h"

#include <QFileInfo>

bool isPlainSlideName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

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
        if (!isPlainSlideName(base))
            continue;
        handled.append(name);
        plan.append({i, base});
    }
    return plan;
}
