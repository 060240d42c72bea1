// Writes on a full or read-only disk: whatever the operation, the files that were there stay as
// they were, nothing half-written appears, and the caller learns of the failure.
#include "app/applicationcore.h"
#include "library/librarytags.h"
#include "io/savefile.h"
#include "library/archiveindex.h"
#include "library/archivetestutil.h"
#include "library/mediaarchive.h"
#include "library/slidelibrary.h"
#include "logs/logmanager.h"
#include "model/slide.h"
#include "model/templateslide.h"
#include "project/currentproject.h"
#include "project/timeline.h"
#include "slides/slidecreator.h"
#include "util/preferences.h"
#include "backgroundtask.h"
#include "testmain.h"
#include "unwritablefolder.h"

#include <QDirIterator>
#include <QImage>
#include <QSettings>
#include <QSignalSpy>

using vorelian_test::UnwritableFolder;

namespace {

// Each value picks one branch of prepare() and one of act(), and passes through the data table as
// an int. A new operation therefore needs a row in operationsKeepFilesAndReport_data() and a case
// in both switches; without the cases, prepare() ends with an empty path and act() with false.
enum Operation {
    ProjectSave,
    ProjectExport,
    LibrarySlideReplaced,
    LibrarySlideAdded,
    TextCreated,
    TextChanged,
    MediaTag,
    SlideTag,
    Spreadsheet,
    BidsEvents,
};

// Every file below folder (the filler of a full disk aside) with its bytes.
QMap<QString, QByteArray> filesIn(const QString& folder)
{
    QMap<QString, QByteArray> files;
    // Hidden files are listed too, so a half-written temporary file with a leading dot shows up as
    // a difference between two snapshots.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.endsWith(QLatin1String("/.filler")))
            continue;
        QFile file(path);
        // The key is the path relative to folder with its leading slash: for folder /tmp/x, the
        // file /tmp/x/Text/old.txt is kept as /Text/old.txt. A file that can't be opened gets the
        // content "?" so that it still counts as present.
        files.insert(path.mid(folder.size()), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("?"));
    }
    return files;
}

// Null when the list is empty or its first object is of another type; the TextChanged check in
// act() counts a null as a change.
GenericTaggableObject* firstOf(const QList<QObject*>& list)
{
    return list.isEmpty() ? nullptr : qobject_cast<GenericTaggableObject*>(list.first());
}

} // namespace

// The tests share one pattern: write good content, take a snapshot, engage the unwritable folder,
// try again, release it, then compare. The first two work on single functions without the
// controller's objects; the last drives ten operations through the controller and also checks what
// it announces.
class TestUnwritableDisk : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void wholeFileWriteKeepsOldContent_data();
    void wholeFileWriteKeepsOldContent();
    void indexUpdateKeepsOldIndex_data();
    void indexUpdateKeepsOldIndex();
    void operationsKeepFilesAndReport_data();
    void operationsKeepFilesAndReport();

private:
    void addKinds();
    // Points the folders an operation writes into at the unwritable folder and writes its good
    // files there; returns the file the operation writes.
    QString prepare(Operation operation, const QString& folder);
    // Runs the operation; synchronous ones give their result.
    bool act(Operation operation, const QString& target);

    ApplicationCore* m_core = nullptr;
    QString m_librarySlide;
    QString m_sourceImage;
};

// Makes the inputs once for all rows. They lie outside the unwritable folders and are kept as
// paths, so they outlast the controllers that init() replaces.
void TestUnwritableDisk::initTestCase()
{
    m_core = ApplicationCore::instance();
    QVERIFY(m_core->waitForInitialisation());
    m_core->preferences()->setDefaultDuration(2000);
    Slide slide;
    QVERIFY(m_core->slideCreator()->saveSlideFile(QStringLiteral("alpha"), &slide));
    m_librarySlide = m_core->preferences()->slideTemplatesPath() + QStringLiteral("/alpha.vql");
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    m_sourceImage = QDir::homePath() + QStringLiteral("/face.png");
    QVERIFY(picture.save(m_sourceImage));
}

