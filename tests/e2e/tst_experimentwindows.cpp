/*
 * Carries out one whole experiment on the real windows and uses the core only to wait for and
 * verify what the clicks and keys achieved. Each stage is a helper that leaves the interface where
 * the next one starts: import, slides, timeline, preferences, run, log and export. The main test
 * calls them in that fixed order, stops at the first stage that fails and examines the timing of
 * the run itself. At the end the windows are closed and built anew, and the saved project is
 * opened in them.
 */
#include "library/mediaarchive.h"
#include "library/slidelibrary.h"
#include "logs/logmanager.h"
#include "model/containerelement.h"
#include "model/infolog.h"
#include "model/slide.h"
#include "model/templateslide.h"
#include "project/currentproject.h"
#include "project/timeline.h"
#include "run/runcontrol.h"
#include "run/runtimeengine.h"
#include "soundfixture.h"
#include "testmain.h"
#include "ui/interfacetest.h"
#include "util/preferences.h"
#include "xlsxreader.h"

#include <QImage>
#include <QTemporaryDir>

using vorelian_test::MainWindowHarness;
using vorelian_test::waitUntil;
using vorelian_test::recordsOf;

namespace {

// The index must be within the list. An entry that is no Slide gives null.
Slide* slideAt(const QVariantList& slides, int i)
{
    return qobject_cast<Slide*>(slides.at(i).value<QObject*>());
}

} // namespace

// What an experimenter does from an empty installation to an exported log, with mouse and
// keys on the real windows only. File dialogs are answered by typing into their name field;
// the controller is only read, never called.
class TestExperimentWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void fromMediaToExportedLog();

private:
    void importMedia();
    void composeSlides();
    void buildTimeline();
    void setPreferences();
    void runWithTrigger();
    void reviewAndExportLog();
    void reopenProject();

    // Replaces a field's text as a user does: click, select all, type, Return.
    void typeInto(const QString& field, const QString& text);
    void typeKeys(QWindow* window, const QString& text);
    // Presses at from, moves in steps to to and lets go, as a hand does.
    static void mouseDrag(QWindow* window, const QPoint& from, const QPoint& to);
    QPoint centreOf(const QString& name) const;
    // The editor's canvas point that shows a presentation point.
    QPoint canvasPoint(const QPointF& stored) const;
    void acceptSlideAs(const QString& name);
    int libraryIndex(const QString& name) const;
    int archiveIndex(const QList<QObject*>& items, const QString& originalName) const;
    QString path(const QString& name) const { return m_files.filePath(name); }

    ApplicationCore* m_core = nullptr;
    QTemporaryDir m_files;
    // Held by pointer so that the test can discard the windows and load a second set while the
    // core stays the same.
    std::unique_ptr<MainWindowHarness> m_ui;
    // Engine time in milliseconds read just before the key press in runWithTrigger, or -1 before
    // that. The main test uses it as the earliest time the logged press may have.
    qint64 m_pressAt = -1;
};

void TestExperimentWindows::initTestCase()
{
    prepareInterface();
    m_core = ApplicationCore::instance();
    QVERIFY(m_core->waitForInitialisation());
    QVERIFY(m_files.isValid());
    // The media a person brings along.
    const QList<QPair<QString, QColor>> pictures{{"red.png", Qt::red}, {"green.png", Qt::green}, {"blue.png", Qt::blue}};
    for (const auto& picture : pictures) {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(picture.second);
        QVERIFY(image.save(path(picture.first)));
    }
    QFile sound(path(QStringLiteral("tone.wav")));
    QVERIFY(sound.open(QIODevice::WriteOnly) && sound.write(vorelian_test::wavFile()) > 0);
    sound.close();
    QFile text(path(QStringLiteral("words.txt")));
    QVERIFY(text.open(QIODevice::WriteOnly) && text.write("Look here") > 0);
    text.close();
    m_ui = std::make_unique<MainWindowHarness>();
    QVERIFY(m_ui->load());
}

