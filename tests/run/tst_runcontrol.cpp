/*
 * Drives the application's run controller from start to finish without a run window and checks
 * what a run leaves behind: the slide copies, the clock text, the log records and the files kept
 * on disk. The tests share one application core, so they fill its timeline, start a preview or a
 * real run, and wait with the event loop turning until the engine's thread and the controller
 * agree that it is over. A real run also has to be released, by the start key or an emulated
 * scanner pulse, before its slides advance. Slide files written once at the beginning serve as
 * timeline material, and the cleanup after a test stops the engine before it empties the timeline.
 */
#include "app/applicationcore.h"
#include "library/librarytags.h"
#include "library/slidelibrary.h"
#include "logs/logmanager.h"
#include "logs/runlogfiles.h"
#include "model/containerelement.h"
#include "model/infolog.h"
#include "model/slide.h"
#include "model/templateslide.h"
#include "project/currentproject.h"
#include "project/timeline.h"
#include "run/runcontrol.h"
#include "run/runtimeengine.h"
#include "slides/slidecreator.h"
#include "util/preferences.h"
#include "emissionthreads.h"
#include "testmain.h"
#include "xlsxreader.h"

#include <QQmlEngine>
#include <QRegularExpression>
#include <QQuickItem>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// The lists carry slides as QObject pointers inside variants, so a Slide comes back through a
// qobject_cast, which gives null for another type. The index must lie within the list.
Slide* slideAt(const QVariantList& list, int i)
{
    return qobject_cast<Slide*>(list.at(i).value<QObject*>());
}

// Gives null when the element at that place is not a container; callers dereference the result
// directly, so they must know how the slide was built.
ContainerElement* containerAt(Slide* slide, int i)
{
    return qobject_cast<ContainerElement*>(slide->elementList().at(i));
}

// Keeps the container's own order, so comparing two results shows a changed order as well as a
// changed content.
QStringList namesIn(ContainerElement* container)
{
    QStringList names;
    for (GenericElement* element : container->elementList())
        names.append(element->originalFileName());
    return names;
}

} // namespace

// Qt Test calls the private slots in the order declared here, runs cleanup() after each test and
// each data row, and feeds a test from the slot of the same name ending in _data. What cleanup()
// does not reset carries over into the next test, because they work on the same core.
class TestRunControl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void runCopiesAreShownFromTheirOwnModel();
    void shuffleChangesOnlyRandomContainersOfTheCopy();
    void countdownUsesTheProjectTr_data();
    void countdownUsesTheProjectTr();
    void startKeyReleasesARealRun();
    void runtimeText_data();
    void runtimeText();
    void pauseAndStopWithoutRunAreIgnored();
    void emptyTimelineStartsNothing();
    void playWhilePausedResumes_data();
    void playWhilePausedResumes();
    void clearDuringARunStopsItFirst();
    void logHoldsOnlyWhatTheRunPresented();
    void recordsNeverShownAreMarked_data();
    void recordsNeverShownAreMarked();
    void scannerPreferencesReachTheRun();
    void everyRunKeepsItsLog_data();
    void everyRunKeepsItsLog();
    void nextRunKeepsThePreviousLog();
    void unreadableRunIsAnnounced();

private:
    // A library slide file of trCount TRs; returns its path.
    QString storeSlide(const QString& name, Slide* slide);
    // Waits, with the event loop running, until the engine has ended and the controller knows.
    bool finishRun(int timeoutMs = 10000);

    // The shared instance, fetched in initTestCase() and not deleted here.
    ApplicationCore* m_core = nullptr;
    // Path of a slide with no elements, for tests that only need something lasting one TR.
    QString m_plainPath;
    // Path of a slide with three containers: eight images shuffled, four in fixed order, and one
    // image with shuffling on.
    QString m_mixedPath;
};

