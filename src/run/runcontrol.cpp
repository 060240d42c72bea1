#include "run/runcontrol.h"

#include "app/preferences.h"
#include "logs/logmanager.h"
#include "model/audioelement.h"
#include "model/containerelement.h"
#include "model/objecttype.h"
#include "model/slide.h"
#include "run/userdevices.h"
#include "util/logcategories.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSettings>
#include <QTime>

namespace {

const qint64 kMsecPerDay = 24 * 60 * 60 * 1000;

const QString kDevicesArray = QStringLiteral("userInputDevices");
const QString kDeviceName = QStringLiteral("deviceName");
const QString kSeparator = QStringLiteral("@@-@@");

const QString kKeyboardDevice = QStringLiteral("Keyboard");
const QVariantMap kKeyboardButtons{{QStringLiteral("1"), QString()}, {QStringLiteral("2"), QString()},
                                   {QStringLiteral("3"), QString()}, {QStringLiteral("4"), QString()}};

// The whole table is written anew: the placeholder first, then every device by name.
void storeUserDevices(QSettings* settings, const QVariantMap& devices)
{
    settings->remove(kDevicesArray);
    settings->beginWriteArray(kDevicesArray, devices.size() + 1);
    settings->setArrayIndex(0);
    settings->setValue(kDeviceName, kNoUserInputDevice);
    int index = 1;
    for (auto device = devices.cbegin(); device != devices.cend(); ++device, ++index) {
        settings->setArrayIndex(index);
        settings->setValue(kDeviceName, device.key());
        const QVariantMap buttons = device.value().toMap();
        for (auto button = buttons.cbegin(); button != buttons.cend(); ++button)
            settings->setValue(button.key(), button.value().toString());
    }
    settings->endArray();
}

// The text a key types names the same key as its code when it is one character whose
// capital is that code (letters, digits, punctuation, the space bar).
bool typesStartKey(const QString& text, int startKey)
{
    return text.size() == 1 && startKey > 0 && int(text.at(0).toUpper().unicode()) == startKey;
}

// Key events count only during a run and only for the buttons of the selected device. The
// start key is the scanner's pulse, never a response, even where a device shares it.
bool isLoggedButton(bool running, const QVariantMap& devices, const QString& device, const QString& key,
                    int startKey, QString* label)
{
    if (!running || typesStartKey(key, startKey))
        return false;
    const QVariantMap buttons = devices.value(device).toMap();
    if (!buttons.contains(key))
        return false;
    *label = buttons.value(key).toString();
    return true;
}

} // namespace

RunControl::RunControl(Preferences* preferences, QObject* parent)
    : QObject(parent)
    , m_preferences(preferences)
{
    connect(&m_engine, &RunTimeEngine::runningChanged, this, &RunControl::setRunning);
    connect(&m_engine, &RunTimeEngine::waitingChanged, this, &RunControl::setEngineWaiting);
    connect(&m_engine, &RunTimeEngine::dummyCountdown, this, &RunControl::setDummyCountDown);
    connect(&m_engine, &RunTimeEngine::currentMsecChanged, this, &RunControl::onCurrentRuntimeMsec);
    // The report is complete once the engine thread ends. The notice comes queued: when a
    // newer run has started meanwhile, the older one's log was kept by that start.
    connect(&m_engine, &QThread::finished, this, [this] {
        if (++m_runsFinished != m_runsStarted)
            return;
        m_engine.wait();
        keepRunLog();
    });
    auto runClock = [this] { return m_engine.runTimeNow(); };
    m_frames.setClock(runClock);
    m_sound.setClock(runClock);
    m_engine.setEffectiveStamps([this] { return m_frames.settled() && m_sound.settled(); },
                                [this] { finishEffectiveStamps(); });
}

RunControl::~RunControl()
{
    // The controller kept the last log while it was whole.
    m_logKeeper = nullptr;
    clearRuntimeSlides(false);
}