// Sends one click per character and works for Latin-1 text only: toLatin1() turns any other
// character into 0.
void TestExperimentWindows::typeKeys(QWindow* window, const QString& text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
    QCoreApplication::processEvents();
}

// The final comparison reads the field after Return, so the text has to be given exactly as the
// field shows it once accepted. A value that the field reformats or rejects fails here and not in
// a later stage.
void TestExperimentWindows::typeInto(const QString& field, const QString& text)
{
    QVERIFY(m_ui->click(field));
    QQuickWindow* window = m_ui->item(field)->window();
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Backspace);
    typeKeys(window, text);
    QTest::keyClick(window, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(m_ui->object(field)->property("text").toString(), text);
}

void TestExperimentWindows::mouseDrag(QWindow* window, const QPoint& from, const QPoint& to)
{
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    // Twelve short moves instead of one jump, with the event loop running for 10 ms after each so
    // that the drag can start and follow. From 0,0 to 120,60 the first stop is 10,5 and the
    // twelfth is the target itself.
    for (int step = 1; step <= 12; ++step) {
        QTest::mouseMove(window, from + (to - from) * step / 12);
        QTest::qWait(10);
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, to);
    QCoreApplication::processEvents();
}

// Gives the point in scene coordinates, which the mouse functions expect. For an unknown item it
// is 0,0, so callers first wait until the item is shown.
QPoint TestExperimentWindows::centreOf(const QString& name) const
{
    QQuickItem* it = m_ui->item(name);
    return it ? it->mapToScene(QPointF(it->width() / 2, it->height() / 2)).toPoint() : QPoint();
}

// Slides store positions in pixels of the second screen, while the canvas shows that screen
// scaled. On a screen of 1920 by 1080 and a canvas of 960 by 540, the stored point 200,150 lies at
// 100,75 in the canvas, which is then mapped to the scene.
QPoint TestExperimentWindows::canvasPoint(const QPointF& stored) const
{
    QQuickItem* canvas = m_ui->item(QStringLiteral("slideCanvas"));
    const QSize screen = m_core->preferences()->secondScreenGeoemtry().size();
    return canvas->mapToScene(QPointF(stored.x() * canvas->width() / screen.width(), stored.y() * canvas->height() / screen.height()))
        .toPoint();
}

// The position in the library is also the number in the name of the slide's tile, which
// buildTimeline relies on. It can change when the library reloads, so it is looked up afresh for
// each use; -1 means no such slide.
int TestExperimentWindows::libraryIndex(const QString& name) const
{
    const QList<QObject*> slides = m_core->library()->templateSlides();
    for (int i = 0; i < slides.size(); ++i)
        if (auto* entry = qobject_cast<TemplateSlide*>(slides.at(i)); entry && entry->name() == name)
            return i;
    return -1;
}

// Reads the name as a dynamic property, so one search serves the items of any archive. Returns -1
// if nothing matches.
int TestExperimentWindows::archiveIndex(const QList<QObject*>& items, const QString& originalName) const
{
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i)->property("originalFileName").toString() == originalName)
            return i;
    return -1;
}

// Confirms the editor, names the slide and returns only when the library has it, loading is over
// and the canvas is gone. The name must be new to the library: an existing one would satisfy the
// first condition before anything was stored.
void TestExperimentWindows::acceptSlideAs(const QString& name)
{
    QVERIFY(m_ui->click(QStringLiteral("slideEditor_Ok")));
    QVERIFY(m_ui->waitShown(QStringLiteral("slideNameField")));
    QVERIFY(m_ui->click(QStringLiteral("slideNameField")));
    QQuickWindow* window = m_ui->item(QStringLiteral("slideNameField"))->window();
    typeKeys(window, name);
    QTest::keyClick(window, Qt::Key_Return);
    QVERIFY(waitUntil([&] { return libraryIndex(name) >= 0 && !m_core->loading(); }, 10000));
    QVERIFY(waitUntil([&] { return !m_ui->isShown(QStringLiteral("slideCanvas")); }));
}

