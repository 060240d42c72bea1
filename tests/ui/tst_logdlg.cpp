/*
 * Runs a one-slide timeline once and checks how the log window draws, exports and reopens its
 * records. initTestCase() prepares the slide and the response box; the first test to call run()
 * does the run, and later ones reuse its records as long as the log has slides. Each test gets a
 * window of its own, so openLog() is called anew. Order counts, and Qt Test follows the
 * declarations: the first test needs a log that is still empty, and the last one empties it.
 * Expected bar positions are computed from the records, and exports are read back from their
 * files.
 */
#include "backgroundtask.h"
#include "library/mediaarchive.h"
#include "library/slidelibrary.h"
#include "logs/logmanager.h"
#include "model/containerelement.h"
#include "model/generictaggableobject.h"
#include "model/infolog.h"
#include "model/slide.h"
#include "model/templateslide.h"
#include "project/currentproject.h"
#include "project/timeline.h"
#include "run/runcontrol.h"
#include "run/runtimeengine.h"
#include "testmain.h"
#include "ui/interfacetest.h"
#include "ui/urlcatcher.h"
#include "util/preferences.h"
#include "xlsxreader.h"

#include <QImage>
#include <QTemporaryDir>

using vorelian_test::MainWindowHarness;
using vorelian_test::recordsOf;

// The log window after a run of a slide with two images, with two buttons of a response box
// pressed through the main window.
class TestLogDlg : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void nothingBeforeARun();
    void tracksAfterARun();
    void checkBoxesHideTheirBars();
    void wheelZooms();
    void exportWritesTheWorkbook();
    void exportWritesBidsEvents();
    void earlierRunOpensFromItsFiles();

private:
    // Runs the one-slide timeline, pressing the device's two buttons during it.
    void run();
    void openLog();
    QQuickItem* item(const QString& name) const { return m_ui->item(name); }
    // Found through the header item, so the log window's contents must exist.
    QQuickWindow* logWindow() const { return item(QStringLiteral("logHeader"))->window(); }
    // An angle of 120 is one notch of a common wheel; positive turns away from the user.
    void wheel(const QString& over, int angle, Qt::KeyboardModifiers modifiers = {});
    // The divisor that turns a record's time into pixels. A smaller value draws wider bars: a
    // length of 560 takes 7 pixels at 80 and 8 at 70.
    int resolution() const { return m_ui->object(QStringLiteral("logDlg"))->property("timeLineResolution").toInt(); }
    // The records of the log's tracks, in the window's order.
    QList<QList<InfoLog*>> tracks() const;
    // The log window says what an export wrote, and shows its folder on request.
    void noticeNames(const QString& written);

    ApplicationCore* m_core = nullptr;
    QTemporaryDir m_files;
    // Path of the accepted slide, set once in initTestCase() and put on the timeline by run().
    QString m_slideFile;
    std::unique_ptr<MainWindowHarness> m_ui;
};

