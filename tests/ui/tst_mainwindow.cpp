/*
 * Exercises the main window by clicking and typing in it, then checks both what the window shows
 * and what the shared ApplicationCore holds: the project, the timeline, the run and the
 * preferences. The core lives through the whole program while the window harness is rebuilt around
 * every test, so state left in the core has to be reset between tests. A typical test prepares a
 * project through the core, loads the window, triggers an action by menu, key or close request,
 * answers the dialogs that follow and waits for the flow to settle. Quitting is observed as a
 * count of quit requests, so the test program itself keeps running.
 */
#include "backgroundtask.h"
#include "library/slidelibrary.h"
#include "logs/logmanager.h"
#include "model/infolog.h"
#include "model/slide.h"
#include "model/templateslide.h"
#include "project/currentproject.h"
#include "project/projectflow.h"
#include "project/timeline.h"
#include "run/runcontrol.h"
#include "run/runtimeengine.h"
#include "testmain.h"
#include "ui/interfacetest.h"
#include "util/preferences.h"

#include <QTemporaryDir>

using vorelian_test::MainWindowHarness;

// The main window's flows, driven through the real window with synthesized events.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once before the tests, and init() and cleanup() around each test function
    // and each of its data rows.
    void initTestCase();
    void init();
    void cleanup();

    void titleFollowsTheProject();
    void newWithUnsavedChanges_data();
    void newWithUnsavedChanges();
    void saveWithoutFileAsksForOne_data();
    void saveWithoutFileAsksForOne();
    void exportSaysWhereTheProjectWent();
    void closeWithUnsavedChanges_data();
    void closeWithUnsavedChanges();
    void abandonedCloseNeverQuitsLater();
    void openingAFileThatFails_data();
    void openingAFileThatFails();
    void typedTrIsUnsavedWork();
    void editsAreUnsavedWork_data();
    void editsAreUnsavedWork();
    void closeSavedProjectDuringRun();
    void closeUnsavedAnswerNoDuringRun();
    void closeUnsavedYesThenCancelSave();
    void closeUnsavedYesSavesThenQuits();
    void openWithUnsavedChanges_data();
    void openWithUnsavedChanges();
    void runKeysReachTheRun();
    void oneScreenShowsNoRunWindow();
    void twoScreensCentreTheWindow_data();
    void twoScreensCentreTheWindow();
    void busyOverlaySwallowsClicks();
    void failuresAreShown();

private:
    // A one-slide timeline (two TRs of 1 s), from a library slide made once.
    void addTimelineSlide();
    // Opens the File menu and clicks its item.
    bool fileMenu(const QString& item);
    // Closes the window of a shown dialog item as its title bar's close button does.
    bool closeWindowOf(const QString& item);
    ProjectFlow* flow() const { return m_core->projectFlow(); }
    // The directory is shared by the whole test object, so a test that checks whether a file
    // exists needs a name of its own or has to remove the file first.
    QString path(const QString& name) const { return m_files.filePath(name); }

    // Shared by the tests and not owned here. Whatever a test changes in it stays until init(),
    // cleanup() or the test itself puts it back.
    ApplicationCore* m_core = nullptr;
    // Source path of the single library slide, set in initTestCase(). The timeline calls take this
    // path, so the same slide can be added repeatedly.
    QString m_librarySlide;
    QTemporaryDir m_files;
    // Replaced before each test. There is no main window until load() is called on it, which lets
    // a test prepare the project or the preferences first.
    std::unique_ptr<MainWindowHarness> m_ui;
};

// Creates the one template slide that the timeline tests reuse. A failure here makes Qt Test skip
// the test functions, which could not work without m_librarySlide.
void TestMainWindow::initTestCase()
{
    prepareInterface();
    m_core = ApplicationCore::instance();
    QVERIFY(m_core->waitForInitialisation());
    QVERIFY(m_files.isValid());
    auto* temp = m_core->library()->tempSlide();
    temp->setTrCount(2);
    // The library list is read on the next line, so accepting the slide has to be finished when
    // runTask returns.
    QVERIFY(vorelian_test::runTask(m_core, [&] { m_core->library()->acceptTempSlide(QStringLiteral("rest")); }));
    QCOMPARE(m_core->library()->templateSlides().size(), 1);
    // Taking the first entry relies on the size check above, which leaves the function when the
    // list does not hold exactly one slide.
    m_librarySlide = qobject_cast<TemplateSlide*>(m_core->library()->templateSlides().first())->sourcePath();
}

void TestMainWindow::init()
{
    // A new project at 1 s TR: nothing unsaved.
    m_core->preferences()->setDefaultDuration(1000);
    m_core->project()->newProject();
    // File dialogs are expected to start in this directory. It is set again for each test because
    // saving elsewhere moves the last used path, possibly to a temporary directory that is gone by
    // then.
    m_core->preferences()->setLastUsedPath(QUrl::fromLocalFile(m_files.path()));
    // A new harness also gives a new count of quit requests, which the tests compare with absolute
    // values, 0 or 1.
    m_ui = std::make_unique<MainWindowHarness>();
}