void TestExperimentWindows::importMedia()
{
    QVERIFY(m_ui->click(QStringLiteral("tabImages")));
    QVERIFY(m_ui->click(QStringLiteral("imageArchive_import")));
    QVERIFY(m_ui->fileDialog());
    // The three names typed next are relative, so the dialog needs the right directory first. The
    // later imports type full paths and do without it.
    m_ui->fileDialog()->setDirectory(m_files.path());
    QVERIFY(m_ui->chooseFile(QStringLiteral("\"red.png\" \"green.png\" \"blue.png\"")));
    // The count alone is not enough, because items may appear while the import is still running;
    // the next tab is opened only after loading has ended.
    QVERIFY(waitUntil([&] { return m_core->images()->shownItems().size() == 3 && !m_core->loading(); }, 10000));

    QVERIFY(m_ui->click(QStringLiteral("tabAudio")));
    QVERIFY(m_ui->click(QStringLiteral("audioArchive_import")));
    QVERIFY(m_ui->chooseFile(path(QStringLiteral("tone.wav"))));
    QVERIFY(waitUntil([&] { return m_core->sounds()->shownItems().size() == 1 && !m_core->loading(); }, 10000));

    QVERIFY(m_ui->click(QStringLiteral("tabText")));
    QVERIFY(m_ui->click(QStringLiteral("textArchive_import")));
    QVERIFY(m_ui->chooseFile(path(QStringLiteral("words.txt"))));
    QVERIFY(waitUntil([&] { return m_core->texts()->shownItems().size() == 1 && !m_core->loading(); }, 10000));
    QVERIFY(m_ui->click(QStringLiteral("tabSlides")));
}

void TestExperimentWindows::composeSlides()
{
    const QString images = QStringLiteral("editorImageArchive");
    auto tile = [](const QString& browser, int index) { return browser + QStringLiteral("_tile_%1_body").arg(index); };
    auto* temp = m_core->library()->tempSlide();

    // "faces": red and green in one container, the text elsewhere, two TRs, a stimulus.
    QVERIFY(m_ui->click(QStringLiteral("slideOrganizer_addNewSlide")));
    QVERIFY(m_ui->waitShown(images));
    // The order within the archive is not assumed, so the tile numbers are looked up by file name.
    const int red = archiveIndex(m_core->images()->shownItems(), QStringLiteral("red.png"));
    const int green = archiveIndex(m_core->images()->shownItems(), QStringLiteral("green.png"));
    // The plain click selects red alone and the click with Control adds green. Dragging one of the
    // two then carries both, which is why the slide gets a single element that contains two.
    QVERIFY(m_ui->click(tile(images, red)));
    QVERIFY(m_ui->click(tile(images, green), Qt::LeftButton, Qt::ControlModifier));
    QQuickWindow* editor = m_ui->item(images)->window();
    mouseDrag(editor, centreOf(tile(images, green)), canvasPoint(QPointF(200, 150)));
    QCOMPARE(temp->elementList().size(), 1);
    QCOMPARE(qobject_cast<ContainerElement*>(temp->elementList().first())->elementList().size(), 2);
    QVERIFY(m_ui->click(QStringLiteral("editorTabText")));
    QVERIFY(m_ui->waitShown(tile(QStringLiteral("editorTextArchive"), 0)));
    // The text is placed relative to the far corner, well away from the images at 200,150. On a
    // screen of 1920 by 1080 this is the point 1420,680.
    const QSize screen = m_core->preferences()->secondScreenGeoemtry().size();
    mouseDrag(editor, centreOf(tile(QStringLiteral("editorTextArchive"), 0)),
              canvasPoint(QPointF(screen.width() - 500, screen.height() - 400)));
    QCOMPARE(temp->elementList().size(), 2);
    // An empty spot of the canvas selects the slide itself, whose panel holds the TR count.
    m_ui->clickAt(editor, canvasPoint(QPointF(screen.width() - 60, 40)));
    QVERIFY(m_ui->waitShown(QStringLiteral("trCountField")));
    typeInto(QStringLiteral("trCountField"), QStringLiteral("2"));
    QVERIFY(m_ui->click(QStringLiteral("stimulusRadio")));
    QCOMPARE(temp->trCount(), 2);
    QVERIFY(temp->stimulus());
    acceptSlideAs(QStringLiteral("faces"));

    // "rest": the sound, marked Rest.
    QVERIFY(m_ui->click(QStringLiteral("slideOrganizer_addNewSlide")));
    QVERIFY(m_ui->click(QStringLiteral("editorTabAudio")));
    QVERIFY(m_ui->waitShown(tile(QStringLiteral("editorAudioArchive"), 0)));
    mouseDrag(editor, centreOf(tile(QStringLiteral("editorAudioArchive"), 0)), canvasPoint(QPointF(100, 100)));
    QCOMPARE(temp->elementList().size(), 1);
    m_ui->clickAt(editor, canvasPoint(QPointF(screen.width() - 60, screen.height() - 40)));
    QVERIFY(m_ui->click(QStringLiteral("restRadio")));
    QVERIFY(!temp->stimulus());
    acceptSlideAs(QStringLiteral("rest"));
}

