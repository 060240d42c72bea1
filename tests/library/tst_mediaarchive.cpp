/*
 * Runs a MediaArchive for images against real files, covering import, reload, deletion, the
 * temporary list and the models that mirror its lists. Before each test, init() builds a new
 * session, selection, archive and source folder. The tests write pictures to disk, hand them to
 * the archive and compare its item lists, its folder, its ini index and its signals. Two tests
 * call the archive from a pool thread while this thread keeps its event loop running. One test
 * drives an ItemListModel alone, with plain QObjects as items.
 */
#include "library/archivetestutil.h"
#include "library/mediaarchive.h"
#include "model/archiveimage.h"
#include "testmain.h"
#include "testsession.h"
#include "model/multiselection.h"
#include "util/handoff.h"

#include <QAbstractItemModelTester>
#include <QImage>

#include <memory>

using namespace archive_test;

// One kind's archive on its own, in a session of its own: no controller.
class TestMediaArchive : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void workerImportCreatesItemsOnArchiveThread();
    void failedImportIsReportedOnce();
    void unreadableMediaAreRefusedInOneMessage();
    void loadReplacesItemsAndNamesTags();
    void deleteTakesItemOutOfEveryList();
    void temporaryFileFindsMainItem();
    void itemDeletedElsewhereIsForgotten_data();
    void itemDeletedElsewhereIsForgotten();
    void syncReachesTargetRowByRow_data();
    void syncReachesTargetRowByRow();
    void modelFollowsImportFilterAndDelete();
    void tempModelFollowsTheTemporaryList();

private:
    QObject* importOne(const QString& name, const QByteArray& content);

    // The archive is given pointers to the session's context and to the selection, so it is
    // declared after both. Members are destroyed in reverse order, which keeps the two alive for
    // as long as the archive.
    std::unique_ptr<TestSession> m_session;
    std::unique_ptr<MultiSelection> m_selection;
    std::unique_ptr<MediaArchive> m_archive;
    // cleanup() leaves this folder in place; the next init() replaces it, or it goes with the test
    // object.
    std::unique_ptr<QTemporaryDir> m_source;
};

void TestMediaArchive::init()
{
    m_session = std::make_unique<TestSession>();
    m_selection = std::make_unique<MultiSelection>();
    m_archive = std::make_unique<MediaArchive>(MediaKind::Image, &m_session->context(), m_selection.get());
    m_source = std::make_unique<QTemporaryDir>();
    // A mismatch here fails the test before its body runs. The tests below read and remove files
    // through these two paths.
    QCOMPARE(m_archive->folder(), m_session->context().folders().imagesArchive);
    QCOMPARE(m_archive->indexFile(), m_archive->folder() + "/imageArchive.ini");
}

void TestMediaArchive::cleanup()
{
    // The items go first, while session and selection still exist. The resets then run in the
    // reverse order of init(), because the archive holds pointers to what the other two own.
    m_archive->deleteAll();
    m_archive.reset();
    m_selection.reset();
    m_session.reset();
}

// Writes pngFile(content) under the given name, imports it and returns the last item of the
// archive. That is the new item only because imports append to the list. Returns null if the
// import reports a failure or the list is empty. An expected checksum must be taken from
// pngFile(content), not from the bare content.
QObject* TestMediaArchive::importOne(const QString& name, const QByteArray& content)
{
    if (!m_archive->importMedia({QUrl::fromLocalFile(writeFile(m_source->filePath(name), pngFile(content)))}))
        return nullptr;
    return m_archive->items().isEmpty() ? nullptr : m_archive->items().last();
}

