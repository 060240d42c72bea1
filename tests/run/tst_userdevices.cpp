/*
 * Tests how presses on the selected user input device become response records, and how the device
 * table is stored and read back. The tests share one ApplicationCore; init adds and selects a
 * device named Box, and cleanup takes the devices out again. play feeds presses and releases at
 * chosen run times to RunControl, and a release counts once a timer has confirmed it.
 * onCreateUserInputInfoLogs then turns finished presses into records, and
 * onRemoveUserInputInfoLogs clears records and pending state. One test does the same through real
 * runs, where the engine makes and drops the records itself.
 */
#include "app/applicationcore.h"
#include "logs/logmanager.h"
#include "model/infolog.h"
#include "model/slide.h"
#include "project/timeline.h"
#include "run/runcontrol.h"
#include "run/runtimeengine.h"
#include "slides/slidecreator.h"
#include "util/preferences.h"
#include "testmain.h"

#include <QSignalSpy>
#include <QTimer>

#include <algorithm>

namespace {

// Name of the placeholder that stands in the table beside real devices and is the current device
// when none is selected.
const QString kNone = QStringLiteral("No User Input Device");

// The response records alive in the log, in the order they were made.
QList<InfoLog*> responseRecords()
{
    QList<InfoLog*> records;
    for (InfoLog* record : LogManager::instance()->logElements()) {
        if (record->logSourceType() == 2)
            records.append(record);
    }
    return records;
}

// The stored table as (device name, buttons) pairs in stored order.
QList<QPair<QString, QVariantMap>> storedTable(QSettings* settings)
{
    // A list of pairs, not a map, because the stored array can hold the same name twice and its
    // order is checked too.
    QList<QPair<QString, QVariantMap>> table;
    const int size = settings->beginReadArray(QStringLiteral("userInputDevices"));
    for (int i = 0; i < size; ++i) {
        settings->setArrayIndex(i);
        QVariantMap buttons;
        // Each array entry holds its device's name under deviceName; every other key is a button
        // with its label as the value.
        for (const QString& key : settings->childKeys()) {
            if (key != QLatin1String("deviceName"))
                buttons.insert(key, settings->value(key).toString());
        }
        table.append({settings->value(QStringLiteral("deviceName")).toString(), buttons});
    }
    // Without this the settings object would stay inside the array, and later reads by plain key
    // would look in the wrong place.
    settings->endArray();
    return table;
}

} // namespace

class TestUserDevices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    // Has to stay the first test: Qt Test runs the slots in the order they are declared, and the
    // cleanup after any test removes the Keyboard device that this one expects.
    void firstStartAnswersWithTheKeyboard();
    void buttonsSplitAtSeparator_data();
    void buttonsSplitAtSeparator();
    void tableIsStoredByNameAndSurvivesRestart();
    void removingTheSelectedDeviceFallsBack();
    void stringKey_data();
    void stringKey();
    void pressesBecomeRecords_data();
    void pressesBecomeRecords();
    void recordCarriesButtonAndDevice();
    void unlabelledButtonLogsItsText();
    void nextRunStartDropsRecordsAndPendingReleases();
    void recordsLiveFromRunEndToNextRunStart();
    void startKeyIsNeverAResponse();

private:
    // Plays events: "P<ms>" press of button 1 at run time ms, "R<ms>" release, "Q<ms>" press
    // of button 2, "S<ms>" its release, "X" a key that is no button, "W" the event loop until
    // pending releases are confirmed.
    void play(const QStringList& events);

    // Points to the application's single instance. Tests that restart the application delete that
    // instance, so they must set this again before using it.
    ApplicationCore* m_core = nullptr;
};

void TestUserDevices::initTestCase()
{
    m_core = ApplicationCore::instance();
    QVERIFY(m_core->waitForInitialisation());
    // A first start selects the keyboard.
    QCOMPARE(m_core->run()->currentUserDevice(), QStringLiteral("Keyboard"));
}

