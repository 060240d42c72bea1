#include "app/applicationcore.h"

#include "model/containerelement.h"
#include "model/slide.h"

#include <QTime>

// Run control of the controller.

namespace {

const qint64 kMsecPerDay = 24 * 60 * 60 * 1000;

} // namespace

void ApplicationCore::startAdministration(bool preview)
{
    if (m_editingSlides.isEmpty())
        return;
    if (m_engine.isRunning()) {
        // Play (or Preview) while paused resumes whatever was started; otherwise a run is on.
        if (m_engine.isInPause())
            m_engine.setPaused(false);
        return;
    }

    deleteAllSlideList(&m_runtimeSlides);
    QList<Slide*> sources;
    for (const QVariant& v : qAsConst(m_editingSlides)) {
        auto* slide = qobject_cast<Slide*>(v.value<QObject*>());
        if (!slide)
            continue;
        auto* copy = new Slide(*slide, true);
        copy->setVisible(false);
        for (GenericElement* element : copy->elementList()) {
            auto* container = qobject_cast<ContainerElement*>(element);
            if (container && container->randomImages())
                container->shuffleElements();
        }
        sources.append(slide);
        m_runtimeSlides.append(QVariant::fromValue(copy));
        emit addedSlide(copy->qmlCode());
    }

    // The views bind to the copies by index, so each document names its own copy.
    for (int i = 0; i < m_runtimeSlides.size(); ++i) {
        auto* copy = qobject_cast<Slide*>(m_runtimeSlides.at(i).value<QObject*>());
        QString code = sources.at(i)->qmlCode();
        code.replace(QStringLiteral("templateModel"), QStringLiteral("appCore.runtimeSlides[%1]").arg(i));
        copy->setQmlCode(code);
    }
    emit runtomeSlidesChanged(m_runtimeSlides);

    setPreview(preview);
    emit startPrefetch();
    RunOptions options;
    options.emulatePulses = emulateScannerPulses();
    options.keepInStep = keepSlidesInStep();
    options.realTime = true;
    options.trMs = currentProjectTRDuration();
    // The countdown uses the TR of the preferences, not the project's.
    m_engine.startRun(m_runtimeSlides, preview, dummyScanCount() * defaultDuration(), waitKey(), options);
}

void ApplicationCore::pauseAdministration()
{
    if (m_engine.isRunning())
        m_engine.setPaused(true);
}

void ApplicationCore::stopAdministration()
{
    if (m_engine.isRunning())
        m_engine.requestStop();
}

void ApplicationCore::keyPressed(int key)
{
    m_engine.checkStartKey(key);
}

void ApplicationCore::setRunning(bool value)
{
    if (m_running == value)
        return;
    m_running = value;
    emit runningChanged(value);
}

void ApplicationCore::setPreview(bool value)
{
    if (m_preview == value)
        return;
    m_preview = value;
    emit previewChanged(value);
}

void ApplicationCore::setEngineWaiting(bool value)
{
    if (m_engineWaiting == value)
        return;
    m_engineWaiting = value;
    emit engineWaitingChanged(value);
}

void ApplicationCore::setDummyCountDown(QString value)
{
    if (m_dummyCountDown == value)
        return;
    m_dummyCountDown = value;
    emit dummyCountDownChanged(value);
}

void ApplicationCore::setCurrentRuntimeMsec(QString value)
{
    if (m_currentRuntimeMsec == value)
        return;
    m_currentRuntimeMsec = value;
    emit currentRuntimeMsecChanged(value);
}

void ApplicationCore::onCurrentRuntimeMsec(qint64 msec)
{
    // A time of day without zone: minutes wrap at the hour, the day wraps as QTime does.
    const int ofDay = int(((msec % kMsecPerDay) + kMsecPerDay) % kMsecPerDay);
    setCurrentRuntimeMsec(QTime(0, 0).addMSecs(ofDay).toString(QStringLiteral("mm:ss.zzz")));
}
