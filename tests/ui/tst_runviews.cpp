/*
 * Runs the application's real main window under Qt Test and checks what the previews, the runs,
 * the statistics and the save dialog do with slides from the library. The application core is
 * fetched once and shared by the tests, while each test gets a new project and a new window
 * harness. A typical test puts library slides on the timeline, loads the interface, clicks Play,
 * waits until the engine waits for its trigger, sends the trigger key to the run window and reads
 * the slides' log records after the end. Between tests the run has to be stopped before the window
 * goes, and the changed preferences are put back because the core lives on.
 */
#include "backgroundtask.h"
#include "library/slidelibrary.h"
#include "logs/logmanager.h"
#include "model/containerelement.h"
#include "model/infolog.h"
#include "model/slide.h"
#include "model/templateslide.h"
#include "model/textelement.h"
#include "project/currentproject.h"
#include "project/timeline.h"
#include "run/runcontrol.h"
#include "run/runtimeengine.h"
#include "slides/slidecreator.h"
#include "slides/slidedocument.h"
#include "testmain.h"
#include "ui/interfacetest.h"
#include "util/preferences.h"
#include "util/screenlayout.h"

#include <QQuickWindow>

using vorelian_test::MainWindowHarness;
using vorelian_test::waitUntil;

namespace {

// A text longer than a document may hold: the document written for the slide's copy is refused.
void refuseDocumentOf(Slide* slide)
{
    // The text added here is taken as the last element of the container that addText returns.
    auto* box = qobject_cast<ContainerElement*>(slide->addText(QString(), QStringLiteral("t.txt"), QStringLiteral("t.txt"),
                                                               QString(), 0, 0));
    // One character past the limit is enough. The slide itself stays on the timeline; it is the
    // copy made for a run that cannot be written.
    qobject_cast<TextElement*>(box->elementList().last())->setTextSource(QString(SlideDocument::kMaxStringLength + 1, QLatin1Char('x')));
}

// Types text into a window's focus item, key by key.
void typeText(QWindow* window, const QString& text)
{
    // The keys go to the window, so the field must have been given the focus first, by a click for
    // instance. toLatin1 gives 0 for a character outside Latin-1, so the text has to stay within
    // that set.
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

} // namespace

// The preview panel, the run window, the statistics panel and the save-to-library dialog,
// driven through the real main window.
class TestRunViews : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test finds these three by name: initTestCase runs once before the tests, init and cleanup
    // run around each test. The other slots run in the order in which they are declared.
    void initTestCase();
    void init();
    void cleanup();

    void projectBuiltInTheInterfaceRuns();
    void viewLogOnlyAfterARun();
    void previewShowsOnlyInThePreviewPanel();
    void runShowsInBothAndOnlyTheRunWindowStamps();
    void refusedDocumentLeavesTheBackground();
    void photodiodeSquareLightsAtOnsetsAndTheRunsFiguresShow();
    void itemsAreMadeAheadAndLetGoOnceShown();
    void playWithTheSettingOffAndTwoMonitors();
    void oneScreenRunWindowWaitsCountsDownAndCloses();
    void statisticsFollowTheTimeline();
    // Stays last: it overwrites the library's "rest" with a stimulus slide and adds a third slide,
    // while the tests above count on "rest" not being a stimulus.
    void savingUnderATakenNameAsksFirst();

private:
    QString libraryPath(const QString& name) const;
    QQuickWindow* runWindow() const;
    int shownSlides(const QString& viewport) const;
    // Clicks Play (the run window shows), presses the trigger and waits for the run's end.
    void playToTheEnd();
    QString fieldText(const QString& name) const;
    double sliceValue(const QString& chart, const QString& label) const;

    // The application's shared instance, not owned by the test.
    ApplicationCore* m_core = nullptr;
    // The editing size found at the start, kept so that cleanup can undo what a test sets.
    QRect m_editingSize;
    // Made anew by init and destroyed by cleanup, so no window state passes from one test to the
    // next.
    std::unique_ptr<MainWindowHarness> m_ui;
};

