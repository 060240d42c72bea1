#include "backgroundtask.h"
#include "logs/logmanager.h"
#include "model/infolog.h"
#include "model/slide.h"
#include "model/templateslide.h"
#include "run/runtimeengine.h"
#include "testmain.h"
#include "ui/interfacetest.h"

#include <QTemporaryDir>

using vorelian_test::MainWindowHarness;

// The main window's flows, driven through the real window with synthesized events.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void titleFollowsTheProject();
    void newProjectAsksNothing();
    void saveWithoutFileAsksForOne();
    void exportSaysWhereTheProjectWent();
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
    QString path(const QString& name) const { return m_files.filePath(name); }

    ApplicationCore* m_core = nullptr;
    QString m_librarySlide;
    QTemporaryDir m_files;
    std::unique_ptr<MainWindowHarness> m_ui;
};

void TestMainWindow::initTestCase()
{
    prepareInterface();
    m_core = ApplicationCore::instance();
    QVERIFY(m_core->waitForInitialisation());
    QVERIFY(m_files.isValid());
    auto* temp = qobject_cast<Slide*>(m_core->tempSlide());
    temp->setTrCount(2);
    QVERIFY(vorelian_test::runTask(m_core, [&] { m_core->acceptTempSlide(QStringLiteral("rest")); }));
    QCOMPARE(m_core->templateSlides().size(), 1);
    m_librarySlide = qobject_cast<TemplateSlide*>(m_core->templateSlides().first())->sourcePath();
}

void TestMainWindow::init()
{
    m_core->newProject();
    m_core->setCurrentProjectTRDuration(1000);
    m_core->setLastUsedPath(QUrl::fromLocalFile(m_files.path()));
    m_ui = std::make_unique<MainWindowHarness>();
}

void TestMainWindow::cleanup()
{
    m_core->stopAdministration();
    QVERIFY(vorelian_test::waitUntil([&] { return !m_core->running(); }));
    m_ui.reset();
    m_core->setScreenCount(1);
}

void TestMainWindow::addTimelineSlide()
{
    m_core->addSlideToTimeLine(m_librarySlide);
    QCOMPARE(m_core->editingSlides().size(), 1);
}

void TestMainWindow::titleFollowsTheProject()
{
    QVERIFY(m_ui->load());
    QQuickWindow* window = m_ui->mainWindow();
    QCOMPARE(window->title(), QStringLiteral("Vorelian"));

    addTimelineSlide();
    QCOMPARE(window->title(), QStringLiteral("Vorelian*"));
    const QString file = path(QStringLiteral("title.kpx"));
    m_core->saveProject(file);
    QCOMPARE(window->title(), QStringLiteral("Vorelian - ") + file);

    m_core->addSlideToTimeLine(m_librarySlide);
    QCOMPARE(window->title(), QStringLiteral("Vorelian - ") + file + QStringLiteral("*"));
    m_core->setProjectSaved(true);
    QCOMPARE(window->title(), QStringLiteral("Vorelian - ") + file);
}

void TestMainWindow::newProjectAsksNothing()
{
    addTimelineSlide();
    QVERIFY(!m_core->projectSaved());
    QVERIFY(m_ui->load());
    QVERIFY(m_ui->click(QStringLiteral("menuFileTitle")));
    QVERIFY(m_ui->click(QStringLiteral("menuFileNew")));
    QVERIFY(m_core->editingSlides().isEmpty());
    QVERIFY(m_core->projectSaved());
    QVERIFY(!m_ui->isShown(QStringLiteral("projectSaveDlg_Yes")));
}

void TestMainWindow::saveWithoutFileAsksForOne()
{
    addTimelineSlide();
    QVERIFY(m_ui->load());
    QVERIFY(m_ui->click(QStringLiteral("menuFileTitle")));
    QVERIFY(m_ui->click(QStringLiteral("menuFileSave")));
    QFileDialog* dialog = m_ui->fileDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Save Project"));
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(m_files.path()).canonicalPath());

    QTemporaryDir elsewhere;
    const QString file = elsewhere.filePath(QStringLiteral("study.kpx"));
    QVERIFY(m_ui->chooseFile(file));
    QVERIFY(vorelian_test::waitUntil([&] { return m_core->projectSaved(); }));
    QVERIFY(QFile::exists(file));
    QCOMPARE(QDir(m_core->lastUsedPath().toLocalFile()).canonicalPath(), QDir(elsewhere.path()).canonicalPath());
    QCOMPARE(m_ui->quitRequests(), 0);
}

