#include "app/interfacestartup.h"
#include "backgroundtask.h"
#include "logs/logmanager.h"
#include "messagecapture.h"
#include "model/infolog.h"
#include "project/timeline.h"
#include "run/runcontrol.h"
#include "run/runtimeengine.h"
#include "testmain.h"
#include "ui/interfacetest.h"

#include <QQuickWindow>

using vorelian_test::MainWindowHarness;
using vorelian_test::recordsOf;
using vorelian_test::waitUntil;

// A new user's first session on the real windows: the demo that a first start opens, run with
// the trigger and a button press, its log, and the end of the application.
class TestFirstSession : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void demoRunLogsAPress();
    // Last: it ends the controller, as leaving the application does.
    void exitIsQuiet();

private:
    ApplicationCore* m_core = nullptr;
    std::unique_ptr<MainWindowHarness> m_ui;
};

void TestFirstSession::initTestCase()
{
    prepareInterface();
    const bool firstStart = isFirstStart();
    QVERIFY(firstStart);
    m_ui = std::make_unique<MainWindowHarness>();
    QVERIFY(m_ui->load());
    m_core = m_ui->core();
    QVERIFY(vorelian_test::runTask(m_core, [&] { openStartProject(m_core, {}, firstStart); }));
    QCOMPARE(m_core->timeline()->slides().size(), 8);
}

void TestFirstSession::demoRunLogsAPress()
{
    // The keyboard's number keys answer from the first start.
    QCOMPARE(m_core->run()->currentUserDevice(), QStringLiteral("Keyboard"));
    QCOMPARE(m_ui->object(QStringLiteral("inputDeviceField"))->property("text").toString(), QStringLiteral("Keyboard"));
    QVERIFY(!m_ui->isShown(QStringLiteral("noResponseNotice")));

    QVERIFY(m_ui->click(QStringLiteral("playButton")));
    QVERIFY(waitUntil([&] { return m_core->run()->engineWaiting(); }));
    auto* runWindow = qobject_cast<QQuickWindow*>(m_ui->object(QStringLiteral("runtimeViewer")));
    QVERIFY(runWindow && runWindow->isVisible());
    m_ui->keyClick(Qt::Key_Space, {}, runWindow);
    QVERIFY(waitUntil([&] { return m_core->run()->running() && !m_core->run()->engineWaiting(); }));

    // As the instruction asks: 1 when the checkerboard of the second slide appears.
    RunTimeEngine* engine = m_core->run()->engine();
    QVERIFY(waitUntil([&] { return engine->currentRuntimeIndex() == 1; }, 10000));
    QTest::qWait(300);
    m_ui->keyPress(Qt::Key_1, {}, runWindow);
    QTest::qWait(120);
    m_ui->keyRelease(Qt::Key_1, {}, runWindow);
    // The whole demo, 32 s, to its end; the log is filled by the engine's last act.
    QVERIFY(waitUntil([&] { return !m_core->run()->running() && engine->isFinished(); }, 60000));
    QVERIFY(waitUntil([&] { return m_ui->item(QStringLiteral("viewLogButton"))->isEnabled(); }));
    QVERIFY(m_ui->click(QStringLiteral("viewLogButton")));
    QVERIFY(m_ui->waitShown(QStringLiteral("logHeader")));
    const QVariantMap tracks = m_core->logManager()->mediaList();
    QList<InfoLog*> responses;
    for (const QVariant& track : tracks)
        for (InfoLog* record : recordsOf(track))
            if (record->logSourceType() == 2)
                responses.append(record);
    QCOMPARE(responses.size(), 1);
    QCOMPARE(responses.first()->referenceObjectName(), QStringLiteral("1"));
    QCOMPARE(responses.first()->extraData().value(QStringLiteral("device")).toString(), QStringLiteral("Keyboard"));
    QVERIFY(responses.first()->startTime() >= 4000 + 250);
    QVERIFY(responses.first()->deltaTime() >= 100);
    // The log window lists it after the media tracks.
    bool shown = false;
    for (int i = 0; i < tracks.size(); ++i)
        if (QObject* label = m_ui->object(QStringLiteral("logTrackLabel_%1").arg(i)))
            shown = shown || label->property("text").toString() == QLatin1String("1");
    QVERIFY(shown);
}

void TestFirstSession::exitIsQuiet()
{
    // Closed during a run, as a user may: the window stops the run, clears the project and
    // quits; then the application ends its interface and its controller.
    QVERIFY(m_ui->requestClose(qobject_cast<QWindow*>(m_ui->object(QStringLiteral("logDlg")))));
    QVERIFY(m_ui->click(QStringLiteral("playButton")));
    QVERIFY(waitUntil([&] { return m_core->run()->engineWaiting(); }));
    // The trigger goes where the keyboard is: the run window, opened again over this one.
    QVERIFY(QGuiApplication::focusWindow());
    m_ui->keyClick(Qt::Key_Space, {}, QGuiApplication::focusWindow());
    QVERIFY(waitUntil([&] { return m_core->run()->running() && !m_core->run()->engineWaiting(); }));
    QTest::qWait(500);
    QVERIFY(!m_ui->requestClose());
    QVERIFY(waitUntil([&] { return m_ui->quitRequests() == 1; }, 10000));

    QStringList errors;
    {
        vorelian_test::MessageCapture messages;
        endInterface(m_ui->takeEngine(), m_core);
        errors = messages.containing(QStringLiteral("Error"), true);
    }
    m_ui.reset();
    QVERIFY2(errors.isEmpty(), qPrintable(QStringLiteral("%1 errors, first: %2").arg(errors.size()).arg(errors.value(0))));
}

VORELIAN_TEST_MAIN(TestFirstSession)
#include "tst_firstsession.moc"
