#include "app/applicationcore.h"
#include "library/librarytags.h"
#include "app/qmlregistration.h"
#include "library/slidelibrary.h"
#include "model/slide.h"
#include "model/templateslide.h"
#include "project/currentproject.h"
#include "project/timeline.h"
#include "run/runcontrol.h"
#include "slides/slidecreator.h"
#include "util/preferences.h"
#include "testmain.h"
#include "unwritablefolder.h"

#include <QGuiApplication>
#include <mutex>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QScreen>
#include <QSignalSpy>

namespace {

ApplicationCore* restartCore()
{
    delete ApplicationCore::instance();
    ApplicationCore* core = ApplicationCore::instance();
    if (!core->waitForInitialisation())
        qFatal("initialisation did not finish");
    return core;
}

QSettings store()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Orvik", "Vorelian");
}

void touch(const QString& path)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// The busy flag as the busy counter's debug lines show it, from the first controller on. A
// handler installed before the controller exists sees every line, whichever thread writes it;
// a signal spy could only connect once the background start-up had begun.
std::mutex g_busyLock;
QList<bool> g_busyChanges;
bool g_busy = false;
QtMessageHandler g_previousHandler = nullptr;

void recordBusy(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QLatin1String prefix("SET LOADING ");
    const int count = message.indexOf(QLatin1String(" COUNT "));
    if (message.startsWith(prefix) && count > 0) {
        const bool busy = message.midRef(count + 7).toInt() > 0;
        const std::lock_guard locker(g_busyLock);
        if (busy != g_busy)
            g_busyChanges.append(busy);
        g_busy = busy;
    }
    g_previousHandler(type, context, message);
}

QList<bool> busyChanges()
{
    const std::lock_guard locker(g_busyLock);
    return g_busyChanges;
}

} // namespace

class TestApplicationCore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void firstStartWritesDefaults();
    void storedValuesOverrideDefaults();
    void settersPersistAndEmitOnce();
    void unwritablePreferenceIsAnnouncedAndKept_data();
    void unwritablePreferenceIsAnnouncedAndKept();
    void busyCounter();
    void screenUpdate();
    void temporaryArchiveEmptiedAtStart();
    void unsafeWipeRefused_data();
    void unsafeWipeRefused();
    void qmlReadsTempSlideAndCannotCreateTypes();
    void documentFoldersFollowThePreferences_data();
    void documentFoldersFollowThePreferences();
    void qmlWritesPreferencesThroughThePart();
    void startUpLoadsTheLibrary();
};

void TestApplicationCore::initTestCase()
{
    registerQmlTypes();
    g_previousHandler = qInstallMessageHandler(recordBusy);
}

void TestApplicationCore::cleanupTestCase()
{
    delete ApplicationCore::instance();
    qInstallMessageHandler(g_previousHandler);
}