void TestUserDevices::firstStartAnswersWithTheKeyboard()
{
    // Made by the first start of initTestCase, beside the placeholder, which heads the table.
    const QVariantMap keyboard{{"1", ""}, {"2", ""}, {"3", ""}, {"4", ""}};
    QCOMPARE(m_core->run()->userDevices().value(kNone).toMap(), QVariantMap());
    QCOMPARE(m_core->run()->userDevices().value(QStringLiteral("Keyboard")).toMap(), keyboard);
    const auto table = storedTable(m_core->settings());
    QCOMPARE(table.at(0).first, kNone);
    QVERIFY(table.contains(qMakePair(QStringLiteral("Keyboard"), keyboard)));

    // Chosen by the user, no device stays so: the keyboard is not made again.
    m_core->run()->removeUserInputDevice(QStringLiteral("Box"));
    m_core->run()->removeUserInputDevice(QStringLiteral("Keyboard"));
    // init had selected Box, so its removal moved the selection to the placeholder. With Keyboard
    // gone as well, a restart finds a stored choice of no device, which differs from a first start
    // with nothing stored.
    QCOMPARE(m_core->run()->currentUserDevice(), kNone);
    delete ApplicationCore::instance();
    m_core = ApplicationCore::instance();
    QVERIFY(m_core->waitForInitialisation());
    QCOMPARE(m_core->run()->currentUserDevice(), kNone);
    QCOMPARE(m_core->run()->userDevices().keys(), QStringList{kNone});
}

void TestUserDevices::init()
{
    // Runs before each test and before each data row, so every row starts with a fresh Box whose
    // buttons are 1 and 2.
    m_core->run()->addUserInputDevice(QStringLiteral("Box"), {QStringLiteral("1@@-@@Left"), QStringLiteral("2@@-@@Right")});
    m_core->run()->setCurrentUserDevice(QStringLiteral("Box"));
    m_core->run()->engine()->onRemoveUserInputInfoLogs();
}

void TestUserDevices::cleanup()
{
    m_core->run()->setRunning(false);
    m_core->run()->engine()->onRemoveUserInputInfoLogs();
    // play moves the engine's clock by hand, so it is set back for the next test.
    m_core->run()->engine()->setCurrentMsec(0);
    // keys returns a list of its own, so removing devices inside the loop does not disturb the
    // iteration.
    for (const QString& name : m_core->run()->userDevices().keys()) {
        if (name != kNone)
            m_core->run()->removeUserInputDevice(name);
    }
    m_core->run()->setCurrentUserDevice(kNone);
    // startKeyIsNeverAResponse makes "1" the start key; left so, button 1 would give no records in
    // a later test.
    m_core->preferences()->setWaitKey(Qt::Key_Space);
}

void TestUserDevices::play(const QStringList& events)
{
    RunTimeEngine* engine = m_core->run()->engine();
    for (const QString& event : events) {
        const QChar kind = event.at(0);
        if (kind == QLatin1Char('W')) {
            // Until the releases waiting for confirmation are confirmed: a fixed wait can end
            // before their timers are served on a busy machine.
            const auto confirmed = [engine] {
                // The confirmation timers are children of the engine, so no active child timer
                // means no release is left waiting.
                const QList<QTimer*> timers = engine->findChildren<QTimer*>();
                return std::none_of(timers.cbegin(), timers.cend(), [](QTimer* t) { return t->isActive(); });
            };
            QTest::qWait(20);
            // A failure here returns from play only; the calling test is marked as failed but goes
            // on with its next line.
            QVERIFY(QTest::qWaitFor(confirmed, 5000));
            continue;
        }
        if (kind == QLatin1Char('X')) {
            // Box as set up by init has no button 3. The engine's clock is left as it is for this
            // event.
            m_core->run()->userInputDevicePressed(QStringLiteral("3"));
            m_core->run()->userInputDeviceReleased(QStringLiteral("3"));
            continue;
        }
        // Presses and releases carry no time of their own, so the clock is set first: "P1000" sets
        // it to 1000 and then presses button 1.
        engine->setCurrentMsec(event.midRef(1).toLongLong());
        const QString button = (kind == QLatin1Char('P') || kind == QLatin1Char('R')) ? QStringLiteral("1") : QStringLiteral("2");
        if (kind == QLatin1Char('P') || kind == QLatin1Char('Q'))
            m_core->run()->userInputDevicePressed(button);
        else
            m_core->run()->userInputDeviceReleased(button);
    }
}

void TestUserDevices::buttonsSplitAtSeparator_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QVariantMap>("buttons");
    QTest::newRow("labels") << QStringList{"1@@-@@Left", "2@@-@@Right"}
                            << QVariantMap{{"1", "Left"}, {"2", "Right"}};
    QTest::newRow("no separator") << QStringList{"a"} << QVariantMap{{"a", ""}};
    QTest::newRow("empty label") << QStringList{"q@@-@@"} << QVariantMap{{"q", ""}};
    // The entry splits into x, A and B; A becomes the label, and B appears nowhere in this
    // device's buttons.
    QTest::newRow("second separator cuts") << QStringList{"x@@-@@A@@-@@B"} << QVariantMap{{"x", "A"}};
    QTest::newRow("repeat keeps last") << QStringList{"k@@-@@one", "k@@-@@two"} << QVariantMap{{"k", "two"}};
}