// Runs once before the tests. If a check fails here, Qt Test skips the test functions, which could
// not work without the core and the two slide files.
void TestRunControl::initTestCase()
{
    m_core = ApplicationCore::instance();
    QVERIFY(m_core->waitForInitialisation());
    // At 20 ms per TR a one-TR slide is over quickly, which keeps the many complete runs below
    // short.
    m_core->timeline()->editCurrentProjectTRDuration(20);

    auto* plain = new Slide();
    m_plainPath = storeSlide(QStringLiteral("plain"), plain);

    // One container shuffled with eight images, one left in order, one shuffled with a single image.
    auto* mixed = new Slide();
    // Adding an image without a container yields the container that now holds it; passing that
    // container as the last argument puts later images into the same one.
    auto* shuffled = qobject_cast<ContainerElement*>(
        mixed->addImage(QStringLiteral("a0.png"), QStringLiteral("a0.png"), QStringLiteral("a0.png"), QString(), 0, 0));
    // Starts at 1 because a0.png came in with the container, so the names run from a0 to a7.
    for (int i = 1; i < 8; ++i) {
        const QString name = QStringLiteral("a%1.png").arg(i);
        mixed->addImage(name, name, name, QString(), 0, 0, shuffled);
    }
    shuffled->setRandomImages(true);
    auto* ordered = qobject_cast<ContainerElement*>(
        mixed->addImage(QStringLiteral("b0.png"), QStringLiteral("b0.png"), QStringLiteral("b0.png"), QString(), 400, 0));
    for (int i = 1; i < 4; ++i) {
        const QString name = QStringLiteral("b%1.png").arg(i);
        mixed->addImage(name, name, name, QString(), 0, 0, ordered);
    }
    auto* single = qobject_cast<ContainerElement*>(
        mixed->addImage(QStringLiteral("c0.png"), QStringLiteral("c0.png"), QStringLiteral("c0.png"), QString(), 800, 0));
    // A single image has only one possible order, so shuffling must leave this container as it is.
    single->setRandomImages(true);
    m_mixedPath = storeSlide(QStringLiteral("mixed"), mixed);
}

// Takes over the slide and deletes it after saving, so the caller's pointer must not be used
// afterwards; only the returned path remains valid.
QString TestRunControl::storeSlide(const QString& name, Slide* slide)
{
    // With one TR per slide, a run lasts as many TRs as the timeline has slides; the timing checks
    // build on this.
    slide->setTrCount(1);
    // The QVERIFY macros return without a value and so do not fit a function returning a string;
    // qFatal ends the program instead.
    if (!m_core->slideCreator()->saveSlideFile(name, slide))
        qFatal("cannot store %s", qPrintable(name));
    delete slide;
    return m_core->preferences()->slideTemplatesPath() + QLatin1Char('/') + name + QStringLiteral(".vql");
}

bool TestRunControl::finishRun(int timeoutMs)
{
    // Both conditions are needed: the engine's thread can have ended while the controller has yet
    // to handle the news in the event loop. After the timeout the result is false, so callers wrap
    // it in QVERIFY.
    return QTest::qWaitFor([this] { return !m_core->run()->engine()->isRunning() && !m_core->run()->running(); },
                           timeoutMs);
}

void TestRunControl::cleanup()
{
    // Also called when nothing runs, where it has no effect. The run must be over before slides
    // are removed, and a failed wait leaves this function before the removal.
    m_core->run()->stopAdministration();
    QVERIFY(finishRun());
    // Removing the first slide moves the others down, so index 0 stays right until the list is
    // empty.
    while (!m_core->timeline()->slides().isEmpty())
        m_core->timeline()->removeSlide(0);
    // Puts back the settings that several tests change. A test that alters others, such as the
    // wait key or the default duration, restores them itself.
    m_core->preferences()->setDummyScanCount(0);
    m_core->timeline()->editCurrentProjectTRDuration(20);
    m_core->preferences()->setEmulateScannerPulses(false);
    m_core->preferences()->setKeepSlidesInStep(false);
}

// Uses the same file twice, so the run has to make two separate copies even though the slides are
// alike.
void TestRunControl::runCopiesAreShownFromTheirOwnModel()
{
    m_core->timeline()->addSlideToTimeLine(m_plainPath);
    m_core->timeline()->addSlideToTimeLine(m_plainPath);
    const QVariantList timeline = m_core->timeline()->slides();
    QCOMPARE(timeline.size(), 2);
    // Whatever text a slide carries, a view builds its copy from the copy itself.
    const QString code = QStringLiteral("Item { Component.onCompleted: Qt.application.name = \"pwned\" }");
    // If this text were ever loaded as QML, it would rename the application; the comparison of
    // names at the end would show it.
    slideAt(timeline, 0)->setQmlCode(code);
    slideAt(timeline, 1)->setQmlCode(code);

    // The spy must exist before the start, since it counts only signals sent after its creation.
    QSignalSpy prefetch(m_core->run(), &RunControl::startPrefetch);
    m_core->run()->startAdministration(true);
    QVERIFY(finishRun());

    const QVariantList copies = m_core->runtimeSlides();
    QCOMPARE(copies.size(), 2);
    QCOMPARE(prefetch.count(), 1);
    // Declared before the items made from it, so the items in the loop are destroyed while the
    // engine still exists.
    QQmlEngine engine;
    const QString name = QCoreApplication::applicationName();
    for (int i = 0; i < 2; ++i) {
        Slide* copy = slideAt(copies, i);
        // The run must work on a different object from the one in the timeline, so that changes
        // made for a run do not reach the project.
        QVERIFY(copy != slideAt(timeline, i));
        QVERIFY(copy->infoLog());
        QScopedPointer<QQuickItem> shown(m_core->slideCreator()->createSlideItem(&engine, copy));
        QVERIFY(shown);
        QCOMPARE(shown->property("model").value<QObject*>(), copy);
        QCOMPARE(shown->property("trCount").toInt(), copy->trCount());
    }
    QCOMPARE(QCoreApplication::applicationName(), name);
    QVERIFY(m_core->run()->preview());
}