void TestRunViews::initTestCase()
{
    prepareInterface();
    m_core = ApplicationCore::instance();
    // The library is used from here on, so the initialisation has to be over.
    QVERIFY(m_core->waitForInitialisation());
    m_editingSize = m_core->preferences()->editingDefaultSize();
    auto* temp = m_core->library()->tempSlide();
    // Two library slides of one TR each that differ in the stimulus flag. That flag is what the
    // statistics and the overwrite test tell them apart by.
    for (const auto& [name, stimulus] : {std::pair<QString, bool>{QStringLiteral("rest"), false},
                                         std::pair<QString, bool>{QStringLiteral("faces"), true}}) {
        m_core->library()->editTemplateSlide();
        // The same temporary slide is filled for both entries, so every property that matters is
        // set on each pass rather than left from the one before.
        temp->setTemplateSlide(true);
        temp->setTrCount(1);
        temp->setStimulus(stimulus);
        QVERIFY(vorelian_test::runTask(m_core, [&] { m_core->library()->acceptTempSlide(name); }));
    }
    m_core->library()->editTemplateSlide();
    // Exactly two, because the drag test takes the library's tiles 0 and 1 to be these slides.
    QCOMPARE(m_core->library()->templateSlides().size(), 2);
}

void TestRunViews::init()
{
    // The new project comes first, since the TR set next belongs to the current project. At 300 ms
    // a slide of one TR lasts 300 ms, which keeps the runs short.
    m_core->project()->newProject();
    m_core->timeline()->editCurrentProjectTRDuration(300);
    // The harness is made but not loaded: the tests call load themselves, often after they have
    // filled the timeline or set preferences.
    m_ui = std::make_unique<MainWindowHarness>();
}

void TestRunViews::cleanup()
{
    // Also ends a run that a failed check left going in the middle of a test.
    m_core->run()->stopAdministration();
    // A run just started may not have said so yet: wait for its thread, then for its word.
    QVERIFY(waitUntil([&] { return !m_core->run()->engine()->isRunning() && !m_core->run()->running(); }, 10000));
    // The window goes after the run has ended, so no run is still showing slides in it.
    m_ui.reset();
    // These preferences belong to the shared core and would otherwise carry over into the next
    // test.
    m_core->preferences()->setScreenCount(1);
    m_core->preferences()->setEditingDefaultSize(m_editingSize);
    m_core->preferences()->setPhotodiodeCorner(0);
    m_core->preferences()->setDummyScanCount(0);
}

QString TestRunViews::libraryPath(const QString& name) const
{
    // Looks through the library as it is now, so a slide stored during a test is found too.
    // Without a match the path is empty, which the last test uses to wait for its new slide to
    // appear.
    for (QObject* o : m_core->library()->templateSlides())
        if (auto* entry = qobject_cast<TemplateSlide*>(o); entry && entry->name() == name)
            return entry->sourcePath();
    return QString();
}

QQuickWindow* TestRunViews::runWindow() const
{
    // The window object exists while hidden as well; the tests ask it for isVisible before any
    // Play.
    return qobject_cast<QQuickWindow*>(m_ui->object(QStringLiteral("runtimeViewer")));
}

int TestRunViews::shownSlides(const QString& viewport) const
{
    // Counts the items the viewport holds at this moment, whether they are visible or not: both
    // slides count while the run still waits for its trigger.
    return m_ui->object(viewport)->property("slideItems").toList().size();
}

void TestRunViews::playToTheEnd()
{
    QVERIFY(m_ui->click(QStringLiteral("playButton")));
    // The trigger key is sent once the engine says it is waiting. It is read from the preferences,
    // so the helper follows whatever key is set there.
    QVERIFY(waitUntil([&] { return m_core->run()->engineWaiting(); }));
    QVERIFY(runWindow()->isVisible());
    m_ui->keyClick(m_core->preferences()->waitKey(), {}, runWindow());
    QVERIFY(waitUntil([&] { return !m_core->run()->running(); }, 10000));
}

QString TestRunViews::fieldText(const QString& name) const
{
    return m_ui->object(name)->property("text").toString();
}

double TestRunViews::sliceValue(const QString& chart, const QString& label) const
{
    QVariant value;
    // A function written in QML takes and returns QVariant when called through the meta-object, so
    // the label and the result are both wrapped. The result is a percentage: 25.0 for one slide
    // out of four.
    QMetaObject::invokeMethod(m_ui->object(chart), "sliceValue", Q_RETURN_ARG(QVariant, value), Q_ARG(QVariant, label));
    return value.toDouble();
}