void TestMainWindow::exportSaysWhereTheProjectWent()
{
    addTimelineSlide();
    QVERIFY(m_ui->load());
    QVERIFY(!m_ui->isShown(QStringLiteral("projectExportNotice")));
    QVERIFY(m_ui->click(QStringLiteral("menuFileTitle")));
    QVERIFY(m_ui->click(QStringLiteral("menuFileExport")));
    const QString file = path(QStringLiteral("shared study.ekpx"));
    QVERIFY(m_ui->chooseFile(file));
    QVERIFY(m_ui->waitShown(QStringLiteral("projectExportNotice"), 20000));
    QVERIFY(QFile::exists(file));
    QCOMPARE(m_ui->object(QStringLiteral("projectExportNotice_text"))->property("text").toString(),
             QStringLiteral("Saved shared study.ekpx in ") + m_files.path());
}

void TestMainWindow::closeSavedProjectDuringRun()
{
    addTimelineSlide();
    m_core->saveProject(path(QStringLiteral("running.kpx")));
    QVERIFY(m_ui->load());
    m_core->startAdministration(false);
    QVERIFY(vorelian_test::waitUntil([&] { return m_core->running() && m_core->engineWaiting(); }));

    QVERIFY(!m_ui->requestClose());
    QVERIFY(m_ui->mainWindow()->isVisible());
    QVERIFY(vorelian_test::waitUntil([&] { return !m_core->running(); }));
    QVERIFY(vorelian_test::waitUntil([&] { return m_ui->quitRequests() == 1; }));
    QVERIFY(m_core->editingSlides().isEmpty());
    QVERIFY(m_core->runtimeSlides().isEmpty());
}

void TestMainWindow::closeUnsavedAnswerNoDuringRun()
{
    addTimelineSlide();
    QVERIFY(m_ui->load());
    m_core->startAdministration(false);
    QVERIFY(vorelian_test::waitUntil([&] { return m_core->running(); }));

    QVERIFY(!m_ui->requestClose());
    QVERIFY(m_ui->waitShown(QStringLiteral("projectSaveDlg_No")));
    QVERIFY(m_core->running());
    QVERIFY(m_ui->click(QStringLiteral("projectSaveDlg_No")));
    QVERIFY(vorelian_test::waitUntil([&] { return m_ui->quitRequests() == 1; }));
    QVERIFY(!m_core->running());
    QVERIFY(m_core->editingSlides().isEmpty());
}

void TestMainWindow::closeUnsavedYesThenCancelSave()
{
    addTimelineSlide();
    QVERIFY(m_ui->load());
    QVERIFY(!m_ui->requestClose());
    QVERIFY(m_ui->click(QStringLiteral("projectSaveDlg_Yes")));
    QVERIFY(m_ui->cancelFileDialog());
    QVERIFY(m_ui->mainWindow()->isVisible());
    QCOMPARE(m_ui->mainWindow()->property("closingWindow").toBool(), false);

    // A later Save As saves and nothing more.
    QVERIFY(m_ui->click(QStringLiteral("menuFileTitle")));
    QVERIFY(m_ui->click(QStringLiteral("menuFileSaveAs")));
    QVERIFY(m_ui->chooseFile(path(QStringLiteral("later.kpx"))));
    QVERIFY(vorelian_test::waitUntil([&] { return m_core->projectSaved(); }));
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
    QVERIFY(vorelian_test::waitUntil([&] { return m_ui->quitRequests() == 1; }));
    QVERIFY(QFile::exists(file));
    QCOMPARE(m_core->currentProjectFile(), file);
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
    const QString file = path(QStringLiteral("open-%1-%2.kpx").arg(answer).arg(hasFile));
    if (hasFile) {
        m_core->saveProject(file);
        QFile::remove(file);
    }
    addTimelineSlide();
    QVERIFY(m_ui->load());

    QVERIFY(m_ui->click(QStringLiteral("menuFileTitle")));
    QVERIFY(m_ui->click(QStringLiteral("menuFileOpen")));
    QVERIFY(m_ui->click(QStringLiteral("projectSaveDlg_") + answer));
    QCOMPARE(m_ui->mainWindow()->property("openingProject").toBool(), false);
    if (answer == QLatin1String("Yes") && !hasFile) {
        QFileDialog* save = m_ui->fileDialog();
        QVERIFY(save);
        QCOMPARE(save->windowTitle(), QStringLiteral("Save Project"));
        QVERIFY(m_ui->chooseFile(file));
    }
    QFileDialog* open = nullptr;
    QVERIFY(vorelian_test::waitUntil([&] {
        open = m_ui->fileDialog(50);
        return open && open->windowTitle() == QLatin1String("Open Project");
    }));
    QCOMPARE(open->acceptMode(), QFileDialog::AcceptOpen);
    QCOMPARE(QFile::exists(file), saved);
    QVERIFY(m_ui->cancelFileDialog());
    QCOMPARE(m_ui->quitRequests(), 0);
}