void TestApplicationCore::firstStartWritesDefaults()
{
    ApplicationCore* core = ApplicationCore::instance();
    QVERIFY(core->waitForInitialisation());
    QVERIFY(!core->loading());

    QSettings s = store();
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString archive = appData + "/Archive";
    const QString temp = archive + "/TempArchive";
    const QMap<QString, QVariant> expected = {
        {"archivePath", archive},
        {"tempArchivePath", temp},
        {"slideTemplatesPath", archive + "/Slides"},
        {"slideTemplatesThumbnailsPath", archive + "/Slides/Thumbnails"},
        {"imagesArchivePath", archive + "/Images"},
        {"audioArchivePath", archive + "/Audio"},
        {"textArchivePath", archive + "/Text"},
        {"tempImagesArchivePath", temp + "/Images"},
        {"tempAudioArchivePath", temp + "/Audio"},
        {"tempTextArchivePath", temp + "/Text"},
        {"defaultSlideBackgroundColor", "darkgrey"},
        {"defaultSliderGradientFrom", "red"},
        {"defaultSliderGradientTo", "yellow"},
        {"defaultSliderBackGroundType", "0"},
        {"defaultSlideBackgroundImage", "qrc:/images/red_cross.png"},
        {"defaultSlideUseBackgroundImage", "false"},
        {"defaultSlideBackgroundImageFillMode", "1"},
        {"defaultDuration", "4000"},
        {"defaultWaitKey", "32"},
        {"defaultDummyScanCount", "0"},
        {"useSecondScreen", "false"}, // one screen here: the first screen update switches it off
        {"defaultEditSize", "1366x768"},
        {"lastUsedPath", QDir::homePath()},
        {"currentUserDevice", "Keyboard"},
    };
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        QVERIFY2(s.contains(it.key()), qPrintable(it.key()));
        QCOMPARE(s.value(it.key()).toString(), it.value().toString());
    }
    // The placeholder heads the device table; the keyboard answers from the first start.
    QCOMPARE(s.beginReadArray("userInputDevices"), 3);
    s.setArrayIndex(0);
    QCOMPARE(s.value("deviceName").toString(), QString("No User Input Device"));
    s.endArray();

    const Preferences* p = core->preferences();
    for (const QString& folder : {p->archivePath(), p->tempArchivePath(), p->slideTemplatesPath(),
                                  p->slideTemplatesThumbnailsPath(), p->imagesArchivePath(), p->audioArchivePath(),
                                  p->textArchivePath(), p->tempImagesArchivePath(), p->tempAudioArchivePath(),
                                  p->tempTextArchivePath()})
        QVERIFY2(QDir(folder).exists(), qPrintable(folder));

    QCOMPARE(core->run()->currentUserDevice(), QString("Keyboard"));
    QVERIFY(core->run()->userDevices().contains("No User Input Device"));
    QCOMPARE(core->preferences()->editingDefaultSize(), QRect(0, 0, 1366, 768));
    QCOMPARE(core->timeline()->currentProjectTRDuration(), 4000);
    QCOMPARE(core->preferences()->defaultDuration(), 4000);
    QCOMPARE(core->preferences()->windowBgColor(), QString("black"));
    QCOMPARE(core->preferences()->waitKey(), 32);
    QCOMPARE(core->preferences()->defaultBgFillMode(), 1);
    QCOMPARE(core->preferences()->lastUsedPath(), QUrl::fromLocalFile(QDir::homePath()));
    QCOMPARE(core->version(), QString("0.202004.2959"));
    QVERIFY(core->project()->projectSaved());
    QCOMPARE(core->run()->currentRuntimeMsec(), QString("00:00.000"));
    // The overlay went up once and came down once.
    QCOMPARE(busyChanges(), (QList<bool>{true, false}));
}

void TestApplicationCore::storedValuesOverrideDefaults()
{
    const QString last = QDir::homePath() + "/experiments";
    {
        QSettings s = store();
        s.setValue("defaultEditSize", "1024x600");
        s.setValue("defaultWaitKey", "not a number");
        s.setValue("defaultDuration", 2500);
        s.setValue("defaultWindowBgColor", "#102030");
        s.setValue("lastUsedPath", last);
        s.setValue("defaultSlideUseBackgroundImage", "true");
    }
    ApplicationCore* core = restartCore();
    QCOMPARE(core->preferences()->editingDefaultSize(), QRect(0, 0, 1024, 600));
    QCOMPARE(core->preferences()->waitKey(), 0);
    QCOMPARE(store().value("defaultWaitKey").toInt(), 0);
    QCOMPARE(core->preferences()->defaultDuration(), 2500);
    QCOMPARE(core->timeline()->currentProjectTRDuration(), 2500);
    QCOMPARE(core->preferences()->windowBgColor(), QString("#102030"));
    QCOMPARE(core->preferences()->lastUsedPath(), QUrl::fromLocalFile(last));
    QVERIFY(core->preferences()->lastUsedPath().isLocalFile());
    QVERIFY(core->preferences()->defaultBgType());

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(core->preferences()->secondScreenGeoemtry(),
             QRect(screen.width() / 2 - 512, screen.height() / 2 - 300, 1024, 600));
    QCOMPARE(core->preferences()->screenCount(), 1);
}