void TestRunControl::shuffleChangesOnlyRandomContainersOfTheCopy()
{
    m_core->timeline()->addSlideToTimeLine(m_plainPath);
    m_core->timeline()->addSlideToTimeLine(m_mixedPath);
    // Index 1 because the plain slide comes first; the run copies follow the same order, so the
    // copy is found at 1 too.
    Slide* source = slideAt(m_core->timeline()->slides(), 1);
    QCOMPARE(source->elementList().size(), 3);
    QVERIFY(containerAt(source, 0)->randomImages());
    const QStringList shuffledOrder = namesIn(containerAt(source, 0));
    const QStringList keptOrder = namesIn(containerAt(source, 1));
    QCOMPARE(shuffledOrder.size(), 8);

    bool reordered = false;
    // A random shuffle may return the original order, with eight images once in 40320 times if all
    // orders are equally likely. Ten tries make a failure by chance practically impossible, and
    // the loop stops at the first changed order.
    for (int run = 0; run < 10 && !reordered; ++run) {
        m_core->run()->startAdministration(true);
        QVERIFY(finishRun());
        Slide* copy = slideAt(m_core->runtimeSlides(), 1);
        const QStringList copied = namesIn(containerAt(copy, 0));
        // Comparing as sets ignores the order, so this checks only that the copy holds the same
        // names.
        QCOMPARE(QSet<QString>(copied.begin(), copied.end()),
                 QSet<QString>(shuffledOrder.begin(), shuffledOrder.end()));
        reordered = copied != shuffledOrder;
        QCOMPARE(namesIn(containerAt(copy, 1)), keptOrder);
        QCOMPARE(namesIn(containerAt(copy, 2)), QStringList{QStringLiteral("c0.png")});
        // The timeline keeps its own order.
        QCOMPARE(namesIn(containerAt(source, 0)), shuffledOrder);
        // The same pointer as before the run: starting must not replace the slide in the timeline.
        QCOMPARE(slideAt(m_core->timeline()->slides(), 1), source);
    }
    QVERIFY(reordered);
}

// The countdown is the number of dummy scans times the project's TR: 2 * 2000 = 4000 and 5 * 2500
// = 12500. The preferences' TR would give 8000 and 10000, so a value taken from the wrong place is
// noticed.
void TestRunControl::countdownUsesTheProjectTr_data()
{
    QTest::addColumn<int>("dummyScans");
    QTest::addColumn<int>("preferencesTr");
    QTest::addColumn<int>("projectTr");
    QTest::addColumn<int>("countdown");
    QTest::newRow("project TR below the preferences'") << 2 << 4000 << 2000 << 4000;
    QTest::newRow("project TR above the preferences'") << 5 << 2000 << 2500 << 12500;
    QTest::newRow("no dummy scans") << 0 << 2000 << 2500 << 0;
}

void TestRunControl::countdownUsesTheProjectTr()
{
    QFETCH(int, dummyScans);
    QFETCH(int, preferencesTr);
    QFETCH(int, projectTr);
    QFETCH(int, countdown);
    // Kept so that the last line can restore it, as cleanup() leaves this preference alone.
    const int duration = m_core->preferences()->defaultDuration();
    m_core->preferences()->setDummyScanCount(dummyScans);
    m_core->preferences()->setDefaultDuration(preferencesTr);
    m_core->timeline()->editCurrentProjectTRDuration(projectTr);
    m_core->timeline()->addSlideToTimeLine(m_plainPath);

    m_core->run()->startAdministration(false);
    // Readable straight after the start, whereas the waiting state is polled below. The run is
    // never released here; cleanup() stops it while it waits.
    QCOMPARE(m_core->run()->engine()->dummyScanTime(), countdown);
    QCOMPARE(m_core->run()->engine()->startKey(), m_core->preferences()->waitKey());
    QTRY_VERIFY(m_core->run()->engineWaiting());
    QVERIFY(!m_core->run()->preview());
    m_core->preferences()->setDefaultDuration(duration);
}