void TestUserDevices::buttonsSplitAtSeparator()
{
    QFETCH(QStringList, entries);
    QFETCH(QVariantMap, buttons);
    QSignalSpy changed(m_core->run(), &RunControl::userDevicesChanged);
    m_core->run()->addUserInputDevice(QStringLiteral("Pad"), entries);
    QCOMPARE(m_core->run()->userDevices().value(QStringLiteral("Pad")).toMap(), buttons);
    QCOMPARE(changed.count(), 1);
    // The signal carries the whole table, Box included, and not just the device that was added.
    QCOMPARE(changed.first().first().toMap(), m_core->run()->userDevices());
}

void TestUserDevices::tableIsStoredByNameAndSurvivesRestart()
{
    m_core->run()->addUserInputDevice(QStringLiteral("Alpha"), {QStringLiteral("a@@-@@Up"), QStringLiteral("b")});
    // A device given again replaces the old one.
    m_core->run()->addUserInputDevice(QStringLiteral("Box"), {QStringLiteral("1@@-@@Left"), QStringLiteral("3@@-@@Middle")});
    const QVariantMap devices = m_core->run()->userDevices();

    const auto table = storedTable(m_core->settings());
    // Four entries for three names: the placeholder is written once at the head and again in its
    // place by name, after Alpha and Box.
    QCOMPARE(table.size(), 4);
    QCOMPARE(table.at(0).first, kNone);
    QVERIFY(table.at(0).second.isEmpty());
    QCOMPARE(table.at(1).first, QStringLiteral("Alpha"));
    QCOMPARE(table.at(1).second, (QVariantMap{{"a", "Up"}, {"b", ""}}));
    QCOMPARE(table.at(2).first, QStringLiteral("Box"));
    QCOMPARE(table.at(2).second, (QVariantMap{{"1", "Left"}, {"3", "Middle"}}));
    QCOMPARE(table.at(3).first, kNone);

    delete ApplicationCore::instance();
    m_core = ApplicationCore::instance();
    QVERIFY(m_core->waitForInitialisation());
    // The map read back is keyed by name, so the placeholder's second entry does not make another
    // device.
    QCOMPARE(m_core->run()->userDevices(), devices);
    QCOMPARE(m_core->run()->currentUserDevice(), QStringLiteral("Box"));
}

void TestUserDevices::removingTheSelectedDeviceFallsBack()
{
    m_core->run()->addUserInputDevice(QStringLiteral("Other"), {QStringLiteral("o")});
    QSignalSpy changed(m_core->run(), &RunControl::userDevicesChanged);

    m_core->run()->removeUserInputDevice(QStringLiteral("Other"));
    QCOMPARE(m_core->run()->currentUserDevice(), QStringLiteral("Box"));
    m_core->run()->removeUserInputDevice(QStringLiteral("Missing"));
    // One signal for Other and one for Missing: removing a name that is not in the table still
    // announces the table.
    QCOMPARE(changed.count(), 2);

    m_core->run()->removeUserInputDevice(QStringLiteral("Box"));
    QCOMPARE(m_core->run()->currentUserDevice(), kNone);
    // The fallback is written to the settings as well, so a restart would not look for the removed
    // device.
    QCOMPARE(m_core->settings()->value(QStringLiteral("currentUserDevice")).toString(), kNone);
    QVERIFY(!m_core->run()->userDevices().contains(QStringLiteral("Box")));
    const auto table = storedTable(m_core->settings());
    // An entry left behind by the longer table stored before would show up here under its old
    // name.
    for (const auto& entry : table)
        QCOMPARE(entry.first, kNone);
}

void TestUserDevices::stringKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    QTest::newRow("space") << int(Qt::Key_Space) << QStringLiteral("Space");
    QTest::newRow("letter") << int(Qt::Key_T) << QStringLiteral("T");
    QTest::newRow("digit") << int(Qt::Key_5) << QStringLiteral("5");
    QTest::newRow("function") << int(Qt::Key_F5) << QStringLiteral("F5");
}

void TestUserDevices::stringKey()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    QCOMPARE(m_core->run()->getStringKey(key), text);
}

