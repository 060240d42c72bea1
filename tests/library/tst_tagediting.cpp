/*
 * Edits tags through the single ApplicationCore and compares what is held in memory with what is
 * on disk: an ini index for each kind of media, the slide file itself for slides. init() empties
 * the archive folders and restarts the core before each test or data row, so m_core and whatever
 * was obtained from it must be fetched again after a restart. Some tests also restart midway, to
 * prove that an edit was stored and not just remembered.
 */
#include "app/applicationcore.h"
#include "library/librarytags.h"
#include "library/archivetestutil.h"
#include "library/mediaarchive.h"
#include "library/slidelibrary.h"
#include "library/tagfilter.h"
#include "model/archiveimage.h"
#include "model/slide.h"
#include "model/templateslide.h"
#include "slides/slidecreator.h"
#include "util/preferences.h"
#include "testmain.h"

using namespace archive_test;

namespace {

// Reads an array in the form QSettings writes it, with a size and entries counted from 1. For a
// size of 2 the keys are tags\1\tag and tags\2\tag; a missing size reads as 0 and gives an empty
// list.
QStringList storedTags(const QString& index, const QString& group)
{
    const QMap<QString, QString> keys = iniGroup(index, group);
    QStringList tags;
    for (int i = 1; i <= keys.value("tags\\size").toInt(); ++i)
        tags.append(keys.value(QStringLiteral("tags\\%1\\tag").arg(i)));
    return tags;
}

} // namespace

class TestTagEditing : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void filter_data();
    void filter();
    void editMediaTagsStoresIndex();
    void presentTagLogsAndChangesNothing();
    void removingAbsentTagRewritesUnchanged();
    void removeAllTagMediaSurvivesRestart();
    void slideFilterAnnouncesLibrary();
    void slideTagPersistsInSlideFile();
    void removeAllTagSlideStopsAtUnreadableSlide();

private:
    QString saveSlide(const QString& name, const QStringList& tags);

    // Replaced at each restart; the last instance is deleted in cleanupTestCase().
    ApplicationCore* m_core = nullptr;
    QTemporaryDir m_source;
};

void TestTagEditing::initTestCase()
{
    QVERIFY(m_source.isValid());
}

void TestTagEditing::init()
{
    m_core = ApplicationCore::instance();
    // Start-up has to be over before the files are removed beneath it.
    QVERIFY(m_core->waitForInitialisation());
    for (const QString& folder : {m_core->imagesArchivePath(), m_core->audioArchivePath(),
                                  m_core->textArchivePath(), m_core->preferences()->slideTemplatesPath()}) {
        QDir dir(folder);
        for (const QString& f : dir.entryList(QDir::Files))
            QVERIFY(dir.remove(f));
    }
    // The running core may still hold what it read before the folders were emptied; a new one
    // starts from the empty folders.
    m_core = restartCore();
}

void TestTagEditing::cleanupTestCase()
{
    delete ApplicationCore::instance();
}

// The numbers are positions in filter()'s list: a has "All", "Faces" and "Objects", b "Objects", c
// "Faces", and d is given none. "Faces" with "Objects" gives 0, 1, 2: a matches twice but is
// listed once, and the input order is kept.
void TestTagEditing::filter_data()
{
    QTest::addColumn<QStringList>("filter");
    QTest::addColumn<QList<int>>("shown");
    QTest::newRow("empty shows all") << QStringList() << QList<int>{0, 1, 2, 3};
    QTest::newRow("one tag") << QStringList{"Faces"} << QList<int>{0, 2};
    QTest::newRow("both tags, each item once") << QStringList{"Faces", "Objects"} << QList<int>{0, 1, 2};
    QTest::newRow("case-sensitive") << QStringList{"faces"} << QList<int>{};
    QTest::newRow("nobody carries it") << QStringList{"Nobody"} << QList<int>{};
}

void TestTagEditing::filter()
{
    QFETCH(QStringList, filter);
    QFETCH(QList<int>, shown);
    ArchiveImage a, b, c, d;
    a.setTags({"All", "Faces", "Objects"});
    b.setTags({"Objects"});
    c.setTags({"Faces"});
    const QList<QObject*> items{&a, &b, &c, &d};
    QList<QObject*> expected;
    for (int i : shown)
        expected.append(items.at(i));
    QCOMPARE(filterByTags(items, filter), expected);
}