void TestRunControl::startKeyReleasesARealRun()
{
    // Set before the start, with a key other than the Space tried first, so that only the
    // configured key can release the run.
    m_core->preferences()->setWaitKey(Qt::Key_T);
    m_core->timeline()->addSlideToTimeLine(m_plainPath);
    m_core->timeline()->addSlideToTimeLine(m_plainPath);
    QSignalSpy msec(m_core->run(), &RunControl::currentRuntimeMsecChanged);

    m_core->run()->startAdministration(false);
    QTRY_VERIFY(m_core->run()->running());
    QTRY_VERIFY(m_core->run()->engineWaiting());
    m_core->run()->keyPressed(Qt::Key_Space);
    // Two slides of 20 ms would be over after 40 ms, so a run wrongly released by Space would no
    // longer be waiting after 50 ms.
    QTest::qWait(50);
    QVERIFY(m_core->run()->engineWaiting());
    // Asks the engine itself as well as the controller, whose own flag was checked just before.
    QVERIFY(m_core->run()->engine()->waiting());

    m_core->run()->keyPressed(Qt::Key_T);
    QTRY_VERIFY(!m_core->run()->engineWaiting());
    QVERIFY(finishRun());
    // The index counts on past the last slide, so after two slides, 0 and 1, it stands at 2.
    QCOMPARE(m_core->run()->engine()->currentRuntimeIndex(), 2);
    QVERIFY(msec.count() > 0);
    // The clock has moved during the run, as the spy shows, and is back at zero once the run has
    // ended.
    QCOMPARE(m_core->run()->currentRuntimeMsec(), QStringLiteral("00:00.000"));
    m_core->preferences()->setWaitKey(Qt::Key_Space);
}

// The text holds minutes, seconds and milliseconds, and whole hours drop out. 61234 ms is 1
// minute, 1 second and 234 ms; a day is exactly 24 hours, so adding 86400000 changes nothing.
void TestRunControl::runtimeText_data()
{
    QTest::addColumn<qint64>("msec");
    QTest::addColumn<QString>("text");
    QTest::newRow("minute") << qint64(61234) << QStringLiteral("01:01.234");
    QTest::newRow("hour wraps") << qint64(3600000) << QStringLiteral("00:00.000");
    QTest::newRow("last of hour") << qint64(3599999) << QStringLiteral("59:59.999");
    QTest::newRow("past a day") << qint64(86400000) + 61234 << QStringLiteral("01:01.234");
}

void TestRunControl::runtimeText()
{
    QFETCH(qint64, msec);
    QFETCH(QString, text);
    // Moves the text away from zero first. Without this, the row expecting 00:00.000 could find
    // that text already set, and no change would be signalled.
    m_core->run()->onCurrentRuntimeMsec(1);
    QSignalSpy changed(m_core->run(), &RunControl::currentRuntimeMsecChanged);
    m_core->run()->onCurrentRuntimeMsec(msec);
    QCOMPARE(m_core->run()->currentRuntimeMsec(), text);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toString(), text);
    // The same time again leaves the text unchanged, so the count must stay at 1.
    m_core->run()->onCurrentRuntimeMsec(msec);
    QCOMPARE(changed.count(), 1);
    m_core->run()->onCurrentRuntimeMsec(0);
}

void TestRunControl::pauseAndStopWithoutRunAreIgnored()
{
    RunTimeEngine* engine = m_core->run()->engine();
    QSignalSpy pause(engine, &RunTimeEngine::isInPauseChanged);
    m_core->run()->pauseAdministration();
    m_core->run()->stopAdministration();
    QVERIFY(!engine->isInPause());
    QCOMPARE(pause.count(), 0);

    // Neither request lingers into the next run.
    m_core->timeline()->addSlideToTimeLine(m_plainPath);
    // With one slide the index changes once, to 1. A pause left over from the calls above would
    // hold the run, and finishRun() would time out.
    QSignalSpy index(engine, &RunTimeEngine::currentRuntimeIndexChanged);
    m_core->run()->startAdministration(true);
    QVERIFY(finishRun());
    QCOMPARE(index.count(), 1);
    QCOMPARE(engine->currentRuntimeIndex(), 1);
}