// Prepares what survives from test to test: two imported pictures, a slide that holds them and a
// current device with two buttons.
void TestLogDlg::initTestCase()
{
    prepareInterface();
    m_core = ApplicationCore::instance();
    QVERIFY(m_core->waitForInitialisation());
    QVERIFY(m_files.isValid());
    // A short TR keeps the run brief: two of 300 ms make 600 ms.
    m_core->timeline()->editCurrentProjectTRDuration(300);

    QImage picture(16, 16, QImage::Format_RGB32);
    QList<QUrl> images;
    for (const QString& name : {QStringLiteral("red.png"), QStringLiteral("blue.png")}) {
        // The part before the dot is a colour name that QColor understands, so "red.png" is filled
        // with red.
        picture.fill(QColor(name.section(QLatin1Char('.'), 0, 0)));
        QVERIFY(picture.save(m_files.filePath(name)));
        images.append(QUrl::fromLocalFile(m_files.filePath(name)));
    }
    m_core->images()->importMedia(images);
    QCOMPARE(m_core->images()->shownItems().size(), 2);

    // Two TRs; the images share one container, one after the other.
    auto* slide = m_core->library()->tempSlide();
    slide->setTrCount(2);
    slide->setStimulus(true);
    // Null for the first picture. The container which that call returns is then passed with the
    // second, so both end up in the same one.
    ContainerElement* container = nullptr;
    for (QObject* o : m_core->images()->shownItems()) {
        auto* image = qobject_cast<GenericTaggableObject*>(o);
        QObject* added = slide->addImage(image->sourcePath(), image->name(), image->originalFileName(), image->md5(),
                                         10, 10, container);
        if (!container)
            container = qobject_cast<ContainerElement*>(added);
    }
    QVERIFY(container);
    container->setFixedTimes(true);
    // The slide's path is read only after this task has succeeded, since accepting the slide is
    // what puts it among the templates.
    QVERIFY(vorelian_test::runTask(m_core, [&] { m_core->library()->acceptTempSlide(QStringLiteral("faces")); }));
    m_slideFile = qobject_cast<TemplateSlide*>(m_core->library()->templateSlides().first())->sourcePath();

    // Button 1 has a name and button 2 has none, so the labels and exports below cover both cases.
    m_core->run()->addUserInputDevice(QStringLiteral("Box"), {QStringLiteral("1@@-@@Left"), QStringLiteral("2@@-@@")});
    m_core->run()->setCurrentUserDevice(QStringLiteral("Box"));
}

// Loads the window right away, because run() sends its keys through it.
void TestLogDlg::init()
{
    m_ui = std::make_unique<MainWindowHarness>();
    QVERIFY(m_ui->load());
}

void TestLogDlg::cleanup()
{
    m_ui.reset();
}

// Waits for the engine at each stage in place of fixed delays: until it wants the start key, until
// the first slide is on, and until it has reported the end.
void TestLogDlg::run()
{
    // Records from an earlier test are reused, which also keeps the effective times below from
    // being set a second time.
    if (!m_core->logManager()->slideList().isEmpty())
        return;
    m_core->project()->newProject();
    // Set again after newProject(), so that the run does not depend on the duration a new project
    // starts with.
    m_core->timeline()->editCurrentProjectTRDuration(300);
    m_core->timeline()->addSlideToTimeLine(m_slideFile);
    RunTimeEngine* engine = m_core->run()->engine();
    // The engine resets the log at the start and reports at the very end, after the run.
    QSignalSpy arranged(m_core->logManager(), &LogManager::slideListChanged);
    m_core->run()->startAdministration(false);
    QVERIFY(vorelian_test::waitUntil([&] { return m_core->run()->engineWaiting(); }));
    m_ui->keyClick(m_core->preferences()->waitKey());
    // Keys pressed before the clock runs or outside the first slide would not test presses during
    // a slide.
    QVERIFY(vorelian_test::waitUntil([&] { return engine->currentMsec() > 0 && engine->currentRuntimeIndex() == 0; }));
    // Button 2 goes first although its track comes last in the window, so the order of tracks
    // cannot be the order of presses. Two presses of 60 ms with 30 ms after each take about 180
    // ms, well inside the run of 600.
    for (int key : {int(Qt::Key_2), int(Qt::Key_1)}) {
        m_ui->keyPress(key);
        QTest::qWait(60);
        m_ui->keyRelease(key);
        QTest::qWait(30);
    }
    QVERIFY(vorelian_test::waitUntil([&] { return arranged.count() == 2; }, 10000));
    QCoreApplication::processEvents();
    QVERIFY(m_core->logManager()->totalDuration() > 0);

    // What the run window stamps when a slide or picture shows; this test runs without it.
    QList<InfoLog*> shown = recordsOf(m_core->logManager()->slideList());
    for (const QVariant& track : m_core->logManager()->mediaList())
        shown += recordsOf(track);
    for (InfoLog* record : shown) {
        // Type 2 marks the button presses, which get no effective times here and whose effective
        // bar must stay hidden.
        if (record->logSourceType() == 2)
            continue;
        // Different offsets make the planned and the effective bar differ in place and length: 0
        // to 300 becomes 3 to 301. A bar drawn from the wrong pair of times then fails.
        record->setEffectiveStartTime(record->startTime() + 3);
        record->setEffectiveEndTime(record->endTime() + 1);
    }
}