// Runs after failed tests too, so it cannot assume how far the test came. It therefore cancels
// each kind of pending question and stops the run without first asking whether one is open or
// active.
void TestMainWindow::cleanup()
{
    // A test that left a question or a dialog open leaves nothing armed for the next.
    flow()->answerSave(ProjectFlow::Cancel);
    flow()->fileCancelled();
    flow()->answerKeep(false);
    m_core->run()->stopAdministration();
    // Stopping is not immediate. The window is destroyed only after the run has reported its end,
    // so that the run does not outlive the interface it was started with.
    QVERIFY(vorelian_test::waitUntil([&] { return !m_core->run()->running(); }));
    m_ui.reset();
    // Undoes the two-screen setup, which would otherwise carry over to the next test through the
    // shared preferences.
    m_core->preferences()->setScreenCount(1);
}

// Works on an empty timeline only, because it checks for exactly one slide afterwards. Tests that
// need a second slide call addSlideToTimeLine() directly. A failed check returns from this helper,
// not from the calling test.
void TestMainWindow::addTimelineSlide()
{
    m_core->timeline()->addSlideToTimeLine(m_librarySlide);
    QCOMPARE(m_core->timeline()->slides().size(), 1);
}

bool TestMainWindow::fileMenu(const QString& item)
{
    // The item is clicked only if the click on the menu title worked. The result is returned
    // rather than checked here, so that a failure is reported at the caller's line.
    return m_ui->click(QStringLiteral("menuFileTitle")) && m_ui->click(item);
}

// Dismisses a dialog without choosing one of its buttons. The item only serves to find the window
// it lies in. The result is false if the item never appears or if it is still shown after the
// close.
bool TestMainWindow::closeWindowOf(const QString& item)
{
    if (!m_ui->waitShown(item))
        return false;
    m_ui->item(item)->window()->close();
    return vorelian_test::waitUntil([&] { return !m_ui->isShown(item); });
}

// Walks through the four forms of the title: the bare name, the name with a star for unsaved work,
// the name with the file path, and the path with a star.
void TestMainWindow::titleFollowsTheProject()
{
    QVERIFY(m_ui->load());
    QQuickWindow* window = m_ui->mainWindow();
    QCOMPARE(window->title(), QStringLiteral("Vorelian"));

    addTimelineSlide();
    QCOMPARE(window->title(), QStringLiteral("Vorelian*"));
    const QString file = path(QStringLiteral("title.kpx"));
    m_core->project()->saveProject(file);
    QCOMPARE(window->title(), QStringLiteral("Vorelian - ") + file);

    // The helper cannot be used here, since it expects the timeline to hold a single slide.
    m_core->timeline()->addSlideToTimeLine(m_librarySlide);
    QCOMPARE(window->title(), QStringLiteral("Vorelian - ") + file + QStringLiteral("*"));
    // Nothing is written at this point. The star follows the saved flag, not the state of the file
    // on disk.
    m_core->project()->setProjectSaved(true);
    QCOMPARE(window->title(), QStringLiteral("Vorelian - ") + file);
}

// The column "emptied" tells whether the timeline ends up empty, and "written" whether the project
// file exists again. Answering Yes gives both, No empties without writing, and Cancel does
// neither.
void TestMainWindow::newWithUnsavedChanges_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<bool>("emptied");
    QTest::addColumn<bool>("written");
    QTest::newRow("yes saves, then a new project") << "Yes" << false << true << true;
    QTest::newRow("no discards") << "No" << false << true << false;
    QTest::newRow("cancel keeps everything") << "Cancel" << false << false << false;
    QTest::newRow("the key asks the same") << "No" << true << true << false;
}

void TestMainWindow::newWithUnsavedChanges()
{
    QFETCH(QString, answer);
    QFETCH(bool, byKey);
    QFETCH(bool, emptied);
    QFETCH(bool, written);
    addTimelineSlide();
    // Both the answer and the way of asking go into the name, because two rows answer No and would
    // otherwise share a file.
    const QString file = path(QStringLiteral("new-%1-%2.kpx").arg(answer).arg(byKey));
    QVERIFY(m_core->project()->saveProject(file));
    // The project keeps its file name although the file is gone. If the file exists at the end,
    // the answer must have written it, not this preparation.
    QVERIFY(QFile::remove(file));
    // The extra slide makes the project unsaved again after the save above; without it there would
    // be no question to answer.
    m_core->timeline()->addSlideToTimeLine(m_librarySlide);
    QVERIFY(m_ui->load());

    if (byKey)
        m_ui->keyClick(Qt::Key_N, Qt::ControlModifier);
    else
        QVERIFY(fileMenu(QStringLiteral("menuFileNew")));
    QVERIFY(m_ui->click(QStringLiteral("projectSaveDlg_") + answer));
    // Saving and emptying may go on after the click has returned, so the results are read only
    // when the flow is idle again.
    QVERIFY(vorelian_test::waitUntil([&] { return flow()->step() == ProjectFlow::Idle; }));
    QCOMPARE(m_core->timeline()->slides().isEmpty(), emptied);
    QCOMPARE(QFile::exists(file), written);
    // A fresh project counts as saved, while a cancelled one keeps its unsaved edit, so the saved
    // flag matches the "emptied" column in each row.
    QCOMPARE(m_core->project()->projectSaved(), emptied);
}

