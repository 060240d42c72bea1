#include "app/interfacestartup.h"
#include "backgroundtask.h"
#include "model/slide.h"
#include "library/slidelibrary.h"
#include "project/timeline.h"
#include "testmain.h"
#include "ui/interfacetest.h"
#include "util/logcategories.h"

#include <mutex>
#include <QProcess>
#include <QtTest>

#include <cstring>

using vorelian_test::MainWindowHarness;
using vorelian_test::waitUntil;

namespace {

// The process's own messages with their categories, from any thread.
struct Message
{
    QtMsgType type;
    QString category;
    QString text;
};
std::mutex g_lock;
QList<Message> g_messages;
QtMessageHandler g_previous = nullptr;

void collect(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    const std::lock_guard lock(g_lock);
    g_messages.append({type, QString::fromLatin1(context.category ? context.category : "default"), text});
}

// Run as a child with --categories: one debug and one info line through each category,
// printed as "category|type|text".
int writeCategoryLines(int argc, char** argv)
{
    qputenv("QT_MESSAGE_PATTERN", "%{category}|%{type}|%{message}");
    QCoreApplication app(argc, argv);
    for (const QLoggingCategory* category : vorelian::logCategories()) {
        QMessageLogger().debug(*category) << "a debug line";
        QMessageLogger().info(*category) << "an info line";
        QMessageLogger().warning(*category) << "a warning";
    }
    return 0;
}

} // namespace

// What the program writes to the console: debug lines by category, off unless asked for, and
// a session that writes no script errors and no empty notices.
class TestConsoleMessages : public QObject
{
    Q_OBJECT
private slots:
    void debugLinesFollowTheLoggingRules_data();
    void debugLinesFollowTheLoggingRules();
    void aSessionWritesNoScriptErrors();
};

void TestConsoleMessages::debugLinesFollowTheLoggingRules_data()
{
    QTest::addColumn<QByteArray>("rules");
    QTest::addColumn<QStringList>("debugOn");
    const QStringList all{"vorelian.run", "vorelian.files", "vorelian.project", "vorelian.library",
                          "vorelian.slides", "vorelian.ui", "vorelian.report"};
    QTest::newRow("no rules") << QByteArray() << QStringList();
    QTest::newRow("every category") << QByteArray("vorelian.*.debug=true") << all;
    QTest::newRow("one category") << QByteArray("vorelian.run.debug=true") << QStringList{"vorelian.run"};
    QTest::newRow("all but the report") << QByteArray("vorelian.*.debug=true;vorelian.report.debug=false")
                                        << QStringList(all.mid(0, all.size() - 1));
}

void TestConsoleMessages::debugLinesFollowTheLoggingRules()
{
    QFETCH(QByteArray, rules);
    QFETCH(QStringList, debugOn);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_LOGGING_RULES"));
    if (!rules.isEmpty())
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QString::fromLatin1(rules));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--categories")});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitCode(), 0);

    QStringList debugLines;
    QStringList infoLines;
    QStringList warnings;
    for (const QString& line : QString::fromLocal8Bit(child.readAllStandardError()).split(QLatin1Char('\n'))) {
        const QStringList parts = line.split(QLatin1Char('|'));
        if (parts.size() != 3)
            continue;
        if (parts.at(1) == QLatin1String("debug"))
            debugLines.append(parts.at(0));
        else if (parts.at(1) == QLatin1String("info"))
            infoLines.append(parts.at(0));
        else if (parts.at(1) == QLatin1String("warning"))
            warnings.append(parts.at(0));
    }
    QCOMPARE(debugLines, debugOn);
    // Info lines and warnings show whatever the rules say of debug lines.
    QCOMPARE(infoLines.size(), vorelian::logCategories().size());
    QCOMPARE(warnings.size(), vorelian::logCategories().size());
}

// A first start with its demo, a library slide dragged onto the timeline, and the window
// closed: no script error from the windows as they go, no notice of missing media when none
// is missing, and the program's debug lines under its categories.
void TestConsoleMessages::aSessionWritesNoScriptErrors()
{
    g_previous = qInstallMessageHandler(collect);
    prepareInterface();
    const bool firstStart = isFirstStart();
    auto ui = std::make_unique<MainWindowHarness>();
    QVERIFY(ui->load());
    ApplicationCore* core = ui->core();
    QVERIFY(vorelian_test::runTask(core, [&] { openStartProject(core, {}, firstStart); }));
    const int demoSlides = core->timeline()->slides().size();

    auto* temp = core->library()->tempSlide();
    core->library()->editTemplateSlide();
    temp->setTemplateSlide(true);
    temp->setTrCount(1);
    QVERIFY(vorelian_test::runTask(core, [&] { core->library()->acceptTempSlide(QStringLiteral("plain")); }));
    core->library()->editTemplateSlide();
    QVERIFY(ui->waitShown(QStringLiteral("slideOrganizer_tile_0")));
    QQuickItem* track = ui->item(QStringLiteral("timelineTrack"));
    QVERIFY(ui->dragTo(QStringLiteral("slideOrganizer_tile_0"), track, QPointF(track->width() - 40, track->height() / 2)));
    QVERIFY(waitUntil([&] { return core->timeline()->slides().size() == demoSlides + 1; }));

    // Closed by the window manager; the changed project is not kept.
    QVERIFY(!ui->requestClose());
    QVERIFY(ui->click(QStringLiteral("projectSaveDlg_No")));
    QVERIFY(waitUntil([&] { return ui->quitRequests() == 1; }, 10000));
    endInterface(ui->takeEngine(), core);
    ui.reset();
    qInstallMessageHandler(g_previous);

    const std::lock_guard lock(g_lock);
    QStringList faults;
    for (const Message& m : qAsConst(g_messages)) {
        if (m.text.contains(QLatin1String("TypeError")) || m.text.contains(QLatin1String("ReferenceError")))
            faults.append(m.text);
        if (m.text.trimmed() == QLatin1String("The following media are missing"))
            faults.append(m.text);
    }
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults, first: %2").arg(faults.size()).arg(faults.value(0))));
    // The project's open was written, as a debug line of its category (the tests turn those on).
    QVERIFY(std::any_of(g_messages.cbegin(), g_messages.cend(), [](const Message& m) {
        return m.type == QtDebugMsg && m.category == QLatin1String("vorelian.project")
            && m.text.startsWith(QLatin1String("Open project "));
    }));
}

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--categories") == 0)
        return writeCategoryLines(argc, argv);
    vorelian_test::isolateHome();
    QApplication app(argc, argv);
    vorelian_test::setApplicationIdentity();
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestConsoleMessages tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_consolemessages.moc"
