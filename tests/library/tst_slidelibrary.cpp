/*
 * Runs one SlideLibrary against real slide files in a folder that belongs to the test session.
 * Tests write files, have the library load them on a worker, and compare its entries, tags,
 * filter, model and files on disk. The library lives through the whole run, while init() empties
 * the folders, the filter and the captured log before each test or data row. Entries from the
 * previous test stay in memory until the next load, so reload() comes before any look at them. The
 * log and m_busy are shared with worker threads, hence a lock and an atomic; m_timeline carries
 * over between tests.
 */
#include "crypto/qelucryptoutilities.h"
#include "crypto/slidefilekey.h"
#include "library/slidelibrary.h"
#include "model/slide.h"
#include "model/templateslide.h"
#include "slides/slidecreator.h"
#include "testmain.h"
#include "testsession.h"
#include "model/multiselection.h"
#include "slides/timelineimageprovider.h"
#include "util/filenames.h"

#include <QAbstractItemModelTester>
#include <mutex>

#include <atomic>
#include <memory>

namespace {

// Collects debug lines from every thread: the library load logs from its worker.
class MessageLog
{
public:
    // Keeps the handler that was active so that handle() can pass messages on. A second call would
    // store handle() itself as the previous handler and make it call itself without end.
    static void install()
    {
        s_previous = qInstallMessageHandler(&MessageLog::handle);
    }
    static void clear()
    {
        const std::lock_guard locker(s_lock);
        s_lines.clear();
    }
    // Finds whole lines only: the list compares complete elements, so "Cannot remove" would not
    // match "Cannot remove Slide!!!".
    static bool contains(const QString& line)
    {
        const std::lock_guard locker(s_lock);
        return s_lines.contains(line);
    }

private:
    // Records every message, but does not forward those starting with "SET LOADING", which keeps
    // them out of the test output.
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        {
            // The inner block releases the lock before the previous handler runs. The mutex is not
            // recursive, so a handler that logged again on this thread would deadlock otherwise.
            const std::lock_guard locker(s_lock);
            s_lines.append(message);
        }
        if (s_previous && !message.startsWith(QLatin1String("SET LOADING")))
            s_previous(type, context, message);
    }
    // A message handler is a plain function pointer with no object behind it, so what it records
    // has to be static.
    static std::mutex s_lock;
    static QStringList s_lines;
    static QtMessageHandler s_previous;
};

std::mutex MessageLog::s_lock;
QStringList MessageLog::s_lines;
QtMessageHandler MessageLog::s_previous = nullptr;

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

class TestSlideLibrary : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void emptyFolder();
    void tagsCollectedOnce();
    void filters_data();
    void filters();
    void thumbnails();
    void deleteSlidePrunesTags_data();
    void deleteSlidePrunesTags();
    void deleteSlideThatCannotBeRemoved();
    void brokenFilesListedWithoutTags_data();
    void brokenFilesListedWithoutTags();
    void loadRequestedOnTheGuiThreadRunsInTheBackground();
    void nameWithDotKeptWhole();
    void editAndAcceptLibrarySlide();
    void editUnreadableSlideLeavesItCleared();
    void importEditingSlideOutsideTheTimeline_data();
    void importEditingSlideOutsideTheTimeline();
    void importEditingSlideStoresTimelineSlide();
    void importEditingSlideOfASlideRemovedMeanwhile();
    void modelFollowsReloadFilterAndDelete();