// A first preview leaves copies and the preview flag behind. The refused start must keep both,
// although it asks for a real run.
void TestRunControl::emptyTimelineStartsNothing()
{
    m_core->timeline()->addSlideToTimeLine(m_plainPath);
    m_core->run()->startAdministration(true);
    QVERIFY(finishRun());
    const QVariantList before = m_core->runtimeSlides();
    m_core->timeline()->removeSlide(0);

    QSignalSpy prefetch(m_core->run(), &RunControl::startPrefetch);
    QSignalSpy running(m_core->run()->engine(), &RunTimeEngine::runningChanged);
    m_core->run()->startAdministration(false);
    QVERIFY(!m_core->run()->engine()->isRunning());
    QCOMPARE(m_core->runtimeSlides(), before);
    QCOMPARE(prefetch.count(), 0);
    // Lets the event loop deliver a change of the running state that may have been queued from the
    // engine's thread, so that a count of zero means something.
    QTest::qWait(20);
    QCOMPARE(running.count(), 0);
    QVERIFY(m_core->run()->preview());
}

void TestRunControl::playWhilePausedResumes_data()
{
    QTest::addColumn<bool>("startedAsPreview");
    QTest::newRow("preview") << true;
    QTest::newRow("real run") << false;
}

// A start request has three outcomes: it begins a run when idle, is ignored while one goes on, and
// resumes one that is paused. The last two must keep the copies and the kind of run.
void TestRunControl::playWhilePausedResumes()
{
    QFETCH(bool, startedAsPreview);
    // The longer TR leaves time to repeat the start and to pause while the only slide is still on.
    m_core->timeline()->editCurrentProjectTRDuration(300);
    m_core->timeline()->addSlideToTimeLine(m_plainPath);
    m_core->run()->startAdministration(startedAsPreview);
    if (!startedAsPreview) {
        QTRY_VERIFY(m_core->run()->engineWaiting());
        m_core->run()->keyPressed(m_core->preferences()->waitKey());
    }
    QTRY_VERIFY(m_core->run()->engine()->currentRuntimeIndex() == 0);
    const QVariantList copies = m_core->runtimeSlides();
    // Created after the real start, so a count of zero at the end proves that neither later
    // request began a new run.
    QSignalSpy prefetch(m_core->run(), &RunControl::startPrefetch);

    // Starting again while the run goes on changes nothing.
    m_core->run()->startAdministration(!startedAsPreview);
    QCOMPARE(m_core->runtimeSlides(), copies);
    QCOMPARE(m_core->run()->preview(), startedAsPreview);

    m_core->run()->pauseAdministration();
    QVERIFY(m_core->run()->engine()->isInPause());
    // Longer than the slide's 300 ms, so the run would have ended by now if the pause did not hold
    // it.
    QTest::qWait(400);
    QVERIFY(m_core->run()->engine()->isRunning());

    // Asks for a real run in both rows; in the preview row this shows that resuming ignores the
    // argument.
    m_core->run()->startAdministration(false);
    QVERIFY(!m_core->run()->engine()->isInPause());
    QCOMPARE(m_core->runtimeSlides(), copies);
    QCOMPARE(m_core->run()->preview(), startedAsPreview);
    QCOMPARE(prefetch.count(), 0);
    QVERIFY(finishRun());
}

void TestRunControl::clearDuringARunStopsItFirst()
{
    m_core->timeline()->addSlideToTimeLine(m_plainPath);
    m_core->run()->startAdministration(false);
    QTRY_VERIFY(m_core->run()->engineWaiting());
    // Closing the window during a run ends in clear(): the engine must not be left driving
    // deleted run copies.
    m_core->clear();
    // Checked without returning to the event loop, so clear() itself must have waited for the
    // engine to end.
    QVERIFY(!m_core->run()->engine()->isRunning());
    QVERIFY(m_core->runtimeSlides().isEmpty());
    QVERIFY(m_core->timeline()->slides().isEmpty());
}

