/*
 * Drives the image, sound and text archives through a real controller and compares three views of
 * each step: the item lists, the files in the archive folder and the index. Each test starts from
 * emptied folders and a new controller, so anything found later was put there by the test. Where
 * loading is the subject, the test edits the files itself and restarts the controller to read
 * them. Signal spies check that lists announce changes, and guarded pointers show when an item is
 * really deleted.
 */
#include "app/applicationcore.h"
#include "model/multiselection.h"
#include "library/librarytags.h"
#include "library/archivetestutil.h"
#include "library/mediaarchive.h"
#include "model/archiveimage.h"
#include "testmain.h"
#include "util/handoff.h"


using namespace archive_test;

namespace {

// The filters leave out the index file, so only stored pictures are compared, in name order.
QStringList mediaFiles(const QString& folder)
{
    return QDir(folder).entryList({"*.jpg", "*.JPG", "*.png"}, QDir::Files, QDir::Name);
}

} // namespace

class TestArchiveStore : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void importStoresContentOnceUnderFirstName();
    void suffixCaseGivesTwoFiles();
    void skipsArchivedMissingAndUnreadable();
    void importRecordsNameOfTemporaryItem();
    void importFromWorkerCreatesItemsOnGuiThread();
    void loadSkipsMissingFilesAndCollectsTags();
    void filterNarrowsMainListsOnly();
    void deleteRemovesFileGroupAndItem();
    void deleteWithMissingFileChangesNothing();
    void listWritersEmitOnlyOnChange();
    void sharedItemDeletedOnce_data();
    void sharedItemDeletedOnce();

private:
    // Replaced by init() and by some tests midway through restartCore(); items taken from an
    // earlier controller must not be used after that.
    ApplicationCore* m_core = nullptr;
    // One folder serves all the tests and isn't emptied between them, so a test should write each
    // source file that it relies on.
    QTemporaryDir m_source;
    QString m_images;
    QString m_index;
};

void TestArchiveStore::initTestCase()
{
    QVERIFY(m_source.isValid());
}

void TestArchiveStore::init()
{
    // Every test starts from empty archives and a fresh controller.
    m_core = ApplicationCore::instance();
    // This first controller only supplies the folder paths. Its lists may still hold items of the
    // previous test, so the files are removed first and the restart below then loads empty
    // folders.
    QVERIFY(m_core->waitForInitialisation());
    for (const QString& folder : {m_core->imagesArchivePath(), m_core->audioArchivePath(), m_core->textArchivePath()}) {
        QDir dir(folder);
        for (const QString& f : dir.entryList(QDir::Files))
            QVERIFY(dir.remove(f));
    }
    m_core = restartCore();
    m_images = m_core->imagesArchivePath();
    m_index = m_images + "/imageArchive.ini";
    QVERIFY(m_core->images()->shownItems().isEmpty());
}

void TestArchiveStore::cleanupTestCase()
{
    delete ApplicationCore::instance();
}

void TestArchiveStore::importStoresContentOnceUnderFirstName()
{
    const QByteArray picture = pngFile("picture-bytes");
    const QString a = writeFile(m_source.filePath("a.jpg"), picture);
    const QString b = writeFile(m_source.filePath("b.jpg"), picture);
    QSignalSpy changed(m_core->images(), &MediaArchive::itemsChanged);

    m_core->images()->importMedia({QUrl::fromLocalFile(a)});
    m_core->images()->importMedia({QUrl::fromLocalFile(b)});

    const QString stored = md5Of(picture) + ".jpg";
    // Hidden files are included, so a staging file left behind by either import would show here.
    QCOMPARE(QDir(m_images).entryList(QDir::Files | QDir::Hidden), QStringList({stored, "imageArchive.ini"}));
    // The second import stores nothing new, yet the list is announced for each import call.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(m_core->images()->shownItems().size(), 1);
    GenericTaggableObject* image = item(m_core->images()->shownItems().first());
    QCOMPARE(image->type(), 0);
    QCOMPARE(image->name(), stored);
    QCOMPARE(image->md5(), md5Of(picture));
    // The first name wins: importing the same bytes as b.jpg changes neither the item nor the
    // index entry.
    QCOMPARE(image->originalFileName(), QStringLiteral("a.jpg"));
    QCOMPARE(image->tags(), QStringList{"All"});
    QCOMPARE(image->sourcePath(), QUrl::fromLocalFile(m_images + "/" + stored).toString().replace("file://", "file:///"));
    QCOMPARE(image->thread(), m_core->thread());

    const QMap<QString, QString> group = iniGroup(m_index, stored);
    QCOMPARE(group.value("originalFileName"), QStringLiteral("a.jpg"));
    QCOMPARE(group.value("tags\\size"), QStringLiteral("1"));
    QCOMPARE(group.value("tags\\1\\tag"), QStringLiteral("All"));
    QCOMPARE(group.size(), 3);
}

