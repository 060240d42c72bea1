/*
 * Starts and steers runs through m_run, which holds the run's state, and looks after the files a
 * finished run leaves behind. Starting gathers the slides and TR from the timeline and the file
 * from the project. Keeping, locating and reading run logs go through the runlogfiles functions
 * instead, with failures reported to the user by reportFailure.
 */
#include "app/applicationcore.h"

#include "logs/runlogfiles.h"
#include "project/currentproject.h"
#include "project/timeline.h"
#include "run/runcontrol.h"
#include "run/runtimeengine.h"
#include "util/filenames.h"

#include <QDebug>
#include <QKeySequence>
#include <QStandardPaths>

namespace {

QString dataFolder()
{
    // The location is built from the organisation and application names, so these must be set
    // before the first call. The folder need not exist yet.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

} // namespace

// The controller's run and response device names, forwarded to the RunControl part.

// ---- Run control and response devices -------------------------------------------------------

RunTimeEngine* ApplicationCore::runTimeEngine()
{
    return m_run->engine();
}

void ApplicationCore::keepRunLog(const QString& project, const QDateTime& started, bool preview)
{
    // The base name is worked out once, so the files carry the same name whichever folder takes
    // them.
    const QString base = runlogfiles::baseName(project, started, preview);
    QStringList folders{runlogfiles::folder(project, dataFolder())};
    // An empty project has already given the application's folder above. Adding it again would
    // repeat the same attempt and name the folder twice in the failure message.
    if (!project.isEmpty())
        folders.append(runlogfiles::folder(QString(), dataFolder()));
    QStringList errors;
    for (const QString& folder : qAsConst(folders)) {
        QString error;
        const QString kept = runlogfiles::write(m_logManager, folder, base, &error);
        // An empty result from write means failure, with the reason in error. The first success
        // returns, so the run is kept in one folder only.
        if (!kept.isEmpty()) {
            qInfo().noquote() << QStringLiteral("The log of the run is kept in ") + kept;
            return;
        }
        errors.append(QStringLiteral("%1 (%2)").arg(folder, error));
    }
    // Reached only when no folder took the files. With A failing as "full" and B as "denied", the
    // joined part reads "A (full) or B (denied)".
    reportFailure(QStringLiteral("The log of the run could not be kept in %1; export it from the log window before "
                                 "the next run.")
                      .arg(errors.join(QStringLiteral(" or "))));
}

QUrl ApplicationCore::runLogFolder() const
{
    // Computed as keepRunLog computes its first folder, but for the project open now and not the
    // one that was run. With no project file it is the application's folder.
    return QUrl::fromLocalFile(runlogfiles::folder(m_project->currentProjectFile(), dataFolder()));
}

QVariantMap ApplicationCore::readRunLog(QString path)
{
    QVariantMap run;
    QString error;
    const QString file = localPathOf(path);
    if (!runlogfiles::readRecords(file, &run, &error)) {
        reportFailure(QStringLiteral("Cannot open the run %1: %2.").arg(file, error));
        // readRecords writes straight into run, so a fresh map is returned on failure and nothing
        // half read can pass for a run.
        return QVariantMap();
    }
    return run;
}

bool ApplicationCore::running() const
{
    return m_run->running();
}

bool ApplicationCore::preview() const
{
    return m_run->preview();
}

bool ApplicationCore::engineWaiting() const
{
    return m_run->engineWaiting();
}

QString ApplicationCore::dummyCountDown() const
{
    return m_run->dummyCountDown();
}

QString ApplicationCore::currentRuntimeMsec() const
{
    return m_run->currentRuntimeMsec();
}

QVariantList ApplicationCore::runtimeSlides() const
{
    return m_run->runtimeSlides();
}

QVariantMap ApplicationCore::userDevices() const
{
    return m_run->userDevices();
}

QString ApplicationCore::currentUserDevice() const
{
    return m_run->currentUserDevice();
}

void ApplicationCore::startAdministration(bool preview)
{
    // The timeline and project parts are read at the moment of the call, so they must already hold
    // what is to be run.
    m_run->start(m_timeline->slides(), preview, m_timeline->currentProjectTRDuration(), m_project->currentProjectFile());
}

void ApplicationCore::pauseAdministration()
{
    m_run->pause();
}

void ApplicationCore::stopAdministration()
{
    m_run->stop();
}

void ApplicationCore::keyPressed(int key)
{
    m_run->keyPressed(key);
}

void ApplicationCore::addUserInputDevice(QString deviceName, QStringList keys, QVariantMap serial)
{
    m_run->addUserInputDevice(deviceName, keys, serial);
}

QVariantMap ApplicationCore::serialDevice(QString deviceName) const
{
    return m_run->serialDevice(deviceName);
}

QStringList ApplicationCore::serialPortNames() const
{
    // A static call, which needs no m_run.
    return RunControl::serialPortNames();
}

void ApplicationCore::removeUserInputDevice(QString deviceName)
{
    m_run->removeUserInputDevice(deviceName);
}

void ApplicationCore::userInputDevicePressed(QString key)
{
    m_run->userInputDevicePressed(key);
}

void ApplicationCore::userInputDeviceReleased(QString key)
{
    m_run->userInputDeviceReleased(key);
}

void ApplicationCore::setRunning(bool value)
{
    m_run->setRunning(value);
}

void ApplicationCore::setPreview(bool value)
{
    m_run->setPreview(value);
}

void ApplicationCore::setEngineWaiting(bool value)
{
    m_run->setEngineWaiting(value);
}

void ApplicationCore::setDummyCountDown(QString value)
{
    m_run->setDummyCountDown(value);
}

void ApplicationCore::setCurrentRuntimeMsec(QString value)
{
    m_run->setCurrentRuntimeMsec(value);
}

void ApplicationCore::onCurrentRuntimeMsec(qint64 msec)
{
    m_run->onCurrentRuntimeMsec(msec);
}

void ApplicationCore::setCurrentUserDevice(QString value)
{
    m_run->setCurrentUserDevice(value);
}

QString ApplicationCore::getStringKey(int key)
{
    // PortableText is not translated, so a key has the same name in any interface language:
    // Qt::Key_Space gives "Space".
    return QKeySequence(key).toString(QKeySequence::PortableText);
}