void RunControl::start(const QVariantList& timelineSlides, bool preview, int projectTr, const QString& projectFile)
{
    if (timelineSlides.isEmpty())
        return;
    if (m_engine.isRunning()) {
        // Play (or Preview) while paused resumes whatever was started; otherwise a run is on.
        if (m_engine.isInPause())
            m_engine.setPaused(false);
        return;
    }

    // The copies of the last run carry its records, and its stamps point into them.
    m_frames.reset();
    m_sound.reset();
    clearRuntimeSlides(false);
    for (const QVariant& v : timelineSlides) {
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
        m_runtimeSlides.append(QVariant::fromValue(copy));
        emit addedSlide(copy->qmlCode());
    }
    // The views create each copy from the generator's document for it (the order shuffled
    // above included), not from any stored text.
    emit runtomeSlidesChanged(m_runtimeSlides);

    setPreview(preview);
    QList<Slide*> copies;
    for (const QVariant& v : qAsConst(m_runtimeSlides))
        copies.append(qobject_cast<Slide*>(v.value<QObject*>()));
    m_sound.prepare(copies, [this](const AudioElement* sound) {
        return (sound->archiveResource() ? m_preferences->audioArchivePath() : m_preferences->tempAudioArchivePath())
            + QLatin1Char('/') + sound->name();
    });
    emit startPrefetch();
    RunOptions options;
    options.emulatePulses = m_preferences->emulateScannerPulses();
    options.keepInStep = m_preferences->keepSlidesInStep();
    options.realTime = true;
    options.trMs = projectTr;
    // The scanner runs at the project's TR, dummy scans included.
    m_engine.startRun(m_runtimeSlides, preview, m_preferences->dummyScanCount() * projectTr, m_preferences->waitKey(),
                      options);
    if (!m_engine.isRunning())
        return;
    ++m_runsStarted;
    m_logPending = true;
    m_runStarted = QDateTime::currentDateTime();
    m_runProject = projectFile;
    m_runWasPreview = preview;
}

void RunControl::watchRunWindowSlide(QQuickItem* item)
{
    m_frames.watchSlide(item);
}

void RunControl::finishEffectiveStamps()
{
    m_sound.finish();
    const FrameFigures frames = m_frames.finish();
    // Only the run window measures the screen; a preview says nothing about it. Sounds go
    // through the output in both.
    const bool screenMeasured = !m_preview;
    auto mark = [](GenericObject* object) {
        InfoLog* record = object->infoLog();
        if (record && record->startTime() >= 0 && record->effectiveStartTime() < 0)
            record->setNeverShown(true);
    };
    for (const QVariant& v : qAsConst(m_runtimeSlides)) {
        auto* slide = qobject_cast<Slide*>(v.value<QObject*>());
        if (!slide)
            continue;
        if (screenMeasured)
            mark(slide);
        for (GenericElement* e : slide->elementList()) {
            auto* container = qobject_cast<ContainerElement*>(e);
            if (!container)
                continue;
            if (screenMeasured)
                mark(container);
            for (GenericElement* element : container->elementList()) {
                if (screenMeasured || element->type() == ObjectType::Audio)
                    mark(element);
            }
        }
    }
    LogManager::instance()->setFrameFigures(screenMeasured ? frames.droppedFrames : 0,
                                            screenMeasured ? frames.refreshMs : 0);
}

void RunControl::pause()
{
    if (m_engine.isRunning())
        m_engine.setPaused(true);
}

void RunControl::stop()
{
    if (m_engine.isRunning())
        m_engine.requestStop();
}

void RunControl::keyPressed(int key)
{
    m_engine.checkStartKey(key);
}