// The stored name is made of digest and suffix, and the suffix keeps its case, so equal bytes
// under .jpg and .JPG are two files and two items. The capital letter sorts first in the expected
// list.
void TestArchiveStore::suffixCaseGivesTwoFiles()
{
    const QByteArray picture = pngFile("same picture");
    m_core->images()->importMedia({QUrl::fromLocalFile(writeFile(m_source.filePath("x.jpg"), picture)),
                          QUrl::fromLocalFile(writeFile(m_source.filePath("x.JPG"), picture))});
    QCOMPARE(mediaFiles(m_images), QStringList({md5Of(picture) + ".JPG", md5Of(picture) + ".jpg"}));
    QCOMPARE(m_core->images()->shownItems().size(), 2);
}

void TestArchiveStore::skipsArchivedMissingAndUnreadable()
{
    m_core->images()->importMedia({QUrl::fromLocalFile(writeFile(m_source.filePath("one.png"), pngFile("one")))});
    const QString stored = m_images + "/" + md5Of(pngFile("one")) + ".png";
    QVERIFY(QFile::exists(stored));
    // The stored file itself, a copy of it with another name inside the archive folder, a
    // missing file and a folder: none is imported; the good file after them still is.
    writeFile(m_images + "/outside-name.jpg", pngFile("inside"));
    QDir(m_source.path()).mkdir("folder.jpg");
    m_core->images()->importMedia({QUrl::fromLocalFile(stored), QUrl::fromLocalFile(m_images + "/outside-name.jpg"),
                          QUrl::fromLocalFile(m_source.filePath("missing.jpg")),
                          QUrl::fromLocalFile(m_source.filePath("folder.jpg")),
                          QUrl::fromLocalFile(writeFile(m_source.filePath("two.png"), pngFile("two")))});
    // Only one.png and two.png count. The new file stands last in the import list, so it also
    // shows that the refused ones before it don't end the import.
    QCOMPARE(m_core->images()->shownItems().size(), 2);
    QCOMPARE(item(m_core->images()->shownItems().last())->originalFileName(), QStringLiteral("two.png"));
    // The copy inside the archive folder must not be stored a second time under its digest.
    QVERIFY(!QFile::exists(m_images + "/" + md5Of(pngFile("inside")) + ".jpg"));
    QFile::remove(m_images + "/outside-name.jpg");
}

void TestArchiveStore::importRecordsNameOfTemporaryItem()
{
    // As after opening an exported project: the unpacked file has its digest for a name and
    // the project's name for it on the temporary item.
    const QByteArray picture = pngFile("from a project");
    const QString unpacked = writeFile(m_core->tempImagesArchivePath() + "/" + md5Of(picture) + ".jpg", picture);
    // The import looks for a name on this temporary item. Without it, the only name to record
    // would be that of the unpacked file, which is its digest.
    auto* temp = qobject_cast<GenericTaggableObject*>(m_core->images()->addTempItem(unpacked));
    QVERIFY(temp);
    temp->setMd5(md5Of(picture));
    temp->setOriginalFileName("faces01.jpg");

    m_core->images()->importMedia({QUrl::fromLocalFile(unpacked)});
    QCOMPARE(m_core->images()->shownItems().size(), 1);
    QCOMPARE(iniGroup(m_index, md5Of(picture) + ".jpg").value("originalFileName"), QStringLiteral("faces01.jpg"));
    // The list says what the index says.
    QCOMPARE(item(m_core->images()->shownItems().first())->originalFileName(), QStringLiteral("faces01.jpg"));
}