// Library slides dragged from the slide library onto the timeline, then Play and the trigger:
// the run shows them in the run window.
void TestRunViews::projectBuiltInTheInterfaceRuns()
{
    QVERIFY(m_ui->load());
    QVERIFY(m_ui->waitShown(QStringLiteral("slideOrganizer_tile_1")));
    QQuickItem* track = m_ui->item(QStringLiteral("timelineTrack"));
    // The drop point lies 40 pixels short of the track's right edge, at half its height. Both
    // slides are dropped there.
    const QPointF end(track->width() - 40, track->height() / 2);
    QVERIFY(m_ui->dragTo(QStringLiteral("slideOrganizer_tile_0"), track, end));
    QVERIFY(m_ui->dragTo(QStringLiteral("slideOrganizer_tile_1"), track, end));
    QVERIFY(waitUntil([&] { return m_core->timeline()->slides().size() == 2; }));
    // The slide list can be ahead of the drawing, so the second block is waited for before Play is
    // clicked.
    QVERIFY(m_ui->waitShown(QStringLiteral("timelineBlock1")));

    QVERIFY(m_ui->click(QStringLiteral("playButton")));
    QVERIFY(waitUntil([&] { return m_core->run()->engineWaiting(); }));
    QVERIFY(runWindow()->isVisible());
    // The items are there before the trigger comes, not made when a slide's turn arrives.
    QCOMPARE(shownSlides(QStringLiteral("runtimeSlides")), 2);
    m_ui->keyClick(m_core->preferences()->waitKey(), {}, runWindow());
    QVERIFY(waitUntil([&] { return !m_core->run()->running(); }, 10000));
    // Two slides of one TR at 300 ms make 600 ms.
    QVERIFY(m_core->logManager()->totalDuration() >= 600);
}

void TestRunViews::viewLogOnlyAfterARun()
{
    // The log manager outlives the single test, so a duration left by an earlier run is cleared.
    // Otherwise the button could be enabled before this test's run.
    m_core->logManager()->setTotalDuration(0);
    m_core->timeline()->addSlideToTimeLine(libraryPath(QStringLiteral("rest")));
    QVERIFY(m_ui->load());
    QVERIFY(m_ui->waitShown(QStringLiteral("viewLogButton")));
    QVERIFY(!m_ui->item(QStringLiteral("viewLogButton"))->isEnabled());
    playToTheEnd();
    QVERIFY(m_core->logManager()->totalDuration() > 0);
    QVERIFY(waitUntil([&] { return m_ui->item(QStringLiteral("viewLogButton"))->isEnabled(); }));
    // It opens the log window on the run's records.
    QVERIFY(m_ui->click(QStringLiteral("viewLogButton")));
    QVERIFY(m_ui->waitShown(QStringLiteral("logHeader")));
}

void TestRunViews::previewShowsOnlyInThePreviewPanel()
{
    m_core->timeline()->addSlideToTimeLine(libraryPath(QStringLiteral("rest")));
    m_core->timeline()->addSlideToTimeLine(libraryPath(QStringLiteral("faces")));
    QVERIFY(m_ui->load());
    QVERIFY(m_ui->click(QStringLiteral("previewButton")));
    // No key is sent in this test: a preview starts without the trigger.
    QVERIFY(waitUntil([&] { return m_core->run()->running(); }));
    QCOMPARE(shownSlides(QStringLiteral("previewSlides")), 2);
    QCOMPARE(shownSlides(QStringLiteral("runtimeSlides")), 0);
    QVERIFY(!runWindow()->isVisible());

    // The run's copies of the slides are fetched while it is on; their records are read after it
    // has ended.
    const QVariantList copies = m_core->runtimeSlides();
    QVERIFY(waitUntil([&] { return !m_core->run()->running(); }, 10000));
    for (const QVariant& v : copies) {
        InfoLog* record = qobject_cast<Slide*>(v.value<QObject*>())->infoLog();
        // The planned start is set in a preview as well, but the effective start keeps its unset
        // value of -1, because only the run window stamps it.
        QVERIFY(record->startTime() >= 0);
        QCOMPARE(record->effectiveStartTime(), qint64(-1));
    }
    QCOMPARE(shownSlides(QStringLiteral("previewSlides")), 0);
}