void TestMainWindow::saveWithoutFileAsksForOne_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("File > Save") << "menu";
    QTest::newRow("Ctrl+S") << "save key";
    QTest::newRow("Ctrl+Shift+S") << "save as key";
}

// Because the project has no file yet, plain Save has to behave like Save As, and the three ways
// must lead to the same dialog.
void TestMainWindow::saveWithoutFileAsksForOne()
{
    QFETCH(QString, how);
    addTimelineSlide();
    QVERIFY(m_ui->load());
    if (how == QLatin1String("menu"))
        QVERIFY(fileMenu(QStringLiteral("menuFileSave")));
    else if (how == QLatin1String("save key"))
        m_ui->keyClick(Qt::Key_S, Qt::ControlModifier);
    else
        m_ui->keyClick(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QFileDialog* dialog = m_ui->fileDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Save Project"));
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    // Canonical paths are compared because a temporary directory may be reached through a symbolic
    // link, which would make equal directories differ as text.
    QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(m_files.path()).canonicalPath());

    // A directory other than the one set in init(), so that the check of the last used path below
    // can tell whether saving really changed it.
    QTemporaryDir elsewhere;
    const QString file = elsewhere.filePath(QStringLiteral("study.kpx"));
    QVERIFY(m_ui->chooseFile(file));
    QVERIFY(vorelian_test::waitUntil([&] { return m_core->project()->projectSaved(); }));
    QVERIFY(QFile::exists(file));
    QCOMPARE(QDir(m_core->preferences()->lastUsedPath().toLocalFile()).canonicalPath(), QDir(elsewhere.path()).canonicalPath());
    QCOMPARE(m_ui->quitRequests(), 0);
}

void TestMainWindow::exportSaysWhereTheProjectWent()
{
    addTimelineSlide();
    QVERIFY(m_ui->load());
    QVERIFY(!m_ui->isShown(QStringLiteral("projectExportNotice")));
    QVERIFY(m_ui->click(QStringLiteral("menuFileTitle")));
    QVERIFY(m_ui->click(QStringLiteral("menuFileExport")));
    // The space in the name matters: the notice has to show the name as the user typed it, not in
    // the encoded form of a URL.
    const QString file = path(QStringLiteral("shared study.ekpx"));
    QVERIFY(m_ui->chooseFile(file));
    // The export gets a longer limit than the default, since the notice appears only once it has
    // finished.
    QVERIFY(m_ui->waitShown(QStringLiteral("projectExportNotice"), 20000));
    QVERIFY(QFile::exists(file));
    QCOMPARE(m_ui->object(QStringLiteral("projectExportNotice_text"))->property("text").toString(),
             QStringLiteral("Saved shared study.ekpx in ") + m_files.path());
}

// With nothing unsaved, closing asks no question, but it still cannot quit at once. The close is
// refused first, the run ends, and then one quit request follows with the timeline and the runtime
// slides emptied.
void TestMainWindow::closeSavedProjectDuringRun()
{
    addTimelineSlide();
    m_core->project()->saveProject(path(QStringLiteral("running.kpx")));
    QVERIFY(m_ui->load());
    m_core->run()->startAdministration(false);
    // While the engine waits for its start key the run does not play to its end, so the end seen
    // below comes from the close request.
    QVERIFY(vorelian_test::waitUntil([&] { return m_core->run()->running() && m_core->run()->engineWaiting(); }));

    QVERIFY(!m_ui->requestClose());
    QVERIFY(m_ui->mainWindow()->isVisible());
    QVERIFY(vorelian_test::waitUntil([&] { return !m_core->run()->running(); }));
    QVERIFY(vorelian_test::waitUntil([&] { return m_ui->quitRequests() == 1; }));
    QVERIFY(m_core->timeline()->slides().isEmpty());
    QVERIFY(m_core->runtimeSlides().isEmpty());
}

void TestMainWindow::closeUnsavedAnswerNoDuringRun()
{
    addTimelineSlide();
    QVERIFY(m_ui->load());
    m_core->run()->startAdministration(false);
    QVERIFY(vorelian_test::waitUntil([&] { return m_core->run()->running(); }));

    QVERIFY(!m_ui->requestClose());
    QVERIFY(m_ui->waitShown(QStringLiteral("projectSaveDlg_No")));
    // The question alone must not disturb the run. It is still going while the dialog is open and
    // ends only after the answer.
    QVERIFY(m_core->run()->running());
    QVERIFY(m_ui->click(QStringLiteral("projectSaveDlg_No")));
    QVERIFY(vorelian_test::waitUntil([&] { return m_ui->quitRequests() == 1; }));
    // Checked right after the quit request without waiting, so the run has to be over before
    // quitting is asked for.
    QVERIFY(!m_core->run()->running());
    QVERIFY(m_core->timeline()->slides().isEmpty());
}

