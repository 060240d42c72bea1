#include "app/applicationcore.h"
#include "logs/logmanager.h"
#include "model/infolog.h"
#include "model/slide.h"
#include "project/timeline.h"
#include "run/runcontrol.h"
#include "run/runtimeengine.h"
#include "slides/slidecreator.h"
#include "util/preferences.h"
#include "ptypair.h"
#include "testmain.h"
#include "xlsxreader.h"

#include <QElapsedTimer>
#include <QSignalSpy>

#include <thread>
#include <vector>

namespace {

const int kTr = 100;
// How far a logged time may lie from its byte's writing here. socat relays each byte as a
// process of its own, which a loaded machine can hold back by a TR: the bound catches stamps
// taken at the wrong moment (the end of the run, the GUI's leisure), while how close they
// come is bench_serialtrigger's figure.
const int kSlack = 250;

QVariantMap portSettings(const QString& port)
{
    return {{"port", port}, {"baudRate", 115200}, {"dataBits", 8}, {"parity", "none"}, {"stopBits", "1"}};
}

QVariantMap trigger(const QString& port, const QString& pulse = QStringLiteral("5"))
{
    QVariantMap settings = portSettings(port);
    settings.insert("enabled", true);
    settings.insert("pulse", pulse);
    return settings;
}

QList<InfoLog*> responseRecords()
{
    QList<InfoLog*> records;
    for (InfoLog* record : LogManager::instance()->logElements()) {
        if (record->logSourceType() == 2)
            records.append(record);
    }
    std::sort(records.begin(), records.end(), [](InfoLog* a, InfoLog* b) { return a->startTime() < b->startTime(); });
    return records;
}

// Writes each byte at its time (ms after the first) on the writer's own clock, from a thread
// of its own as the scanner and the box are, and keeps when each went out.
struct Player
{
    std::vector<std::pair<char, int>> script;
    std::vector<qint64> written;
    std::thread thread;

    void play(PtyPair* pty)
    {
        written.assign(script.size(), -1);
        thread = std::thread([this, pty] {
            QElapsedTimer clock;
            clock.start();
            for (size_t i = 0; i < script.size(); ++i) {
                while (clock.elapsed() < script[i].second)
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                written[i] = clock.elapsed();
                pty->write(script[i].first);
            }
        });
    }
    void join()
    {
        if (thread.joinable())
            thread.join();
    }
    ~Player() { join(); }
};

} // namespace

class TestSerialRun : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void scannerAndBoxOnSerialPorts_data();
    void scannerAndBoxOnSerialPorts();
    void portThatCannotOpenIsSaidBeforeTheWait();
    void portThatVanishesIsLoggedAndTheRunGoesOn();
    void emulatorDrivesTheSerialPath();
    void serialSettingsSurviveARestart();

private:
    void addSlides(int count);
    bool finishRun(int timeoutMs = 15000);

    ApplicationCore* m_core = nullptr;
    QString m_slidePath;
};

void TestSerialRun::initTestCase()
{
    m_core = ApplicationCore::instance();
    QVERIFY(m_core->waitForInitialisation());
    auto* slide = new Slide();
    slide->setTrCount(1);
    QVERIFY(m_core->slideCreator()->saveSlideFile(QStringLiteral("plain"), slide));
    delete slide;
    m_slidePath = m_core->preferences()->slideTemplatesPath() + QStringLiteral("/plain.vql");
}

void TestSerialRun::addSlides(int count)
{
    m_core->timeline()->editCurrentProjectTRDuration(kTr);
    for (int i = 0; i < count; ++i)
        m_core->timeline()->addSlideToTimeLine(m_slidePath);
}

bool TestSerialRun::finishRun(int timeoutMs)
{
    return QTest::qWaitFor([this] { return !m_core->run()->engine()->isRunning() && !m_core->run()->running(); }, timeoutMs);
}