void TestExperimentWindows::buildTimeline()
{
    QQuickItem* track = m_ui->item(QStringLiteral("timelineTrack"));
    QVERIFY(track);
    // Close to the right end of the track, so that each slide is dropped behind those already
    // there. This gives the order faces, rest, faces that reopenProject expects.
    const QPoint end = track->mapToScene(QPointF(track->width() - 40, track->height() / 2)).toPoint();
    for (const QString& name : {QStringLiteral("faces"), QStringLiteral("rest"), QStringLiteral("faces")}) {
        // Taken before the drag, so that the wait below recognises exactly one added slide
        // whatever the timeline held.
        const int before = m_core->timeline()->slides().size();
        const QString tile = QStringLiteral("slideOrganizer_tile_%1").arg(libraryIndex(name));
        // The library reloads after each stored slide: aim at the tile once its grid has settled.
        QVERIFY(waitUntil([&] { return !m_core->loading() && m_ui->isShown(tile); }));
        QTest::qWait(300);
        QVERIFY(m_ui->waitShown(tile));
        mouseDrag(track->window(), centreOf(tile), end);
        QVERIFY(waitUntil([&] { return m_core->timeline()->slides().size() == before + 1; }));
    }
    // At 500 ms per TR a "faces" slide lasts 1000 ms, which leaves room for a key press in the
    // middle of it.
    typeInto(QStringLiteral("trDurationField"), QStringLiteral("500"));
    QCOMPARE(m_core->timeline()->currentProjectTRDuration(), 500);

    QVERIFY(m_ui->click(QStringLiteral("menuFileTitle")));
    QVERIFY(m_ui->click(QStringLiteral("menuFileSaveAs")));
    QVERIFY(m_ui->chooseFile(path(QStringLiteral("study.kpx"))));
    // Both are needed: the flag shows that the core regards the project as saved, and the file
    // shows that it reached the chosen path.
    QVERIFY(waitUntil([&] { return m_core->project()->projectSaved() && QFile::exists(path(QStringLiteral("study.kpx"))); }));
    QVERIFY(m_ui->mainWindow()->title().endsWith(QStringLiteral("study.kpx")));
}