// Qt Test calls this before each data row as well, so m_core has to be read anew and nothing taken
// from the previous controller may be kept across rows.
void TestUnwritableDisk::init()
{
    // A fresh controller reads its folders from the settings again.
    m_core = archive_test::restartCore();
}

void TestUnwritableDisk::cleanupTestCase()
{
    delete ApplicationCore::instance();
}

void TestUnwritableDisk::addKinds()
{
    QTest::addColumn<int>("kind");
}

void TestUnwritableDisk::wholeFileWriteKeepsOldContent_data()
{
    addKinds();
    QTest::newRow("full") << int(UnwritableFolder::Full);
    QTest::newRow("read-only") << int(UnwritableFolder::ReadOnly);
}

void TestUnwritableDisk::wholeFileWriteKeepsOldContent()
{
    QFETCH(int, kind);
    UnwritableFolder folder{UnwritableFolder::Kind(kind)};
    if (!folder.isValid())
        QSKIP(qPrintable(folder.whyNot()));
    const QString path = folder.path() + QStringLiteral("/file");
    // The good content has to be written before engage(), as it is what the failed write must
    // leave in place.
    QVERIFY(writeWholeFile(path, "good"));
    QVERIFY(folder.engage());
    const bool written = writeWholeFile(path, "new content");
    // Released before any check, because a failing QVERIFY returns from the function at once and
    // because the comparison should read the folder in its ordinary state.
    folder.release();
    QVERIFY(!written);
    // Comparing the whole map, not just the one file, also catches a leftover temporary file
    // beside it.
    QCOMPARE(filesIn(folder.path()), (QMap<QString, QByteArray>{{QStringLiteral("/file"), "good"}}));
}

void TestUnwritableDisk::indexUpdateKeepsOldIndex_data()
{
    // Borrows the same two rows, full and read-only, so both tests cover the same kinds of folder.
    wholeFileWriteKeepsOldContent_data();
}

void TestUnwritableDisk::indexUpdateKeepsOldIndex()
{
    QFETCH(int, kind);
    UnwritableFolder folder{UnwritableFolder::Kind(kind)};
    if (!folder.isValid())
        QSKIP(qPrintable(folder.whyNot()));
    const QString index = folder.path() + QStringLiteral("/index.ini");
    QVERIFY(updateArchiveIndex(index, [](QSettings& s) { s.setValue(QStringLiteral("a/tag"), QStringLiteral("old")); }));
    const QMap<QString, QByteArray> before = filesIn(folder.path());
    QVERIFY(folder.engage());
    QString error;
    // The error text is asked for only in this second call, the one that has to fail; the caller
    // must get both false and a non-empty reason.
    const bool updated = updateArchiveIndex(
        index, [](QSettings& s) { s.setValue(QStringLiteral("a/tag"), QStringLiteral("new")); }, &error);
    folder.release();
    QVERIFY(!updated);
    QVERIFY(!error.isEmpty());
    QCOMPARE(filesIn(folder.path()), before);
    // Equal bytes are checked above; this reads the value back as a user of the index would, and
    // expects "old" rather than "new".
    QCOMPARE(QSettings(index, QSettings::IniFormat).value(QStringLiteral("a/tag")).toString(), QStringLiteral("old"));
}

void TestUnwritableDisk::operationsKeepFilesAndReport_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<int>("kind");
    const QList<QPair<const char*, Operation>> operations = {
        {"project save", ProjectSave},       {"project export", ProjectExport},
        {"library slide replaced", LibrarySlideReplaced}, {"library slide added", LibrarySlideAdded},
        {"text created", TextCreated},       {"text changed", TextChanged},
        {"media tag", MediaTag},             {"slide tag", SlideTag},
        {"spreadsheet", Spreadsheet},        {"BIDS events", BidsEvents},
    };
    // Each operation gives two rows, for example "project save, full" and "project save,
    // read-only", so the ten operations make twenty runs.
    for (const auto& operation : operations) {
        QTest::newRow(qPrintable(QStringLiteral("%1, full").arg(QLatin1String(operation.first))))
            << int(operation.second) << int(UnwritableFolder::Full);
        QTest::newRow(qPrintable(QStringLiteral("%1, read-only").arg(QLatin1String(operation.first))))
            << int(operation.second) << int(UnwritableFolder::ReadOnly);
    }
}