// Calls the window's own function by name and waits until the window is active, which the key
// presses in wheelZooms() rely on.
void TestLogDlg::openLog()
{
    QObject* dialog = m_ui->object(QStringLiteral("logDlg"));
    QVERIFY(dialog);
    QVERIFY(QMetaObject::invokeMethod(dialog, "present"));
    QVERIFY(m_ui->waitShown(QStringLiteral("logHeader")));
    QVERIFY(QTest::qWaitForWindowActive(logWindow()));
}

// Buttons are filed under their IDs, so "1" is the track labelled "Left". The order must match the
// labels in tracksAfterARun(), as the index doubles as the number in the item names.
QList<QList<InfoLog*>> TestLogDlg::tracks() const
{
    const QVariantMap media = m_core->logManager()->mediaList();
    return {recordsOf(media.value(QStringLiteral("blue.png"))), recordsOf(media.value(QStringLiteral("red.png"))),
            recordsOf(media.value(QStringLiteral("1"))), recordsOf(media.value(QStringLiteral("2")))};
}

void TestLogDlg::wheel(const QString& over, int angle, Qt::KeyboardModifiers modifiers)
{
    QQuickItem* target = item(over);
    QVERIFY(target);
    // In the middle across but 10 pixels from the top, a point inside the item even if its lower
    // part lies outside the window.
    const QPointF at = target->mapToScene(QPointF(target->width() / 2, 10));
    // The angle goes into the vertical delta in eighths of a degree, so 120 is 15 degrees. The
    // pixel delta stays empty.
    QWheelEvent event(at, target->window()->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, angle), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target->window(), &event);
    QCoreApplication::processEvents();
}

void TestLogDlg::nothingBeforeARun()
{
    QVERIFY(m_core->logManager()->mediaList().isEmpty());
    openLog();
    QVERIFY(!item(QStringLiteral("exportXlsxButton"))->isEnabled());
    // Items for tracks and slides are made from the records; without any, the lookup gives null.
    QVERIFY(!item(QStringLiteral("logTrackTile_0")));
    QVERIFY(!item(QStringLiteral("logSlideBlock_0")));
}

// Compares labels, bars and rows with the records themselves, so no run time has to be known in
// advance.
void TestLogDlg::tracksAfterARun()
{
    run();
    openLog();
    QVERIFY(item(QStringLiteral("exportXlsxButton"))->isEnabled());

    // The media by name, then the buttons, named where they have a name.
    const QStringList labels{QStringLiteral("blue.png"), QStringLiteral("red.png"), QStringLiteral("Left"), QStringLiteral("2")};
    for (int i = 0; i < labels.size(); ++i)
        QCOMPARE(m_ui->object(QStringLiteral("logTrackLabel_%1").arg(i))->property("text").toString(), labels.at(i));
    QVERIFY(!item(QStringLiteral("logTrackTile_4")));

    // Bars at the records' times over the resolution, tracks level with their tiles.
    const QList<QList<InfoLog*>> records = tracks();
    for (int t = 0; t < records.size(); ++t) {
        // Each picture is shown once and each button pressed once, so a bar's second index is 0
        // throughout.
        QCOMPARE(records.at(t).size(), 1);
        InfoLog* record = records.at(t).first();
        QQuickItem* planned = item(QStringLiteral("plannedBar_%1_0").arg(t));
        // 80 is the resolution the window opens with, written with a decimal point to keep the
        // fraction: 300 / 80.0 is 3.75.
        QCOMPARE(planned->x(), record->startTime() / 80.0);
        QCOMPARE(planned->width(), record->deltaTime() / 80.0);
        QVERIFY(planned->isVisible());
        QQuickItem* effective = item(QStringLiteral("effectiveBar_%1_0").arg(t));
        if (record->logSourceType() == 2) {
            QVERIFY(!effective->isVisible());
        } else {
            QCOMPARE(effective->x(), record->effectiveStartTime() / 80.0);
            QCOMPARE(effective->width(), record->effectiveDeltaTime() / 80.0);
        }
        // Tile and row have different parents, so their tops are compared in the scene, and polled
        // until the layout has settled.
        QTRY_COMPARE(item(QStringLiteral("logTrackRow_%1").arg(t))->mapToScene(QPointF()).y(),
                     item(QStringLiteral("logTrackTile_%1").arg(t))->mapToScene(QPointF()).y());
    }
    InfoLog* slide = recordsOf(m_core->logManager()->slideList()).first();
    // The slide's block is placed by its effective times, not by the planned ones.
    QCOMPARE(item(QStringLiteral("logSlideBlock_0"))->x(), slide->effectiveStartTime() / 80.0);
    QCOMPARE(item(QStringLiteral("logSlideBlock_0"))->width(), slide->effectiveDeltaTime() / 80.0);
}

