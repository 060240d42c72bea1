#include "testmain.h"

#include <QProcess>

namespace {

// Starts the application in its own isolated home and collects what it prints.
struct Launch
{
    QProcess process;
    QByteArray output;
    QTemporaryDir home;

    // withDisplay false starts it as on a terminal without any display.
    void start(const QStringList& arguments, bool withDisplay = true)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        env.insert("XDG_DATA_HOME", home.path() + "/data");
        if (withDisplay) {
            env.insert("QT_QPA_PLATFORM", "offscreen");
        } else {
            for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
                env.remove(name);
        }
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&process, &QProcess::readyRead, [this] { output += process.readAll(); });
        process.start(VORELIAN_EXECUTABLE, arguments);
    }

    // Waits until the output holds text the given number of times, or the timeout passes.
    // Generous: a checked build on a busy machine needs most of a minute to start and open
    // the demo of a first start; the limit only catches a hang.
    bool waitFor(const QByteArray& text, int times = 1, int timeoutMs = 90000)
    {
        QElapsedTimer t;
        t.start();
        while (output.count(text) < times && t.elapsed() < timeoutMs && process.state() != QProcess::NotRunning)
            process.waitForReadyRead(100);
        output += process.readAll();
        return output.count(text) >= times;
    }

    // The counter is 0 once in the constructor and again when the background start-up ends.
    bool waitForStartup() { return waitFor("SET LOADING false COUNT 0\n", 2); }

    ~Launch()
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            if (!process.waitForFinished(5000))
                process.kill();
            process.waitForFinished(5000);
        }
    }
};

void writeFile(const QString& path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<project/>");
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void versionExitsBeforeAnyController();
    void textOptionsNeedNoDisplay_data();
    void textOptionsNeedNoDisplay();
    void startsOffscreenAndCreatesFolders();
    void projectArgument_data();
    void projectArgument();
};

void TestStartup::versionExitsBeforeAnyController()
{
    Launch app;
    app.start({"--version"});
    QVERIFY(app.process.waitForFinished(20000));
    app.output += app.process.readAll();
    QCOMPARE(app.process.exitCode(), 0);
    QVERIFY2(app.output.contains("Vorelian 0.202004.2959"), app.output.constData());
    QVERIFY2(!app.output.contains("SET LOADING"), app.output.constData());
}

void TestStartup::textOptionsNeedNoDisplay_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expected");
    QTest::newRow("--version") << "--version" << 0 << "Vorelian 0.202004.2959";
    QTest::newRow("-v") << "-v" << 0 << "Vorelian 0.202004.2959";
    QTest::newRow("--help") << "--help" << 0 << "The Project file (*.kpx, *.ekpx)";
    QTest::newRow("-h") << "-h" << 0 << "Vorelian Help";
    QTest::newRow("unknown option") << "--no-such-option" << 1 << "Unknown option 'no-such-option'";
}

// help and version answer on a terminal that has no display, as over ssh or in a script.
void TestStartup::textOptionsNeedNoDisplay()
{
    QFETCH(QString, option);
    QFETCH(int, exitCode);
    QFETCH(QString, expected);
    Launch app;
    app.start({option}, false);
    QVERIFY(app.process.waitForFinished(20000));
    app.output += app.process.readAll();
    QCOMPARE(app.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(app.process.exitCode(), exitCode);
    QVERIFY2(app.output.contains(expected.toUtf8()), app.output.constData());
    QVERIFY2(!app.output.contains("platform plugin"), app.output.constData());
}

void TestStartup::startsOffscreenAndCreatesFolders()
{
    Launch app;
    app.start({});
    QVERIFY2(app.waitForStartup(), app.output.constData());
    QTest::qWait(200);
    QCOMPARE(app.process.state(), QProcess::Running);
    const QString archive = app.home.path() + "/data/Orvik/Vorelian/Archive";
    QVERIFY(QDir(archive + "/Slides/Thumbnails").exists());
    QVERIFY(QDir(archive + "/TempArchive/Text").exists());
    QVERIFY(QFile::exists(app.home.path() + "/config/Orvik/Vorelian.conf"));
}

void TestStartup::projectArgument_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("create");
    QTest::addColumn<bool>("opened");
    QTest::newRow("kpx") << "study.kpx" << true << true;
    QTest::newRow("ekpx") << "study.ekpx" << true << true;
    QTest::newRow("upper-case suffix") << "study.KPX" << true << false;
    QTest::newRow("missing file") << "absent.kpx" << false << false;
    QTest::newRow("other suffix") << "study.txt" << true << false;
}

void TestStartup::projectArgument()
{
    QFETCH(QString, fileName);
    QFETCH(bool, create);
    QFETCH(bool, opened);
    QTemporaryDir dir;
    const QString path = dir.path() + "/" + fileName;
    if (create)
        writeFile(path);
    const QString second = dir.path() + "/second.kpx";
    writeFile(second);

    Launch app;
    app.start({path, second});
    QVERIFY2(app.waitForStartup(), app.output.constData());
    QTest::qWait(300);
    app.output += app.process.readAll();
    // Opening a project names its file in the log; only the first argument ever counts.
    QCOMPARE(app.output.contains(path.toUtf8()), opened);
    QVERIFY(!app.output.contains(second.toUtf8()));
}

VORELIAN_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