void TestArchiveStore::importFromWorkerCreatesItemsOnGuiThread()
{
    const QString file = writeFile(m_source.filePath("worker.png"), pngFile("worker"));
    QSignalSpy changed(m_core->images(), &MediaArchive::itemsChanged);
    const PoolTask job = runInPool([this, file] { m_core->images()->importMedia({QUrl::fromLocalFile(file)}); });
    // QTRY_VERIFY keeps the event loop running while it waits, so work that the worker hands to
    // the GUI thread can be done. A plain blocking wait could leave both threads waiting for each
    // other.
    QTRY_VERIFY(job.isFinished());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_core->images()->shownItems().size(), 1);
    // The item must belong to the controller's thread although the import ran in the pool.
    QCOMPARE(m_core->images()->shownItems().first()->thread(), m_core->thread());
    QCOMPARE(item(m_core->images()->shownItems().first())->tags(), QStringList{"All"});
}

void TestArchiveStore::loadSkipsMissingFilesAndCollectsTags()
{
    m_core->images()->importMedia({QUrl::fromLocalFile(writeFile(m_source.filePath("kept.jpg"), pngFile("kept"))),
                          QUrl::fromLocalFile(writeFile(m_source.filePath("gone.jpg"), pngFile("gone")))});
    m_core->sounds()->importMedia({QUrl::fromLocalFile(writeFile(m_source.filePath("beep.wav"), wavFile("beep")))});
    const QString kept = md5Of(pngFile("kept")) + ".jpg";
    const QString gone = md5Of(pngFile("gone")) + ".jpg";
    // The file goes but its index entry stays, which is the state that the restart below has to
    // cope with.
    QVERIFY(QFile::remove(m_images + "/" + gone));
    {
        // The tags are written straight into the index, in the array layout the archive uses,
        // while the running controller knows nothing of them. The block's end writes both files
        // before the restart reads them.
        QSettings index(m_index, QSettings::IniFormat);
        index.beginGroup(kept);
        index.beginWriteArray("tags");
        const QStringList tags{"All", "Faces", "Happy"};
        for (int i = 0; i < tags.size(); ++i) {
            index.setArrayIndex(i);
            index.setValue("tag", tags.at(i));
        }
        index.endArray();
        index.endGroup();
        QSettings audioIndex(m_core->audioArchivePath() + "/audioArchive.ini", QSettings::IniFormat);
        audioIndex.beginGroup(md5Of(wavFile("beep")) + ".wav");
        audioIndex.beginWriteArray("tags");
        audioIndex.setArrayIndex(0);
        audioIndex.setValue("tag", "Faces");
        audioIndex.setArrayIndex(1);
        audioIndex.setValue("tag", "Tones");
        audioIndex.endArray();
    }

    m_core = restartCore();
    QCOMPARE(m_core->images()->shownItems().size(), 1);
    GenericTaggableObject* image = item(m_core->images()->shownItems().first());
    QCOMPARE(image->name(), kept);
    QCOMPARE(image->md5(), md5Of(pngFile("kept")));
    QCOMPARE(image->originalFileName(), QStringLiteral("kept.jpg"));
    QCOMPARE(image->tags(), QStringList({"All", "Faces", "Happy"}));
    QCOMPARE(m_core->sounds()->shownItems().size(), 1);
    // The list joins the tags of images and sounds, sorted and without duplicates: Faces occurs in
    // both archives but is listed once, and All is left out.
    QCOMPARE(m_core->tags()->avaialableMediaTags(), QStringList({"Faces", "Happy", "Tones"}));
    // Loading skips the missing picture without deleting its entry, so the original name isn't
    // lost.
    QCOMPARE(iniGroup(m_index, gone).value("originalFileName"), QStringLiteral("gone.jpg"));
}