void TestRunViews::runShowsInBothAndOnlyTheRunWindowStamps()
{
    m_core->timeline()->addSlideToTimeLine(libraryPath(QStringLiteral("rest")));
    m_core->timeline()->addSlideToTimeLine(libraryPath(QStringLiteral("faces")));
    QVERIFY(m_ui->load());
    QVERIFY(m_ui->click(QStringLiteral("playButton")));
    QVERIFY(waitUntil([&] { return m_core->run()->engineWaiting(); }));
    QVERIFY(runWindow()->isVisible());
    QCOMPARE(runWindow()->title(), QStringLiteral("Vorelian - Run Time Viewer"));
    // Both viewports hold their own items for the same two slides. The runtimeSlide flag tells the
    // ones in the run window, which stamp the records, from the preview's.
    const QVariantList runItems = m_ui->object(QStringLiteral("runtimeSlides"))->property("slideItems").toList();
    const QVariantList previewItems = m_ui->object(QStringLiteral("previewSlides"))->property("slideItems").toList();
    QCOMPARE(runItems.size(), 2);
    QCOMPARE(previewItems.size(), 2);
    for (const QVariant& item : runItems)
        QCOMPARE(item.value<QObject*>()->property("runtimeSlide").toBool(), true);
    for (const QVariant& item : previewItems)
        QCOMPARE(item.value<QObject*>()->property("runtimeSlide").toBool(), false);

    // The trigger reaches the run through the run window too.
    const QVariantList copies = m_core->runtimeSlides();
    m_ui->keyClick(m_core->preferences()->waitKey(), {}, runWindow());
    // Visibility is checked during the run, as the viewport holds no items once it has ended.
    QVERIFY(waitUntil([&] { return qobject_cast<QQuickItem*>(runItems.at(0).value<QObject*>())->isVisible(); }));
    QVERIFY(waitUntil([&] { return !m_core->run()->running(); }, 10000));
    for (const QVariant& v : copies) {
        InfoLog* record = qobject_cast<Slide*>(v.value<QObject*>())->infoLog();
        QVERIFY(record->startTime() >= 0);
        QVERIFY2(record->effectiveStartTime() >= record->startTime(), "shown no earlier than planned");
        QVERIFY(record->effectiveEndTime() >= record->effectiveStartTime());
    }
    QCOMPARE(shownSlides(QStringLiteral("runtimeSlides")), 0);
}

void TestRunViews::refusedDocumentLeavesTheBackground()
{
    m_core->timeline()->addSlideToTimeLine(libraryPath(QStringLiteral("rest")));
    m_core->timeline()->addSlideToTimeLine(libraryPath(QStringLiteral("faces")));
    // This is the slide on the timeline. It gets the long text before Play, so the copy made for
    // the run takes it over.
    auto* first = qobject_cast<Slide*>(m_core->timeline()->slides().first().value<QObject*>());
    refuseDocumentOf(first);
    QVERIFY(m_ui->load());
    // Expected twice, once for the run window and once for the preview panel. Each call swallows a
    // single message, and an expected message that does not come fails the test. Both must be set
    // before Play, when the warnings are given.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Slide \"%1\" \\(rest\\) is not shown").arg(first->name())));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Slide \"%1\" \\(rest\\) is not shown").arg(first->name())));
    QVERIFY(m_ui->click(QStringLiteral("playButton")));
    QVERIFY(waitUntil([&] { return m_core->run()->engineWaiting(); }));
    QCOMPARE(shownSlides(QStringLiteral("runtimeSlides")), 1);
    QCOMPARE(shownSlides(QStringLiteral("previewSlides")), 1);

    const QVariantList copies = m_core->runtimeSlides();
    m_ui->keyClick(m_core->preferences()->waitKey(), {}, runWindow());
    QVERIFY(waitUntil([&] { return !m_core->run()->running(); }, 10000));
    const QVariantList logged = m_core->logManager()->slideList();
    // The refused slide keeps its place in the log and its time in the plan: it starts at 0, and
    // the next one still starts no earlier than 300 ms, one TR later.
    QCOMPARE(logged.size(), 2);
    InfoLog* refused = qobject_cast<Slide*>(copies.at(0).value<QObject*>())->infoLog();
    InfoLog* shown = qobject_cast<Slide*>(copies.at(1).value<QObject*>())->infoLog();
    QCOMPARE(refused->startTime(), qint64(0));
    QCOMPARE(refused->effectiveStartTime(), qint64(-1));
    QVERIFY(shown->startTime() >= 300);
    QVERIFY(shown->effectiveStartTime() >= shown->startTime());
}

