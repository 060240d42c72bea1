/*
 * Checks which media an exported project file carries and how such a file behaves on another
 * installation. initTestCase imports media files and stores library slides that use them; init
 * then restarts the core before each test, so the tests share archive and library while the core
 * object is new. Exports run in the background, so the tests start them through runTask and
 * examine the file afterwards with recordsOf. The last test points the settings at empty folders,
 * opens and imports an export there, and finally puts the original folders back.
 */
#include "app/applicationcore.h"
#include "library/mediaarchive.h"
#include "library/slidelibrary.h"
#include "model/audioelement.h"
#include "model/containerelement.h"
#include "model/imageelement.h"
#include "project/currentproject.h"
#include "project/projectflow.h"
#include "project/projecttestutil.h"
#include "project/timeline.h"
#include "testmain.h"

#include <QRegularExpression>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

using namespace project_test;

namespace {

// The settings that decide where archive and library live. initTestCase remembers their values
// under these keys, and the import test must replace the whole set, or the second installation
// would still see folders of the first.
const QStringList kFolderKeys = {"archivePath", "tempArchivePath", "slideTemplatesPath", "slideTemplatesThumbnailsPath",
                                 "imagesArchivePath", "audioArchivePath", "textArchivePath", "tempImagesArchivePath",
                                 "tempAudioArchivePath", "tempTextArchivePath"};

// Leaves out the kind line, the project description and the slide thumbnails, so that what remains
// can be compared with the media the slides use. The order of the file is kept.
QList<ProjectRecord> media(const QList<ProjectRecord>& records)
{
    QList<ProjectRecord> list;
    for (const ProjectRecord& r : records) {
        if (r.kind == ProjectRecord::Image || r.kind == ProjectRecord::Audio || r.kind == ProjectRecord::Text)
            list.append(r);
    }
    return list;
}

// Looks an item up by the name its file had before the import, since the name in the archive is
// assigned by the core. Gives nullptr when nothing matches.
GenericTaggableObject* byOriginalName(const QList<QObject*>& items, const QString& name)
{
    for (QObject* o : items) {
        auto* item = qobject_cast<GenericTaggableObject*>(o);
        if (item && item->originalFileName() == name)
            return item;
    }
    return nullptr;
}

QStringList originalNames(const QList<QObject*>& items)
{
    QStringList names;
    for (QObject* o : items)
        names.append(qobject_cast<GenericTaggableObject*>(o)->originalFileName());
    // Sorted, so that a comparison does not depend on the order in which the archive lists its
    // items. Capitals sort first, which puts "Bühne.png" before "face.jpg".
    names.sort();
    return names;
}

// Plain copies of what a slide needs to refer to an archived medium. Unlike a pointer to the item,
// they stay valid when init replaces the core.
struct Stored
{
    QString name;
    QString md5;
    QString url;
};

} // namespace

class TestProjectExport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void exportWritesEachMediumAsAsked();
    void saveWithExportSuffixExports_data();
    void saveWithExportSuffixExports();
    void saveAndCloseWaitsForTheExport();
    void exportTakesOnlyFilesOfTheArchive();
    void importOnCleanInstallation();

private:
    Stored stored(const QList<QObject*>& items, const QString& originalName) const;
    void useFolders(const QMap<QString, QString>& folders);
    // Timeline slides are added by the path of their library file. The name must exist in the
    // library, as the entry is used without a check.
    QString path(const QString& libraryName) const { return libraryEntry(m_core, libraryName)->sourcePath(); }

    // Replaced at every restart, so nothing obtained from an earlier core may be used after init
    // or useFolders.
    ApplicationCore* m_core = nullptr;
    QTemporaryDir m_dir;
    // The folder settings as they were before the first test, for the way back from the second
    // installation.
    QMap<QString, QString> m_home;
    Stored m_bg;
    Stored m_face;
    Stored m_voice;
};

Stored TestProjectExport::stored(const QList<QObject*>& items, const QString& originalName) const
{
    GenericTaggableObject* item = byOriginalName(items, originalName);
    // An item that was not found gives empty strings; initTestCase checks the names for that
    // before it builds slides from them.
    return item ? Stored{item->name(), item->md5(), item->sourcePath()} : Stored{};
}