QString TestUnwritableDisk::prepare(Operation operation, const QString& folder)
{
    const QString slides = folder + QStringLiteral("/Slides");
    const QString texts = folder + QStringLiteral("/Text");
    const QString images = folder + QStringLiteral("/Images");
    // All folders are made for every operation while writing still works. filesIn() lists files
    // only, so the ones that stay empty don't affect the comparison.
    for (const QString& f : {slides, slides + QStringLiteral("/Thumbnails"), texts, images})
        QDir().mkpath(f);
    switch (operation) {
    case ProjectSave:
        m_core->timeline()->addSlideToTimeLine(m_librarySlide);
        m_core->project()->saveProject(folder + QStringLiteral("/p.kpx"));
        // A second slide after the good save makes the project differ from p.kpx, so a save that
        // got through would show as changed bytes. The export case below does the same.
        m_core->timeline()->addSlideToTimeLine(m_librarySlide);
        return folder + QStringLiteral("/p.kpx");
    case ProjectExport:
        m_core->timeline()->addSlideToTimeLine(m_librarySlide);
        vorelian_test::runTask(m_core, [&] { m_core->project()->exportProject(folder + QStringLiteral("/p.ekpx")); });
        m_core->timeline()->addSlideToTimeLine(m_librarySlide);
        return folder + QStringLiteral("/p.ekpx");
    case LibrarySlideReplaced:
    case LibrarySlideAdded:
    case SlideTag: {
        m_core->preferences()->setSlideTemplatesPath(slides);
        m_core->preferences()->setSlideTemplatesThumbnailsPath(slides + QStringLiteral("/Thumbnails"));
        Slide slide;
        m_core->slideCreator()->saveSlideFile(QStringLiteral("s"), &slide);
        vorelian_test::runTask(m_core, [&] { m_core->library()->asyncLoadTemplateSlides(); });
        auto* tempSlide = m_core->library()->tempSlide();
        tempSlide->clear();
        // s.vql was saved from a default Slide; the temporary slide gets a value of its own, so
        // act() has different content to write over it.
        tempSlide->setTrCount(7);
        // fresh.vql doesn't exist yet, so a failed addition must leave no such file. Replacing and
        // tagging both aim at the s.vql saved above.
        if (operation == LibrarySlideAdded)
            return slides + QStringLiteral("/fresh.vql");
        return slides + QStringLiteral("/s.vql");
    }
    case TextCreated:
    case TextChanged:
        m_core->preferences()->setTextArchivePath(texts);
        m_core->texts()->createText(QStringLiteral("old"), QStringLiteral("old text"));
        // These are the names given by the user, not the ones on disk: a text is stored under the
        // digest of its content. Only the file name of the returned path is used, to look for it
        // in the failure message.
        return texts + (operation == TextCreated ? QStringLiteral("/new.txt") : QStringLiteral("/old.txt"));
    case MediaTag:
        m_core->preferences()->setImagesArchivePath(images);
        m_core->images()->importMedia({QUrl::fromLocalFile(m_sourceImage)});
        // As with texts, the image is stored under its digest, but the message has to name
        // face.png, the file that was imported.
        return images + QStringLiteral("/face.png");
    case Spreadsheet:
        m_core->logManager()->exportText(folder + QStringLiteral("/log.xlsx"));
        return folder + QStringLiteral("/log.xlsx");
    case BidsEvents:
        m_core->logManager()->exportBidsEvents(folder + QStringLiteral("/run"));
        // The export gets the bare /run here, while act() passes this full name; the message must
        // contain run_events.tsv in the end.
        return folder + QStringLiteral("/run_events.tsv");
    }
    return QString();
}