// Cancelling the Save dialog gives up the close as well as the save. The second half makes sure
// that no trace of the close is left which a later successful save would complete.
void TestMainWindow::closeUnsavedYesThenCancelSave()
{
    addTimelineSlide();
    QVERIFY(m_ui->load());
    QVERIFY(!m_ui->requestClose());
    QVERIFY(m_ui->click(QStringLiteral("projectSaveDlg_Yes")));
    QVERIFY(m_ui->cancelFileDialog());
    QVERIFY(m_ui->mainWindow()->isVisible());
    QCOMPARE(flow()->step(), int(ProjectFlow::Idle));

    // A later Save As saves and nothing more.
    QVERIFY(m_ui->click(QStringLiteral("menuFileTitle")));
    QVERIFY(m_ui->click(QStringLiteral("menuFileSaveAs")));
    QVERIFY(m_ui->chooseFile(path(QStringLiteral("later.kpx"))));
    QVERIFY(vorelian_test::waitUntil([&] { return m_core->project()->projectSaved(); }));
    // That something does not happen cannot be waited for as a condition, so a late quit request
    // gets a fixed time to show up.
    QTest::qWait(100);
    QCOMPARE(m_ui->quitRequests(), 0);
    QVERIFY(m_ui->mainWindow()->isVisible());
}

void TestMainWindow::closeUnsavedYesSavesThenQuits()
{
    addTimelineSlide();
    QVERIFY(m_ui->load());
    QVERIFY(!m_ui->requestClose());
    QVERIFY(m_ui->click(QStringLiteral("projectSaveDlg_Yes")));
    const QString file = path(QStringLiteral("closing.kpx"));
    QVERIFY(m_ui->chooseFile(file));
    // The quit request comes after the save, so the file can be checked directly once the request
    // has been counted.
    QVERIFY(vorelian_test::waitUntil([&] { return m_ui->quitRequests() == 1; }));
    QVERIFY(QFile::exists(file));
    QCOMPARE(m_core->project()->currentProjectFile(), file);
}

void TestMainWindow::openWithUnsavedChanges_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("hasFile");
    QTest::addColumn<bool>("saved");
    QTest::newRow("yes, project has a file") << "Yes" << true << true;
    QTest::newRow("yes, no file: Save dialog first") << "Yes" << false << true;
    QTest::newRow("no") << "No" << true << false;
}

void TestMainWindow::openWithUnsavedChanges()
{
    QFETCH(QString, answer);
    QFETCH(bool, hasFile);
    QFETCH(bool, saved);
    // The flag is part of the name because two rows answer Yes, and the one without a file must
    // not find the file written by the other.
    const QString file = path(QStringLiteral("open-%1-%2.kpx").arg(answer).arg(hasFile));
    if (hasFile) {
        // Saving the still empty project gives it a file name. The file is then removed, and the
        // slide added below makes the project unsaved, so a file found later comes from the Yes
        // answer.
        m_core->project()->saveProject(file);
        QFile::remove(file);
    }
    addTimelineSlide();
    QVERIFY(m_ui->load());

    QVERIFY(m_ui->click(QStringLiteral("menuFileTitle")));
    QVERIFY(m_ui->click(QStringLiteral("menuFileOpen")));
    QVERIFY(m_ui->click(QStringLiteral("projectSaveDlg_") + answer));
    if (answer == QLatin1String("Yes") && !hasFile) {
        QFileDialog* save = m_ui->fileDialog();
        QVERIFY(save);
        QCOMPARE(save->windowTitle(), QStringLiteral("Save Project"));
        QVERIFY(m_ui->chooseFile(file));
    }
    QFileDialog* open = nullptr;
    // In the row without a file two dialogs follow each other, and the Save dialog may still be
    // the one found. Polling with a short limit and comparing the title waits for the right one,
    // which is left in the variable "open".
    QVERIFY(vorelian_test::waitUntil([&] {
        open = m_ui->fileDialog(50);
        return open && open->windowTitle() == QLatin1String("Open Project");
    }));
    QCOMPARE(open->acceptMode(), QFileDialog::AcceptOpen);
    // The save has to be complete when the Open dialog appears, so the file is checked without
    // further waiting.
    QCOMPARE(QFile::exists(file), saved);
    QVERIFY(m_ui->cancelFileDialog());
    QCOMPARE(m_ui->quitRequests(), 0);
}

// The column "answer" is a button of the question, or has no text when the question's window is
// closed instead. The column "saveDialog" says whether to choose a file or cancel in the Save
// dialog.
void TestMainWindow::closeWithUnsavedChanges_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("hasFile");
    QTest::addColumn<QString>("saveDialog");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<bool>("quits");
    QTest::addColumn<bool>("written");
    QTest::newRow("yes, with a file") << "Yes" << true << "" << false << true << true;
    QTest::newRow("yes, no file, one chosen") << "Yes" << false << "choose" << false << true << true;
    QTest::newRow("yes, no file, dialog cancelled") << "Yes" << false << "cancel" << false << false << false;
    QTest::newRow("no") << "No" << true << "" << false << true << false;
    QTest::newRow("cancel") << "Cancel" << true << "" << false << false << false;
    QTest::newRow("question closed by its title bar") << "" << true << "" << false << false << false;
    QTest::newRow("the quit key asks the same") << "No" << true << "" << true << true << false;
}