// Moves the core to other folders. Pointers taken from the old core, timeline slides included, are
// not to be used after this call.
void TestProjectExport::useFolders(const QMap<QString, QString>& folders)
{
    for (auto it = folders.cbegin(); it != folders.cend(); ++it)
        m_core->settings()->setValue(it.key(), it.value());
    // The values are written out before the restart, so that the new core starts with the new
    // folders.
    m_core->settings()->sync();
    m_core = restartCore();
}

void TestProjectExport::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_core = ApplicationCore::instance();
    QVERIFY(m_core->waitForInitialisation());
    // Read before anything changes the settings, since these are the values that useFolders
    // restores at the end.
    for (const QString& key : kFolderKeys)
        m_home.insert(key, m_core->settings()->value(key).toString());

    const QString source = m_dir.path();
    // The first name has an umlaut on purpose: the export has to carry the original file name
    // through its text lines unharmed.
    m_core->images()->importMedia({QUrl::fromLocalFile(writeFile(source + QStringLiteral("/Bühne.png"), pngFile("BG-BYTES"))),
                          QUrl::fromLocalFile(writeFile(source + "/face.jpg", pngFile("FACE")))});
    m_core->sounds()->importMedia({QUrl::fromLocalFile(writeFile(source + "/voice.wav", wavFile("VOICE")))});
    m_core->texts()->importMedia({QUrl::fromLocalFile(writeFile(source + "/note.txt", "NOTE TEXT"))});
    m_bg = stored(m_core->images()->shownItems(), QStringLiteral("Bühne.png"));
    m_face = stored(m_core->images()->shownItems(), "face.jpg");
    m_voice = stored(m_core->sounds()->shownItems(), "voice.wav");
    const Stored note = stored(m_core->texts()->shownItems(), "note.txt");
    QVERIFY(!m_bg.name.isEmpty() && !m_face.name.isEmpty() && !m_voice.name.isEmpty() && !note.name.isEmpty());

    // Both slides that use this get the same background, which later shows that backgrounds are
    // written once for each slide.
    auto withBackground = [this](Slide* slide) {
        slide->setBackgroundImage(m_bg.name);
        slide->setBackgroundImageMd5(m_bg.md5);
        slide->setBackgroundImageOriginalFileName(QStringLiteral("Bühne.png"));
        slide->setUseBackgoundImage(true);
        return slide;
    };
    Slide* a = withBackground(plainSlide(1));
    // The same picture is placed on both slides, while the voice is on the second one alone. This
    // overlap lets the export test tell shared elements from repeated backgrounds.
    a->addImage(m_face.url, m_face.name, "face.jpg", m_face.md5, 0, 0);
    Slide* b = withBackground(plainSlide(2));
    b->addImage(m_face.url, m_face.name, "face.jpg", m_face.md5, 0, 0);
    b->addAudio(m_voice.url, m_voice.name, "voice.wav", m_voice.md5, 400, 0);
    Slide* resource = plainSlide(1);
    // A picture from the program's own resources is no archive file, so this slide gives an export
    // without any media records.
    resource->setBackgroundImage("qrc:/images/red_cross.png");
    resource->setUseBackgoundImage(true);
    Slide* texty = plainSlide(1);
    texty->addText(note.url, note.name, "note.txt", note.md5, 0, 0);
    storeLibrarySlide(m_core, "sharedA", a, Qt::red);
    storeLibrarySlide(m_core, "sharedB", b, Qt::green);
    storeLibrarySlide(m_core, "resource", resource, Qt::blue);
    storeLibrarySlide(m_core, "texty", texty, Qt::yellow);
    // Storing has written the slides to files, and the objects were still owned here.
    for (Slide* s : {a, b, resource, texty})
        delete s;
}

void TestProjectExport::init()
{
    m_core = restartCore();
    // Stops the test at this point if the library was not read, because path() would otherwise
    // work on a missing entry.
    QVERIFY(libraryEntry(m_core, "sharedA"));
}