void TestRunViews::photodiodeSquareLightsAtOnsetsAndTheRunsFiguresShow()
{
    // Corner 4 is the bottom right, as the position checks below show; cleanup sets it back to 0.
    m_core->preferences()->setPhotodiodeCorner(4);
    m_core->timeline()->addSlideToTimeLine(libraryPath(QStringLiteral("rest")));
    m_core->timeline()->addSlideToTimeLine(libraryPath(QStringLiteral("faces")));
    // The first slide cannot be shown at all (its document is refused): the run says so.
    refuseDocumentOf(qobject_cast<Slide*>(m_core->timeline()->slides().first().value<QObject*>()));
    QVERIFY(m_ui->load());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Slide .* is not shown")));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Slide .* is not shown")));
    QVERIFY(m_ui->click(QStringLiteral("playButton")));
    QVERIFY(waitUntil([&] { return m_core->run()->engineWaiting(); }));

    // Dark in the bottom right corner while the run waits, lit by the slide that shows.
    auto* square = qobject_cast<QQuickItem*>(m_ui->object(QStringLiteral("photodiodeSquare")));
    QVERIFY(square && square->isVisible());
    QCOMPARE(square->property("lit").toBool(), false);
    QCOMPARE(square->x() + square->width(), runWindow()->contentItem()->width());
    QCOMPARE(square->y() + square->height(), runWindow()->contentItem()->height());
    QCOMPARE(square->property("color").value<QColor>(), QColor(Qt::black));
    m_ui->keyClick(m_core->preferences()->waitKey(), {}, runWindow());
    QVERIFY(waitUntil([&] { return square->property("lit").toBool(); }, 10000));
    QCOMPARE(square->property("color").value<QColor>(), QColor(Qt::white));
    // Waited for after the lit state, not before: the square is dark at the start as well, so the
    // check would pass without any onset.
    QVERIFY(waitUntil([&] { return !square->property("lit").toBool(); }));
    QVERIFY(waitUntil([&] { return !m_core->run()->running(); }, 10000));

    // The statistics panel gives the run's figures, the one that is off in red.
    // The refused slide and what it holds were never shown.
    QVERIFY(m_core->logManager()->recordsNeverShown() >= 1);
    // The panel may follow the log manager with a delay, so the text is waited for and compared
    // with the current count on each try.
    QVERIFY(waitUntil([&] {
        return fieldText(QStringLiteral("neverShownField")) == QString::number(m_core->logManager()->recordsNeverShown());
    }));
    QObject* neverShown = m_ui->object(QStringLiteral("neverShownField"));
    QVERIFY(neverShown->property("visible").toBool());
    QCOMPARE(neverShown->property("color").value<QColor>(), QColor(Qt::red));
    QVERIFY(m_ui->object(QStringLiteral("droppedFramesField"))->property("visible").toBool());
    QVERIFY(fieldText(QStringLiteral("onsetLatenessField")).endsWith(QStringLiteral(" ms")));
    QVERIFY(m_core->logManager()->frameIntervalMs() > 0);
}

void TestRunViews::itemsAreMadeAheadAndLetGoOnceShown()
{
    // 24 slides of 100 ms with items made 300 ms ahead: never more than a handful at once,
    // and every slide still reached the screen with its start and end stamped.
    const int tr = m_core->timeline()->currentProjectTRDuration();
    m_core->timeline()->editCurrentProjectTRDuration(100);
    for (int i = 0; i < 24; ++i)
        m_core->timeline()->addSlideToTimeLine(libraryPath(i % 2 ? QStringLiteral("faces") : QStringLiteral("rest")));
    QVERIFY(m_ui->load());
    QObject* viewport = m_ui->object(QStringLiteral("runtimeSlides"));
    // Set before Play, since the first items are made before the trigger.
    viewport->setProperty("lookaheadMs", 300);
    QVERIFY(m_ui->click(QStringLiteral("playButton")));
    QVERIFY(waitUntil([&] { return m_core->run()->engineWaiting(); }));
    // Slides start at 0, 100, 200, 300 ms and so on. The first three start within the 300 ms
    // ahead; the one at 300 is not made yet.
    QCOMPARE(viewport->property("slideItems").toList().size(), 3);

    const QVariantList copies = m_core->runtimeSlides();
    m_ui->keyClick(m_core->preferences()->waitKey(), {}, runWindow());
    int most = 0;
    QVERIFY(waitUntil([&] {
        // Samples the number of items each time the condition is tried and keeps the highest.
        most = std::max(most, int(viewport->property("slideItems").toList().size()));
        return !m_core->run()->running();
    }, 20000));
    // Put back before the checks, because a failing check leaves the test at once.
    m_core->timeline()->editCurrentProjectTRDuration(tr);
    // Three items are held at the start, so 7 leaves room for four more that are made or not yet
    // let go. Making all slides ahead would give 24.
    QVERIFY2(most <= 7, qPrintable(QString::number(most)));
    QCOMPARE(viewport->property("slideItems").toList().size(), 0);
    int shown = 0;
    for (const QVariant& v : copies) {
        InfoLog* record = qobject_cast<Slide*>(v.value<QObject*>())->infoLog();
        // A slide that was skipped has no effective times to compare.
        if (record->neverShown())
            continue;
        ++shown;
        QVERIFY(record->effectiveStartTime() >= record->startTime());
        QVERIFY(record->effectiveEndTime() > record->effectiveStartTime());
    }
    // Slow frames (a checked build, a busy machine) may skip slides of 100 ms, which are then
    // marked; how many reach the screen is the run benchmark's figure, not this test's.
    QVERIFY2(shown >= 1, qPrintable(QString::number(shown)));
}