void TestMainWindow::closeWithUnsavedChanges()
{
    QFETCH(QString, answer);
    QFETCH(bool, hasFile);
    QFETCH(QString, saveDialog);
    QFETCH(bool, byKey);
    QFETCH(bool, quits);
    QFETCH(bool, written);
    // Each row gets its own file, since "written" is checked by the file's existence. The row
    // names contain spaces and commas, so their hash is used as the file name.
    const QString file = path(QStringLiteral("close-%1.kpx").arg(QString::number(qHash(QString::fromLatin1(QTest::currentDataTag())))));
    addTimelineSlide();
    if (hasFile) {
        QVERIFY(m_core->project()->saveProject(file));
        QVERIFY(QFile::remove(file));
        m_core->timeline()->addSlideToTimeLine(m_librarySlide);
    }
    // Both preparations must end here: a project with a file has a second slide added after its
    // save, and one without a file was never saved.
    QVERIFY(!m_core->project()->projectSaved());
    QVERIFY(m_ui->load());

    if (byKey)
        m_ui->keyClick(Qt::Key_Q, Qt::ControlModifier);
    else
        QVERIFY(!m_ui->requestClose());
    QVERIFY(m_ui->waitShown(QStringLiteral("projectSaveDlg_Yes")));
    if (answer.isEmpty())
        QVERIFY(closeWindowOf(QStringLiteral("projectSaveDlg_Yes")));
    else
        QVERIFY(m_ui->click(QStringLiteral("projectSaveDlg_") + answer));
    if (saveDialog == QLatin1String("choose"))
        QVERIFY(m_ui->chooseFile(file));
    else if (saveDialog == QLatin1String("cancel"))
        QVERIFY(m_ui->cancelFileDialog());

    // A close that goes through is waited for. One that was given up gets a fixed time in which no
    // quit request may arrive, and then the project must be as unsaved as before.
    if (quits) {
        QVERIFY(vorelian_test::waitUntil([&] { return m_ui->quitRequests() == 1; }));
    } else {
        QTest::qWait(200);
        QCOMPARE(m_ui->quitRequests(), 0);
        QVERIFY(m_ui->mainWindow()->isVisible());
        QCOMPARE(flow()->step(), int(ProjectFlow::Idle));
        QVERIFY(!m_core->project()->projectSaved());
        // Projects with a file hold the saved slide and the one added afterwards, the others just
        // the first. Equal counts show that giving up the close dropped nothing.
        QCOMPARE(m_core->timeline()->slides().size(), hasFile ? 2 : 1);
    }
    QCOMPARE(QFile::exists(file), written);
}

// A save and the end of a run are the two events that complete a pending close in other tests.
// Both are brought about here after the close was dismissed, so a close that was still remembered
// would show up as a quit request.
void TestMainWindow::abandonedCloseNeverQuitsLater()
{
    // A saved project of two slides; one block deleted in the timeline.
    addTimelineSlide();
    m_core->timeline()->addSlideToTimeLine(m_librarySlide);
    QVERIFY(m_core->project()->saveProject(path(QStringLiteral("abandoned.kpx"))));
    QVERIFY(m_ui->load());
    QVERIFY(m_ui->click(QStringLiteral("timelineBlock0"), Qt::RightButton));
    QVERIFY(m_ui->click(QStringLiteral("blockMenuDelete")));
    QCOMPARE(m_core->timeline()->slides().size(), 1);
    QVERIFY(m_ui->mainWindow()->title().endsWith(QLatin1Char('*')));

    // Close, and dismiss the question by its title bar: the close is given up.
    QVERIFY(!m_ui->requestClose());
    QVERIFY(closeWindowOf(QStringLiteral("projectSaveDlg_Yes")));
    // Save As, then a preview to its end: the application stays.
    QVERIFY(fileMenu(QStringLiteral("menuFileSaveAs")));
    QVERIFY(m_ui->chooseFile(path(QStringLiteral("saved-as.kpx"))));
    QVERIFY(vorelian_test::waitUntil([&] { return m_core->project()->projectSaved(); }));
    QVERIFY(m_ui->click(QStringLiteral("previewButton")));
    QVERIFY(vorelian_test::waitUntil([&] { return m_core->run()->running(); }));
    // The preview is left to finish on its own. The remaining slide lasts two TRs of 1 s, about 2
    // s, so the limit leaves plenty of room.
    QVERIFY(vorelian_test::waitUntil([&] { return !m_core->run()->running(); }, 15000));
    QTest::qWait(300);
    QCOMPARE(m_ui->quitRequests(), 0);
    QVERIFY(m_ui->mainWindow()->isVisible());
}

void TestMainWindow::openingAFileThatFails_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("answer");
    QTest::newRow("not a project") << "garbage.kpx" << "";
    QTest::newRow("damaged, not kept") << "damaged.kpx" << "No";
    QTest::newRow("damaged, kept") << "damaged.kpx" << "Yes";
}