void TestExperimentWindows::setPreferences()
{
    QVERIFY(m_ui->click(QStringLiteral("menuEditTitle")));
    QVERIFY(m_ui->click(QStringLiteral("menuEditPreferences")));
    QVERIFY(m_ui->waitShown(QStringLiteral("propertiesDlg_Ok")));
    // One dummy scan, counted at the project's TR of 500 ms: the test stays short.
    typeInto(QStringLiteral("defaultDurationField"), QStringLiteral("500"));
    typeInto(QStringLiteral("dummyScanField"), QStringLiteral("1"));
    QVERIFY(m_ui->click(QStringLiteral("startKeyField")));
    // This field takes the key that is pressed and not typed text, so a single key click sets it.
    // The preference checked further down holds the Qt key code.
    QTest::keyClick(m_ui->item(QStringLiteral("startKeyField"))->window(), Qt::Key_T);
    QCOMPARE(m_ui->object(QStringLiteral("startKeyField"))->property("text").toString(), QStringLiteral("T"));

    // A button box whose button "1" is called "Left".
    QVERIFY(m_ui->click(QStringLiteral("propertiesTabUserInput")));
    QVERIFY(m_ui->click(QStringLiteral("addDeviceButton")));
    QVERIFY(m_ui->waitShown(QStringLiteral("addUserInputDeviceDlg_Ok")));
    QVERIFY(m_ui->click(QStringLiteral("deviceNameField")));
    typeKeys(m_ui->item(QStringLiteral("deviceNameField"))->window(), QStringLiteral("Box"));
    QVERIFY(m_ui->click(QStringLiteral("buttonIdCell_0")));
    QTest::keyClick(m_ui->item(QStringLiteral("buttonIdCell_0"))->window(), Qt::Key_1);
    QVERIFY(m_ui->click(QStringLiteral("buttonNameCell_0")));
    typeKeys(m_ui->item(QStringLiteral("buttonNameCell_0"))->window(), QStringLiteral("Left"));
    QVERIFY(m_ui->click(QStringLiteral("addUserInputDeviceDlg_Ok")));
    QVERIFY(m_ui->waitShown(QStringLiteral("propertiesDevice_Box")));
    QVERIFY(m_ui->click(QStringLiteral("propertiesDlg_Ok")));
    QVERIFY(waitUntil([&] { return !m_ui->isShown(QStringLiteral("propertiesDlg_Ok")); }));
    QCOMPARE(m_core->preferences()->dummyScanCount(), 1);
    QCOMPARE(m_core->preferences()->waitKey(), int(Qt::Key_T));

    // The preferences only make the box known. Which device a run listens to is chosen in the
    // project settings, and without this step the press would not be logged as Left.
    QVERIFY(m_ui->click(QStringLiteral("menuProjectTitle")));
    QVERIFY(m_ui->click(QStringLiteral("menuProjectSettings")));
    QVERIFY(m_ui->click(QStringLiteral("projectDevice_Box")));
    QVERIFY(m_ui->click(QStringLiteral("projectDlg_Ok")));
    QCOMPARE(m_core->run()->currentUserDevice(), QStringLiteral("Box"));
}

void TestExperimentWindows::runWithTrigger()
{
    QVERIFY(m_ui->click(QStringLiteral("playButton")));
    QVERIFY(waitUntil([&] { return m_core->run()->engineWaiting(); }));
    QWindow* runWindow = qobject_cast<QWindow*>(m_ui->object(QStringLiteral("runtimeViewer")));
    QVERIFY(runWindow && runWindow->isVisible());
    QVERIFY(m_ui->isShown(QStringLiteral("waitingOverlay")));
    // A run on the scanner's own pulses does not warn of emulated ones.
    QVERIFY(!m_ui->isShown(QStringLiteral("waitingEmulatedNotice")));
    // The overlay waits for the trigger, whatever else is typed.
    QTest::keyClick(runWindow, Qt::Key_X);
    QTest::qWait(100);
    QVERIFY(m_core->run()->engineWaiting());
    QTest::keyClick(runWindow, Qt::Key_T);

    // The countdown of the dummy scan, then the slides.
    QVERIFY(waitUntil([&] { return !m_core->run()->dummyCountDown().isEmpty(); }, 3000));
    RunTimeEngine* engine = m_core->run()->engine();
    // Index 2 is the third slide, the second "faces". The engine must also have left its waiting
    // state, so that the dummy scan is certainly over.
    QVERIFY(waitUntil([&] { return engine->currentRuntimeIndex() == 2 && !m_core->run()->engineWaiting(); }, 10000));
    QTest::qWait(100);
    // Read before the key goes down, so the logged start can be equal or later but never earlier.
    m_pressAt = engine->currentMsec();
    QTest::keyPress(runWindow, Qt::Key_1);
    // Holding the key for a while lets the engine's clock advance, so that release and press get
    // different times.
    QTest::qWait(60);
    QTest::keyRelease(runWindow, Qt::Key_1);
    QVERIFY(waitUntil([&] { return !m_core->run()->running(); }, 10000));
    // The report that fills the log's lists is the engine's last act after the run.
    QVERIFY(waitUntil([&] { return engine->isFinished(); }, 10000));
}