void TestApplicationCore::settersPersistAndEmitOnce()
{
    ApplicationCore* core = restartCore();
    const int tr = core->timeline()->currentProjectTRDuration();

    QSignalSpy duration(core->preferences(), &Preferences::defaultDurationChanged);
    core->preferences()->setDefaultDuration(2000);
    core->preferences()->setDefaultDuration(2000);
    QCOMPARE(duration.count(), 1);
    QCOMPARE(store().value("defaultDuration").toInt(), 2000);
    QCOMPARE(core->timeline()->currentProjectTRDuration(), tr);

    QSignalSpy size(core->preferences(), &Preferences::editingDefaultSizeChanged);
    QSignalSpy second(core->preferences(), &Preferences::secondScreenGeoemtryChanged);
    core->preferences()->setEditingDefaultSize(QRect(0, 0, 400, 300));
    core->preferences()->setEditingDefaultSize(QRect(0, 0, 400, 300));
    QCOMPARE(size.count(), 1);
    QCOMPARE(second.count(), 1);
    QCOMPARE(store().value("defaultEditSize").toString(), QString("400x300"));

    QSignalSpy last(core->preferences(), &Preferences::lastUsedPathChanged);
    core->preferences()->setLastUsedPath(QUrl::fromLocalFile("/data/run1"));
    QCOMPARE(last.count(), 1);
    QCOMPARE(store().value("lastUsedPath").toString(), QString("/data/run1"));

    // Only the archive folder persists among the folders; moving it moves nothing else.
    const QString images = core->imagesArchivePath();
    core->preferences()->setArchivePath(QDir::homePath() + "/moved");
    QCOMPARE(store().value("archivePath").toString(), QDir::homePath() + "/moved");
    QCOMPARE(core->imagesArchivePath(), images);
    core->preferences()->setImagesArchivePath(images + "2");
    QCOMPARE(store().value("imagesArchivePath").toString(), images);
    store().remove("archivePath");
}

void TestApplicationCore::unwritablePreferenceIsAnnouncedAndKept_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("full disk") << int(vorelian_test::UnwritableFolder::Full);
    QTest::newRow("read-only disk") << int(vorelian_test::UnwritableFolder::ReadOnly);
}

void TestApplicationCore::unwritablePreferenceIsAnnouncedAndKept()
{
    QFETCH(int, kind);
    vorelian_test::UnwritableFolder disk{vorelian_test::UnwritableFolder::Kind(kind)};
    if (!disk.isValid())
        QSKIP(qPrintable(disk.whyNot()));
    // The settings store on that disk.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, disk.path());
    ApplicationCore* core = restartCore();
    const int duration = core->preferences()->defaultDuration();
    const QString file = core->settings()->fileName();
    QVERIFY(file.startsWith(disk.path()));
    QSignalSpy failed(core, &ApplicationCore::operationFailed);
    QSignalSpy changed(core->preferences(), &Preferences::defaultDurationChanged);
    QVERIFY(disk.engage());
    core->preferences()->setDefaultDuration(duration + 500);
    disk.release();

    QCOMPARE(failed.count(), 1);
    QVERIFY2(failed.first().first().toString().contains(QStringLiteral("\"defaultDuration\"")),
             qPrintable(failed.first().first().toString()));
    QCOMPARE(core->preferences()->defaultDuration(), duration);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toInt(), duration);
    // The next write carries only itself: the refused value never reaches the disk.
    core->preferences()->setWaitKey(65);
    QCOMPARE(failed.count(), 1);
    const QSettings onDisk(file, QSettings::IniFormat);
    QCOMPARE(onDisk.value("defaultDuration").toInt(), duration);
    QCOMPARE(onDisk.value("defaultWaitKey").toInt(), 65);

    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, qEnvironmentVariable("XDG_CONFIG_HOME"));
    restartCore();
}