void TestArchiveStore::filterNarrowsMainListsOnly()
{
    m_core->images()->importMedia({QUrl::fromLocalFile(writeFile(m_source.filePath("f1.jpg"), pngFile("f1"))),
                          QUrl::fromLocalFile(writeFile(m_source.filePath("f2.jpg"), pngFile("f2"))),
                          QUrl::fromLocalFile(writeFile(m_source.filePath("f3.jpg"), pngFile("f3")))});
    const QList<QObject*> all = m_core->images()->shownItems();
    // f1 gets Faces, f3 gets Faces and Objects, and f2 keeps just All, so the filters below can
    // tell the three apart.
    item(all.at(0))->setTags({"All", "Faces"});
    item(all.at(2))->setTags({"All", "Faces", "Objects"});
    m_core->images()->addTempItem(writeFile(m_core->tempImagesArchivePath() + "/t.jpg", pngFile("temp only")));
    const QList<QObject*> temp = m_core->images()->tempItems();
    QCOMPARE(temp.size(), 1);

    QSignalSpy filter(m_core->tags(), &LibraryTags::currentMediaFilterChanged);
    QSignalSpy images(m_core->images(), &MediaArchive::itemsChanged);
    QSignalSpy audio(m_core->sounds(), &MediaArchive::itemsChanged);
    QSignalSpy texts(m_core->texts(), &MediaArchive::itemsChanged);
    m_core->tags()->setCurrentMediaFilter({"Faces", "Objects"});
    // One matching tag is enough: f1 has no Objects and is still shown, while f2 has neither tag
    // and drops out.
    QCOMPARE(m_core->images()->shownItems(), QList<QObject*>({all.at(0), all.at(2)}));
    QCOMPARE(m_core->images()->tempItems(), temp);
    // A single filter change is announced once by the tags and once by each of the three archives,
    // since what each of them shows may differ now.
    QCOMPARE(filter.count(), 1);
    QCOMPARE(images.count(), 1);
    QCOMPARE(audio.count(), 1);
    QCOMPARE(texts.count(), 1);
    // The signal carries the whole list; reading applies the filter.
    QCOMPARE(images.first().first().value<QList<QObject*>>(), all);

    // Setting the same filter again must announce nothing.
    m_core->tags()->setCurrentMediaFilter({"Faces", "Objects"});
    QCOMPARE(filter.count(), 1);
    QCOMPARE(images.count(), 1);

    m_core->tags()->setCurrentMediaFilter({"Nobody"});
    QVERIFY(m_core->images()->shownItems().isEmpty());
    m_core->tags()->setCurrentMediaFilter({});
    QCOMPARE(m_core->images()->shownItems(), all);
    // Three real changes: Faces with Objects, then Nobody, then the empty filter, which shows
    // everything again.
    QCOMPARE(filter.count(), 3);
}

void TestArchiveStore::deleteRemovesFileGroupAndItem()
{
    m_core->images()->importMedia({QUrl::fromLocalFile(writeFile(m_source.filePath("d1.jpg"), pngFile("d1"))),
                          QUrl::fromLocalFile(writeFile(m_source.filePath("d2.jpg"), pngFile("d2")))});
    QObject* first = m_core->images()->shownItems().first();
    QPointer<QObject> watch(first);
    // Copied before the deletion, because the item can't be asked for its name afterwards.
    const QString stored = item(first)->name();
    QObject* second = m_core->images()->shownItems().last();
    m_core->selection()->add(first);
    m_core->selection()->add(second);
    QSignalSpy changed(m_core->images(), &MediaArchive::itemsChanged);

    m_core->images()->deleteItem(first);
    // The item is gone as soon as deleteItem() returns, not at a later turn of the event loop, so
    // callers must drop their pointer at once.
    QVERIFY(watch.isNull());
    QCOMPARE(changed.count(), 1);
    // The selection lets go of the deleted item and keeps the other one.
    QCOMPARE(m_core->selection()->items(), QList<QObject*>{second});
    QCOMPARE(m_core->images()->shownItems().size(), 1);
    QVERIFY(!QFile::exists(m_images + "/" + stored));
    QVERIFY(iniGroup(m_index, stored).isEmpty());
    // The neighbour's group has to survive when one group is taken out of the shared index.
    QVERIFY(!iniGroup(m_index, item(m_core->images()->shownItems().first())->name()).isEmpty());

    // Not an image of the main list: left alone.
    m_core->sounds()->deleteItem(m_core->images()->shownItems().first());
    QCOMPARE(m_core->images()->shownItems().size(), 1);
}

// When the file can't be removed because it is already gone, the deletion stops as a whole: the
// item stays listed, the index entry stays, and nothing is announced. List, index and callers thus
// keep agreeing with each other.
void TestArchiveStore::deleteWithMissingFileChangesNothing()
{
    m_core->images()->importMedia({QUrl::fromLocalFile(writeFile(m_source.filePath("m.jpg"), pngFile("m")))});
    QObject* image = m_core->images()->shownItems().first();
    const QString stored = item(image)->name();
    QVERIFY(QFile::remove(m_images + "/" + stored));
    QSignalSpy changed(m_core->images(), &MediaArchive::itemsChanged);

    m_core->images()->deleteItem(image);
    QCOMPARE(m_core->images()->shownItems(), QList<QObject*>{image});
    QCOMPARE(changed.count(), 0);
    QCOMPARE(iniGroup(m_index, stored).value("originalFileName"), QStringLiteral("m.jpg"));
}