void TestLogDlg::checkBoxesHideTheirBars()
{
    run();
    openLog();
    QQuickItem* planned = item(QStringLiteral("plannedBar_0_0"));
    QQuickItem* effective = item(QStringLiteral("effectiveBar_0_0"));
    // With both kinds shown, a track of 50 is halved: planned from 0 to 25, effective from 25 on.
    // A kind shown alone moves to the top and takes the full 50.
    QCOMPARE(planned->height(), 25.0);
    QCOMPARE(effective->y(), 25.0);

    QVERIFY(m_ui->click(QStringLiteral("viewPlannedBox")));
    QVERIFY(!planned->isVisible());
    QVERIFY(effective->isVisible());
    QCOMPARE(effective->y(), 0.0);
    QCOMPARE(effective->height(), 50.0);

    QVERIFY(m_ui->click(QStringLiteral("viewPlannedBox")));
    QVERIFY(m_ui->click(QStringLiteral("viewEffectiveBox")));
    QVERIFY(planned->isVisible());
    QVERIFY(!effective->isVisible());
    QCOMPARE(planned->height(), 50.0);
    QVERIFY(m_ui->click(QStringLiteral("viewEffectiveBox")));
}

// Leaves the zoom where it began after each part, so that each check starts from the same
// resolution.
void TestLogDlg::wheelZooms()
{
    run();
    openLog();
    InfoLog* red = tracks().at(1).first();
    QQuickItem* bar = item(QStringLiteral("plannedBar_1_0"));
    const int start = resolution();

    // Over the ruler the wheel zooms in and out by the timeline's steps.
    wheel(QStringLiteral("logRulerWheel"), 120);
    QCOMPARE(resolution(), start - 10);
    QCOMPARE(bar->width(), red->deltaTime() / double(start - 10));
    wheel(QStringLiteral("logRulerWheel"), -120);
    QCOMPARE(resolution(), start);

    // Over the tracks it zooms only while Ctrl is held.
    wheel(QStringLiteral("logTrackWheel"), 120);
    QCOMPARE(resolution(), start);
    // A real key press, since the window keeps its own note of Ctrl in ctrlHeld and changes the
    // cursor by it.
    QTest::keyPress(logWindow(), Qt::Key_Control);
    QVERIFY(m_ui->object(QStringLiteral("logDlg"))->property("ctrlHeld").toBool());
    QCOMPARE(item(QStringLiteral("logTrackWheel"))->cursor().shape(), Qt::SizeHorCursor);
    wheel(QStringLiteral("logTrackWheel"), 120, Qt::ControlModifier);
    QCOMPARE(resolution(), start - 10);
    QTest::keyRelease(logWindow(), Qt::Key_Control);
    // With Ctrl released the notch is ignored, so the ruler has to undo the last step.
    wheel(QStringLiteral("logTrackWheel"), -120);
    QCOMPARE(resolution(), start - 10);
    wheel(QStringLiteral("logRulerWheel"), -120);
    QCOMPARE(resolution(), start);
}