void TestMediaArchive::workerImportCreatesItemsOnArchiveThread()
{
    const QString file = writeFile(m_source->filePath("worker.jpg"), pngFile("from a worker"));
    QSignalSpy changed(m_archive.get(), &MediaArchive::itemsChanged);
    // Set by the worker and read here only after the job has finished, so the two threads do not
    // use it at the same time.
    bool imported = false;
    const PoolTask job = runInPool([this, file, &imported] { imported = m_archive->importMedia({QUrl::fromLocalFile(file)}); });
    // The worker waits for this thread: wait with the event loop running.
    QTRY_VERIFY(job.isFinished());
    QVERIFY(imported);
    QCOMPARE(m_archive->items().size(), 1);
    GenericTaggableObject* image = item(m_archive->items().first());
    // The call came from a pool thread, yet the item must live on the archive's thread: a QObject
    // cannot have a parent that lives in another thread, and the archive is this item's parent.
    QCOMPARE(image->thread(), m_archive->thread());
    QCOMPARE(image->parent(), m_archive.get());
    // The stored name is the MD5 of the file's bytes plus the suffix of the source file; the name
    // the user knew survives only as originalFileName.
    QCOMPARE(image->name(), md5Of(pngFile("from a worker")) + ".jpg");
    QCOMPARE(image->originalFileName(), QStringLiteral("worker.jpg"));
    QCOMPARE(image->tags(), QStringList{"All"});
    QCOMPARE(changed.count(), 1);
    QCOMPARE(iniGroup(m_archive->indexFile(), image->name()).value("originalFileName"), QStringLiteral("worker.jpg"));
}

void TestMediaArchive::failedImportIsReportedOnce()
{
    // With its folder gone the archive can store nothing.
    QVERIFY(QDir(m_archive->folder()).removeRecursively());
    QSignalSpy failed(m_archive.get(), &MediaArchive::failed);
    const QList<QUrl> urls{QUrl::fromLocalFile(writeFile(m_source->filePath("a.jpg"), pngFile("a"))),
                           QUrl::fromLocalFile(writeFile(m_source->filePath("b.jpg"), pngFile("b")))};

    QVERIFY(!m_archive->importMedia(urls));
    QVERIFY(m_archive->items().isEmpty());
    // Both files fail, yet one signal covers the whole call. Its message gives the counts, the
    // folder and a reason for each file.
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().first().toString(),
             QStringLiteral("Cannot import 2 of 2 files into %1: a.jpg (cannot be stored), b.jpg (cannot be stored).").arg(m_archive->folder()));
}

void TestMediaArchive::unreadableMediaAreRefusedInOneMessage()
{
    // A real JPEG is needed: half of it must still be recognised as a picture, so that it is
    // refused as truncated and not as something else.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkRed);
    const QString good = m_source->filePath("good.jpg");
    QVERIFY(picture.save(good, "JPG"));
    QFile whole(good);
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QByteArray jpeg = whole.readAll();
    const QList<QUrl> urls{QUrl::fromLocalFile(writeFile(m_source->filePath("broken.jpg"), "a text file, renamed\n")),
                           QUrl::fromLocalFile(good),
                           QUrl::fromLocalFile(writeFile(m_source->filePath("cut.jpg"), jpeg.left(jpeg.size() / 2)))};
    QSignalSpy failed(m_archive.get(), &MediaArchive::failed);

    // One refused file is enough for a false result, but it does not stop the others: the good
    // picture stands between the two bad ones and is still imported.
    QVERIFY(!m_archive->importMedia(urls));
    QCOMPARE(failed.count(), 1);
    QCOMPARE(failed.first().first().toString(),
             QStringLiteral("Cannot import 2 of 3 files into %1: broken.jpg (not an image), cut.jpg (truncated).")
                 .arg(m_archive->folder()));
    QCOMPARE(m_archive->items().size(), 1);
    QCOMPARE(item(m_archive->items().first())->originalFileName(), QStringLiteral("good.jpg"));
    // Neither refused file may leave a .jpg behind in the archive folder.
    QCOMPARE(QDir(m_archive->folder()).entryList({"*.jpg"}, QDir::Files), QStringList{md5Of(jpeg) + ".jpg"});
}