// Editing makes further copies of a slide and its picture, and those must not add records to the
// log. The editing therefore comes first, and the counts after the run must still be those of one
// slide with one picture.
void TestRunControl::logHoldsOnlyWhatTheRunPresented()
{
    auto* face = new Slide();
    face->addImage(QStringLiteral("face.png"), QStringLiteral("face.png"), QStringLiteral("face.png"), QString(), 0, 0);
    const QString path = storeSlide(QStringLiteral("face"), face);
    m_core->timeline()->addSlideToTimeLine(path);
    Slide* timelineSlide = slideAt(m_core->timeline()->slides(), 0);

    // Every way a slide is copied for editing and back: timeline edits accepted, a library
    // slide opened in the editor and given a tag, and an edit left open.
    for (int i = 0; i < 3; ++i) {
        m_core->library()->editTimelineSlide(timelineSlide);
        m_core->library()->acceptTempSlide();
    }
    QObject* entry = m_core->library()->addTemplateSlide(path);
    m_core->library()->editTemplateSlide(entry);
    m_core->tags()->editTags(entry, QStringLiteral("Faces"));
    m_core->library()->editTimelineSlide(timelineSlide);

    m_core->run()->startAdministration(true);
    QVERIFY(finishRun());

    // The run copy and the one picture it showed, nothing else.
    Slide* copy = slideAt(m_core->runtimeSlides(), 0);
    LogManager* logs = LogManager::instance();
    const QList<InfoLog*> records = logs->logElements();
    QCOMPARE(records.size(), 2);
    for (InfoLog* record : records) {
        GenericObject* source = record->sourceElement();
        // A record belongs either to the copied slide itself or to an element that refers to that
        // copy; one from an editing copy would match neither.
        QVERIFY(source == copy || source->referenceSlide() == copy);
        QVERIFY(record->startTime() >= 0);
    }
    QCOMPARE(logs->slideList().size(), 1);
    // The media are grouped by file name, and each name leads to a list of records, hence one key
    // here and one entry beneath it.
    QCOMPARE(logs->mediaList().keys(), QStringList{QStringLiteral("face.png")});
    QCOMPARE(logs->mediaList().value(QStringLiteral("face.png")).toList().size(), 1);

    QTemporaryDir folder;
    const QString sheet = folder.filePath(QStringLiteral("log.xlsx"));
    logs->exportText(QStringLiteral("file:///") + sheet);
    const vorelian_test::Workbook book = vorelian_test::readWorkbook(sheet);
    QVERIFY(book.ok);
    // Rows and cells count from 0, so the picture's name is expected in the fourth cell of the
    // second row.
    QCOMPARE(book.rows.size(), 2);
    QCOMPARE(book.rows.at(1).at(3), QStringLiteral("face.png"));
}

void TestRunControl::recordsNeverShownAreMarked_data()
{
    QTest::addColumn<bool>("preview");
    QTest::newRow("run: no window showed it") << false;
    QTest::newRow("preview: measures no screen") << true;
}

// Engine times and screen times are separate: the engine gives both records a start time, but with
// no window the effective one stays at -1. Only a real run turns that into a never-shown mark,
// since a preview makes no claim about the screen.
void TestRunControl::recordsNeverShownAreMarked()
{
    QFETCH(bool, preview);
    auto* face = new Slide();
    face->addImage(QStringLiteral("face.png"), QStringLiteral("face.png"), QStringLiteral("face.png"), QString(), 0, 0);
    m_core->timeline()->addSlideToTimeLine(storeSlide(QStringLiteral("face"), face));

    // Nothing shows the run: no run window is open here.
    m_core->run()->startAdministration(preview);
    // The run ends on the engine's thread; the records, read by the views and the log, are
    // marked on the GUI thread all the same.
    vorelian_test::EmissionThreads marking;
    // The records exist as soon as the start returns, so they can be watched at once. In a real
    // run the engine is still waiting for its key, which puts the watching ahead of the marking.
    for (InfoLog* record : LogManager::instance()->logElements())
        marking.watch(record, &InfoLog::neverShownChanged, this);
    if (!preview) {
        QTRY_VERIFY(m_core->run()->engineWaiting());
        m_core->run()->keyPressed(m_core->preferences()->waitKey());
    }
    QVERIFY(finishRun());

    LogManager* logs = LogManager::instance();
    const QList<InfoLog*> records = logs->logElements();
    QCOMPARE(records.size(), 2);
    for (InfoLog* record : records) {
        QVERIFY(record->startTime() >= 0);
        QCOMPARE(record->effectiveStartTime(), qint64(-1));
        QCOMPARE(record->neverShown(), !preview);
    }
    // Two stands for the slide and its picture.
    QCOMPARE(logs->recordsNeverShown(), preview ? 0 : 2);
    QCOMPARE(logs->droppedFrames(), 0);
    // One signal per marked record, and none of them from a thread other than the expected one.
    QCOMPARE(marking.heard.load(), preview ? 0 : 2);
    QCOMPARE(marking.elsewhere.load(), 0);
}