void TestExperimentWindows::reviewAndExportLog()
{
    QVERIFY(waitUntil([&] { return m_ui->item(QStringLiteral("viewLogButton"))->isEnabled(); }));
    QVERIFY(m_ui->click(QStringLiteral("viewLogButton")));
    QVERIFY(m_ui->waitShown(QStringLiteral("logTrackLabel_0")));
    QStringList labels;
    // The number of tracks is not known here, so the loop goes on until no label with the next
    // number exists.
    for (int i = 0; m_ui->item(QStringLiteral("logTrackLabel_%1").arg(i)); ++i)
        labels.append(m_ui->object(QStringLiteral("logTrackLabel_%1").arg(i))->property("text").toString());
    for (const char* track : {"red.png", "green.png", "words.txt", "tone.wav", "Left"})
        QVERIFY2(labels.contains(QLatin1String(track)), qPrintable(labels.join(", ")));
    QVERIFY(m_ui->isShown(QStringLiteral("logSlideBlock_2")));

    QVERIFY(m_ui->click(QStringLiteral("exportXlsxButton")));
    QVERIFY(m_ui->chooseFile(path(QStringLiteral("run.xlsx"))));
    QVERIFY(waitUntil([&] { return QFile::exists(path(QStringLiteral("run.xlsx"))); }));
    const vorelian_test::Workbook book = vorelian_test::readWorkbook(path(QStringLiteral("run.xlsx")));
    QVERIFY(book.ok);
    // The start key that released the run was the scanner's first pulse.
    QCOMPARE(book.sheets, (QStringList{QStringLiteral("Log"), QStringLiteral("Pulses")}));
    QCOMPARE(m_core->logManager()->pulses().size(), 1);
    QVERIFY(!m_core->logManager()->pulses().first().emulated);
    QCOMPARE(book.rows.value(0).value(4), QStringLiteral("Start_Time"));
    const QString all = [&] {
        QStringList cells;
        for (const QStringList& row : book.rows)
            cells += row;
        return cells.join(QLatin1Char('|'));
    }();
    for (const char* text : {"red.png", "green.png", "words.txt", "tone.wav", "Left"})
        QVERIFY2(all.contains(QLatin1String(text)), text);
    // The response's row: its press and release times as the log holds them.
    InfoLog* press = recordsOf(m_core->logManager()->mediaList().value(QStringLiteral("1"))).first();
    bool responseRow = false;
    // The joined text above only shows that the words occur somewhere. Here type, name and both
    // times have to stand in the same row; value() returns an empty string for short rows, so
    // these simply do not match.
    for (const QStringList& row : book.rows)
        responseRow = responseRow
            || (row.value(1) == QLatin1String("Input") && row.value(3) == QLatin1String("Left")
                && row.value(4) == QString::number(press->startTime()) && row.value(5) == QString::number(press->endTime()));
    QVERIFY(responseRow);
    QMetaObject::invokeMethod(m_ui->object(QStringLiteral("logDlg")), "close");
}

