#include "run/runcontrol.h"

#include "logs/logmanager.h"
#include "logs/runlogfiles.h"
#include "model/audioelement.h"
#include "model/containerelement.h"
#include "model/objecttype.h"
#include "model/slide.h"
#include "run/userdevices.h"
#include "util/filenames.h"
#include "util/handoff.h"
#include "util/logcategories.h"
#include "util/preferences.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>
#include <QKeySequence>
#include <QSerialPortInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QThread>
#include <QTime>

#include <algorithm>

namespace {

const qint64 kMsecPerDay = 24 * 60 * 60 * 1000;

const QString kDevicesArray = QStringLiteral("userInputDevices");
const QString kDeviceName = QStringLiteral("deviceName");
const QString kSeparator = QStringLiteral("@@-@@");

const QString kSerialArray = QStringLiteral("serialInputDevices");
const QString kReleases = QStringLiteral("releases");

// Where the runs of projects without a folder of their own are kept.
QString dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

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

// Serial devices beside the device table, whose every other key is a button: the port settings
// and the release bytes of each, by device name.
void storeSerialDevices(QSettings* settings, const QVariantMap& devices)
{
    settings->remove(kSerialArray);
    settings->beginWriteArray(kSerialArray, devices.size());
    int index = 0;
    for (auto device = devices.cbegin(); device != devices.cend(); ++device, ++index) {
        settings->setArrayIndex(index);
        settings->setValue(kDeviceName, device.key());
        const QVariantMap values = device.value().toMap();
        for (auto value = values.cbegin(); value != values.cend(); ++value)
            settings->setValue(value.key(), value.value());
    }
    settings->endArray();
}

QVariantMap readSerialDevices(QSettings* settings)
{
    QVariantMap devices;
    const int size = settings->beginReadArray(kSerialArray);
    for (int i = 0; i < size; ++i) {
        settings->setArrayIndex(i);
        QVariantMap values;
        for (const QString& key : settings->childKeys())
            values.insert(key, settings->value(key));
        // Numbers come back from the store as text.
        QVariantMap device = SerialPortSettings::fromMap(values).toMap();
        device.insert(kReleases, values.value(kReleases).toMap());
        devices.insert(values.value(kDeviceName).toString(), device);
    }
    settings->endArray();
    return devices;
}

// A serial device's buttons: what its box sends for each going down and, when it says, up.
SerialCodes buttonCodes(const QVariantMap& buttons, const QVariantMap& releases)
{
    SerialCodes codes;
    for (auto button = buttons.cbegin(); button != buttons.cend(); ++button) {
        const int press = serialcodes::parse(button.key());
        if (press >= 0)
            codes.presses.insert(press, button.key());
        const int release = serialcodes::parse(releases.value(button.key()).toString());
        if (release >= 0)
            codes.releases.insert(release, button.key());
    }
    return codes;
}

bool portPresent(const QString& name)
{
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts()) {
        if (port.portName() == name || port.systemLocation() == name)
            return true;
    }
    // Pseudo-terminals and links to them are no devices the system lists, but open all the same.
    return name.startsWith(QLatin1Char('/')) && QFileInfo::exists(name);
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
        closeSerialInputs();
        m_engine.wait();
        keepRunLog();
    });
    auto runClock = [this] { return m_engine.runTimeNow(); };
    m_frames.setClock(runClock);
    m_sound.setClock(runClock);
    // The engine ends its run on its own thread; the records it finishes are the GUI thread's,
    // which serves the engine whenever it waits for it.
    m_engine.setEffectiveStamps([this] { return m_frames.settled() && m_sound.settled(); },
                                [this] { runOnThreadOf(this, [this] { finishEffectiveStamps(); }); });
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
    // Before the engine waits: a port that fails is said before the run can hang on it.
    openSerialInputs(preview, &options.notes);
    if (m_emulatorPort) {
        const QByteArray pulse(1, char(serialcodes::parse(m_preferences->serialTrigger().value(QStringLiteral("pulse")).toString())));
        SerialInput* port = m_emulatorPort.get();
        options.emulatedPulseWriter = [port, pulse] { port->write(pulse); };
    }
    // The scanner runs at the project's TR, dummy scans included.
    m_engine.startRun(m_runtimeSlides, preview, m_preferences->dummyScanCount() * projectTr, m_preferences->waitKey(),
                      options);
    if (!m_engine.isRunning()) {
        closeSerialInputs();
        return;
    }
    startSerialInputs();
    ++m_runsStarted;
    m_logPending = true;
    m_runStarted = QDateTime::currentDateTime();
    m_runProject = projectFile;
    m_runWasPreview = preview;
}

