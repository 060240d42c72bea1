/*
 * Feeds scripted user actions to a ProjectFlow and compares everything it does, in order, with an
 * expected list. FakeProject stands in for the project and the run: its hooks answer the flow's
 * questions from plain fields and write the flow's commands into calls. actions() appends the
 * flow's signals to that same list, so hook calls and signals share one order. A row in the table
 * gives the starting state, the events, the expected transcript and the step the flow must end in.
 * The last test covers a save that reports its end from inside the save hook.
 */
#include "project/projectflow.h"
#include "testmain.h"

// The file actions' flow as a table: a project state, what the user does, and what the flow
// then asks for and does, in order.
class TestProjectFlow : public QObject
{
    Q_OBJECT
private slots:
    void actions_data();
    void actions();
    void saveThatEndsAtOnceGoesOn();
};

namespace {

// The project and run the flow works on, writing down every call it gets.
struct FakeProject
{
    // The hooks read these fields at the moment they are called, so a test can change saved or
    // running halfway and the flow sees the new value.
    bool saved = true;
    QString file;
    bool running = false;
    QStringList calls;

    // The lambdas capture this, so the FakeProject must stay where it is and outlive the flow that
    // holds the hooks. Both tests declare it before the flow, which makes it go last.
    ProjectFlow::Hooks hooks()
    {
        ProjectFlow::Hooks h;
        h.projectSaved = [this] { return saved; };
        h.projectFile = [this] { return file; };
        h.save = [this](const QString& path) { calls.append("save " + path); };
        h.open = [this](const QString& path) { calls.append("open " + path); };
        h.openDemo = [this] { calls.append("demo"); };
        h.newProject = [this] { calls.append("new"); };
        h.running = [this] { return running; };
        h.stopRun = [this] { calls.append("stopRun"); };
        h.finishOpen = [this](bool keep) { calls.append(keep ? "keep" : "drop"); };
        return h;
    }
};

} // namespace