void TestApplicationCore::busyCounter()
{
    ApplicationCore* core = restartCore();
    QSignalSpy spy(core, &ApplicationCore::loadingChanged);
    QTest::ignoreMessage(QtDebugMsg, "SET LOADING true COUNT 1");
    core->setLoading(true);
    core->setLoading(true);
    core->setLoading(false);
    QVERIFY(core->loading());
    core->setLoading(false);
    QVERIFY(!core->loading());
    QTest::ignoreMessage(QtDebugMsg, "SET LOADING false COUNT 0");
    core->setLoading(false);
    QVERIFY(!core->loading());
    core->setLoading(true); // clamped at 0, so one true is enough to be busy again
    QVERIFY(core->loading());
    core->setLoading(false);
    QCOMPARE(spy.count(), 4);
}

void TestApplicationCore::screenUpdate()
{
    ApplicationCore* core = restartCore();
    core->preferences()->setEditingDefaultSize(QRect(0, 0, 400, 300));
    QSignalSpy expand(core->preferences(), &Preferences::expandSecondScreenChanged);
    core->preferences()->setExpandSecondScreen(true);
    // One screen here: asking for a second screen switches the setting back off.
    QVERIFY(!core->preferences()->expandSecondScreen());
    QCOMPARE(store().value("useSecondScreen").toBool(), false);
    QCOMPARE(core->preferences()->screenCount(), 1);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(core->preferences()->mainScreenGeometry(), screen);
    QCOMPARE(core->preferences()->secondScreenGeoemtry(), QRect(screen.width() / 2 - 200, screen.height() / 2 - 150, 400, 300));
}

void TestApplicationCore::temporaryArchiveEmptiedAtStart()
{
    ApplicationCore* core = restartCore();
    const QString leftover = core->tempImagesArchivePath() + "/leftover.png";
    const QString kept = core->imagesArchivePath() + "/kept.png";
    touch(leftover);
    touch(kept);
    core = restartCore();
    QVERIFY(!QFile::exists(leftover));
    QVERIFY(QDir(core->tempImagesArchivePath()).exists());
    QVERIFY(QFile::exists(kept));
}

void TestApplicationCore::unsafeWipeRefused_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("home") << "home";
    QTest::newRow("archive") << "archive";
    QTest::newRow("parent of the archive") << "parent";
}

void TestApplicationCore::unsafeWipeRefused()
{
    QFETCH(QString, which);
    ApplicationCore* core = restartCore();
    const QString archive = core->preferences()->archivePath();
    const QString kept = core->imagesArchivePath() + "/kept.png";
    touch(kept);
    const QString homeFile = QDir::homePath() + "/notes.txt";
    touch(homeFile);
    const QString target = which == "home" ? QDir::homePath() : which == "archive" ? archive : QFileInfo(archive).path();
    store().setValue("tempArchivePath", target);

    QTest::ignoreMessage(QtWarningMsg, qPrintable("Refusing to empty the temporary archive folder " + target));
    core = restartCore();
    QVERIFY(QFile::exists(kept));
    QVERIFY(QFile::exists(homeFile));
    QCOMPARE(core->preferences()->tempArchivePath(), target);
    store().remove("tempArchivePath");
}

void TestApplicationCore::qmlReadsTempSlideAndCannotCreateTypes()
{
    ApplicationCore* core = restartCore();
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("appCore", core);

    QQmlComponent reader(&engine);
    reader.setData("import QtQuick 2.12\nQtObject { property int tr: appCore.library.tempSlide.trCount; "
                   "property var tags: appCore.library.tempSlide.tags }",
                   QUrl());
    QScopedPointer<QObject> item(reader.create());
    QVERIFY2(item, qPrintable(reader.errorString()));
    QCOMPARE(item->property("tr").toInt(), 1);

    // Clearing the session empties the working slide and tells so.
    Slide* working = core->library()->tempSlide();
    working->setTrCount(4);
    working->addImage("a.png", "a", "a", "a", 0, 0);
    QCOMPARE(item->property("tr").toInt(), 4);
    QSignalSpy cleared(core->library(), &SlideLibrary::tempSlideChanged);
    core->clear();
    QCOMPARE(cleared.count(), 1);
    QCOMPARE(cleared.first().first().value<Slide*>(), working);
    QVERIFY(working->elementList().isEmpty());
    QCOMPARE(item->property("tr").toInt(), 1);

    QQmlComponent creator(&engine);
    creator.setData("import QtQuick 2.12\nimport VorelianCore 1.0\nGenericObject {}", QUrl());
    QVERIFY(creator.isError());
    QVERIFY2(creator.errorString().contains("Can not instatiate GenericObject in Qml"), qPrintable(creator.errorString()));
}