void TestSerialRun::cleanup()
{
    m_core->run()->stopAdministration();
    QVERIFY(finishRun());
    while (!m_core->timeline()->slides().isEmpty())
        m_core->timeline()->removeSlide(0);
    m_core->preferences()->setSerialTrigger(QVariantMap());
    m_core->preferences()->setEmulateScannerPulses(false);
    m_core->run()->setCurrentUserDevice(QStringLiteral("Keyboard"));
    m_core->run()->removeUserInputDevice(QStringLiteral("Box"));
}

void TestSerialRun::scannerAndBoxOnSerialPorts_data()
{
    QTest::addColumn<bool>("oneLine");
    // Fibre-optic boxes often pass the scanner's trigger on the line of the buttons.
    QTest::newRow("trigger and buttons on one line") << true;
    QTest::newRow("trigger and box on two ports") << false;
}

void TestSerialRun::scannerAndBoxOnSerialPorts()
{
    REQUIRE_SOCAT();
    QFETCH(bool, oneLine);
    PtyPair scannerLine;
    PtyPair boxLine;
    QVERIFY(scannerLine.start());
    QVERIFY(scannerLine.openWriter(scannerLine.b()));
    PtyPair* box = &scannerLine;
    if (!oneLine) {
        QVERIFY(boxLine.start());
        QVERIFY(boxLine.openWriter(boxLine.b()));
        box = &boxLine;
    }
    m_core->preferences()->setSerialTrigger(trigger(scannerLine.a()));
    // Button 1 sends "1" down and "a" up; button 2, entered as a number, sends only "2".
    m_core->run()->addUserInputDevice(QStringLiteral("Box"), {"1@@-@@Left@@-@@a", "0x32@@-@@Right"}, portSettings(box->a()));
    m_core->run()->setCurrentUserDevice(QStringLiteral("Box"));
    addSlides(8);

    m_core->run()->startAdministration(false);
    QTRY_VERIFY(m_core->run()->engineWaiting());
    Player scanner;
    for (int i = 0; i < 8; ++i)
        scanner.script.push_back({'5', i * kTr});
    Player buttons;
    buttons.script = {{'1', 230}, {'a', 380}, {'2', 450}, {'1', 560}, {'a', 610}};
    scanner.play(&scannerLine);
    buttons.play(box);
    QVERIFY(finishRun());
    scanner.join();
    buttons.join();

    // Every pulse, numbered, from the serial line, spaced as they were written.
    const QVector<ScannerPulse> pulses = m_core->logManager()->pulses();
    QCOMPARE(pulses.size(), 8);
    for (int i = 0; i < pulses.size(); ++i) {
        QCOMPARE(pulses.at(i).number, i + 1);
        QVERIFY(pulses.at(i).serial);
        QCOMPARE(scannerpulses::source(pulses.at(i)), QStringLiteral("serial"));
        // Bytes a held-back relay delivers together are read, and stamped, together.
        if (i > 0)
            QVERIFY(pulses.at(i).time >= pulses.at(i - 1).time);
        const qint64 apart = pulses.at(i).time - pulses.at(0).time;
        const qint64 written = scanner.written[i] - scanner.written[0];
        QVERIFY2(qAbs(apart - written) <= kSlack, qPrintable(QStringLiteral("pulse %1: %2 vs %3").arg(i).arg(apart).arg(written)));
    }
    // Presses logged as key presses are: device, button and friendly name; "2" sent no release.
    const QList<InfoLog*> records = responseRecords();
    QCOMPARE(records.size(), 2);
    const int pressAt[] = {230, 560};
    const int releaseAt[] = {380, 610};
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(records.at(i)->referenceObjectName(), QStringLiteral("1"));
        QCOMPARE(records.at(i)->extraData().value("device").toString(), QStringLiteral("Box"));
        QCOMPARE(records.at(i)->extraData().value("friendlyName").toString(), QStringLiteral("Left"));
        // Against the first pulse on one clock: the scanner and the box started together.
        const qint64 press = records.at(i)->extraData().value("runPressMsec").toLongLong() - pulses.at(0).time;
        const qint64 release = records.at(i)->extraData().value("runReleaseMsec").toLongLong() - pulses.at(0).time;
        QVERIFY2(qAbs(press - pressAt[i]) <= kSlack, qPrintable(QString::number(press)));
        QVERIFY2(qAbs(release - releaseAt[i]) <= kSlack, qPrintable(QString::number(release)));
        QVERIFY(qAbs(records.at(i)->deltaTime() - (releaseAt[i] - pressAt[i])) <= kSlack);
    }
    QVERIFY(m_core->logManager()->runNotes().isEmpty());
}