// True means that the operation claims success in any way: by its result, or by in-memory state
// that already shows the change. The test expects false, so an operation that reports failure but
// keeps the new state in memory fails as well.
bool TestUnwritableDisk::act(Operation operation, const QString& target)
{
    switch (operation) {
    case ProjectSave: {
        const bool saved = m_core->project()->saveProject();
        // A failed save must also leave the project marked as unsaved.
        return saved || m_core->project()->projectSaved();
    }
    case ProjectExport: {
        // Written in the background: only the announcement tells.
        QSignalSpy failed(m_core, &ApplicationCore::operationFailed);
        vorelian_test::runTask(m_core, [&] { m_core->project()->exportProject(target); });
        // This spy exists beside the one in the test and sees only this export; no announcement
        // counts as success.
        return failed.isEmpty();
    }
    case LibrarySlideReplaced:
        return m_core->library()->acceptTempSlide(QStringLiteral("s"));
    case LibrarySlideAdded:
        return m_core->library()->acceptTempSlide(QStringLiteral("fresh"));
    case TextCreated: {
        const bool created = m_core->texts()->createText(QStringLiteral("new"), QStringLiteral("new text"));
        return created || m_core->texts()->textNameExists(QStringLiteral("new"));
    }
    case TextChanged: {
        const bool changed = m_core->texts()->changeText(QStringLiteral("old"), QStringLiteral("changed"));
        GenericTaggableObject* text = firstOf(m_core->texts()->shownItems());
        // The stored name follows the content, so after a failed change it must still be the
        // digest of "old text" with .txt added. An empty list counts as a change too.
        return changed || !text || text->name() != archive_test::md5Of("old text") + QStringLiteral(".txt");
    }
    case MediaTag: {
        GenericTaggableObject* image = firstOf(m_core->images()->shownItems());
        const bool stored = m_core->tags()->editTags(image, QStringLiteral("Faces"));
        // The tag must have reached neither the image nor the list of tags on offer.
        return stored || image->tags().contains(QStringLiteral("Faces"))
            || m_core->tags()->avaialableMediaTags().contains(QStringLiteral("Faces"));
    }
    case SlideTag: {
        GenericTaggableObject* entry = firstOf(m_core->library()->templateSlides());
        const bool stored = m_core->tags()->editTags(entry, QStringLiteral("Faces"));
        return stored || entry->tags().contains(QStringLiteral("Faces"));
    }
    case Spreadsheet:
        return m_core->logManager()->exportText(target);
    case BidsEvents:
        return m_core->logManager()->exportBidsEvents(target);
    }
    return false;
}

void TestUnwritableDisk::operationsKeepFilesAndReport()
{
    QFETCH(int, operation);
    QFETCH(int, kind);
    UnwritableFolder folder{UnwritableFolder::Kind(kind)};
    if (!folder.isValid())
        QSKIP(qPrintable(folder.whyNot()));
    const QString target = prepare(Operation(operation), folder.path());
    const QMap<QString, QByteArray> before = filesIn(folder.path());
    // An empty snapshot would mean that prepare() wrote nothing, and the comparison below would
    // then prove little.
    QVERIFY(!before.isEmpty());

    // Created after prepare(), so that only failures announced during act() are counted.
    QSignalSpy failed(m_core, &ApplicationCore::operationFailed);
    QVERIFY(folder.engage());
    const bool succeeded = act(Operation(operation), target);
    folder.release();

    QCOMPARE(filesIn(folder.path()), before);
    QVERIFY(!succeeded);
    // Exactly one announcement: silence would hide the loss, and two would report the same failure
    // twice.
    QCOMPARE(failed.count(), 1);
    const QString message = failed.first().first().toString();
    // For a target ending in /p.kpx the message has to contain p.kpx, so that the user can tell
    // which file was not written.
    QVERIFY2(message.contains(QFileInfo(target).fileName()), qPrintable(message));
}

VORELIAN_TEST_MAIN(TestUnwritableDisk)
#include "tst_unwritabledisk.moc"