void TestTagEditing::editMediaTagsStoresIndex()
{
    m_core->images()->importMedia({QUrl::fromLocalFile(writeFile(m_source.filePath("e.jpg"), pngFile("e")))});
    GenericTaggableObject* image = item(m_core->images()->shownItems().first());
    const QString index = m_core->imagesArchivePath() + "/imageArchive.ini";
    QSignalSpy known(m_core->tags(), &LibraryTags::avaialableMediaTagsChanged);

    // Without a last argument editTags() adds the tag, with true it removes it. The index is read
    // right after each edit, so it has to be written within the call.
    m_core->tags()->editTags(image, "Faces");
    m_core->tags()->editTags(image, "Happy");
    QCOMPARE(image->tags(), QStringList({"All", "Faces", "Happy"}));
    QCOMPARE(storedTags(index, image->name()), image->tags());
    // Storing tags must leave the other keys of the item's group in place.
    QCOMPARE(iniGroup(index, image->name()).value("originalFileName"), QStringLiteral("e.jpg"));
    // Asked for by name, "All" joins the known tags here (a load would leave it out).
    QCOMPARE(m_core->tags()->avaialableMediaTags(), QStringList({"All", "Faces", "Happy"}));
    QVERIFY(known.count() >= 1);

    m_core->tags()->editTags(image, "Faces", true);
    QCOMPARE(storedTags(index, image->name()), QStringList({"All", "Happy"}));
    m_core->tags()->editTags(image, "All", true);
    // A null object has to be accepted without effect.
    m_core->tags()->editTags(nullptr, "x");
    m_core = restartCore();
    // The item is fetched anew because image came from the core before the restart. "All" was
    // removed above and does not come back with the load.
    QCOMPARE(item(m_core->images()->shownItems().first())->tags(), QStringList{"Happy"});
}

void TestTagEditing::presentTagLogsAndChangesNothing()
{
    m_core->images()->importMedia({QUrl::fromLocalFile(writeFile(m_source.filePath("p.jpg"), pngFile("p")))});
    GenericTaggableObject* image = item(m_core->images()->shownItems().first());
    QSignalSpy tags(image, &GenericTaggableObject::tagsChanged);
    QSignalSpy known(m_core->tags(), &LibraryTags::avaialableMediaTagsChanged);
    // QtTest also fails the test if this message does not arrive, so the line proves that the edit
    // was turned down. Imported media carry "All" from the start.
    QTest::ignoreMessage(QtDebugMsg, "[editTags] the tags: All already present");
    m_core->tags()->editTags(image, "All");
    QCOMPARE(tags.count(), 0);
    QCOMPARE(known.count(), 0);
    // Neither the import nor the refused edit makes "All" a known tag.
    QVERIFY(m_core->tags()->avaialableMediaTags().isEmpty());
}

void TestTagEditing::removingAbsentTagRewritesUnchanged()
{
    m_core->sounds()->importMedia({QUrl::fromLocalFile(writeFile(m_source.filePath("r.wav"), wavFile("r")))});
    GenericTaggableObject* sound = item(m_core->sounds()->shownItems().first());
    const QString index = m_core->audioArchivePath() + "/audioArchive.ini";
    // Removing a tag the item lacks is no error: its tags and the stored ones stay as they were.
    m_core->tags()->editTags(sound, "Absent", true);
    QCOMPARE(sound->tags(), QStringList{"All"});
    QCOMPARE(storedTags(index, sound->name()), QStringList{"All"});
}

void TestTagEditing::removeAllTagMediaSurvivesRestart()
{
    m_core->images()->importMedia({QUrl::fromLocalFile(writeFile(m_source.filePath("1.jpg"), pngFile("1"))),
                          QUrl::fromLocalFile(writeFile(m_source.filePath("2.jpg"), pngFile("2")))});
    m_core->sounds()->importMedia({QUrl::fromLocalFile(writeFile(m_source.filePath("3.wav"), wavFile("3")))});
    m_core->texts()->importMedia({QUrl::fromLocalFile(writeFile(m_source.filePath("4.txt"), "4"))});
    QList<QObject*> all = m_core->images()->shownItems() + m_core->sounds()->shownItems() + m_core->texts()->shownItems();
    QCOMPARE(all.size(), 4);
    for (QObject* o : all)
        m_core->tags()->editTags(o, "Drop");
    // A second tag on one item shows that the removal takes away the named tag alone.
    m_core->tags()->editTags(all.first(), "Keep");
    QVERIFY(m_core->tags()->avaialableMediaTags().contains("Drop"));

    QSignalSpy known(m_core->tags(), &LibraryTags::avaialableMediaTagsChanged);
    m_core->tags()->removeAllTagMedia("Drop");
    // Matches the three archives, not the four items.
    QCOMPARE(known.count(), 3);
    // The first round looks at the running core, the second at one that has read everything back
    // from disk.
    for (int round = 0; round < 2; ++round) {
        all = m_core->images()->shownItems() + m_core->sounds()->shownItems() + m_core->texts()->shownItems();
        QCOMPARE(all.size(), 4);
        for (QObject* o : all)
            QVERIFY2(!item(o)->tags().contains("Drop"), qPrintable(item(o)->name()));
        // Loads list the items by stored name: find the one tagged first by its own name.
        const auto kept = std::find_if(all.cbegin(), all.cend(),
                                       [](QObject* o) { return item(o)->originalFileName() == QLatin1String("1.jpg"); });
        QVERIFY(kept != all.cend());
        QCOMPARE(item(*kept)->tags(), QStringList({"All", "Keep"}));
        QVERIFY(!m_core->tags()->avaialableMediaTags().contains("Drop"));
        QVERIFY(m_core->tags()->avaialableMediaTags().contains("Keep"));
        m_core = restartCore();
    }
}