void TestSerialRun::portThatCannotOpenIsSaidBeforeTheWait()
{
    const QString missing = QStringLiteral("/nonexistent/ttyUSB0");
    m_core->preferences()->setSerialTrigger(trigger(missing));
    addSlides(2);
    QSignalSpy failed(m_core, &ApplicationCore::operationFailed);
    QSignalSpy waiting(m_core->run(), &RunControl::engineWaitingChanged);

    m_core->run()->startAdministration(false);
    // Said as the run starts, before it waits, with the port and the reason.
    QCOMPARE(failed.size(), 1);
    QCOMPARE(waiting.size(), 0);
    const QString message = failed.at(0).at(0).toString();
    QVERIFY2(message.contains(missing) && message.contains("start key"), qPrintable(message));
    // The run waits for the keyboard's start key instead.
    QTRY_VERIFY(m_core->run()->engineWaiting());
    m_core->run()->keyPressed(m_core->preferences()->waitKey());
    QVERIFY(finishRun());
    QCOMPARE(m_core->logManager()->pulses().size(), 1);
    QVERIFY(!m_core->logManager()->pulses().first().serial);
    QCOMPARE(m_core->logManager()->runNotes(), QStringList{message});
    QVERIFY(m_core->logManager()->reportLines().contains(message));
}

void TestSerialRun::portThatVanishesIsLoggedAndTheRunGoesOn()
{
    REQUIRE_SOCAT();
    PtyPair pty;
    QVERIFY(pty.start());
    QVERIFY(pty.openWriter(pty.b()));
    m_core->preferences()->setSerialTrigger(trigger(pty.a()));
    addSlides(20);
    QSignalSpy failed(m_core, &ApplicationCore::operationFailed);

    m_core->run()->startAdministration(false);
    QTRY_VERIFY(m_core->run()->engineWaiting());
    QVERIFY(pty.write('5'));
    QTRY_VERIFY(!m_core->run()->engineWaiting());
    QTRY_VERIFY(m_core->run()->engine()->currentMsec() > 150);
    pty.stop(); // the adapter pulled out
    QTRY_COMPARE(failed.size(), 1);
    const QString message = failed.at(0).at(0).toString();
    QVERIFY2(message.contains(pty.a()) && message.contains("lost") && message.contains("at run time"), qPrintable(message));
    // The run goes on to its end, and the keyboard's start key still counts.
    QVERIFY(m_core->run()->running());
    m_core->run()->keyPressed(m_core->preferences()->waitKey());
    QVERIFY(finishRun());
    QCOMPARE(m_core->run()->engine()->currentRuntimeIndex(), 20);
    QCOMPARE(m_core->logManager()->pulses().size(), 2);
    QCOMPARE(m_core->logManager()->runNotes(), QStringList{message});
    // When: between the moment it was pulled and the end of the run.
    const qint64 at = message.section("at run time ", 1).section(" ms", 0, 0).toLongLong();
    QVERIFY2(at >= 150 && at <= 20 * kTr, qPrintable(message));
}

