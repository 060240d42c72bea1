#include "app/applicationcore.h"

#include "logs/runlogfiles.h"
#include "run/runcontrol.h"

#include <QDebug>
#include <QStandardPaths>

// Keeping the logs of runs, and what slide documents read of the run.

void ApplicationCore::keepRunLog(const QString& project, const QDateTime& started, bool preview)
{
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString base = runlogfiles::baseName(project, started, preview);
    QStringList folders{runlogfiles::folder(project, dataFolder)};
    if (!project.isEmpty())
        folders.append(runlogfiles::folder(QString(), dataFolder));
    QStringList errors;
    for (const QString& folder : qAsConst(folders)) {
        QString error;
        const QString kept = runlogfiles::write(m_logManager, folder, base, &error);
        if (!kept.isEmpty()) {
            qInfo().noquote() << QStringLiteral("The log of the run is kept in ") + kept;
            return;
        }
        errors.append(QStringLiteral("%1 (%2)").arg(folder, error));
    }
    reportFailure(QStringLiteral("The log of the run could not be kept in %1; export it from the log window before "
                                 "the next run.")
                      .arg(errors.join(QStringLiteral(" or "))));
}

QVariantList ApplicationCore::runtimeSlides() const
{
    return m_run->runtimeSlides();
}