void RunControl::stopAndWait()
{
    if (!m_engine.isRunning())
        return;
    m_engine.requestStop();
    while (!m_engine.wait(10))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void RunControl::keepRunLog()
{
    if (!m_logPending || m_engine.isRunning())
        return;
    m_logPending = false;
    if (m_logKeeper)
        m_logKeeper(m_runProject, m_runStarted, m_runWasPreview);
}

void RunControl::clearRuntimeSlides(bool announce)
{
    keepRunLog();
    for (const QVariant& v : qAsConst(m_runtimeSlides))
        delete qobject_cast<Slide*>(v.value<QObject*>());
    m_runtimeSlides.clear();
    if (announce)
        emit runtomeSlidesChanged(m_runtimeSlides);
}

void RunControl::setRunning(bool value)
{
    if (m_running == value)
        return;
    m_running = value;
    emit runningChanged(value);
}

void RunControl::setPreview(bool value)
{
    if (m_preview == value)
        return;
    m_preview = value;
    emit previewChanged(value);
}

void RunControl::setEngineWaiting(bool value)
{
    if (m_engineWaiting == value)
        return;
    m_engineWaiting = value;
    emit engineWaitingChanged(value);
}

void RunControl::setDummyCountDown(QString value)
{
    if (m_dummyCountDown == value)
        return;
    m_dummyCountDown = value;
    emit dummyCountDownChanged(value);
}

void RunControl::setCurrentRuntimeMsec(QString value)
{
    if (m_currentRuntimeMsec == value)
        return;
    m_currentRuntimeMsec = value;
    emit currentRuntimeMsecChanged(value);
}

void RunControl::onCurrentRuntimeMsec(qint64 msec)
{
    // A time of day without zone: minutes wrap at the hour, the day wraps as QTime does.
    const int ofDay = int(((msec % kMsecPerDay) + kMsecPerDay) % kMsecPerDay);
    setCurrentRuntimeMsec(QTime(0, 0).addMSecs(ofDay).toString(QStringLiteral("mm:ss.zzz")));
}

// ---- Response devices ---------------------------------------------------------------------

void RunControl::loadUserDevices()
{
    QSettings& s = *m_preferences->settings();
    const int count = s.beginReadArray(kDevicesArray);
    s.endArray();
    if (count == 0) {
        // A first start: the keyboard's number keys, which most button boxes type, answer
        // at once, so that the presses of a first run are logged.
        storeUserDevices(&s, {{kNoUserInputDevice, QVariantMap()}, {kKeyboardDevice, kKeyboardButtons}});
        setCurrentUserDevice(kKeyboardDevice);
    }
    const int size = s.beginReadArray(kDevicesArray);
    for (int i = 0; i < size; ++i) {
        s.setArrayIndex(i);
        QVariantMap buttons;
        QString deviceName;
        for (const QString& key : s.childKeys()) {
            if (key == kDeviceName)
                deviceName = s.value(key).toString();
            else
                buttons.insert(key, s.value(key).toString());
        }
        m_userDevices.insert(deviceName, buttons);
    }
    s.endArray();
    emit userDevicesChanged(m_userDevices);
    setCurrentUserDevice(s.value(QStringLiteral("currentUserDevice")).toString());
}


void RunControl::addUserInputDevice(const QString& deviceName, const QStringList& keys)
{
    qCDebug(logRun).noquote().nospace() << "Added device " << deviceName << " buttons " << keys;
    QVariantMap buttons;
    for (const QString& entry : qAsConst(keys)) {
        const QStringList parts = entry.split(kSeparator);
        buttons.insert(parts.at(0), parts.size() > 1 ? parts.at(1) : QString());
    }
    m_userDevices.insert(deviceName, buttons);
    emit userDevicesChanged(m_userDevices);
    storeUserDevices(m_preferences->settings(), m_userDevices);
}

void RunControl::removeUserInputDevice(const QString& deviceName)
{
    m_userDevices.remove(deviceName);
    emit userDevicesChanged(m_userDevices);
    storeUserDevices(m_preferences->settings(), m_userDevices);
    if (deviceName == m_currentUserDevice)
        setCurrentUserDevice(kNoUserInputDevice);
}

void RunControl::userInputDevicePressed(const QString& key)
{
    QString label;
    if (!isLoggedButton(m_running, m_userDevices, m_currentUserDevice, key, m_preferences->waitKey(), &label))
        return;
    qCDebug(logRun).noquote() << QStringLiteral("PRESSED USER ") + (label.isEmpty() ? key : label);
    m_engine.userInputDevicePressed(key, m_currentUserDevice, label);
}

void RunControl::userInputDeviceReleased(const QString& key)
{
    QString label;
    if (!isLoggedButton(m_running, m_userDevices, m_currentUserDevice, key, m_preferences->waitKey(), &label))
        return;
    qCDebug(logRun).noquote() << QStringLiteral("RELEASED USER ") + (label.isEmpty() ? key : label);
    m_engine.userInputDeviceReleased(key);
}

void RunControl::setCurrentUserDevice(QString value)
{
    if (m_currentUserDevice == value)
        return;
    m_currentUserDevice = value;
    m_preferences->settings()->setValue(QStringLiteral("currentUserDevice"), value);
    emit currentUserDeviceChanged(value);
}