void TestProjectFlow::actions_data()
{
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("running");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("transcript");
    QTest::addColumn<int>("step");

    const QString p = QStringLiteral("/data/p.kpx");
    // The step column holds an int, and Qt Test insists on the same type in the row, so the enum
    // value is converted here.
    const int idle = ProjectFlow::Idle;
    // The values are streamed in the order of the addColumn() calls. The typed parameters also
    // turn plain literals such as "" and {"close"} into the QString and QStringList the columns
    // need.
    auto row = [&](const char* name, bool saved, const QString& file, bool running, const QStringList& events,
                   const QStringList& transcript, int step) {
        QTest::newRow(name) << saved << file << running << events << transcript << step;
    };

    // Closing.
    row("close saved", true, p, false, {"close"}, {"close", "quit", "window closes"}, idle);
    // The flow finds the project unsaved and asks, saves to the known file after yes, and quits
    // once the save is reported. requestClose() has long returned false by then, so "window
    // closes" is missing from the transcript.
    row("close unsaved, yes, file", false, p, false, {"close", "yes", "saved"},
        {"close", "askSave", "save " + p, "quit"}, idle);
    // An empty file name puts a file dialog between the answer and the save.
    row("close unsaved, yes, no file, chosen", false, "", false, {"close", "yes", "file /n.kpx", "saved"},
        {"close", "askSave", "chooseFile save", "save /n.kpx", "quit"}, idle);
    // The late runEnded checks that cancelling dropped the close: a close still pending would quit
    // at this point.
    row("close unsaved, yes, no file, dialog cancelled", false, "", false, {"close", "yes", "cancelFile", "runEnded"},
        {"close", "askSave", "chooseFile save"}, idle);
    // A failed save gives up the close, since quitting would lose the changes.
    row("close unsaved, yes, save fails", false, p, false, {"close", "yes", "saveFailed"},
        {"close", "askSave", "save " + p}, idle);
    row("close unsaved, no", false, p, false, {"close", "no"}, {"close", "askSave", "quit"}, idle);
    row("close unsaved, cancel", false, p, false, {"close", "cancel"}, {"close", "askSave"}, idle);
    // The question closed by its title bar, then Save As and a preview: nothing quits.
    row("close abandoned, save as, preview ends", false, p, false,
        {"close", "cancel", "saveAs", "file /s.kpx", "saved", "runStarted", "runEnded"},
        {"close", "askSave", "chooseFile save", "save /s.kpx"}, idle);
    // Nothing quits until the run reports its end, and the quit signal then carries true, logged
    // as "quit after run".
    row("close saved during run", true, p, true, {"close", "runEnded"}, {"close", "stopRun", "quit after run"},
        idle);
    // The question comes before the run is stopped, so a cancel could still leave the run going.
    row("close unsaved during run, no", false, p, true, {"close", "no", "runEnded"},
        {"close", "askSave", "stopRun", "quit after run"}, idle);
    // A run that ends while the question shows leaves the answer to the user.
    row("close unsaved during run, run ends, yes", false, p, true, {"close", "runEnded", "yes", "saved"},
        {"close", "askSave", "save " + p, "quit"}, idle);
    // The second close adds its own log line but no second stopRun. No runEnded follows, so the
    // flow is left waiting in StoppingRun.
    row("close while stopping the run", true, p, true, {"close", "close"},
        {"close", "stopRun", "close"}, ProjectFlow::StoppingRun);

    // New, open and the demo.
    row("new saved", true, p, false, {"new"}, {"new"}, idle);
    row("new unsaved, no", false, p, false, {"new", "no"}, {"askSave", "new"}, idle);
    row("new unsaved, yes", false, p, false, {"new", "yes", "saved"}, {"askSave", "save " + p, "new"}, idle);
    row("new unsaved, cancel", false, p, false, {"new", "cancel"}, {"askSave"}, idle);
    row("open saved", true, p, false, {"open", "file /o.kpx"}, {"chooseFile open", "open /o.kpx"}, idle);
    // The current project is saved before the open dialog appears.
    row("open unsaved, yes, file", false, p, false, {"open", "yes", "saved", "file /o.kpx"},
        {"askSave", "save " + p, "chooseFile open", "open /o.kpx"}, idle);
    // Two file events arrive here, first for the save dialog and then for the open dialog.
    // fileChosen() gets just a path, so the flow must know from its own state which dialog was
    // answered.
    row("open unsaved, yes, no file", false, "", false, {"open", "yes", "file /n.kpx", "saved", "file /o.kpx"},
        {"askSave", "chooseFile save", "save /n.kpx", "chooseFile open", "open /o.kpx"}, idle);
    row("open unsaved, no, dialog cancelled", false, p, false, {"open", "no", "cancelFile"},
        {"askSave", "chooseFile open"}, idle);
    row("demo unsaved, no", false, p, false, {"demo", "no"}, {"askSave", "demo"}, idle);

    // Saving.
    row("save with file", false, p, false, {"save", "saved"}, {"save " + p}, idle);
    row("save without file", false, "", false, {"save", "file /n.kpx", "saved"}, {"chooseFile save", "save /n.kpx"},
        idle);
    row("save as, cancelled", true, p, false, {"saveAs", "cancelFile"}, {"chooseFile save"}, idle);
    // A save that ends in the background after the flow moved on changes nothing.
    row("save ending while idle", true, p, false, {"saved"}, {}, idle);

    // One action at a time.
    row("new while asking", false, p, false, {"close", "new", "open"}, {"close", "askSave"},
        ProjectFlow::AskingSave);
    // Answers that arrive while nothing was asked must have no effect.
    row("answer without a question", true, p, false, {"yes", "no", "cancel", "keep"}, {}, idle);

    // A damaged project.
    row("keep what was read", true, p, false, {"incomplete", "keep"}, {"askKeep", "keep"}, idle);
    row("drop what was read", true, p, false, {"incomplete", "drop"}, {"askKeep", "drop"}, idle);
}