void TestLogDlg::exportWritesTheWorkbook()
{
    run();
    // The file dialog opens in the folder used last. Canonical paths are compared because the
    // temporary folder may be reached through a symbolic link.
    m_core->preferences()->setLastUsedPath(QUrl::fromLocalFile(m_files.path()));
    openLog();
    QVERIFY(m_ui->click(QStringLiteral("exportXlsxButton")));
    QFileDialog* dialog = m_ui->fileDialog();
    QVERIFY(dialog);
    QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(m_files.path()).canonicalPath());
    QCOMPARE(dialog->nameFilters(), (QStringList{QStringLiteral("xlsx files (*.xlsx)"), QStringLiteral("All files (*)")}));
    // A name typed without a suffix gets ".xlsx".
    QVERIFY(m_ui->chooseFile(m_files.filePath(QStringLiteral("run 1"))));
    const QString written = m_files.filePath(QStringLiteral("run 1.xlsx"));

    QVERIFY(vorelian_test::waitUntil([&] { return QFile::exists(written); }));
    noticeNames(QStringLiteral("run 1.xlsx"));

    const vorelian_test::Workbook book = vorelian_test::readWorkbook(written);
    QVERIFY(book.ok);
    QCOMPARE(book.sheets, (QStringList{QStringLiteral("Log"), QStringLiteral("Pulses")}));
    // The header, the two pictures and the two presses.
    QCOMPARE(book.rows.size(), 5);
    QStringList names;
    for (int i = 1; i < book.rows.size(); ++i)
        names.append(book.rows.at(i).at(1) + QLatin1Char(' ') + book.rows.at(i).at(3));
    // Sorted, so that the check covers which rows are there and not the order they were written
    // in.
    names.sort();
    QCOMPARE(names, (QStringList{QStringLiteral("Image blue.png"), QStringLiteral("Image red.png"),
                                 QStringLiteral("Input 2"), QStringLiteral("Input Left")}));

    // The start key that released the run is its one scanner pulse.
    const vorelian_test::Workbook pulses = vorelian_test::readWorkbook(written, 2);
    QVERIFY(pulses.ok);
    QCOMPARE(pulses.rows.size(), 2);
    QCOMPARE(pulses.rows.at(1).at(0), QStringLiteral("1"));
    QCOMPARE(pulses.rows.at(1).at(3), QStringLiteral("scanner"));
}

void TestLogDlg::noticeNames(const QString& written)
{
    const QString name = QStringLiteral("logExportNotice");
    QVERIFY(m_ui->waitShown(name));
    QVERIFY(m_ui->object(name + QStringLiteral("_text"))->property("text").toString().contains(written));
    {
        // The inner scope ends the catcher before the notice is closed, so it covers this one
        // click.
        vorelian_test::UrlCatcher catcher;
        QVERIFY(m_ui->click(name + QStringLiteral("_showFolder")));
        QCOMPARE(catcher.urls, QList<QUrl>{QUrl::fromLocalFile(m_files.path())});
    }
    QVERIFY(m_ui->click(name + QStringLiteral("_close")));
    QVERIFY(!m_ui->isShown(name));
}