// Opening a file that cannot be read in full must not cost the user the open project. A file that
// is no project gives a message, a damaged one a question whether to keep what could be read, and
// only Yes replaces the project.
void TestMainWindow::openingAFileThatFails()
{
    QFETCH(QString, target);
    QFETCH(QString, answer);
    // A two-slide project cut inside its second slide, as "head -c" leaves it, and a file
    // that is no project at all.
    addTimelineSlide();
    m_core->timeline()->addSlideToTimeLine(m_librarySlide);
    const QString whole = path(QStringLiteral("whole.kpx"));
    QVERIFY(m_core->project()->saveProject(whole));
    QFile wholeFile(whole);
    QVERIFY(wholeFile.open(QIODevice::ReadOnly));
    const QByteArray bytes = wholeFile.readAll();
    // Finds the end of the first slide, then the next opening slide tag, and cuts 100 bytes after
    // the start of that tag. If the tag began at byte 900, the first 1000 bytes would remain: one
    // complete slide and part of another.
    const QByteArray damaged = bytes.left(bytes.indexOf("<slide", bytes.indexOf("</slide>")) + 100);
    // Both files are written for each row, and the column "target" picks the one to open.
    for (const auto& content : {qMakePair(QStringLiteral("damaged.kpx"), damaged),
                                qMakePair(QStringLiteral("garbage.kpx"), QByteArray("this is not a project\n"))}) {
        QFile out(path(content.first));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content.second);
    }
    // The project open now: one slide, saved.
    m_core->project()->newProject();
    addTimelineSlide();
    const QString current = path(QStringLiteral("current.kpx"));
    QVERIFY(m_core->project()->saveProject(current));
    // Taken before the attempt. Comparing the whole list later shows more than a count would, as a
    // different slide in its place would be noticed.
    const QVariantList before = m_core->timeline()->slides();
    QVERIFY(m_ui->load());

    QVERIFY(fileMenu(QStringLiteral("menuFileOpen")));
    QVERIFY(m_ui->chooseFile(path(target)));
    const QString unchangedTitle = QStringLiteral("Vorelian - ") + current;
    if (answer.isEmpty()) {
        QVERIFY(m_ui->waitShown(QStringLiteral("failureDialog_Ok"), 10000));
        const QString message = m_ui->object(QStringLiteral("failureDialog_text"))->property("text").toString();
        QVERIFY2(message.contains(QStringLiteral("not a Vorelian project")), qPrintable(message));
        QVERIFY(m_ui->click(QStringLiteral("failureDialog_Ok")));
    } else {
        QVERIFY(m_ui->waitShown(QStringLiteral("projectKeepDlg_Yes"), 10000));
        const QString message = m_ui->object(QStringLiteral("projectKeepDlg_text"))->property("text").toString();
        QVERIFY2(message.contains(path(target)), qPrintable(message));
        QVERIFY(m_ui->click(QStringLiteral("projectKeepDlg_") + answer));
    }
    // The answer may start further loading, so both the flow and the loading flag have to settle
    // before the timeline is read.
    QVERIFY(vorelian_test::waitUntil([&] { return flow()->step() == ProjectFlow::Idle && !m_core->loading(); }));
    if (answer != QLatin1String("Yes")) {
        QCOMPARE(m_core->timeline()->slides(), before);
        QCOMPARE(m_ui->mainWindow()->title(), unchangedTitle);
        return;
    }
    // Kept: the first slide, in a project without a file; Save asks where, never over the
    // damaged file.
    QCOMPARE(m_core->timeline()->slides().size(), 1);
    QCOMPARE(m_ui->mainWindow()->title(), QStringLiteral("Vorelian*"));
    QVERIFY(fileMenu(QStringLiteral("menuFileSave")));
    QFileDialog* save = m_ui->fileDialog();
    QVERIFY(save);
    QCOMPARE(save->windowTitle(), QStringLiteral("Save Project"));
    QVERIFY(m_ui->cancelFileDialog());
    // Compares the bytes on disk with those written above, which shows that neither keeping the
    // project nor the cancelled Save touched the damaged file.
    QFile kept(path(target));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), damaged);
}

void TestMainWindow::typedTrIsUnsavedWork()
{
    addTimelineSlide();
    QVERIFY(m_core->project()->saveProject(path(QStringLiteral("tr.kpx"))));
    QVERIFY(m_ui->load());
    QVERIFY(m_ui->replaceText(QStringLiteral("trDurationField"), QStringLiteral("2500")));
    // Return commits the typed text. The new value of 2500 ms differs from the 1000 ms set in
    // init(), so the project has really changed.
    m_ui->keyClick(Qt::Key_Return);
    QCOMPARE(m_core->timeline()->currentProjectTRDuration(), 2500);
    QVERIFY(m_ui->mainWindow()->title().endsWith(QLatin1Char('*')));
    QVERIFY(fileMenu(QStringLiteral("menuFileClose")));
    QVERIFY(m_ui->waitShown(QStringLiteral("projectSaveDlg_Cancel")));
    QVERIFY(m_ui->click(QStringLiteral("projectSaveDlg_Cancel")));
    QCOMPARE(m_ui->quitRequests(), 0);
}

