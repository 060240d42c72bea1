/*
 * Checks that Preferences passes its values on to the SessionContext it was built with, from which
 * lower layers read them. Settings are shared from construction, while folders and the
 * presentation screen are compared after load() or after a setter. Every test builds its own pair,
 * the context first, so that it outlives the preferences that point to it.
 */
#include "util/preferences.h"
#include "testmain.h"
#include "util/sessioncontext.h"

#include <QSettings>
#include <QSignalSpy>

#include <functional>

using FolderSetter = void (Preferences::*)(QString);
using FolderField = std::function<QString(const SessionFolders&)>;
// QTest keeps column values in QVariants, so both column types have to be known to the meta-type
// system.
Q_DECLARE_METATYPE(FolderSetter)
Q_DECLARE_METATYPE(FolderField)

// The preferences without the controller: what they hand on to the lower layers' context.
class TestPreferences : public QObject
{
    Q_OBJECT

private slots:
    void loadHandsOnSettingsAndFolders();
    void foldersFollowTheirSetters_data();
    void foldersFollowTheirSetters();
    void presentationScreenFollowsTheSecondScreen();
};

void TestPreferences::loadHandsOnSettingsAndFolders()
{
    SessionContext context;
    Preferences preferences(&context);
    // Compared before load(), so the constructor alone must have handed the settings over.
    QCOMPARE(context.settings(), preferences.settings());
    preferences.load();
    QCOMPARE(preferences.settings()->value("defaultDuration").toInt(), 4000);
    const SessionFolders folders = context.folders();
    // The archive folders are compared with paths built from their roots, which shows that
    // permanent and temporary archives are not mixed up.
    QCOMPARE(folders.imagesArchive, preferences.archivePath() + "/Images");
    QCOMPARE(folders.tempTextArchive, preferences.tempArchivePath() + "/Text");
    QCOMPARE(folders.slideTemplates, preferences.slideTemplatesPath());
    QVERIFY(!folders.slideTemplates.isEmpty());
}

void TestPreferences::foldersFollowTheirSetters_data()
{
    QTest::addColumn<FolderSetter>("setter");
    QTest::addColumn<FolderField>("field");
    // Pairs a setter with the one SessionFolders member it must change. The member pointer is
    // captured by value, since the row's function is called long after this slot has returned.
    auto add = [](const char* name, FolderSetter setter, QString SessionFolders::*member) {
        QTest::newRow(name) << setter << FolderField([member](const SessionFolders& f) { return f.*member; });
    };
    add("images", &Preferences::setImagesArchivePath, &SessionFolders::imagesArchive);
    add("audio", &Preferences::setAudioArchivePath, &SessionFolders::audioArchive);
    add("text", &Preferences::setTextArchivePath, &SessionFolders::textArchive);
    add("temporary images", &Preferences::setTempImagesArchivePath, &SessionFolders::tempImagesArchive);
    add("temporary audio", &Preferences::setTempAudioArchivePath, &SessionFolders::tempAudioArchive);
    add("temporary text", &Preferences::setTempTextArchivePath, &SessionFolders::tempTextArchive);
    add("slide library", &Preferences::setSlideTemplatesPath, &SessionFolders::slideTemplates);
}

void TestPreferences::foldersFollowTheirSetters()
{
    QFETCH(FolderSetter, setter);
    QFETCH(FolderField, field);
    SessionContext context;
    // load() is not called here, so the new path can reach the context only through the setter.
    Preferences preferences(&context);
    (preferences.*setter)(QStringLiteral("/elsewhere"));
    QCOMPARE(field(context.folders()), QStringLiteral("/elsewhere"));
}

void TestPreferences::presentationScreenFollowsTheSecondScreen()
{
    SessionContext context;
    Preferences preferences(&context);
    QSignalSpy spy(&preferences, &Preferences::secondScreenGeoemtryChanged);
    // The spy is connected before this call, and the single change must give exactly one signal.
    preferences.setSecondScreenGeoemtry(QRect(1920, 0, 1280, 1024));
    QCOMPARE(context.presentationScreen(), QRect(1920, 0, 1280, 1024));
    QCOMPARE(spy.count(), 1);
}

VORELIAN_TEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