void TestProjectExport::cleanupTestCase()
{
    delete ApplicationCore::instance();
}

void TestProjectExport::exportWritesEachMediumAsAsked()
{
    // The order matters for the expected list below: sharedA brings background and face, sharedB
    // adds the background again and the voice, and resource adds nothing.
    for (const char* name : {"sharedA", "sharedB", "resource"})
        m_core->timeline()->addSlideToTimeLine(path(name));
    const QString name = m_dir.path() + "/exp";
    QVERIFY(runTask(m_core, [&] { m_core->project()->exportProject(name); }));

    const QString file = name + ".ekpx";
    QCOMPARE(m_core->project()->currentProjectFile(), file);
    // Exporting a project that was never saved sets its file name but does not count as saving it.
    // The same file written through saveProject does, as the next test shows.
    QCOMPARE(m_core->project()->projectSaved(), false);
    QCOMPARE(m_core->project()->currentProjectIsExported(), false);
    const QList<ProjectRecord> records = recordsOf(file);
    QVERIFY(readFile(file).startsWith("exported\nProject "));
    // The kind line and the description make two records, the three slides have a thumbnail each,
    // and four media follow.
    QCOMPARE(records.size(), 2 + 3 + 4);
    const QList<ProjectRecord> carried = media(records);
    // Backgrounds once per slide, the shared picture once, the resource picture never.
    QCOMPARE(carried.size(), 4);
    const QList<QPair<ProjectRecord::Kind, QString>> expected = {
        {ProjectRecord::Image, m_bg.name}, {ProjectRecord::Image, m_face.name},
        {ProjectRecord::Image, m_bg.name}, {ProjectRecord::Audio, m_voice.name}};
    for (int i = 0; i < carried.size(); ++i) {
        QCOMPARE(carried.at(i).kind, expected.at(i).first);
        QCOMPARE(carried.at(i).name, expected.at(i).second);
    }
    QCOMPARE(carried.at(0).originalFileName, QStringLiteral("Bühne.png"));
    QCOMPARE(carried.at(0).md5, m_bg.md5);
    // The payload has to equal the imported file byte for byte; a picture encoded anew would fail
    // here.
    QCOMPARE(carried.at(0).payload, pngFile("BG-BYTES"));
    QCOMPARE(carried.at(1).originalFileName, QStringLiteral("face.jpg"));
    QCOMPARE(carried.at(1).payload, pngFile("FACE"));
    QCOMPARE(carried.at(3).md5, m_voice.md5);
    QCOMPARE(carried.at(3).payload, wavFile("VOICE"));
}

void TestProjectExport::saveWithExportSuffixExports_data()
{
    QTest::addColumn<bool>("writable");
    QTest::newRow("written") << true;
    QTest::newRow("folder missing") << false;
}

// A file name ending in .ekpx turns saveProject into an export. The call then returns before the
// file exists, and saveFinished reports the result later.
void TestProjectExport::saveWithExportSuffixExports()
{
    QFETCH(bool, writable);
    m_core->project()->newProject();
    m_core->timeline()->addSlideToTimeLine(path("resource"));
    const QString file = m_dir.path() + (writable ? "/viaSave.ekpx" : "/missing/viaSave.ekpx");
    QSignalSpy finished(m_core->findChild<CurrentProject*>(), &CurrentProject::saveFinished);
    // Has to be announced before the save. An announced message that does not appear also fails
    // the test, so the warning itself is checked.
    if (!writable)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot export the project"));
    QVERIFY(runTask(m_core, [&] {
        m_core->project()->saveProject(file);
        // Written in the background: not saved before it is.
        QVERIFY(!m_core->project()->projectSaved());
    }));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toBool(), writable);
    QCOMPARE(m_core->project()->projectSaved(), writable);
    if (!writable) {
        // A failed export leaves a new project without a file name, so a later save does not aim
        // at a file that was never written.
        QVERIFY(m_core->project()->currentProjectFile().isEmpty());
        return;
    }
    QCOMPARE(m_core->project()->currentProjectFile(), file);
    const QList<ProjectRecord> records = recordsOf(file);
    // Kind line, description and the one thumbnail; the resource picture adds no medium.
    QCOMPARE(records.size(), 3);
    QCOMPARE(records.first().kind, ProjectRecord::Exported);
    QVERIFY(media(records).isEmpty());
}