void TestApplicationCore::documentFoldersFollowThePreferences_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : {"imagesArchivePath", "audioArchivePath", "textArchivePath", "tempImagesArchivePath",
                             "tempAudioArchivePath", "tempTextArchivePath"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Stored slide documents bind to these names on appCore: they follow the preference and only
// the preferences write them.
void TestApplicationCore::documentFoldersFollowThePreferences()
{
    QFETCH(QString, name);
    ApplicationCore* core = restartCore();
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("appCore", core);
    QQmlComponent reader(&engine);
    reader.setData(QStringLiteral("import QtQuick 2.12\nQtObject { property string folder: appCore.%1 }").arg(name).toUtf8(),
                   QUrl());
    QScopedPointer<QObject> item(reader.create());
    QVERIFY2(item, qPrintable(reader.errorString()));
    const QString before = core->preferences()->property(qPrintable(name)).toString();
    QCOMPARE(item->property("folder").toString(), before);

    QVERIFY(core->preferences()->setProperty(qPrintable(name), before + "/moved"));
    QCOMPARE(item->property("folder").toString(), before + "/moved");
    QVERIFY(!core->setProperty(qPrintable(name), before));
    QCOMPARE(core->preferences()->property(qPrintable(name)).toString(), before + "/moved");
    QVERIFY(core->preferences()->setProperty(qPrintable(name), before));
}

void TestApplicationCore::qmlWritesPreferencesThroughThePart()
{
    ApplicationCore* core = restartCore();
    QQmlEngine engine;
    engine.rootContext()->setContextProperty("appCore", core);
    QQmlComponent writer(&engine);
    writer.setData("import QtQuick 2.12\nQtObject { property int key: appCore.preferences.waitKey\n"
                   "function press() { appCore.preferences.waitKey = 84 } }",
                   QUrl());
    QScopedPointer<QObject> item(writer.create());
    QVERIFY2(item, qPrintable(writer.errorString()));
    QSignalSpy changed(core->preferences(), &Preferences::waitKeyChanged);
    QVERIFY(QMetaObject::invokeMethod(item.data(), "press"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(core->preferences()->waitKey(), 84);
    QCOMPARE(item->property("key").toInt(), 84);
    QCOMPARE(core->settings()->value("defaultWaitKey").toInt(), 84);
}

void TestApplicationCore::startUpLoadsTheLibrary()
{
    ApplicationCore* core = ApplicationCore::instance();
    QVERIFY(core->waitForInitialisation());
    for (const QString& name : {QStringLiteral("A"), QStringLiteral("B")}) {
        Slide slide;
        slide.setTags({name == "A" ? QStringLiteral("Faces") : QStringLiteral("Objects")});
        QVERIFY(core->slideCreator()->saveSlideFile(name, &slide));
    }
    QImage picture(300, 169, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(core->preferences()->slideTemplatesPath() + "/Thumbnails/A.jpg", "JPG"));

    core = restartCore();
    QMap<QString, TemplateSlide*> entries;
    for (QObject* o : core->library()->templateSlides()) {
        auto* entry = qobject_cast<TemplateSlide*>(o);
        entries.insert(entry->name(), entry);
    }
    QCOMPARE(entries.keys(), (QStringList{"A", "B"}));
    QStringList tags = core->tags()->avaialableSlideTags();
    tags.sort();
    QCOMPARE(tags, (QStringList{"Faces", "Objects"}));
    QVERIFY(!entries.value("A")->thumbnailPath().isEmpty());
    QVERIFY(entries.value("B")->thumbnailPath().isEmpty());
}

VORELIAN_TEST_MAIN(TestApplicationCore)
#include "tst_applicationcore.moc"