void TestUserDevices::pressesBecomeRecords_data()
{
    QTest::addColumn<QString>("device");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QStringList>("events");
    // Expected records are written as button:start-end, in the order the log gives them.
    QTest::addColumn<QStringList>("records");

    const QString box = QStringLiteral("Box");
    QTest::newRow("press and release") << box << true << QStringList{"P1000", "R1200", "W"}
                                       << QStringList{"1:1000-1200"};
    // No W stands between R1200 and P1205, so the release is still unconfirmed when the button
    // goes down again. Both presses become one, from 1000 to 1500.
    QTest::newRow("quick re-press merges") << box << true << QStringList{"P1000", "R1200", "P1205", "R1500", "W"}
                                           << QStringList{"1:1000-1500"};
    // Here the W confirms the release at 1200 before the next press, which makes two records. The
    // later press comes first in the list, as it does in the row with two buttons.
    QTest::newRow("late re-press is a new press") << box << true << QStringList{"P1000", "R1200", "W", "P1300", "R1450", "W"}
                                                  << QStringList{"1:1300-1450", "1:1000-1200"};
    QTest::newRow("buttons by text") << box << true << QStringList{"Q900", "P1000", "S950", "R1100", "W"}
                                     << QStringList{"1:1000-1100", "2:900-950"};
    QTest::newRow("held at the end") << box << true << QStringList{"P1000", "W"} << QStringList{};
    // Without a W the records are asked for while the release still waits, and such a press is not
    // logged. The cleanup drops what is pending.
    QTest::newRow("release not yet confirmed") << box << true << QStringList{"P1000", "R1200"} << QStringList{};
    QTest::newRow("release without press") << box << true << QStringList{"R1200", "W"} << QStringList{};
    QTest::newRow("not a button") << box << true << QStringList{"X", "W"} << QStringList{};
    QTest::newRow("no device") << kNone << true << QStringList{"P1000", "R1200", "W"} << QStringList{};
    QTest::newRow("no run") << box << false << QStringList{"P1000", "R1200", "W"} << QStringList{};
}

void TestUserDevices::pressesBecomeRecords()
{
    QFETCH(QString, device);
    QFETCH(bool, running);
    QFETCH(QStringList, events);
    QFETCH(QStringList, records);
    m_core->run()->setCurrentUserDevice(device);
    m_core->run()->setRunning(running);

    play(events);
    // In a real run the engine has this done at the end; here it is called by hand once the events
    // are played.
    m_core->run()->engine()->onCreateUserInputInfoLogs();

    QStringList made;
    for (InfoLog* record : responseRecords()) {
        made.append(QStringLiteral("%1:%2-%3").arg(record->referenceObjectName()).arg(record->startTime()).arg(record->endTime()));
        QCOMPARE(record->deltaTime(), record->endTime() - record->startTime());
    }
    QCOMPARE(made, records);
}

void TestUserDevices::recordCarriesButtonAndDevice()
{
    m_core->run()->setRunning(true);
    // Qt Test fails the test if an announced message never comes, so these two lines also check
    // that the label, not the button's text, is printed.
    QTest::ignoreMessage(QtDebugMsg, "PRESSED USER Left");
    QTest::ignoreMessage(QtDebugMsg, "RELEASED USER Left");
    play({"P1000", "R1200", "W"});
    m_core->run()->engine()->onCreateUserInputInfoLogs();

    const QList<InfoLog*> records = responseRecords();
    QCOMPARE(records.size(), 1);
    InfoLog* record = records.first();
    QCOMPARE(record->startTime(), qint64(1000));
    QCOMPARE(record->endTime(), qint64(1200));
    QCOMPARE(record->deltaTime(), qint64(200));
    QCOMPARE(record->referenceObjectName(), QStringLiteral("1"));
    QCOMPARE(record->logSourceType(), 2);
    QVERIFY(!record->sourceElement());
    QCOMPARE(record->extraData().value("device").toString(), QStringLiteral("Box"));
    QCOMPARE(record->extraData().value("friendlyName").toString(), QStringLiteral("Left"));
}

void TestUserDevices::unlabelledButtonLogsItsText()
{
    m_core->run()->addUserInputDevice(QStringLiteral("Plain"), {QStringLiteral("2")});
    m_core->run()->setCurrentUserDevice(QStringLiteral("Plain"));
    m_core->run()->setRunning(true);
    QTest::ignoreMessage(QtDebugMsg, "PRESSED USER 2");
    QTest::ignoreMessage(QtDebugMsg, "RELEASED USER 2");
    play({"Q100", "S300", "W"});
    m_core->run()->engine()->onCreateUserInputInfoLogs();
    const QList<InfoLog*> records = responseRecords();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first()->extraData().value("device").toString(), QStringLiteral("Plain"));
    // The button's text stands in for the missing label in the debug messages only; the record
    // keeps the friendly name empty.
    QCOMPARE(records.first()->extraData().value("friendlyName").toString(), QString());
}