void RunControl::openSerialInputs(bool preview, QStringList* notes)
{
    closeSerialInputs();
    auto failed = [this, notes](const QString& message) {
        qWarning().noquote() << message;
        notes->append(message);
        emit serialFailed(message);
    };
    struct Wanted
    {
        SerialPortSettings settings;
        SerialCodes codes;
    };
    QList<Wanted> wanted;
    const QVariantMap trigger = m_preferences->serialTrigger();
    const bool serialTrigger = !preview && trigger.value(QStringLiteral("enabled")).toBool();
    if (serialTrigger) {
        Wanted port{SerialPortSettings::fromMap(trigger), {}};
        port.codes.pulse = serialcodes::parse(trigger.value(QStringLiteral("pulse")).toString());
        wanted.append(port);
    }
    const QVariantMap device = m_serialDevices.value(m_currentUserDevice).toMap();
    if (!device.isEmpty()) {
        const SerialCodes codes = buttonCodes(m_userDevices.value(m_currentUserDevice).toMap(),
                                              device.value(kReleases).toMap());
        const SerialPortSettings settings = SerialPortSettings::fromMap(device);
        if (!wanted.isEmpty() && wanted.first().settings.portName == settings.portName) {
            // A box that sends the trigger and the buttons on one line: the port opens once.
            wanted.first().codes.presses = codes.presses;
            wanted.first().codes.releases = codes.releases;
        } else {
            wanted.append({settings, codes});
        }
    }
    for (const Wanted& port : qAsConst(wanted)) {
        auto input = std::make_unique<SerialInput>();
        QString error;
        if (!input->open(port.settings, &error)) {
            failed(error + (port.codes.pulse >= 0 ? QStringLiteral("; the run waits for the start key")
                                                  : QStringLiteral("; responses come from the keyboard")));
            continue;
        }
        m_serialInputs.push_back({std::move(input), port.codes});
    }

    // A pilot run can send its pulses through a serial port to the trigger, the whole way a
    // scanner's take; without a trigger that reads them the emulator delivers them itself.
    const QString emulatorPort = trigger.value(QStringLiteral("emulatorPort")).toString();
    const bool triggerOpen = serialTrigger && !m_serialInputs.empty() && m_serialInputs.front().codes.pulse >= 0;
    if (m_preferences->emulateScannerPulses() && !preview && triggerOpen && !emulatorPort.isEmpty()) {
        SerialPortSettings settings = SerialPortSettings::fromMap(trigger);
        settings.portName = emulatorPort;
        m_emulatorPort = std::make_unique<SerialInput>();
        QString error;
        if (!m_emulatorPort->open(settings, &error)) {
            failed(error + QStringLiteral("; pulses are emulated without it"));
            m_emulatorPort.reset();
        }
    }
}

void RunControl::startSerialInputs()
{
    RunTimeEngine* engine = &m_engine;
    auto clock = [engine] { return engine->clockNow(); };
    for (OpenSerial& port : m_serialInputs) {
        SerialInput* input = port.input.get();
        // Straight from the reader's thread: the engine takes pulses from any thread.
        connect(input, &SerialInput::pulse, engine, [engine](qint64 time) { engine->serialPulse(time); },
                Qt::DirectConnection);
        // Queued, so they may come after the input is gone and the next run started: only the
        // inputs of the run going on count.
        auto current = [this, input] {
            return std::any_of(m_serialInputs.cbegin(), m_serialInputs.cend(),
                               [input](const OpenSerial& open) { return open.input.get() == input; });
        };
        connect(input, &SerialInput::pressed, this, [this, current](const QString& button, qint64 time) {
            if (current())
                serialButton(button, time, true);
        });
        connect(input, &SerialInput::released, this, [this, current](const QString& button, qint64 time) {
            if (current())
                serialButton(button, time, false);
        });
        connect(input, &SerialInput::lost, this, [this, current](const QString& reason, qint64 time) {
            if (current())
                serialLost(reason, time);
        });
        input->start(port.codes, clock);
    }
}

void RunControl::closeSerialInputs()
{
    m_serialInputs.clear();
    m_emulatorPort.reset();
}

void RunControl::serialButton(const QString& button, qint64 clockTime, bool press)
{
    QString label;
    if (!isLoggedButton(m_running, m_userDevices, m_currentUserDevice, button, -1, &label))
        return;
    qCDebug(logRun).noquote() << (press ? QStringLiteral("PRESSED USER ") : QStringLiteral("RELEASED USER "))
                              + (label.isEmpty() ? button : label);
    if (press)
        m_engine.userInputDevicePressed(button, m_currentUserDevice, label, clockTime);
    else
        m_engine.userInputDeviceReleased(button, clockTime);
}