void TestMediaArchive::loadReplacesItemsAndNamesTags()
{
    QObject* kept = importOne("kept.jpg", "kept");
    QObject* gone = importOne("gone.jpg", "gone");
    QVERIFY(kept && gone);
    const QString keptName = item(kept)->name();
    // The file disappears without the archive being told, so load() has to drop this item and keep
    // only the other.
    QVERIFY(QFile::remove(m_archive->folder() + "/" + item(gone)->name()));
    {
        // QSettings writes its changes out at the latest when it is destroyed, so this block must
        // end before load() reads the index.
        QSettings index(m_archive->indexFile(), QSettings::IniFormat);
        index.beginGroup(keptName);
        index.beginWriteArray("tags");
        // The repeated tag and "All" are there on purpose: tagsFound must report Faces and Happy,
        // each once, and leave "All" out.
        const QStringList tags{"All", "Faces", "Happy", "Faces"};
        for (int i = 0; i < tags.size(); ++i) {
            index.setArrayIndex(i);
            index.setValue("tag", tags.at(i));
        }
        index.endArray();
    }
    m_selection->add(kept);
    // A QPointer turns null when its object dies. Comparing raw addresses would prove nothing, as
    // a new item may be given the old address.
    QPointer<QObject> oldItem(kept);
    QSignalSpy busy(m_archive.get(), &MediaArchive::loading);
    QSignalSpy tags(m_archive.get(), &MediaArchive::tagsFound);

    const PoolTask job = runInPool([this] { m_archive->load(); });
    QTRY_VERIFY(job.isFinished());

    // The reload destroyed the old items, so kept and gone must not be used from here on; the new
    // item is checked against keptName.
    QVERIFY(oldItem.isNull());
    QCOMPARE(m_selection->count(), 0);
    QCOMPARE(m_archive->items().size(), 1);
    GenericTaggableObject* loaded = item(m_archive->items().first());
    QCOMPARE(loaded->name(), keptName);
    QCOMPARE(loaded->md5(), md5Of(pngFile("kept")));
    QCOMPARE(loaded->originalFileName(), QStringLiteral("kept.jpg"));
    QCOMPARE(loaded->thread(), m_archive->thread());
    QCOMPARE(tags.count(), 1);
    QCOMPARE(tags.first().first().toStringList(), QStringList({"Faces", "Happy"}));
    // One load announces itself twice, with true at the start and false at the end.
    QCOMPARE(busy.count(), 2);
    QCOMPARE(busy.at(0).first().toBool(), true);
    QCOMPARE(busy.at(1).first().toBool(), false);
}

void TestMediaArchive::deleteTakesItemOutOfEveryList()
{
    QObject* first = importOne("d1.jpg", "d1");
    QObject* second = importOne("d2.jpg", "d2");
    // Taken now because first is destroyed below, while its file and index group are looked up
    // afterwards.
    const QString stored = item(first)->name();
    // The bytes equal those of the main item, so the temporary list takes first itself and not a
    // new object. Once selected, first stands in three lists, and one delete must clear them all.
    QCOMPARE(m_archive->addTempItem(writeFile(m_session->context().folders().tempImagesArchive + "/d1.jpg", pngFile("d1"))),
             first);
    m_selection->add(first);
    m_selection->add(second);
    QSignalSpy tempChanged(m_archive.get(), &MediaArchive::tempItemsChanged);

    // Something that is not a main item is left alone.
    QObject stranger;
    // The stranger lives on the stack, so an archive that deleted whatever it was handed would
    // corrupt memory here.
    m_archive->deleteItem(&stranger);
    m_archive->deleteItem(nullptr);
    QCOMPARE(m_archive->items().size(), 2);

    m_archive->deleteItem(first);
    QCOMPARE(m_archive->items(), QList<QObject*>{second});
    QVERIFY(m_archive->tempItems().isEmpty());
    QCOMPARE(tempChanged.count(), 1);
    QCOMPARE(m_selection->items(), QList<QObject*>{second});
    QVERIFY(!QFile::exists(m_archive->folder() + "/" + stored));
    QVERIFY(iniGroup(m_archive->indexFile(), stored).isEmpty());
    // Only the group of the deleted item may go from the index.
    QVERIFY(!iniGroup(m_archive->indexFile(), item(second)->name()).isEmpty());
}

void TestMediaArchive::temporaryFileFindsMainItem()
{
    QObject* main = importOne("p.jpg", "project picture");
    const QString temp = m_session->context().folders().tempImagesArchive;
    const QString same = writeFile(temp + "/p.jpg", pngFile("project picture"));
    const QString other = writeFile(temp + "/q.jpg", pngFile("something else"));

    QCOMPARE(m_archive->addTempItem(same), main);
    auto* fresh = qobject_cast<ArchiveImage*>(m_archive->addTempItem(other));
    QVERIFY(fresh && fresh != main);
    // An item found only in the temporary list keeps its file name, where a main item is named by
    // checksum.
    QCOMPARE(fresh->name(), QStringLiteral("q.jpg"));
    QCOMPARE(fresh->sourcePath(), "file:///" + QFileInfo(other).absoluteFilePath());
    QCOMPARE(m_archive->tempItems(), QList<QObject*>({main, fresh}));
    QCOMPARE(m_archive->items(), QList<QObject*>{main});
    // A missing file gives null and adds no entry to the list.
    QVERIFY(!m_archive->addTempItem(temp + "/none.jpg"));
    QCOMPARE(m_archive->tempItems().size(), 2);
}