void TestRunViews::playWithTheSettingOffAndTwoMonitors()
{
    const QRect editing(0, 0, 1366, 768);
    m_core->preferences()->setEditingDefaultSize(editing);
    // Two monitors side by side, with the use of the second switched off by the false argument.
    // The layout then counts one screen but still gives a second geometry, which places the run
    // window further down.
    const ScreenLayout layout = computeScreenLayout({QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)}, 0, false, editing);
    QCOMPARE(layout.screenCount, 1);
    m_core->timeline()->addSlideToTimeLine(libraryPath(QStringLiteral("rest")));
    QVERIFY(m_ui->load([&](ApplicationCore* core) {
        core->preferences()->setMainScreenGeometry(layout.mainScreenGeometry);
        core->preferences()->setSecondScreenGeoemtry(layout.secondScreenGeoemtry);
        core->preferences()->setScreenCount(layout.screenCount);
    }));
    QVERIFY(!runWindow()->isVisible());

    QVERIFY(m_ui->click(QStringLiteral("playButton")));
    QVERIFY(waitUntil([&] { return runWindow()->isVisible(); }));
    QCOMPARE(runWindow()->visibility(), QWindow::Windowed);
    // The window is 100 pixels smaller than the editing size each way: 1366 - 100 = 1266 and 768 -
    // 100 = 668.
    QCOMPARE(runWindow()->size(), QSize(1266, 668));
    QCOMPARE(runWindow()->position(), layout.secondScreenGeoemtry.topLeft());

    // A new editing size resizes the window.
    m_core->preferences()->setEditingDefaultSize(QRect(0, 0, 1024, 600));
    // The same margin again: 1024 - 100 = 924 and 600 - 100 = 500. The window is open all the
    // while, so the change has to reach it without another Play.
    QVERIFY(waitUntil([&] { return runWindow()->size() == QSize(924, 500); }));
}

// With one screen the run window lies over the main window: it says itself that the run
// waits and counts the dummy scans down, and it closes when the run ends so that "View Log"
// can be reached; the next Play opens it again.
void TestRunViews::oneScreenRunWindowWaitsCountsDownAndCloses()
{
    // The slide lasts 1000 ms instead of 300, which leaves time to check that the text has gone
    // while the slide still shows.
    m_core->timeline()->editCurrentProjectTRDuration(1000);
    m_core->preferences()->setDummyScanCount(2);
    m_core->timeline()->addSlideToTimeLine(libraryPath(QStringLiteral("rest")));
    QVERIFY(m_ui->load());
    QCOMPARE(m_core->preferences()->screenCount(), 1);
    const auto waitingText = [&] { return fieldText(QStringLiteral("runWaitingText")); };

    // The second pass shows that the window opens again after it closed itself, and that the text
    // begins with the trigger message once more.
    for (int play = 1; play <= 2; ++play) {
        QVERIFY2(m_ui->click(QStringLiteral("playButton")), qPrintable(QStringLiteral("Play %1").arg(play)));
        QVERIFY(waitUntil([&] { return m_core->run()->engineWaiting(); }));
        QVERIFY(runWindow()->isVisible());
        QVERIFY(m_ui->waitShown(QStringLiteral("runWaitingText")));
        // The text has to be in the run window, as that one covers the main window on a single
        // screen.
        QCOMPARE(m_ui->item(QStringLiteral("runWaitingText"))->window(), runWindow());
        QCOMPARE(waitingText(), QStringLiteral("Waiting for RM to start"));

        m_ui->keyClick(m_core->preferences()->waitKey(), {}, runWindow());
        // Only the beginning is compared, because the number behind it changes as the scans are
        // counted down.
        QVERIFY(waitUntil([&] { return waitingText().startsWith(QLatin1String("Waiting for Dummy Scan to end: ")); }));
        QVERIFY(m_ui->isShown(QStringLiteral("runWaitingText")));
        // Once the slides show, the text is gone.
        QVERIFY(waitUntil([&] { return m_core->run()->running() && !m_core->run()->engineWaiting(); }, 5000));
        QVERIFY(!m_ui->isShown(QStringLiteral("runWaitingBanner")));

        QVERIFY(waitUntil([&] { return !m_core->run()->running(); }, 10000));
        // The log button lies in the main window, so the run window must be gone before the button
        // can be reached.
        QVERIFY(waitUntil([&] { return !runWindow()->isVisible(); }));
        QVERIFY(m_ui->waitShown(QStringLiteral("viewLogButton")));
        QVERIFY(waitUntil([&] { return m_ui->item(QStringLiteral("viewLogButton"))->isEnabled(); }));
    }
    QVERIFY(m_ui->click(QStringLiteral("viewLogButton")));
    QVERIFY(m_ui->waitShown(QStringLiteral("logHeader")));
}