void TestTagEditing::slideFilterAnnouncesLibrary()
{
    QSignalSpy filter(m_core->tags(), &LibraryTags::currentSlideFilterChanged);
    QSignalSpy library(m_core->library(), &SlideLibrary::templateSlidesChanged);
    // Set twice to the same value: the second call must stay silent. The library announces itself
    // as well, since the filter decides which slides it lists.
    m_core->tags()->setCurrentSlideFilter({"Faces"});
    m_core->tags()->setCurrentSlideFilter({"Faces"});
    QCOMPARE(filter.count(), 1);
    QCOMPARE(library.count(), 1);
    QCOMPARE(m_core->tags()->currentSlideFilter(), QStringList{"Faces"});
    m_core->tags()->setCurrentSlideFilter({});
    QCOMPARE(filter.count(), 2);
}

// Gives an empty string when saving fails, and the callers check for that. QVERIFY cannot be used
// here, because it leaves with a plain return and this function has a result.
QString TestTagEditing::saveSlide(const QString& name, const QStringList& tags)
{
    Slide slide;
    slide.setTags(tags);
    if (!m_core->slideCreator()->saveSlideFile(name, &slide))
        return QString();
    return m_core->preferences()->slideTemplatesPath() + "/" + name + ".vql";
}

void TestTagEditing::slideTagPersistsInSlideFile()
{
    const QString path = saveSlide("tagged", {"All", "Faces"});
    QVERIFY(!path.isEmpty());
    // Made by hand and not listed by the library, so its source path is what leads to the file.
    // Its tags are set to match those stored there.
    TemplateSlide entry;
    entry.setName("tagged");
    entry.setSourcePath(path);
    entry.setTags({"All", "Faces"});

    m_core->tags()->editTags(&entry, "Objects");
    QCOMPARE(entry.tags(), QStringList({"All", "Faces", "Objects"}));
    // Read from disk afresh, so this checks the file and not the entry; the caller owns the slide.
    std::unique_ptr<Slide> stored(m_core->slideCreator()->loadSlideFile(path));
    QVERIFY(stored);
    QCOMPARE(stored->tags(), QStringList({"All", "Faces", "Objects"}));
    QCOMPARE(m_core->library()->tempSlide()->templateSlide(), true);

    m_core->tags()->editTags(&entry, "Faces", true);
    stored.reset(m_core->slideCreator()->loadSlideFile(path));
    QVERIFY(stored);
    QCOMPARE(stored->tags(), QStringList({"All", "Objects"}));
    // Media tags are not touched by slide tags.
    QVERIFY(!m_core->tags()->avaialableMediaTags().contains("Objects"));
}

void TestTagEditing::removeAllTagSlideStopsAtUnreadableSlide()
{
    // The names sort in the order in which the slides are added, with the broken one in the
    // middle.
    const QStringList names{"a_first", "b_broken", "c_last"};
    QList<TemplateSlide*> entries;
    for (const QString& name : names) {
        const QString path = saveSlide(name, {"All", "Drop"});
        QVERIFY(!path.isEmpty());
        TemplateSlide* entry = m_core->library()->addTemplateSlide(path);
        QVERIFY(entry);
        entry->setTags({"All", "Drop"});
        entries.append(entry);
    }
    // Spoiled only after its entry exists, so the library still holds the tag for a file it can no
    // longer read.
    writeFile(m_core->preferences()->slideTemplatesPath() + "/b_broken.vql", "not a slide file");

    QSignalSpy reloaded(m_core->library(), &SlideLibrary::templateSlidesChanged);
    m_core->tags()->removeAllTagSlide("Drop");
    // The known tags lose it within the call, although the last slide keeps it on disk.
    QVERIFY(!m_core->tags()->avaialableSlideTags().contains("Drop"));
    // The library is rebuilt in the background; wait for the rebuild to finish.
    QTRY_VERIFY(reloaded.count() > 0 && !m_core->loading());
    std::unique_ptr<Slide> first(m_core->slideCreator()->loadSlideFile(m_core->preferences()->slideTemplatesPath() + "/a_first.vql"));
    std::unique_ptr<Slide> last(m_core->slideCreator()->loadSlideFile(m_core->preferences()->slideTemplatesPath() + "/c_last.vql"));
    QVERIFY(first && last);
    // The work stops at the broken slide and is not undone: the slide before it has been
    // rewritten, the one after it is untouched.
    QCOMPARE(first->tags(), QStringList{"All"});
    QCOMPARE(last->tags(), QStringList({"All", "Drop"}));
}

VORELIAN_TEST_MAIN(TestTagEditing)
#include "tst_tagediting.moc"