void RunControl::serialLost(const QString& reason, qint64 clockTime)
{
    // A port pulled once the run is over takes nothing from it.
    if (!m_engine.isRunning())
        return;
    const qint64 now = m_engine.runTimeNow();
    const QString when = now < 0 ? QStringLiteral("before the first slide")
                                 : QStringLiteral("at run time %1 ms").arg(now - qMax<qint64>(0, m_engine.clockNow() - clockTime));
    const QString message = QStringLiteral("%1, %2; the run goes on with the keyboard").arg(reason, when);
    qWarning().noquote() << message;
    LogManager::instance()->addRunNote(message);
    emit serialFailed(message);
}

QStringList RunControl::serialPortNames() const
{
    QStringList names;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        names.append(port.systemLocation());
    names.sort();
    return names;
}

QString RunControl::getStringKey(int key) const
{
    return QKeySequence(key).toString(QKeySequence::PortableText);
}

QUrl RunControl::runLogFolder() const
{
    const QString project = m_programme ? m_programme().projectFile : QString();
    return QUrl::fromLocalFile(runlogfiles::folder(project, dataFolder()));
}

QVariantMap RunControl::readRunLog(const QString& path)
{
    QVariantMap run;
    QString error;
    const QString file = localPathOf(path);
    if (!runlogfiles::readRecords(file, &run, &error)) {
        const QString message = QStringLiteral("Cannot open the run %1: %2.").arg(file, error);
        qWarning().noquote() << message;
        emit failed(message);
        return QVariantMap();
    }
    return run;
}

QStringList RunControl::absentSerialPorts() const
{
    QStringList absent;
    const QVariantMap trigger = m_preferences->serialTrigger();
    const QString triggerPort = trigger.value(QStringLiteral("port")).toString();
    if (trigger.value(QStringLiteral("enabled")).toBool() && !portPresent(triggerPort))
        absent.append(QStringLiteral("The serial trigger's port %1 is not present").arg(triggerPort));
    const QVariantMap device = m_serialDevices.value(m_currentUserDevice).toMap();
    const QString devicePort = device.value(QStringLiteral("port")).toString();
    if (!device.isEmpty() && !portPresent(devicePort))
        absent.append(QStringLiteral("The response device %1 uses the serial port %2, which is not present")
                          .arg(m_currentUserDevice, devicePort));
    return absent;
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

void RunControl::startAdministration(bool preview)
{
    const Programme programme = m_programme ? m_programme() : Programme();
    start(programme.slides, preview, programme.projectTr, programme.projectFile);
}

void RunControl::pauseAdministration()
{
    if (m_engine.isRunning())
        m_engine.setPaused(true);
}

void RunControl::stopAdministration()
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
    // What the engine said last (not running, the run over) is heard before this returns.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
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
    m_serialDevices = readSerialDevices(&s);
    emit userDevicesChanged(m_userDevices);
    setCurrentUserDevice(s.value(QStringLiteral("currentUserDevice")).toString());
}


void RunControl::addUserInputDevice(const QString& deviceName, const QStringList& keys, const QVariantMap& serial)
{
    qCDebug(logRun).noquote().nospace() << "Added device " << deviceName << " buttons " << keys;
    QVariantMap buttons;
    QVariantMap releases;
    for (const QString& entry : qAsConst(keys)) {
        const QStringList parts = entry.split(kSeparator);
        QString button = parts.at(0);
        if (!serial.isEmpty()) {
            // One name per byte, however it was entered: "a", "97" and "0x61" are one button.
            const int byte = serialcodes::parse(button);
            if (byte < 0)
                continue;
            button = serialcodes::text(byte);
            const int release = parts.size() > 2 ? serialcodes::parse(parts.at(2)) : -1;
            if (release >= 0)
                releases.insert(button, serialcodes::text(release));
        }
        buttons.insert(button, parts.size() > 1 ? parts.at(1) : QString());
    }
    m_userDevices.insert(deviceName, buttons);
    if (serial.isEmpty()) {
        m_serialDevices.remove(deviceName);
    } else {
        QVariantMap device = SerialPortSettings::fromMap(serial).toMap();
        device.insert(kReleases, releases);
        m_serialDevices.insert(deviceName, device);
    }
    emit userDevicesChanged(m_userDevices);
    storeUserDevices(m_preferences->settings(), m_userDevices);
    storeSerialDevices(m_preferences->settings(), m_serialDevices);
}

void RunControl::removeUserInputDevice(const QString& deviceName)
{
    m_userDevices.remove(deviceName);
    m_serialDevices.remove(deviceName);
    emit userDevicesChanged(m_userDevices);
    storeUserDevices(m_preferences->settings(), m_userDevices);
    storeSerialDevices(m_preferences->settings(), m_serialDevices);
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