void TestMediaArchive::itemDeletedElsewhereIsForgotten_data()
{
    // With true, the shared item is destroyed directly, without asking the archive. With false,
    // the archive empties its temporary list and must spare the item that is also a main item.
    QTest::addColumn<bool>("sharedFirst");
    QTest::newRow("shared item deleted") << true;
    QTest::newRow("temporary list emptied") << false;
}

void TestMediaArchive::itemDeletedElsewhereIsForgotten()
{
    // Run under the address sanitizer: a second delete of the shared item shows up there.
    QFETCH(bool, sharedFirst);
    QObject* shared = importOne("s.jpg", "shared");
    const QString temp = m_session->context().folders().tempImagesArchive;
    QCOMPARE(m_archive->addTempItem(writeFile(temp + "/s.jpg", pngFile("shared"))), shared);
    QPointer<QObject> tempOnly = m_archive->addTempItem(writeFile(temp + "/o.jpg", pngFile("own")));
    QPointer<QObject> watchShared(shared);
    QSignalSpy changed(m_archive.get(), &MediaArchive::itemsChanged);

    if (sharedFirst) {
        // A plain delete bypasses deleteItem(), so the archive can learn of it only from the
        // object's destruction. Both of its lists hold the item, yet itemsChanged may come only
        // once.
        delete shared;
        // Nulled at once, compacted on the next turn of the event loop.
        QCOMPARE(m_archive->filteredItems({}), QList<QObject*>{});
        QTRY_COMPARE(m_archive->tempItems(), QList<QObject*>{tempOnly.data()});
        QVERIFY(m_archive->items().isEmpty());
        QCOMPARE(changed.count(), 1);
    } else {
        // Only the item that belongs to the temporary list alone is destroyed; the shared one just
        // leaves that list.
        m_archive->deleteTempItems();
        QVERIFY(tempOnly.isNull());
        QVERIFY(!watchShared.isNull());
        QVERIFY(m_archive->tempItems().isEmpty());
        QCOMPARE(m_archive->items(), QList<QObject*>{shared});
    }
    // cleanup() deletes what is left; neither item may be touched twice.
}

// Lists of items named by one letter each: "abc".
void TestMediaArchive::syncReachesTargetRowByRow_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    // These three columns count signals, not rows. Adjacent rows are removed with one signal:
    // "abcde" to "ae" drops b, c and d as one run, while "abcde" to "bd" drops a, c and e as
    // three. Inserted rows are announced one at a time, so "" to "abc" gives 3.
    QTest::addColumn<int>("inserted");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("moved");
    QTest::newRow("first rows") << "" << "abc" << 3 << 0 << 0;
    QTest::newRow("one appended") << "abc" << "abcd" << 1 << 0 << 0;
    QTest::newRow("one removed") << "abcd" << "abd" << 0 << 1 << 0;
    QTest::newRow("a run removed at once") << "abcde" << "ae" << 0 << 1 << 0;
    QTest::newRow("filtered apart") << "abcde" << "bd" << 0 << 3 << 0;
    QTest::newRow("filtered back") << "bd" << "abcde" << 3 << 0 << 0;
    QTest::newRow("last moved first") << "abcd" << "dabc" << 0 << 0 << 1;
    // Removing b and d takes two signals and leaves "ace". Moving e to the front gives "eac",
    // moving c before a gives "eca", and inserting f gives "ecfa": 1 inserted, 2 removed, 2 moved.
    QTest::newRow("mixed") << "abcde" << "ecfa" << 1 << 2 << 2;
    QTest::newRow("emptied") << "abc" << "" << 0 << 1 << 0;
    // The same object may fill two rows; its second place is an insertion, not a move.
    QTest::newRow("named twice") << "ab" << "aba" << 1 << 0 << 0;
}