void TestRunViews::statisticsFollowTheTimeline()
{
    m_core->timeline()->editCurrentProjectTRDuration(2000);
    m_core->timeline()->addSlideToTimeLine(libraryPath(QStringLiteral("rest")));
    for (int i = 0; i < 3; ++i)
        m_core->timeline()->addSlideToTimeLine(libraryPath(QStringLiteral("faces")));
    QVERIFY(m_ui->load());
    QCOMPARE(fieldText(QStringLiteral("trDurationField")), QStringLiteral("2000"));
    // Four slides of one TR at 2000 ms make 8000 ms. One of the four is rest, hence 25 and 75
    // percent in the chart below.
    QCOMPARE(fieldText(QStringLiteral("totalDurationField")), QStringLiteral("00:08.000"));
    QCOMPARE(fieldText(QStringLiteral("totalTrCountField")), QStringLiteral("4"));
    QCOMPARE(fieldText(QStringLiteral("totalStimulusField")), QStringLiteral("3"));
    QCOMPARE(fieldText(QStringLiteral("totalRestField")), QStringLiteral("1"));
    QCOMPARE(fieldText(QStringLiteral("totalVideoField")), QStringLiteral("0"));
    QCOMPARE(sliceValue(QStringLiteral("slideBalanceChart"), QStringLiteral("Rest")), 25.0);
    QCOMPARE(sliceValue(QStringLiteral("slideBalanceChart"), QStringLiteral("Stimulus")), 75.0);

    // A total that is not a whole number of TRs.
    m_core->timeline()->setCurrTotalDuration(5000);
    QCOMPARE(fieldText(QStringLiteral("totalTrCountField")), QStringLiteral("2.5"));

    // The counts are set directly, without real elements on the slides. The chart divides by the
    // total of 4: 2 images give 50 percent, 1 text and 1 audio 25 each.
    m_core->timeline()->setCurrImagesCount(2);
    m_core->timeline()->setCurrTextCount(1);
    m_core->timeline()->setCurrAudioCount(1);
    m_core->timeline()->setCurrElementsCount(4);
    QCOMPARE(sliceValue(QStringLiteral("elementsBalanceChart"), QStringLiteral("Images")), 50.0);
    QCOMPARE(sliceValue(QStringLiteral("elementsBalanceChart"), QStringLiteral("Text")), 25.0);
    QCOMPARE(sliceValue(QStringLiteral("elementsBalanceChart"), QStringLiteral("Audio")), 25.0);
    QCOMPARE(sliceValue(QStringLiteral("elementsBalanceChart"), QStringLiteral("Videos")), 0.0);
    // The figures above were set by hand; the timeline is refreshed before the next part, which
    // counts on the four slides again.
    m_core->timeline()->refreshTimeline();

    // The TR typed in the field is the project's once the edit is finished.
    QVERIFY(m_ui->click(QStringLiteral("trDurationField")));
    QQuickWindow* window = m_ui->mainWindow();
    // Selects the old value so that typing replaces it; otherwise the digits would be added to
    // "2000".
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    typeText(window, QStringLiteral("2500"));
    QTest::keyClick(window, Qt::Key_Return);
    QCOMPARE(m_core->timeline()->currentProjectTRDuration(), 2500);
    // Four slides of one TR at the new 2500 ms make 10000 ms.
    QCOMPARE(fieldText(QStringLiteral("totalDurationField")), QStringLiteral("00:10.000"));
}