private:
    SlideLibrary* core() const { return m_library.get(); }
    QString slideTemplatesPath() const { return m_session->context().slideTemplatesFolder(); }
    // The suffix is added to the whole name: "my.slide" becomes "my.slide.vql", dots kept.
    QString slideFile(const QString& name) const { return slideTemplatesPath() + "/" + name + ".vql"; }
    QString thumbnailFile(const QString& name) const { return slideTemplatesPath() + "/Thumbnails/" + name + ".jpg"; }
    // Overlapping work adds up: two busy signals give 2, and it takes two idle ones to get back to
    // 0.
    bool loading() const { return m_busy.load() > 0; }
    // A timeline slide made from a library slide file, as the timeline makes them.
    Slide* addToTimeline(const QString& sourcePath);
    void writeSlide(const QString& name, const QStringList& tags, bool withThumbnail = false);
    void writeRaw(const QString& name, const QByteArray& content);
    // Reloads in the background and waits with the event loop running.
    void reload();
    TemplateSlide* entry(const QString& name) const;
    QStringList entryNames() const;

    // The session, the selection and the provider are declared ahead of m_library, which is given
    // pointers to them. Members are destroyed in reverse order, so the library goes first even if
    // cleanupTestCase() did not run.
    std::unique_ptr<TestSession> m_session;
    MultiSelection m_selection;
    TimelineImageProvider m_provider;
    std::unique_ptr<SlideLibrary> m_library;
    // What the library's busy signals add up to; they come from its workers.
    std::atomic<int> m_busy{0};
    // Slides held as QObject pointers and deleted by the tests. init() leaves them alone, so a
    // test either counts from the end or empties the list first.
    QVariantList m_timeline;
};

void TestSlideLibrary::initTestCase()
{
    // Comes before the library exists, so no worker can log past it.
    MessageLog::install();
    m_session = std::make_unique<TestSession>();
    // QImage::save() creates no folders, and writeSlide() saves pictures straight into this one.
    QVERIFY(QDir().mkpath(slideTemplatesPath() + "/Thumbnails"));
    m_library = std::make_unique<SlideLibrary>(&m_session->context(), m_session->slideCreator(), &m_provider,
                                               &m_selection);
    m_library->createWorkingSlide();
    // The list is read anew at each call, so slides added later are seen without setting this
    // again.
    m_library->setTimelineSlides([this] { return m_timeline; });
    // A direct connection counts at once on the emitting thread. A queued one would lag until the
    // event loop ran, and loading() could report idle while work was under way.
    connect(m_library.get(), &SlideLibrary::loading, this, [this](bool busy) { m_busy += busy ? 1 : -1; },
            Qt::DirectConnection);
}

// QtTest calls this before each test function and each data row.
void TestSlideLibrary::init()
{
    // A filter left by an earlier test would hide entries from the next one.
    core()->setCurrentSlideFilter({});
    // entryList() does not descend into subfolders, so the thumbnails need a pass of their own.
    for (const QString& folder : {slideTemplatesPath(), slideTemplatesPath() + "/Thumbnails"}) {
        QDir dir(folder);
        for (const QString& file : dir.entryList(QDir::Files))
            QVERIFY(dir.remove(file));
    }
    MessageLog::clear();
}

void TestSlideLibrary::cleanupTestCase()
{
    // Work still in the global pool is waited for first, since the slides, the library and the
    // session are freed below.
    QThreadPool::globalInstance()->waitForDone();
    for (const QVariant& v : qAsConst(m_timeline))
        delete v.value<QObject*>();
    // Must precede the session, whose context and slide creator the library was built with.
    m_library.reset();
    m_session.reset();
}

Slide* TestSlideLibrary::addToTimeline(const QString& sourcePath)
{
    Slide* slide = m_session->slideCreator()->loadSlideFile(sourcePath);
    // A failed load is handed back as null but not listed, so the timeline holds no null slides.
    if (slide)
        m_timeline.append(QVariant::fromValue<QObject*>(slide));
    return slide;
}