void TestSerialRun::emulatorDrivesTheSerialPath()
{
    REQUIRE_SOCAT();
    PtyPair pty;
    QVERIFY(pty.start());
    QVariantMap settings = trigger(pty.a());
    settings.insert("emulatorPort", pty.b());
    m_core->preferences()->setSerialTrigger(settings);
    m_core->preferences()->setEmulateScannerPulses(true);
    addSlides(4);

    // Nobody presses a key: the emulator's bytes come back through the trigger.
    m_core->run()->startAdministration(false);
    QVERIFY(finishRun());
    const QVector<ScannerPulse> pulses = m_core->logManager()->pulses();
    QVERIFY(pulses.size() >= 4);
    for (int i = 0; i < pulses.size(); ++i) {
        QVERIFY(pulses.at(i).serial);
        if (i > 0)
            QVERIFY(scannerpulses::interval(pulses, i) >= 0);
    }
    // Paced by the emulator's TR, whatever a busy machine does to single bytes.
    const double mean = double(pulses.last().time - pulses.first().time) / (pulses.size() - 1);
    QVERIFY2(qAbs(mean - kTr) <= kTr / 2, qPrintable(QString::number(mean)));
    QCOMPARE(m_core->logManager()->runNotes(), QStringList{kEmulatedPulsesNotice});

    // The spreadsheet says it too, read by an independent reader: sheet 2 the pulses, 3 the notes.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("log.xlsx"));
    QVERIFY(m_core->logManager()->exportText(file));
    const vorelian_test::Workbook pulsesSheet = vorelian_test::readWorkbook(file, 2);
    QVERIFY(pulsesSheet.ok);
    QCOMPARE(pulsesSheet.sheets, (QStringList{"Log", "Pulses", "Notes"}));
    QCOMPARE(pulsesSheet.rows.at(1).at(3), QStringLiteral("serial"));
    const vorelian_test::Workbook notesSheet = vorelian_test::readWorkbook(file, 3);
    QCOMPARE(notesSheet.rows, (QList<QStringList>{{"Note"}, {kEmulatedPulsesNotice}}));
}

void TestSerialRun::serialSettingsSurviveARestart()
{
    m_core->preferences()->setSerialTrigger(trigger(QStringLiteral("/dev/ttyS3"), QStringLiteral("0x54")));
    m_core->run()->addUserInputDevice(QStringLiteral("Box"), {"97@@-@@Left@@-@@0x41", "b@@-@@Right", "nonsense@@-@@x"},
                               portSettings(QStringLiteral("/dev/ttyUSB9")));
    m_core->run()->setCurrentUserDevice(QStringLiteral("Box"));
    m_core->preferences()->setEmulateScannerPulses(true);

    delete ApplicationCore::instance();
    m_core = ApplicationCore::instance();
    QVERIFY(m_core->waitForInitialisation());

    QCOMPARE(m_core->preferences()->serialTrigger(), trigger(QStringLiteral("/dev/ttyS3"), QStringLiteral("0x54")));
    // One name per byte, whatever way it was entered; a button that is no byte is left out.
    QCOMPARE(m_core->run()->userDevices().value("Box").toMap(), (QVariantMap{{"a", "Left"}, {"b", "Right"}}));
    QVariantMap device = portSettings(QStringLiteral("/dev/ttyUSB9"));
    device.insert("releases", QVariantMap{{"a", "A"}});
    QCOMPARE(m_core->run()->serialDevice("Box"), device);
    QCOMPARE(m_core->run()->currentUserDevice(), QStringLiteral("Box"));
    // Emulation is for the session that chose it.
    QVERIFY(!m_core->preferences()->emulateScannerPulses());

    // A keyboard device of the same name drops the port.
    m_core->run()->addUserInputDevice(QStringLiteral("Box"), {"1@@-@@Left"});
    QCOMPARE(m_core->run()->serialDevice("Box"), QVariantMap());
}

VORELIAN_TEST_MAIN(TestSerialRun)
#include "tst_serialrun.moc"