// Checks that emulated pulses, the project's TR and the keeping in step take effect together, by
// reading the pulses and slide times from the log.
void TestRunControl::scannerPreferencesReachTheRun()
{
    m_core->preferences()->setEmulateScannerPulses(true);
    m_core->preferences()->setKeepSlidesInStep(true);
    m_core->timeline()->editCurrentProjectTRDuration(50);
    for (int i = 0; i < 3; ++i)
        m_core->timeline()->addSlideToTimeLine(m_plainPath);

    // Nobody presses the start key: the emulator's first pulse releases the run.
    m_core->run()->startAdministration(false);
    QTRY_VERIFY(m_core->run()->running());
    QVERIFY(finishRun());

    const QVector<ScannerPulse> pulses = m_core->logManager()->pulses();
    // Three slides of one TR span at least three pulses; more may follow before the emulator
    // stops, so there is no upper limit.
    QVERIFY(pulses.size() >= 3);
    QCOMPARE(m_core->logManager()->pulseTrMs(), 50);
    for (int i = 0; i < pulses.size(); ++i) {
        QVERIFY(pulses.at(i).emulated);
        // The interval reaches back to the pulse before, which the first one lacks.
        if (i > 0)
            QCOMPARE(scannerpulses::interval(pulses, i), qint64(50));
    }
    // In step: each slide's record is its planned place in the run.
    for (int i = 0; i < 3; ++i) {
        // Start and end must match the plan exactly: with 50 ms per TR the slides cover 0 to 50,
        // 50 to 100 and 100 to 150.
        const InfoLog* record = qobject_cast<Slide*>(m_core->runtimeSlides().at(i).value<QObject*>())->infoLog();
        QCOMPARE(record->startTime(), qint64(50 * i));
        QCOMPARE(record->endTime(), qint64(50 * (i + 1)));
    }
}

namespace {

// The runs kept in a folder, by their "_log.json".
QStringList keptRuns(const QString& folder)
{
    // A folder that does not exist yet gives an empty list, so this can be called before the first
    // run is kept.
    return QDir(folder).entryList({QStringLiteral("*_log.json")}, QDir::Files, QDir::Name);
}

} // namespace

// The first column tells how the run ends and also its kind: "end" is a preview, the other two are
// real runs. The second tells whether the project was saved to a file, which decides the folder
// and the name of the log.
void TestRunControl::everyRunKeepsItsLog_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<bool>("named");
    QTest::newRow("preview to its end") << "end" << true;
    QTest::newRow("run stopped") << "stop" << true;
    QTest::newRow("closed during the run") << "close" << true;
    QTest::newRow("project without a file") << "end" << false;
}