// Saves a slide with three elements, a number the editing tests count on. A failed QVERIFY here
// leaves just this helper; the calling test runs on with the failure recorded.
void TestSlideLibrary::writeSlide(const QString& name, const QStringList& tags, bool withThumbnail)
{
    Slide slide;
    slide.setTags(tags);
    QVERIFY(slide.addImage("face.png", "0123456789abcdef0123456789abcdef.png", "face.png",
                           "0123456789abcdef0123456789abcdef", 10, 20));
    QVERIFY(slide.addText("words.txt", "fedcba9876543210fedcba9876543210.txt", "words.txt",
                          "fedcba9876543210fedcba9876543210", 400, 300));
    // Instantiating an audio player on the loader's thread must not stall the load.
    QVERIFY(slide.addAudio("tone.wav", "00112233445566778899aabbccddeeff.wav", "tone.wav",
                           "00112233445566778899aabbccddeeff", 700, 300));
    QVERIFY(m_session->slideCreator()->saveSlideFile(name, &slide));
    if (withThumbnail) {
        QImage picture(300, 169, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QVERIFY(picture.save(thumbnailFile(name), "JPG"));
    }
}

// Writes the bytes as they are, past the slide creator, which is how unreadable files are made.
// QFile closes and flushes when it goes out of scope, so the content is on disk on return.
void TestSlideLibrary::writeRaw(const QString& name, const QByteArray& content)
{
    QFile file(slideFile(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
}

void TestSlideLibrary::reload()
{
    // The spy has to exist before the load starts, or an early signal would be missed.
    QSignalSpy changed(core(), &SlideLibrary::templateSlidesChanged);
    core()->asyncLoadTemplateSlides();
    QVERIFY(changed.wait(30000));
    // The list signal alone does not prove that the busy count is down. Without this wait a test
    // could go on beside a load that has not finished.
    QTRY_VERIFY(!loading());
}

// Searches what is listed at the moment, so a name hidden by the current filter gives null as
// well.
TemplateSlide* TestSlideLibrary::entry(const QString& name) const
{
    for (QObject* o : core()->templateSlides()) {
        auto* e = qobject_cast<TemplateSlide*>(o);
        if (e && e->name() == name)
            return e;
    }
    return nullptr;
}

// The names come in the library's own order; tests that expect several sort them before comparing.
QStringList TestSlideLibrary::entryNames() const
{
    QStringList names;
    for (QObject* o : core()->templateSlides())
        names.append(qobject_cast<TemplateSlide*>(o)->name());
    return names;
}

void TestSlideLibrary::emptyFolder()
{
    // Drops what the previous test left listed, so the second reload goes from empty to empty and
    // its signals are counted alone.
    reload();
    // Selected items of the previous library are let go.
    TemplateSlide selected;
    // The entry lives on the stack. The reload has to take it out of m_selection, which outlives
    // this test and would otherwise keep a dangling pointer.
    m_selection.add(&selected);
    QSignalSpy slides(core(), &SlideLibrary::templateSlidesChanged);
    QSignalSpy tags(core(), &SlideLibrary::avaialableSlideTagsChanged);
    QSignalSpy selection(&m_selection, &MultiSelection::itemsChanged);
    reload();
    // Both signals are sent once even though the lists were empty before and after.
    QCOMPARE(slides.count(), 1);
    QCOMPARE(tags.count(), 1);
    QVERIFY(core()->templateSlides().isEmpty());
    QVERIFY(core()->avaialableSlideTags().isEmpty());
    // How often the selection announces the change is left open.
    QVERIFY(selection.count() >= 1);
    QCOMPARE(m_selection.count(), 0);
    QVERIFY(!selected.isSelected());
}

void TestSlideLibrary::tagsCollectedOnce()
{
    writeSlide("A", {"All", "Faces"});
    writeSlide("B", {"Faces", "Objects"});
    writeSlide("C", {"Houses"});
    reload();
    QCOMPARE(sorted(entryNames()), (QStringList{"A", "B", "C"}));
    // Each entry carries its own document's tags: one engine serves all three files.
    QCOMPARE(entry("A")->tags(), (QStringList{"All", "Faces"}));
    QCOMPARE(entry("B")->tags(), (QStringList{"Faces", "Objects"}));
    QCOMPARE(entry("C")->tags(), (QStringList{"Houses"}));
    // Brought to a local path first, so the comparison does not depend on the form in which the
    // entry stores it.
    QCOMPARE(localPathOf(entry("B")->sourcePath()), QFileInfo(slideFile("B")).absoluteFilePath());
    const QStringList known = core()->avaialableSlideTags();
    // Five tags on disk come down to three: "Faces" is carried by A and B but known once, and
    // "All" is left out although A carries it.
    QCOMPARE(sorted(known), (QStringList{"Faces", "Houses", "Objects"}));
    QCOMPARE(known.count("Faces"), 1);
    QVERIFY(!known.contains("All"));
    QVERIFY(!QFile::exists(m_session->archiveFolder() + "/temp.qml"));
}

// A filter lists a slide that carries at least one of its tags: "Faces" and "Objects" give A
// through the first and B through both, once each. The expected names must be in sorted order, as
// the test sorts only what it reads.
void TestSlideLibrary::filters_data()
{
    QTest::addColumn<QStringList>("filter");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("none") << QStringList{} << QStringList{"A", "B", "C"};
    QTest::newRow("two tags") << QStringList{"Faces", "Objects"} << QStringList{"A", "B"};
    QTest::newRow("one tag") << QStringList{"Houses"} << QStringList{"C"};
    QTest::newRow("case-sensitive") << QStringList{"faces"} << QStringList{};
}

void TestSlideLibrary::filters()
{
    QFETCH(QStringList, filter);
    QFETCH(QStringList, listed);
    writeSlide("A", {"All", "Faces"});
    writeSlide("B", {"Faces", "Objects"});
    writeSlide("C", {"Houses"});
    reload();
    // The names are read right after this call with no wait, so the filter has to take effect
    // within it.
    core()->setCurrentSlideFilter(filter);
    const QStringList names = entryNames();
    QCOMPARE(sorted(names), listed);
}

void TestSlideLibrary::thumbnails()
{
    writeSlide("with", {"Faces"}, true);
    writeSlide("without", {"Faces"});
    reload();
    // The prefix is simply put in front: where absolute paths begin with a slash, four slashes
    // follow "file:".
    QCOMPARE(entry("with")->thumbnailPath(), "file:///" + QFileInfo(thumbnailFile("with")).absoluteFilePath());
    QVERIFY(entry("without")->thumbnailPath().isEmpty());
    QVERIFY(MessageLog::contains("CHECK THUMB " + QFileInfo(thumbnailFile("without")).absoluteFilePath()));
}

// What remains depends on the other carriers. C alone has "Houses", so that tag goes with it; A
// shares "Faces" with B, so all three tags stay.
void TestSlideLibrary::deleteSlidePrunesTags_data()
{
    QTest::addColumn<QString>("victim");
    QTest::addColumn<QStringList>("tagsAfter");
    QTest::newRow("only carrier of Houses") << "C" << QStringList{"Faces", "Objects"};
    QTest::newRow("one of two carrying Faces") << "A" << QStringList{"Faces", "Houses", "Objects"};
}

void TestSlideLibrary::deleteSlidePrunesTags()
{
    QFETCH(QString, victim);
    QFETCH(QStringList, tagsAfter);
    writeSlide("A", {"All", "Faces"}, true);
    writeSlide("B", {"Faces", "Objects"});
    writeSlide("C", {"Houses"}, true);
    reload();
    TemplateSlide* e = entry(victim);
    m_selection.add(e);
    QSignalSpy slides(core(), &SlideLibrary::templateSlidesChanged);
    QSignalSpy tags(core(), &SlideLibrary::avaialableSlideTagsChanged);
    // Deletion is complete on return: the checks below run without the event loop in between.
    core()->deleteSlide(e->sourcePath());
    QCOMPARE(slides.count(), 1);
    // Pruning is not announced by the tags' own signal. Even when "Houses" disappears with C,
    // templateSlidesChanged is the one notice counted here.
    QCOMPARE(tags.count(), 0);
    QVERIFY(!entry(victim));
    QCOMPARE(core()->templateSlides().size(), 2);
    QCOMPARE(m_selection.count(), 0);
    QVERIFY(!QFile::exists(slideFile(victim)));
    // Both victims were written with a thumbnail, so this shows a removal and not a picture that
    // was never there.
    QVERIFY(!QFile::exists(thumbnailFile(victim)));
    QCOMPARE(sorted(core()->avaialableSlideTags()), tagsAfter);
}

void TestSlideLibrary::deleteSlideThatCannotBeRemoved()
{
    writeSlide("A", {"Faces"});
    reload();
    const QString path = entry("A")->sourcePath();
    // Taking the file away first makes the library's own removal fail. The entry and its tags must
    // then stay, and no change may be announced.
    QVERIFY(QFile::remove(localPathOf(path)));
    QSignalSpy slides(core(), &SlideLibrary::templateSlidesChanged);
    core()->deleteSlide(path);
    QVERIFY(MessageLog::contains("Cannot remove Slide!!!"));
    QCOMPARE(slides.count(), 0);
    QVERIFY(entry("A"));
    QCOMPARE(core()->avaialableSlideTags(), QStringList{"Faces"});
}

// Each row fails in its own way, from no bytes at all to a document that deciphers but is refused.
// The body, where there is one, follows a header line and is enciphered with kSlideFileKey.
void TestSlideLibrary::brokenFilesListedWithoutTags_data()
{
    QeluCryptoUtilities* cipher = QeluCryptoUtilities::instance();
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty file") << QByteArray();
    // Carries a tag on purpose: if the plain text were read as a slide, "Faces" would show up on
    // the broken entry.
    QTest::newRow("no header") << QByteArray("import QtQuick 2.9\nItem { property variant tags: [\"Faces\"] }\n");
    // The body is enciphered in the same way as in the rows below, which leaves the case of the
    // header as the difference.
    QTest::newRow("header in capitals") << "VORELIAN\n" + cipher->simpleCryptString("Item {}", kSlideFileKey).toLatin1();
    QTest::newRow("body does not decipher") << QByteArray("vorelian\n!!not base64 at all!!");
    QTest::newRow("body is no document") << "vorelian\n" + cipher->simpleCryptString("hello", kSlideFileKey).toLatin1();
    // The document has a tag beside its onCompleted handler. The file is expected to be refused as
    // a whole, so not even the tag may come through.
    QTest::newRow("document that is refused")
        << "vorelian\n"
               + cipher->simpleCryptString("import QtQuick 2.9\nItem {\n\tproperty variant tags: [\"Faces\"]\n"
                                           "\tComponent.onCompleted: Qt.openUrlExternally(\"http://x\")\n}\n",
                                           kSlideFileKey)
                     .toLatin1();
}

void TestSlideLibrary::brokenFilesListedWithoutTags()
{
    QFETCH(QByteArray, content);
    writeRaw("broken", content);
    // Shows that a broken file does not keep the others from loading.
    writeSlide("good", {"Faces"});
    reload();
    QCOMPARE(sorted(entryNames()), (QStringList{"broken", "good"}));
    QVERIFY(entry("broken")->tags().isEmpty());
    QCOMPARE(entry("good")->tags(), QStringList{"Faces"});
    QCOMPARE(core()->avaialableSlideTags(), QStringList{"Faces"});
    QVERIFY(MessageLog::contains("Error in create: " + QFileInfo(slideFile("broken")).absoluteFilePath()));
    QVERIFY(!QFile::exists(m_session->archiveFolder() + "/temp.qml"));
}

// The other tests load through asyncLoadTemplateSlides(). This one calls the plain load from the
// thread the library was made on and still has to wait for the result.
void TestSlideLibrary::loadRequestedOnTheGuiThreadRunsInTheBackground()
{
    writeSlide("A", {"Faces"});
    QSignalSpy changed(core(), &SlideLibrary::templateSlidesChanged);
    // Blocking signals to this thread would wait for themselves; the load must not block here.
    core()->loadTemplateSlides();
    QVERIFY(changed.wait(30000));
    QTRY_VERIFY(!loading());
    QCOMPARE(entryNames(), QStringList{"A"});
}

void TestSlideLibrary::nameWithDotKeptWhole()
{
    writeSlide("my.slide", {"Faces"});
    QVERIFY(QFile::exists(slideFile("my.slide")));
    reload();
    // Cutting at the first dot would list this file as "my".
    QCOMPARE(entryNames(), QStringList{"my.slide"});
    QVERIFY(core()->fileNameExist("my.slide"));
    // Compared character for character, doubled colon included.
    QVERIFY(MessageLog::contains("slideCreator, openFile file: : '" + slideFile("my.slide") + "' exists"));
    QVERIFY(!core()->fileNameExist("my"));
}

void TestSlideLibrary::editAndAcceptLibrarySlide()
{
    writeSlide("original", {"All", "Faces"});
    reload();
    // Fetched once and used to the end: editing, accepting and clearing all work on this same
    // object.
    auto* working = core()->tempSlide();
    core()->editTemplateSlide(entry("original"));
    QVERIFY(working->templateSlide());
    QVERIFY(working->tags().contains("Faces"));
    // The image, text and audio that writeSlide() put in.
    QCOMPARE(working->elementList().size(), 3);

    working->addTag("Objects");
    QSignalSpy changed(core(), &SlideLibrary::templateSlidesChanged);
    // Stores the working slide under a new name and brings about a reload, hence the same waits as
    // in reload(). The file it was read from stays listed.
    core()->acceptTempSlide("copy");
    QVERIFY(changed.wait(30000));
    QTRY_VERIFY(!loading());
    QCOMPARE(sorted(entryNames()), (QStringList{"copy", "original"}));
    QVERIFY(entry("copy")->tags().contains("Objects"));
    QVERIFY(core()->avaialableSlideTags().contains("Objects"));

    // A new library slide: the working slide is only cleared.
    core()->editTemplateSlide();
    QVERIFY(working->templateSlide());
    QVERIFY(working->elementList().isEmpty());
}

void TestSlideLibrary::editUnreadableSlideLeavesItCleared()
{
    writeSlide("good", {"Faces"});
    writeRaw("broken", "not a slide");
    reload();
    auto* working = core()->tempSlide();
    // The working slide is filled first, so that anything left over after the failed edit would be
    // noticed.
    core()->editTemplateSlide(entry("good"));
    QCOMPARE(working->elementList().size(), 3);
    core()->editTemplateSlide(entry("broken"));
    QVERIFY(working->elementList().isEmpty());
    // The working slide is left with "All" alone, without "Faces" from the good slide: it is
    // cleared even when nothing can be loaded into it.
    QCOMPARE(working->tags(), QStringList{"All"});
}

// The test adds these offsets to the timeline's length n: 0 gives n, one past the end, and -1
// gives n - 1, the last slide, or -1 while the timeline is empty.
void TestSlideLibrary::importEditingSlideOutsideTheTimeline_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("name");
    QTest::newRow("index equal to the length") << 0 << "stored";
    // Cancels the length added later: with 2 slides the offset is -3 and the index 2 - 3 = -1.
    QTest::newRow("negative index") << -1 - int(m_timeline.size()) << "stored";
    QTest::newRow("empty name") << -1 << "";
}

void TestSlideLibrary::importEditingSlideOutsideTheTimeline()
{
    QFETCH(int, offset);
    QFETCH(QString, name);
    QSignalSpy changed(core(), &SlideLibrary::templateSlidesChanged);
    // Returns before any background work when there is nothing to store.
    core()->importEditingSlide(m_timeline.size() + offset, name);
    // Delivers queued signals first, so a change announced from a worker would be counted below.
    QCoreApplication::processEvents();
    QCOMPARE(changed.count(), 0);
    // init() emptied this folder, so any file here would come from the import.
    QVERIFY(QDir(slideTemplatesPath()).entryList(QDir::Files).isEmpty());
    QVERIFY(!loading());
}

void TestSlideLibrary::importEditingSlideStoresTimelineSlide()
{
    writeSlide("Faces", {"Faces"});
    reload();
    Slide* timelineSlide = addToTimeline(entry("Faces")->sourcePath());
    QVERIFY(timelineSlide);
    QSignalSpy changed(core(), &SlideLibrary::templateSlidesChanged);
    // The slide just added is the last one, whatever earlier tests left in the timeline.
    core()->asyncImportEditingSlide(m_timeline.size() - 1, "stored.copy");
    QVERIFY(changed.wait(30000));
    QTRY_VERIFY(!loading());
    QCOMPARE(sorted(entryNames()), (QStringList{"Faces", "stored.copy"}));
    QCOMPARE(entry("stored.copy")->tags(), QStringList{"Faces"});
    // Storing also changes the timeline slide, which takes on the name it was stored under.
    QCOMPARE(timelineSlide->originalFileName(), QString("stored.copy"));
    // Without a picture in the provider the thumbnail is the black placeholder.
    QCOMPARE(QImage(thumbnailFile("stored.copy")).size(), QSize(300, 169));
}

void TestSlideLibrary::importEditingSlideOfASlideRemovedMeanwhile()
{
    writeSlide("Faces", {"Faces"});
    reload();
    // Makes the slide added below the one at index 0.
    for (const QVariant& v : qAsConst(m_timeline))
        delete v.value<QObject*>();
    m_timeline.clear();
    QVERIFY(addToTimeline(entry("Faces")->sourcePath()));
    // The busy cover goes up only when its signal arrives, so the user can still remove the
    // slide while the store is under way.
    QObject scope;
    // With scope as context the lambda runs on this thread and the connection ends with the test;
    // later loads would otherwise delete timeline slides too. The empty check covers further busy
    // signals once the slide is gone.
    connect(core(), &SlideLibrary::loading, &scope, [this](bool loading) {
        if (loading && !m_timeline.isEmpty())
            delete m_timeline.takeFirst().value<QObject*>();
    });
    QSignalSpy changed(core(), &SlideLibrary::templateSlidesChanged);
    core()->asyncImportEditingSlide(0, "kept");
    QVERIFY(changed.wait(30000));
    QTRY_VERIFY(!loading());
    QVERIFY(m_timeline.isEmpty());
    // What was asked for is stored: the slide as it was when the store began.
    QCOMPARE(sorted(entryNames()), (QStringList{"Faces", "kept"}));
    QCOMPARE(entry("kept")->tags(), QStringList{"Faces"});
}

void TestSlideLibrary::modelFollowsReloadFilterAndDelete()
{
    writeSlide("A", {"All", "Faces"});
    writeSlide("B", {"Faces", "Objects"});
    writeSlide("C", {"Houses"});
    ItemListModel* model = core()->model();
    // Checks the model's consistency at each change and reports a violation as a test failure.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    reload();
    // Retried because the model may catch up after the signal that reload() waits for; after a
    // filter change it is compared at once.
    QTRY_COMPARE(model->items(), core()->templateSlides());
    QCOMPARE(model->rowCount(), 3);

    core()->setCurrentSlideFilter({"Houses"});
    QCOMPARE(model->items(), core()->templateSlides());
    QCOMPARE(model->rowCount(), 1);
    core()->setCurrentSlideFilter({});
    QCOMPARE(model->items(), core()->templateSlides());

    // Forgets the rows removed by filtering, so that just the deletion counts.
    removed.clear();
    core()->deleteSlide(entry("B")->sourcePath());
    QTRY_COMPARE(model->items(), core()->templateSlides());
    QCOMPARE(model->rowCount(), 2);
    QVERIFY(removed.count() >= 1);
    // Not cleared above, so this covers the reload, the filter and the deletion: each must arrive
    // as row changes. A reset would cost an attached view its selection.
    QCOMPARE(reset.count(), 0);
}

VORELIAN_TEST_MAIN(TestSlideLibrary)
#include "tst_slidelibrary.moc"