void TestMediaArchive::syncReachesTargetRowByRow()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(int, inserted);
    QFETCH(int, removed);
    QFETCH(int, moved);
    // Six objects serve the letters a to f, so 'd' picks pool[3]. A row using a later letter needs
    // a larger pool. They are declared before the model and so outlive it.
    QObject pool[6];
    auto list = [&pool](const QString& letters) {
        QList<QObject*> items;
        for (QChar c : letters)
            items.append(&pool[c.unicode() - 'a']);
        return items;
    };
    ItemListModel model;
    // The starting rows are set before the tester and the spies exist, so their signals are not
    // counted.
    model.sync(list(before));
    // Checks the model's consistency at every change it signals and reports a breach as a failure
    // of this test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy insertedSpy(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removedSpy(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy movedSpy(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    model.sync(list(after));
    QCOMPARE(model.items(), list(after));
    for (int row = 0; row < model.rowCount(); ++row)
        QCOMPARE(model.index(row).data(ItemListModel::ItemRole).value<QObject*>(), list(after).at(row));
    QCOMPARE(insertedSpy.count(), inserted);
    QCOMPARE(removedSpy.count(), removed);
    QCOMPARE(movedSpy.count(), moved);
    QCOMPARE(reset.count(), 0);
}

void TestMediaArchive::modelFollowsImportFilterAndDelete()
{
    ItemListModel* model = m_archive->model();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);

    QObject* first = importOne("one.jpg", "one");
    QVERIFY(m_archive->importMedia({QUrl::fromLocalFile(writeFile(m_source->filePath("two.jpg"), pngFile("two"))),
                                    QUrl::fromLocalFile(writeFile(m_source->filePath("three.jpg"), pngFile("three")))}));
    QCOMPARE(model->items(), m_archive->items());
    QCOMPARE(inserted.count(), 3);
    // The arguments of rowsInserted are parent, first and last row, so the third picture arrived
    // at row 2, the end of the list.
    QCOMPARE(inserted.last().at(1).toInt(), 2);
    QCOMPARE(model->property("count").toInt(), 3);
    QCOMPARE(model->get(0), first);
    // A row past the end gives null.
    QCOMPARE(model->get(3), nullptr);

    // The filter takes rows out and puts them back where they were.
    QObject* second = m_archive->items().at(1);
    // Only the middle item is red, so the filter has to remove a row on each side of it, and the
    // empty filter, which lets everything through, has to put both back around it.
    item(second)->setTags({"All", "red"});
    m_archive->setFilter({"red"});
    QCOMPARE(model->items(), QList<QObject*>{second});
    m_archive->setFilter({});
    QCOMPARE(model->items(), m_archive->items());

    // The selection is a role, announced for its row alone.
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    m_selection->add(second);
    QCOMPARE(model->index(1).data(ItemListModel::SelectedRole).toBool(), true);
    QCOMPARE(model->index(0).data(ItemListModel::SelectedRole).toBool(), false);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().at(0).toModelIndex().row(), 1);
    QCOMPARE(changed.first().at(1).toModelIndex().row(), 1);

    // The filter has already removed rows, so the count starts again before the delete.
    removed.clear();
    m_archive->deleteItem(second);
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.first().at(1).toInt(), 1);
    QCOMPARE(model->items(), m_archive->items());
    // Holds for the whole test: import, filter and delete all went through row signals.
    QCOMPARE(reset.count(), 0);
}

void TestMediaArchive::tempModelFollowsTheTemporaryList()
{
    ItemListModel* model = m_archive->tempModel();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QObject* stored = importOne("stored.jpg", "stored");
    QObject* own = m_archive->addTempItem(writeFile(m_source->filePath("own.jpg"), pngFile("own")));
    QObject* shared = m_archive->addTempItem(writeFile(m_source->filePath("copy.jpg"), pngFile("stored")));
    QCOMPARE(shared, stored);
    // addTempItem() fills the list but not the model. The rows appear only with
    // announceTempItems(), in the order in which the items were added.
    QCOMPARE(model->rowCount(), 0);
    m_archive->announceTempItems();
    QCOMPARE(model->items(), (QList<QObject*>{own, stored}));

    // Deleting the main item takes its temporary row too.
    m_archive->deleteItem(stored);
    // Deletions reach the model without another announcement.
    QCOMPARE(model->items(), QList<QObject*>{own});
    m_archive->deleteTempItems();
    QCOMPARE(model->rowCount(), 0);
}

VORELIAN_TEST_MAIN(TestMediaArchive)
#include "tst_mediaarchive.moc"