void TestRunControl::everyRunKeepsItsLog()
{
    QFETCH(QString, end);
    QFETCH(bool, named);
    QTemporaryDir dir;
    // A new project has no file, which the last row relies on after the earlier rows have saved
    // theirs. The TR belongs to the project and is therefore set again afterwards.
    m_core->project()->newProject();
    m_core->timeline()->editCurrentProjectTRDuration(20);
    m_core->timeline()->addSlideToTimeLine(m_plainPath);
    const QString project = dir.filePath(QStringLiteral("study.kpx"));
    if (named)
        QVERIFY(m_core->project()->saveProject(project));
    const QString folder = m_core->run()->runLogFolder().toLocalFile();
    QCOMPARE(folder, named ? dir.filePath(QStringLiteral("Runs"))
                           : QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Runs"));
    // The folder for unsaved projects outlasts the test and may already hold runs, so the new one
    // is found by comparing with this list.
    const QStringList before = keptRuns(folder);

    const bool preview = end == QLatin1String("end");
    m_core->run()->startAdministration(preview);
    if (end == QLatin1String("end")) {
        QVERIFY(finishRun());
    } else {
        // The run is ended while it still waits for its key; even one that never got going must
        // leave a complete log.
        QTRY_VERIFY(m_core->run()->engineWaiting());
        if (end == QLatin1String("stop")) {
            m_core->run()->stopAdministration();
            QVERIFY(finishRun());
        } else {
            // What the window does when closed during a run; nothing is left to the event loop.
            m_core->clear();
        }
    }
    // Polled because the file may appear a little after the run has ended. The count must grow by
    // exactly one.
    QTRY_COMPARE(keptRuns(folder).size(), before.size() + 1);
    QString json;
    for (const QString& name : keptRuns(folder))
        if (!before.contains(name))
            json = name;
    // The files of a run share one beginning. Cutting the nine characters of "_log.json" leaves
    // it, and the checks below add the other endings.
    const QString base = folder + QLatin1Char('/') + json.left(json.size() - int(qstrlen("_log.json")));
    // The name begins with the project file's base name, "study" for study.kpx, or with "Untitled"
    // when there is none.
    QVERIFY2(QFileInfo(base).fileName().startsWith(named ? QStringLiteral("study_") : QStringLiteral("Untitled_")), qPrintable(base));
    // A run kept within the same second as an earlier one in that folder gets "_2", "_3", ...
    QCOMPARE(QFileInfo(base).fileName().contains(QRegularExpression(QStringLiteral("_preview(_\\d+)?$"))), preview);

    // The report as the debug log had it, the spreadsheet, the BIDS pair and the records.
    QFile report(base + QStringLiteral("_report.txt"));
    QVERIFY(report.open(QIODevice::ReadOnly));
    QVERIFY(report.readAll().startsWith("******************************* REPORT"));
    QVERIFY(vorelian_test::readWorkbook(base + QStringLiteral(".xlsx")).ok);
    QVERIFY(QFile::exists(base + QStringLiteral("_events.tsv")));
    QVERIFY(QFile::exists(base + QStringLiteral("_events.json")));
    QVariantMap run;
    QString error;
    QVERIFY2(runlogfiles::readRecords(base + QStringLiteral("_log.json"), &run, &error), qPrintable(error));
    QCOMPARE(run.value(QStringLiteral("slideList")).toList().size(), 1);
    // The log window opens it by its URL.
    const QVariantMap opened = m_core->run()->readRunLog(QUrl::fromLocalFile(base + QStringLiteral("_log.json")).toString());
    QCOMPARE(opened.value(QStringLiteral("slideList")).toList().size(), 1);
}

void TestRunControl::nextRunKeepsThePreviousLog()
{
    QTemporaryDir dir;
    m_core->project()->newProject();
    m_core->timeline()->editCurrentProjectTRDuration(20);
    m_core->timeline()->addSlideToTimeLine(m_plainPath);
    QVERIFY(m_core->project()->saveProject(dir.filePath(QStringLiteral("twice.kpx"))));
    const QString folder = m_core->run()->runLogFolder().toLocalFile();

    // The second run deletes the first one's copies and records as it starts.
    m_core->run()->startAdministration(true);
    QVERIFY(finishRun());
    // Started at once, so both runs can fall within the same second and still have to end up in
    // two files.
    m_core->run()->startAdministration(true);
    QVERIFY(finishRun());
    QTRY_COMPARE(keptRuns(folder).size(), 2);
    for (const QString& name : keptRuns(folder)) {
        QVariantMap run;
        QString error;
        QVERIFY(runlogfiles::readRecords(folder + QLatin1Char('/') + name, &run, &error));
        // One slide in each file shows that the first log was neither emptied nor mixed with the
        // second.
        QCOMPARE(run.value(QStringLiteral("slideList")).toList().size(), 1);
    }
}

void TestRunControl::unreadableRunIsAnnounced()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("gone_log.json"));
    QSignalSpy failed(m_core, &ApplicationCore::operationFailed);
    // Must be set up before the call. Qt Test also fails the test if the announced warning does
    // not appear, so this checks the message as well as silencing it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Cannot open the run .*gone_log\\.json")));
    // A failed read returns an empty map, and the signal carries the reason with the file's path.
    QVERIFY(m_core->run()->readRunLog(QUrl::fromLocalFile(missing).toString()).isEmpty());
    QCOMPARE(failed.count(), 1);
    QVERIFY2(failed.first().first().toString().startsWith(QStringLiteral("Cannot open the run ") + missing),
             qPrintable(failed.first().first().toString()));
}

// The include that follows brings in the meta-object code, which a Q_OBJECT class defined in a
// .cpp file needs in that same file.
VORELIAN_TEST_MAIN(TestRunControl)
#include "tst_runcontrol.moc"