// Two rows expect no star: moving a slide to its own place and entering the TR that is already
// set. Unsaved work means a changed project, not merely a call to an editing method.
void TestMainWindow::editsAreUnsavedWork_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("unsaved");
    QTest::newRow("add") << "add" << true;
    QTest::newRow("move") << "move" << true;
    QTest::newRow("move to the same place") << "stay" << false;
    QTest::newRow("replace") << "replace" << true;
    QTest::newRow("remove") << "remove" << true;
    QTest::newRow("remove every slide") << "removeAll" << true;
    QTest::newRow("edit a slide") << "edit" << true;
    QTest::newRow("TR") << "tr" << true;
    QTest::newRow("same TR") << "sameTr" << false;
}

void TestMainWindow::editsAreUnsavedWork()
{
    QFETCH(QString, edit);
    QFETCH(bool, unsaved);
    addTimelineSlide();
    m_core->timeline()->addSlideToTimeLine(m_librarySlide);
    const QString file = path(QStringLiteral("edits.kpx"));
    // Saved before the edit, so that a star in the title can only come from the edit under test.
    QVERIFY(m_core->project()->saveProject(file));
    QVERIFY(m_ui->load());
    QCOMPARE(m_ui->mainWindow()->title(), QStringLiteral("Vorelian - ") + file);

    if (edit == QLatin1String("add")) {
        m_core->timeline()->addSlideToTimeLine(m_librarySlide);
    } else if (edit == QLatin1String("move")) {
        m_core->timeline()->moveSlide(0, 1);
    } else if (edit == QLatin1String("stay")) {
        m_core->timeline()->moveSlide(1, 1);
    } else if (edit == QLatin1String("replace")) {
        m_core->timeline()->replaceSlide(0, m_librarySlide);
    } else if (edit == QLatin1String("remove")) {
        m_core->timeline()->removeSlide(0);
    } else if (edit == QLatin1String("removeAll")) {
        m_core->timeline()->removeSlide(0);
        // Index 0 again, because the second slide has moved to the front after the first removal.
        m_core->timeline()->removeSlide(0);
    } else if (edit == QLatin1String("edit")) {
        // Editing goes through the library's temporary slide: the timeline slide is taken in, its
        // TR count changes from 2 to 3, and accepting it without a name brings the change back to
        // the timeline.
        m_core->library()->editTimelineSlide(m_core->timeline()->slides().first().value<QObject*>());
        m_core->library()->tempSlide()->setTrCount(3);
        QVERIFY(m_core->library()->acceptTempSlide());
    } else if (edit == QLatin1String("tr")) {
        m_core->timeline()->editCurrentProjectTRDuration(1500);
    } else {
        // Reached by the "sameTr" row, which sets the current value once more.
        m_core->timeline()->editCurrentProjectTRDuration(m_core->timeline()->currentProjectTRDuration());
    }
    QCOMPARE(m_ui->mainWindow()->title(), QStringLiteral("Vorelian - ") + file + (unsaved ? "*" : ""));
}

void TestMainWindow::runKeysReachTheRun()
{
    // The entry joins the key "1" and the name "Left". The log checked at the end files the press
    // under the key and carries the name as extra data.
    m_core->run()->addUserInputDevice(QStringLiteral("Box"), {QStringLiteral("1@@-@@Left")});
    m_core->run()->setCurrentUserDevice(QStringLiteral("Box"));
    addTimelineSlide();
    QVERIFY(m_ui->load());
    QQuickWindow* window = m_ui->mainWindow();

    m_core->run()->startAdministration(false);
    QVERIFY(vorelian_test::waitUntil([&] { return m_core->run()->engineWaiting(); }));
    QVERIFY(!m_ui->item(QStringLiteral("menuBar"))->isEnabled());

    // The focus taken away during the run comes back to the key scope.
    m_ui->item(QStringLiteral("browserArea"))->forceActiveFocus();
    QVERIFY(vorelian_test::waitUntil([&] { return window->activeFocusItem() == m_ui->item(QStringLiteral("keyScope")); }));

    // The wait key releases the engine. It is sent to the window, so it arrives only if the key
    // scope has got its focus back.
    m_ui->keyClick(m_core->preferences()->waitKey());
    QVERIFY(vorelian_test::waitUntil([&] { return !m_core->run()->engineWaiting(); }));
    RunTimeEngine* engine = m_core->run()->engine();
    // The press must fall into the first slide, so the test waits until the engine's clock has
    // started and the first runtime slide is current.
    QVERIFY(vorelian_test::waitUntil([&] { return engine->currentMsec() >= 0 && engine->currentRuntimeIndex() == 0; }));
    m_ui->keyPress(Qt::Key_1);
    // Holding the key for a moment gives press and release different times, which the comparison
    // of start and end below needs.
    QTest::qWait(50);
    m_ui->keyRelease(Qt::Key_1);
    QVERIFY(vorelian_test::waitUntil([&] { return !m_core->run()->running(); }, 10000));
    QVERIFY(m_ui->item(QStringLiteral("menuBar"))->isEnabled());
    // The records of the presses are the engine's last act, after running has turned false.
    QVERIFY(vorelian_test::waitUntil([&] { return engine->isFinished(); }, 10000));

    const QVariantList presses = m_core->logManager()->mediaList().value(QStringLiteral("1")).toList();
    // Press and release together make one record with a start and an end, not two records.
    QCOMPARE(presses.size(), 1);
    auto* press = presses.first().value<InfoLog*>();
    QVERIFY(press->endTime() > press->startTime());
    QCOMPARE(press->extraData().value(QStringLiteral("friendlyName")).toString(), QStringLiteral("Left"));
    // The device belongs to the shared run control and would otherwise still be there for later
    // tests.
    m_core->run()->removeUserInputDevice(QStringLiteral("Box"));
}