void TestLogDlg::exportWritesBidsEvents()
{
    run();
    m_core->preferences()->setLastUsedPath(QUrl::fromLocalFile(m_files.path()));
    openLog();
    QQuickItem* button = item(QStringLiteral("exportBidsButton"));
    QVERIFY(button->isEnabled());
    // The tool bar holds both exports beside the check boxes.
    QVERIFY(button->mapToScene(QPointF(button->width(), 0)).x() <= logWindow()->width() - 10);
    QVERIFY(item(QStringLiteral("exportXlsxButton"))->mapToScene(QPointF()).x()
            >= item(QStringLiteral("viewEffectiveBox"))->mapToScene(QPointF(item(QStringLiteral("viewEffectiveBox"))->width(), 0)).x());
    QVERIFY(m_ui->click(QStringLiteral("exportBidsButton")));
    QFileDialog* dialog = m_ui->fileDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Export to BIDS events"));
    QVERIFY(m_ui->chooseFile(m_files.filePath(QStringLiteral("sub-01_task-faces"))));
    const QString tsv = m_files.filePath(QStringLiteral("sub-01_task-faces_events.tsv"));
    QVERIFY(vorelian_test::waitUntil([&] { return QFile::exists(tsv); }));
    QVERIFY(QFile::exists(m_files.filePath(QStringLiteral("sub-01_task-faces_events.json"))));
    noticeNames(QStringLiteral("sub-01_task-faces_events.tsv and its .json"));

    QFile file(tsv);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Empty parts are skipped because the line end after the last row would otherwise count as one
    // more line.
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(lines.takeFirst().startsWith(QStringLiteral("onset\tduration\ttrial_type\t")));
    // The slide, its two pictures and the two presses, each timed from the releasing pulse.
    QCOMPARE(lines.size(), 5);
    QStringList kinds;
    for (const QString& line : lines) {
        const QStringList cells = line.split(QLatin1Char('\t'));
        QVERIFY2(cells.at(0).toDouble() >= 0, qPrintable(line));
        // A press is named in column 8, a stimulus in column 4. The slide has no file to name
        // there and gives "stimulus n/a".
        kinds.append(cells.at(2) + QLatin1Char(' ') + (cells.at(2) == QLatin1String("response") ? cells.at(8) : cells.at(4)));
    }
    kinds.sort();
    QCOMPARE(kinds, (QStringList{QStringLiteral("response 2"), QStringLiteral("response Left"), QStringLiteral("stimulus blue.png"),
                                 QStringLiteral("stimulus n/a"), QStringLiteral("stimulus red.png")}));
}

void TestLogDlg::earlierRunOpensFromItsFiles()
{
    run();
    // The run kept its files on its own, in the folder of runs of its project (it has no file).
    const QString folder = m_core->run()->runLogFolder().toLocalFile();
    QStringList kept;
    // Polled because the files may be written after the run has ended. Sorting by time puts the
    // newest first, so kept.first() is the latest run.
    QVERIFY(vorelian_test::waitUntil([&] {
        kept = QDir(folder).entryList({QStringLiteral("*_log.json")}, QDir::Files, QDir::Time);
        return !kept.isEmpty();
    }));
    // The next run empties the log the window shows.
    m_core->logManager()->resetRun();
    openLog();
    QVERIFY(!item(QStringLiteral("logTrackTile_0")));

    QVERIFY(m_ui->click(QStringLiteral("earlierRunsButton")));
    QFileDialog* dialog = m_ui->fileDialog();
    QVERIFY(dialog);
    QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(folder).canonicalPath());
    QVERIFY(m_ui->chooseFile(folder + QLatin1Char('/') + kept.first()));
    QVERIFY(m_ui->waitShown(QStringLiteral("earlierRunName")));
    // The shown name is the file name without its ending: "abc_log.json" gives "abc".
    QCOMPARE(item(QStringLiteral("earlierRunName"))->property("text").toString(),
             kept.first().left(kept.first().size() - int(qstrlen("_log.json"))));
    // The pictures, then the buttons by their names, as for the run itself.
    QStringList labels;
    for (int i = 0; i < 4; ++i)
        labels.append(item(QStringLiteral("logTrackLabel_%1").arg(i))->property("text").toString());
    QCOMPARE(labels, (QStringList{QStringLiteral("blue.png"), QStringLiteral("red.png"), QStringLiteral("Left"),
                                  QStringLiteral("2")}));
    QVERIFY(m_ui->isShown(QStringLiteral("plannedBar_0_0")));
    // Its exports are in its folder already; "Last Run" goes back to the log of the last run.
    QVERIFY(!m_ui->isShown(QStringLiteral("exportXlsxButton")));
    QQuickItem* last = item(QStringLiteral("lastRunButton"));
    QVERIFY(last->mapToScene(QPointF(last->width(), 0)).x() <= logWindow()->width() - 10);
    QVERIFY(m_ui->click(QStringLiteral("lastRunButton")));
    QVERIFY(m_ui->waitShown(QStringLiteral("exportXlsxButton")));
    // No tracks again: the window is back at the current log, which resetRun() emptied, and has
    // not kept those of the opened file.
    QVERIFY(!item(QStringLiteral("logTrackTile_0")));
}

VORELIAN_TEST_MAIN(TestLogDlg)
#include "tst_logdlg.moc"