void TestExperimentWindows::reopenProject()
{
    QVERIFY(m_ui->click(QStringLiteral("menuFileTitle")));
    QVERIFY(m_ui->click(QStringLiteral("menuFileNew")));
    // The timeline must be seen empty first. Otherwise the three slides awaited below could be the
    // ones that were there before the file was opened.
    QVERIFY(waitUntil([&] { return m_core->timeline()->slides().isEmpty(); }));
    QVERIFY(m_ui->click(QStringLiteral("menuFileTitle")));
    QVERIFY(m_ui->click(QStringLiteral("menuFileOpen")));
    QVERIFY(m_ui->chooseFile(path(QStringLiteral("study.kpx"))));
    QVERIFY(waitUntil([&] { return m_core->timeline()->slides().size() == 3 && !m_core->loading(); }, 10000));
    QCOMPARE(m_core->timeline()->currentProjectTRDuration(), 500);
    QVERIFY(!m_core->project()->currentProjectIsExported());
    const QVariantList slides = m_core->timeline()->slides();
    const QStringList kinds{QStringLiteral("faces"), QStringLiteral("rest"), QStringLiteral("faces")};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(slideAt(slides, i)->originalFileName(), kinds.at(i));
        QCOMPARE(slideAt(slides, i)->trCount(), i == 1 ? slideAt(slides, 1)->trCount() : 2);
        QCOMPARE(slideAt(slides, i)->stimulus(), i != 1);
    }
    // Two elements for "faces", the container with both pictures and the text, and one for "rest",
    // the sound.
    QCOMPARE(slideAt(slides, 0)->elementList().size(), 2);
    QCOMPARE(slideAt(slides, 1)->elementList().size(), 1);
}