void TestMainWindow::oneScreenShowsNoRunWindow()
{
    QVERIFY(m_ui->load([](ApplicationCore* core) { core->preferences()->setScreenCount(1); }));
    int shown = 0;
    // Counts the visible top-level windows of the application, so an additional run window would
    // be noticed whatever its name. The main window accounts for the expected 1.
    for (QWindow* w : QGuiApplication::topLevelWindows())
        shown += w->isVisible() ? 1 : 0;
    QCOMPARE(shown, 1);
}

void TestMainWindow::twoScreensCentreTheWindow_data()
{
    QTest::addColumn<bool>("knownBeforeWindow");
    QTest::newRow("screens known when the window is made") << true;
    // The controller's start-up reads the second-screen setting while the window exists.
    QTest::newRow("screens known during start-up") << false;
}

void TestMainWindow::twoScreensCentreTheWindow()
{
    QFETCH(bool, knownBeforeWindow);
    const auto twoScreens = [](ApplicationCore* core) {
        core->preferences()->setMainScreenGeometry(QRect(100, 50, 1920, 1080));
        core->preferences()->setSecondScreenGeoemtry(QRect(2020, 50, 1280, 1024));
        core->preferences()->setScreenCount(2);
    };
    // The function runs on the core during load(). One row sets the screens there, the other marks
    // the core as loading, so that the screens can follow while the window already exists, as in a
    // slow start-up.
    QVERIFY(m_ui->load([&](ApplicationCore* core) {
        if (knownBeforeWindow)
            twoScreens(core);
        else
            core->setLoading(true);
    }));
    if (!knownBeforeWindow) {
        twoScreens(m_core);
        m_core->setLoading(false);
    }
    QQuickWindow* window = m_ui->mainWindow();
    QCOMPARE(window->size(), QSize(1280, 768));
    // The window is centred on the main screen, whose offset counts too: 100 + 960 - 640 = 420 and
    // 50 + 540 - 384 = 206, that is half the screen less half of the 1280 x 768 window.
    QVERIFY(vorelian_test::waitUntil([&] { return window->position() == QPoint(100 + 960 - 640, 50 + 540 - 384); }));

    // Later changes of the screens (the preferences) leave the window where the user put it.
    window->setPosition(10, 10);
    m_core->preferences()->setScreenCount(1);
    m_core->preferences()->setScreenCount(2);
    // A delayed move would come after the calls have returned, so it gets some time before the
    // position is checked.
    QTest::qWait(50);
    QCOMPARE(window->position(), QPoint(10, 10));
}

void TestMainWindow::busyOverlaySwallowsClicks()
{
    QVERIFY(m_ui->load());
    m_core->setLoading(true);
    QVERIFY(m_ui->isShown(QStringLiteral("busyOverlay")));
    // The click itself succeeds, because it is delivered at the item's position. The overlay above
    // takes it, so the menu stays closed. The same click opens the menu once loading is off.
    QVERIFY(m_ui->click(QStringLiteral("menuFileTitle")));
    QVERIFY(!m_ui->waitShown(QStringLiteral("menuFileNew"), 300));
    m_core->setLoading(false);
    QVERIFY(!m_ui->isShown(QStringLiteral("busyOverlay")));
    QVERIFY(m_ui->click(QStringLiteral("menuFileTitle")));
    QVERIFY(m_ui->waitShown(QStringLiteral("menuFileNew")));
}

void TestMainWindow::failuresAreShown()
{
    QVERIFY(m_ui->load());
    // The signal is emitted directly, without a real failed save, because only the way from the
    // core's message to the dialog is tested. The text has to arrive unchanged.
    emit m_core->operationFailed(QStringLiteral("The project could not be saved to /x/study.kpx."));
    QVERIFY(m_ui->waitShown(QStringLiteral("failureDialog_Ok")));
    QCOMPARE(m_ui->object(QStringLiteral("failureDialog_text"))->property("text").toString(),
             QStringLiteral("The project could not be saved to /x/study.kpx."));
    QVERIFY(m_ui->click(QStringLiteral("failureDialog_Ok")));
    QVERIFY(vorelian_test::waitUntil([&] { return !m_ui->isShown(QStringLiteral("failureDialog_Ok")); }));
    QCOMPARE(m_ui->quitRequests(), 0);
}

VORELIAN_TEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