void TestProjectFlow::actions()
{
    QFETCH(bool, saved);
    QFETCH(QString, file);
    QFETCH(bool, running);
    QFETCH(QStringList, events);
    QFETCH(QStringList, transcript);
    QFETCH(int, step);

    FakeProject project;
    project.saved = saved;
    project.file = file;
    project.running = running;
    ProjectFlow flow(project.hooks());
    // A reference, not a copy: the hooks and the signal handlers below write to one list. The
    // handlers run directly inside the emit, so the list shows the true order.
    QStringList& log = project.calls;
    connect(&flow, &ProjectFlow::askToSave, this, [&] { log.append("askSave"); });
    connect(&flow, &ProjectFlow::chooseFile, this, [&](const QString& mode) { log.append("chooseFile " + mode); });
    connect(&flow, &ProjectFlow::askToKeep, this, [&] { log.append("askKeep"); });
    connect(&flow, &ProjectFlow::quitApplication, this,
            [&](bool afterRun) { log.append(afterRun ? "quit after run" : "quit"); });

    for (const QString& event : events) {
        if (event == "close") {
            log.append("close");
            // A true result lets the window close at once. The quit signal is sent inside this
            // call, hence "quit" before "window closes" in the row for a saved project.
            if (flow.requestClose())
                log.append("window closes");
        } else if (event == "new") {
            flow.requestNew();
        } else if (event == "open") {
            flow.requestOpen();
        } else if (event == "demo") {
            flow.requestOpenDemo();
        } else if (event == "save") {
            flow.requestSave();
        } else if (event == "saveAs") {
            flow.requestSaveAs();
        } else if (event == "yes" || event == "no" || event == "cancel") {
            flow.answerSave(event == "yes" ? ProjectFlow::Yes : event == "no" ? ProjectFlow::No : ProjectFlow::Cancel);
        } else if (event.startsWith("file ")) {
            // Skips the five characters of "file ", so "file /n.kpx" passes on "/n.kpx".
            flow.fileChosen(event.mid(5));
        } else if (event == "cancelFile") {
            flow.fileCancelled();
        } else if (event == "saved" || event == "saveFailed") {
            // The fake's state changes before the flow is told, so a flow that looks again finds
            // the new state. A failed save leaves an already saved project saved.
            project.saved = project.saved || event == "saved";
            flow.saveFinished(event == "saved");
        } else if (event == "runStarted" || event == "runEnded") {
            project.running = event == "runStarted";
            flow.runningChanged(project.running);
        } else if (event == "incomplete") {
            flow.openIncomplete(QStringLiteral("damaged"));
        } else if (event == "keep" || event == "drop") {
            flow.answerKeep(event == "keep");
        } else {
            // Makes a mistyped event in the table fail its row instead of being passed over.
            QFAIL(qPrintable("unknown event " + event));
        }
    }
    QCOMPARE(log, transcript);
    QCOMPARE(flow.step(), step);
}

void TestProjectFlow::saveThatEndsAtOnceGoesOn()
{
    // A .kpx save ends inside the call that starts it.
    FakeProject project;
    project.saved = false;
    project.file = QStringLiteral("/data/p.kpx");
    // The save hook needs the flow, but the flow takes its hooks on construction. The pointer
    // closes that circle and must be set before the first request.
    ProjectFlow* flowPointer = nullptr;
    ProjectFlow::Hooks hooks = project.hooks();
    hooks.save = [&](const QString& path) {
        project.calls.append("save " + path);
        project.saved = true;
        flowPointer->saveFinished(true);
    };
    ProjectFlow flow(hooks);
    flowPointer = &flow;
    QSignalSpy quit(&flow, &ProjectFlow::quitApplication);
    QVERIFY(!flow.requestClose());
    // The rest happens inside this call: the save hook runs, saveFinished() re-enters the flow,
    // and the flow quits. A waiting step set after the hook returned would overwrite Idle, which
    // the last check would catch.
    flow.answerSave(ProjectFlow::Yes);
    // askToSave is not connected in this test, so the question leaves no entry.
    QCOMPARE(project.calls, QStringList{"save /data/p.kpx"});
    QCOMPARE(quit.count(), 1);
    QCOMPARE(flow.step(), int(ProjectFlow::Idle));
}

VORELIAN_TEST_MAIN(TestProjectFlow)
#include "tst_projectflow.moc"