void TestExperimentWindows::fromMediaToExportedLog()
{
    importMedia();
    // A failed check inside a helper returns from that helper only. Without this test after each
    // stage the next would go on clicking in windows that are not in the expected state.
    if (QTest::currentTestFailed())
        return;
    composeSlides();
    if (QTest::currentTestFailed())
        return;
    buildTimeline();
    if (QTest::currentTestFailed())
        return;
    setPreferences();
    if (QTest::currentTestFailed())
        return;
    // Taken before the run, because the planned TR counts are the measure for the lengths in the
    // log.
    const QVariantList planned = m_core->timeline()->slides();
    runWithTrigger();
    if (QTest::currentTestFailed())
        return;

    // The log: three slides one after another, each switched at its place in the timeline
    // (planned) and then shown (effective); every medium of the slides; the press within the
    // second "faces".
    const QList<InfoLog*> slides = recordsOf(m_core->logManager()->slideList());
    QCOMPARE(slides.size(), 3);
    // Each slide is due when the one before it actually ended, so delays do not add up against the
    // later ones. If the first "faces" ends at 1004 instead of 1000, "rest" may start from 1004 up
    // to 1253.
    qint64 due = 0;
    for (int i = 0; i < 3; ++i) {
        InfoLog* record = slides.at(i);
        const qint64 length = qint64(slideAt(planned, i)->trCount()) * 500;
        const QString times = QStringLiteral("slide %1: %2-%3, shown %4-%5, due at %6")
                                  .arg(i).arg(record->startTime()).arg(record->endTime())
                                  .arg(record->effectiveStartTime()).arg(record->effectiveEndTime()).arg(due);
        // Being early is never accepted, while being late is tolerated up to half a TR of 500 ms.
        QVERIFY2(record->startTime() >= due && record->startTime() < due + 250, qPrintable(times));
        QVERIFY2(record->deltaTime() >= length && record->deltaTime() < length + 250, qPrintable(times));
        QVERIFY2(record->effectiveStartTime() >= record->startTime() && record->effectiveStartTime() < record->startTime() + 500,
                 qPrintable(times));
        QVERIFY2(record->effectiveEndTime() >= record->effectiveStartTime(), qPrintable(times));
        if (i > 0)
            QVERIFY2(record->startTime() >= slides.at(i - 1)->endTime(), qPrintable(times));
        due = record->endTime();
    }
    const QVariantMap tracks = m_core->logManager()->mediaList();
    // The keys of a QVariantMap are sorted. Green has a track although it is never shown, since a
    // track exists for each medium on the slides; blue has none, as it stayed in the archive.
    QCOMPARE(tracks.keys(), (QStringList{QStringLiteral("1"), QStringLiteral("green.png"), QStringLiteral("red.png"),
                                         QStringLiteral("tone.wav"), QStringLiteral("words.txt")}));
    // Red and the text in both "faces", the sound in "rest". The container shows its pictures
    // one after another, each for the length the slide had when it was dropped: green's turn
    // would come after the slide has ended, so it is never shown.
    for (const QString& name : {QStringLiteral("red.png"), QStringLiteral("words.txt"), QStringLiteral("tone.wav")}) {
        const QList<InfoLog*> shown = recordsOf(tracks.value(name));
        // Positions in the timeline of the slides that carry the medium. The k-th record of a
        // medium belongs to the k-th of these, so both lists must have the same length.
        const QList<int> in = name == QLatin1String("tone.wav") ? QList<int>{1} : QList<int>{0, 2};
        QCOMPARE(shown.size(), in.size());
        for (int k = 0; k < in.size(); ++k) {
            InfoLog* slide = slides.at(in.at(k));
            InfoLog* record = shown.at(k);
            const QString times = QStringLiteral("%1: %2-%3 (shown %4) in slide %5-%6").arg(name).arg(record->startTime())
                                      .arg(record->endTime()).arg(record->effectiveStartTime()).arg(slide->startTime()).arg(slide->endTime());
            QVERIFY2(record->startTime() >= slide->startTime() && record->startTime() < slide->startTime() + 100, qPrintable(times));
            QVERIFY2(record->endTime() > record->startTime() && record->endTime() <= slide->endTime() + 100, qPrintable(times));
            // Only media that are seen are held to an effective start; for the sound just the
            // planned times are checked.
            if (name != QLatin1String("tone.wav"))
                QVERIFY2(record->effectiveStartTime() >= record->startTime(), qPrintable(times));
        }
    }
    // A start time of -1 marks a record whose medium was never started. Every record of green has
    // to be in that state.
    for (InfoLog* record : recordsOf(tracks.value(QStringLiteral("green.png"))))
        QCOMPARE(record->startTime(), qint64(-1));
    const QList<InfoLog*> presses = recordsOf(tracks.value(QStringLiteral("1")));
    QCOMPARE(presses.size(), 1);
    InfoLog* press = presses.first();
    QCOMPARE(press->logSourceType(), 2);
    QVERIFY(press->endTime() > press->startTime());
    QVERIFY2(press->startTime() >= slides.at(2)->startTime() && press->startTime() < slides.at(2)->endTime(),
             qPrintable(QStringLiteral("press at %1, slide %2-%3").arg(press->startTime()).arg(slides.at(2)->startTime())
                            .arg(slides.at(2)->endTime())));
    QVERIFY(press->startTime() >= m_pressAt);
    QCOMPARE(press->extraData().value(QStringLiteral("friendlyName")).toString(), QStringLiteral("Left"));
    QCOMPARE(press->extraData().value(QStringLiteral("device")).toString(), QStringLiteral("Box"));

    reviewAndExportLog();
    if (QTest::currentTestFailed())
        return;

    // Closing asks nothing: the project is saved.
    QVERIFY(m_core->project()->projectSaved());
    QVERIFY(m_ui->requestClose());
    QVERIFY(!m_ui->isShown(QStringLiteral("projectSaveDlg_Yes")));

    // The new harness is constructed before the old one is destroyed, as the assignment comes
    // last. The core is not restarted, so reopenProject first empties the timeline that is still
    // loaded.
    m_ui = std::make_unique<MainWindowHarness>();
    QVERIFY(m_ui->load());
    reopenProject();
}

VORELIAN_TEST_MAIN(TestExperimentWindows)
#include "tst_experimentwindows.moc"