void TestProjectExport::saveAndCloseWaitsForTheExport()
{
    // The project's file is an exported one: "save, then close" quits once it is written.
    m_core->project()->newProject();
    m_core->timeline()->addSlideToTimeLine(path("resource"));
    const QString file = m_dir.path() + "/closing.ekpx";
    QVERIFY(runTask(m_core, [&] { m_core->project()->exportProject(file); }));
    QCOMPARE(m_core->project()->currentProjectFile(), file);
    // With the first export gone, a file found when quitting can only come from the save that the
    // close has started.
    QVERIFY(QFile::remove(file));
    QVERIFY(!m_core->project()->projectSaved());

    ProjectFlow* flow = m_core->projectFlow();
    bool writtenAtQuit = false;
    QSignalSpy quit(flow, &ProjectFlow::quitApplication);
    connect(flow, &ProjectFlow::quitApplication, this, [&] { writtenAtQuit = QFile::exists(file); });
    // False means that the application may not close yet, because there are unsaved changes and
    // the question about them is still open.
    QVERIFY(!flow->requestClose());
    QVERIFY(runTask(m_core, [&] {
        flow->answerSave(ProjectFlow::Yes);
        // Right after the answer the export is still running, so quitting at this point would lose
        // it.
        QCOMPARE(quit.count(), 0);
    }));
    QCOMPARE(quit.count(), 1);
    QVERIFY(writtenAtQuit);
    QVERIFY(m_core->project()->projectSaved());
}

void TestProjectExport::exportTakesOnlyFilesOfTheArchive()
{
    m_core->timeline()->addSlideToTimeLine(path("sharedA"));
    Slide* slide = timeline(m_core).first();
    // A background named up out of the image folder and a picture elsewhere on the disk.
    const QString images = m_core->imagesArchivePath();
    // The image folder plus "../.." is where the relative background name below leads, so the file
    // really exists and could be read by an export that simply joined the paths.
    const QString secret = writeFile(QDir(images + QStringLiteral("/../..")).absoluteFilePath("secret.png"), "SECRET");
    const QString outside = writeFile(m_dir.path() + "/outside.jpg", "OUTSIDE");
    slide->setBackgroundImage(QStringLiteral("../../secret.png"));
    // An image added to a slide sits inside a container, so the picture is one level further down.
    auto* box = qobject_cast<ContainerElement*>(slide->elementList().first());
    auto* face = qobject_cast<ImageElement*>(box->elementList().first());
    face->setImage(QUrl::fromLocalFile(outside).toString());
    const QString file = m_dir.path() + "/leak.ekpx";
    QVERIFY(runTask(m_core, [&] { m_core->project()->exportProject(file); }));
    // This file lies outside the temporary folder and is not removed with it. It goes before the
    // checks, since a failing one leaves the function.
    QFile::remove(secret);

    // The export still succeeds; files from elsewhere are left out instead of stopping it.
    QCOMPARE(m_core->project()->currentProjectFile(), file);
    for (const ProjectRecord& record : media(recordsOf(file))) {
        QVERIFY2(record.payload != "SECRET" && record.payload != "OUTSIDE", qPrintable(record.name));
        QVERIFY(record.payload == "BG-BYTES" || record.payload == "FACE");
    }
}