void TestUserDevices::nextRunStartDropsRecordsAndPendingReleases()
{
    m_core->run()->setRunning(true);
    play({"P1000", "R1200", "W"});
    RunTimeEngine* engine = m_core->run()->engine();
    engine->onCreateUserInputInfoLogs();
    // QPointer becomes null when the record is deleted, so the check below proves deletion and not
    // just absence from the log. value(0) gives null for an empty list, which the next line
    // reports.
    QPointer<InfoLog> record = responseRecords().value(0);
    QVERIFY(record);

    // A release still waiting for its timer when the next run starts is dropped with it.
    play({"P2000", "R2100"});
    engine->onRemoveUserInputInfoLogs();
    QVERIFY(!record);
    QVERIFY(responseRecords().isEmpty());
    // Gives a timer that outlived the reset the chance to fire, so that a release it confirmed
    // would be caught below.
    play({"W"});
    engine->onCreateUserInputInfoLogs();
    QVERIFY(responseRecords().isEmpty());

    // The press table starts over too: a release alone is not a press.
    play({"R3000", "W"});
    engine->onCreateUserInputInfoLogs();
    QVERIFY(responseRecords().isEmpty());
}

void TestUserDevices::recordsLiveFromRunEndToNextRunStart()
{
    auto* slide = new Slide();
    slide->setTrCount(1);
    QVERIFY(m_core->slideCreator()->saveSlideFile(QStringLiteral("short"), slide));
    delete slide;
    // One slide of one TR makes the whole run 300 ms long, which is the upper bound for the
    // release time checked below.
    m_core->timeline()->editCurrentProjectTRDuration(300);
    m_core->timeline()->addSlideToTimeLine(m_core->preferences()->slideTemplatesPath() + QStringLiteral("/short.vql"));
    RunTimeEngine* engine = m_core->run()->engine();
    // The engine and RunControl each keep a running state, and the run counts as over only when
    // both have ended.
    auto finished = [&] { return !engine->isRunning() && !m_core->run()->running(); };

    m_core->run()->startAdministration(true);
    QTRY_VERIFY(m_core->run()->running() && engine->currentRuntimeIndex() == 0);
    // The press waits until the run clock has moved, so that it falls inside the running slide.
    QTRY_VERIFY(engine->currentMsec() > 0);
    m_core->run()->userInputDevicePressed(QStringLiteral("1"));
    // Holding the button for a moment keeps the end later than the start, as checked below.
    QTest::qWait(40);
    m_core->run()->userInputDeviceReleased(QStringLiteral("1"));
    QTRY_VERIFY(finished());

    // Made in the GUI thread while the engine thread waited, before the report.
    const QList<InfoLog*> records = responseRecords();
    QCOMPARE(records.size(), 1);
    QPointer<InfoLog> record = records.first();
    QCOMPARE(record->thread(), QThread::currentThread());
    QVERIFY(record->startTime() >= 0);
    QVERIFY(record->endTime() > record->startTime());
    QVERIFY(record->endTime() <= 300);
    QVERIFY(LogManager::instance()->mediaList().contains(QStringLiteral("1")));

    m_core->run()->startAdministration(true);
    // The old record goes when the new run starts, so waiting for that first shows the start has
    // taken effect before the end is waited for.
    QTRY_VERIFY(!record);
    QTRY_VERIFY(finished());
    QVERIFY(responseRecords().isEmpty());
    // cleanup does not touch the timeline, so the slide added here is taken out by the test
    // itself.
    m_core->timeline()->removeSlide(0);
}

void TestUserDevices::startKeyIsNeverAResponse()
{
    // The scanner's trigger types "1", which is also a button of the box.
    m_core->preferences()->setWaitKey(Qt::Key_1);
    m_core->run()->setRunning(true);
    // Button 1 is pressed from 1000 to 1200 and button 2 from 1300 to 1400. Both belong to Box,
    // but only the second may leave a record, since "1" is now the start key.
    play({"P1000", "R1200", "Q1300", "S1400", "W"});
    m_core->run()->engine()->onCreateUserInputInfoLogs();
    const QList<InfoLog*> records = responseRecords();
    QCOMPARE(records.size(), 1);
    QCOMPARE(records.first()->referenceObjectName(), QStringLiteral("2"));
}

VORELIAN_TEST_MAIN(TestUserDevices)
#include "tst_userdevices.moc"