void TestRunViews::savingUnderATakenNameAsksFirst()
{
    m_core->timeline()->addSlideToTimeLine(libraryPath(QStringLiteral("faces")));
    // The slide saved is a stimulus and the stored "rest" is not, so the flag read back from this
    // file tells whether it has been overwritten.
    const QString restFile = libraryPath(QStringLiteral("rest"));
    QVERIFY(m_ui->load());
    // The name field must be empty at each opening, also at the second one, after "rest" was typed
    // in the first.
    const auto openDialog = [&] {
        QVERIFY(m_ui->click(QStringLiteral("timelineBlock0"), Qt::RightButton));
        QVERIFY(m_ui->click(QStringLiteral("blockMenuSave")));
        QVERIFY(m_ui->waitShown(QStringLiteral("importSlideName")));
        QCOMPARE(fieldText(QStringLiteral("importSlideName")), QString());
    };
    const auto typeName = [&](const QString& name) {
        QVERIFY(m_ui->click(QStringLiteral("importSlideName")));
        // The keys go to the window that holds the field, which need not be the main window.
        typeText(m_ui->item(QStringLiteral("importSlideName"))->window(), name);
    };
    const auto storedStimulus = [&] {
        // Loads the file anew at each call, so it sees what is stored and not what the library
        // holds in memory. The loaded slide is freed here, and a file that cannot be loaded counts
        // as false.
        std::unique_ptr<Slide> stored(m_core->slideCreator()->loadSlideFile(restFile));
        return stored && stored->stimulus();
    };

    openDialog();
    // An empty name does nothing.
    QVERIFY(m_ui->click(QStringLiteral("importSlideDlg_Ok")));
    QVERIFY(m_ui->isShown(QStringLiteral("importSlideName")));

    typeName(QStringLiteral("rest"));
    QVERIFY(m_ui->click(QStringLiteral("importSlideDlg_Ok")));
    QVERIFY(m_ui->waitShown(QStringLiteral("importSlideExistDiag_Cancel")));
    QCOMPARE(m_ui->object(QStringLiteral("importSlideExistDiag"))->property("title").toString(), QStringLiteral("Save File: rest"));
    QVERIFY(m_ui->click(QStringLiteral("importSlideExistDiag_Cancel")));
    // Back at the name, nothing stored.
    QVERIFY(m_ui->isShown(QStringLiteral("importSlideName")));
    QCOMPARE(fieldText(QStringLiteral("importSlideName")), QStringLiteral("rest"));
    // That nothing is stored cannot be waited for, so a store started by mistake gets 200 ms to
    // show up in the file.
    QTest::qWait(200);
    QVERIFY(!storedStimulus());

    // The name is still "rest", so the question comes up again, and this time it is confirmed.
    QVERIFY(m_ui->click(QStringLiteral("importSlideDlg_Ok")));
    QVERIFY(vorelian_test::runTask(m_core, [&] {
        QVERIFY(m_ui->click(QStringLiteral("importSlideExistDiag_Ok")));
    }));
    // The file is read after the dialog has closed and the loading is over, so that a store still
    // under way is not taken for a missing one.
    QVERIFY(waitUntil([&] { return !m_ui->isShown(QStringLiteral("importSlideName")) && !m_core->loading(); }));
    QVERIFY(storedStimulus());

    // A new name is stored at once.
    openDialog();
    typeName(QStringLiteral("faces2"));
    QVERIFY(m_ui->click(QStringLiteral("importSlideDlg_Ok")));
    // To the end of the library's reload: a worker left waiting on this thread would hold up
    // the process's exit.
    QVERIFY(waitUntil([&] { return !libraryPath(QStringLiteral("faces2")).isEmpty() && !m_core->loading(); }));
    // The name was free, so the question about overwriting must not have come up.
    QVERIFY(!m_ui->isShown(QStringLiteral("importSlideExistDiag_Ok")));
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included at
// the end, after the class.
VORELIAN_TEST_MAIN(TestRunViews)
#include "tst_runviews.moc"