void TestProjectExport::importOnCleanInstallation()
{
    // Together the two slides use an image, a background, a sound and a text, so each kind of
    // archive takes part in the import.
    m_core->timeline()->addSlideToTimeLine(path("sharedB"));
    m_core->timeline()->addSlideToTimeLine(path("texty"));
    const QString file = m_dir.path() + "/carry.ekpx";
    QVERIFY(runTask(m_core, [&] { m_core->project()->exportProject(file); }));

    // A second installation with nothing in its archive and library.
    QTemporaryDir other;
    const QString root = other.path() + "/Archive";
    QMap<QString, QString> folders{{"archivePath", root}, {"tempArchivePath", root + "/TempArchive"},
                                   {"slideTemplatesPath", root + "/Slides"},
                                   {"slideTemplatesThumbnailsPath", root + "/Slides/Thumbnails"}};
    for (const char* kind : {"images", "audio", "text"}) {
        // The literals are compared as QByteArray because comparing two char pointers would
        // compare addresses. For "images" the loop sets imagesArchivePath to root/Images and
        // tempImagesArchivePath to root/TempArchive/Images.
        const QString folder = kind == QByteArray("images") ? "/Images" : kind == QByteArray("audio") ? "/Audio" : "/Text";
        folders.insert(QString(kind) + "ArchivePath", root + folder);
        QString temp = QString(kind);
        temp[0] = temp.at(0).toUpper();
        folders.insert("temp" + temp + "ArchivePath", root + "/TempArchive" + folder);
    }
    // Four folders above and two for each of three kinds make ten, the number of keys; with a key
    // left out, part of the first installation would remain in use.
    QCOMPARE(folders.size(), kFolderKeys.size());
    useFolders(folders);
    QCOMPARE(m_core->imagesArchivePath(), root + "/Images");
    QVERIFY(m_core->images()->shownItems().isEmpty());
    QVERIFY(m_core->library()->templateSlides().isEmpty());

    QVERIFY(runTask(m_core, [&] { m_core->project()->openProject(file); }));
    QCOMPARE(timeline(m_core).size(), 2);
    // The slides are missing from this library, so the project counts as exported and its media
    // wait in the temporary archive.
    QCOMPARE(m_core->project()->currentProjectIsExported(), true);
    QCOMPARE(originalNames(m_core->images()->tempItems()), QStringList({QStringLiteral("Bühne.png"), "face.jpg"}));
    QCOMPARE(readFile(m_core->tempImagesArchivePath() + "/" + m_face.name), pngFile("FACE"));
    auto* faces = qobject_cast<ContainerElement*>(timeline(m_core).first()->elementList().first());
    auto* face = qobject_cast<ImageElement*>(faces->elementList().first());
    // Until the import the slide shows the temporary copy, and archiveResource is false to mark
    // that.
    QVERIFY2(face->image().contains(m_core->tempImagesArchivePath()), qPrintable(face->image()));
    QCOMPARE(face->archiveResource(), false);

    QVERIFY(runTask(m_core, [&] { m_core->project()->importTempArchive(); }));
    QCOMPARE(originalNames(m_core->images()->shownItems()), QStringList({QStringLiteral("Bühne.png"), "face.jpg"}));
    QCOMPARE(originalNames(m_core->sounds()->shownItems()), QStringList{"voice.wav"});
    QCOMPARE(originalNames(m_core->texts()->shownItems()), QStringList{"note.txt"});
    QCOMPARE(byOriginalName(m_core->images()->shownItems(), "face.jpg")->md5(), m_face.md5);
    // The archive keeps the name the picture had on the first installation, so references in
    // slides remain valid after the import.
    QCOMPARE(readFile(m_core->imagesArchivePath() + "/" + m_face.name), pngFile("FACE"));
    QVERIFY(libraryEntry(m_core, "sharedB"));
    QVERIFY(libraryEntry(m_core, "texty"));
    QCOMPARE(m_core->project()->currentProjectIsExported(), false);
    // The slides already on the timeline have to change over as well, without the project being
    // opened again.
    for (Slide* s : timeline(m_core))
        QCOMPARE(s->archiveResource(), true);

    // Now everything it carries is at home: it opens as an ordinary project.
    QVERIFY(runTask(m_core, [&] { m_core->project()->openProject(file); }));
    QCOMPARE(timeline(m_core).size(), 2);
    QCOMPARE(m_core->project()->currentProjectIsExported(), false);

    // Back to the first installation before the temporary folder of the second one is deleted at
    // the end of this function.
    useFolders(m_home);
    QVERIFY(libraryEntry(m_core, "sharedA"));
}

VORELIAN_TEST_MAIN(TestProjectExport)
#include "tst_projectexport.moc"