void TestArchiveStore::listWritersEmitOnlyOnChange()
{
    m_core->images()->importMedia({QUrl::fromLocalFile(writeFile(m_source.filePath("w.jpg"), pngFile("w")))});
    const QList<QObject*> list = m_core->images()->shownItems();
    QSignalSpy main(m_core->images(), &MediaArchive::itemsChanged);
    QSignalSpy temp(m_core->images(), &MediaArchive::tempItemsChanged);
    // The same list for the main items and an empty one for the already empty temporary items are
    // no changes, so neither signal may come.
    m_core->images()->setItems(list);
    m_core->images()->setTempItems({});
    QCOMPARE(main.count(), 0);
    QCOMPARE(temp.count(), 0);
    // The temporary list may hold the very items of the main list; sharedItemDeletedOnce() tests
    // what this means for deletion.
    m_core->images()->setTempItems(list);
    QCOMPARE(temp.count(), 1);
    QCOMPARE(m_core->images()->tempItems(), list);
    // Takes the item out of the temporary list again, so that it is in the main list alone when
    // the test ends.
    m_core->images()->setTempItems({});
}

void TestArchiveStore::sharedItemDeletedOnce_data()
{
    QTest::addColumn<int>("order");
    // The numbers choose the way the items die: 0 deletes the main list first, 1 the temporary
    // list first, and 2 leaves both to the controller's clear().
    QTest::newRow("main list first") << 0;
    QTest::newRow("temporary list first") << 1;
    QTest::newRow("controller clear") << 2;
}

void TestArchiveStore::sharedItemDeletedOnce()
{
    // Run under the address sanitizer: a second delete of the shared item shows up there.
    QFETCH(int, order);
    const bool mainFirst = order != 1;
    m_core->images()->importMedia({QUrl::fromLocalFile(writeFile(m_source.filePath("s.jpg"), pngFile("shared")))});
    QObject* shared = m_core->images()->shownItems().first();
    // The content matches an archived picture, so addTempItem() returns that item instead of
    // making another. It is now in both lists, which is what makes a double deletion possible.
    QCOMPARE(m_core->images()->addTempItem(writeFile(m_core->tempImagesArchivePath() + "/s.jpg", pngFile("shared"))), shared);
    // Different content gives an item of its own, which is in the temporary list alone.
    QObject* tempOnly = m_core->images()->addTempItem(writeFile(m_core->tempImagesArchivePath() + "/o.jpg", pngFile("own")));
    QPointer<QObject> watchShared(shared);
    QPointer<QObject> watchTemp(tempOnly);
    QSignalSpy tempChanged(m_core->images(), &MediaArchive::tempItemsChanged);

    if (order == 2) {
        m_core->clear();
        QVERIFY(watchShared.isNull());
        QVERIFY(watchTemp.isNull());
        QVERIFY(m_core->images()->shownItems().isEmpty());
        // The main list is checked at once, but the temporary one is given time, as it may forget
        // deleted items only when the event loop runs.
        QTRY_VERIFY(m_core->images()->tempItems().isEmpty());
        m_core = restartCore();
        return;
    }

    // Whichever list is cleared first, the other forgets what went.
    QList<QObject*> first = mainFirst ? m_core->images()->shownItems() : m_core->images()->tempItems();
    // The loop walks the local list, so the archive can take the dying items out of its own lists
    // meanwhile.
    qDeleteAll(first);
    QVERIFY(watchShared.isNull());
    QVERIFY(!m_core->images()->shownItems().contains(shared));
    // Deleting the main list removes just the shared item, so tempOnly is left. Deleting the
    // temporary list removes both, so nothing is left.
    const QList<QObject*> left = mainFirst ? QList<QObject*>{tempOnly} : QList<QObject*>{};
    QTRY_COMPARE(m_core->images()->tempItems(), left);
    QVERIFY(tempChanged.count() >= 1);

    // With the main list first, this holds tempOnly. With the temporary list first, the main list
    // has already lost its one item, so there is nothing more to delete.
    QList<QObject*> second = mainFirst ? m_core->images()->tempItems() : m_core->images()->shownItems();
    qDeleteAll(second);
    QVERIFY(watchTemp.isNull());
    // The controller's own teardown must not touch either item again.
    m_core = restartCore();
    QVERIFY(m_core->images()->tempItems().isEmpty());
}

VORELIAN_TEST_MAIN(TestArchiveStore)
#include "tst_archivestore.moc"