void TestMainWindow::runKeysReachTheRun()
{
    m_core->addUserInputDevice(QStringLiteral("Box"), {QStringLiteral("1@@-@@Left")});
    m_core->setCurrentUserDevice(QStringLiteral("Box"));
    addTimelineSlide();
    QVERIFY(m_ui->load());
    QQuickWindow* window = m_ui->mainWindow();

    m_core->startAdministration(false);
    QVERIFY(vorelian_test::waitUntil([&] { return m_core->engineWaiting(); }));
    QVERIFY(!m_ui->item(QStringLiteral("menuBar"))->isEnabled());

    // The focus taken away during the run comes back to the key scope.
    m_ui->item(QStringLiteral("browserArea"))->forceActiveFocus();
    QVERIFY(vorelian_test::waitUntil([&] { return window->activeFocusItem() == m_ui->item(QStringLiteral("keyScope")); }));

    m_ui->keyClick(m_core->waitKey());
    QVERIFY(vorelian_test::waitUntil([&] { return !m_core->engineWaiting(); }));
    RunTimeEngine* engine = m_core->runTimeEngine();
    QVERIFY(vorelian_test::waitUntil([&] { return engine->currentMsec() >= 0 && engine->currentRuntimeIndex() == 0; }));
    m_ui->keyPress(Qt::Key_1);
    QTest::qWait(50);
    m_ui->keyRelease(Qt::Key_1);
    QVERIFY(vorelian_test::waitUntil([&] { return !m_core->running(); }, 10000));
    QVERIFY(m_ui->item(QStringLiteral("menuBar"))->isEnabled());
    // The records of the presses are the engine's last act, after running has turned false.
    QVERIFY(vorelian_test::waitUntil([&] { return engine->isFinished(); }, 10000));

    const QVariantList presses = m_core->logManager()->mediaList().value(QStringLiteral("1")).toList();
    QCOMPARE(presses.size(), 1);
    auto* press = presses.first().value<InfoLog*>();
    QVERIFY(press->endTime() > press->startTime());
    QCOMPARE(press->extraData().value(QStringLiteral("friendlyName")).toString(), QStringLiteral("Left"));
    m_core->removeUserInputDevice(QStringLiteral("Box"));
}

void TestMainWindow::oneScreenShowsNoRunWindow()
{
    QVERIFY(m_ui->load([](ApplicationCore* core) { core->setScreenCount(1); }));
    int shown = 0;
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
        core->setMainScreenGeometry(QRect(100, 50, 1920, 1080));
        core->setSecondScreenGeoemtry(QRect(2020, 50, 1280, 1024));
        core->setScreenCount(2);
    };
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
    QVERIFY(vorelian_test::waitUntil([&] { return window->position() == QPoint(100 + 960 - 640, 50 + 540 - 384); }));

    // Later changes of the screens (the preferences) leave the window where the user put it.
    window->setPosition(10, 10);
    m_core->setScreenCount(1);
    m_core->setScreenCount(2);
    QTest::qWait(50);
    QCOMPARE(window->position(), QPoint(10, 10));
}

void TestMainWindow::busyOverlaySwallowsClicks()
{
    QVERIFY(m_ui->load());
    m_core->setLoading(true);
    QVERIFY(m_ui->isShown(QStringLiteral("busyOverlay")));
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
