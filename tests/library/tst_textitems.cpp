/*
 * Exercises the text archive through the running core: texts are created, changed and looked up by
 * name. Results are checked in the item objects from shownItems(), in the files of the archive
 * folder and in the groups of its ini index. init() empties the folder and restarts the core
 * before a test, so a test can count items from zero. A restart yields a new core, so m_core must
 * be taken again from restartCore() and item pointers from before it must not be used.
 */
#include "app/applicationcore.h"
#include "model/multiselection.h"
#include "library/librarytags.h"
#include "library/archivetestutil.h"
#include "library/mediaarchive.h"
#include "util/preferences.h"
#include "testmain.h"

using namespace archive_test;

namespace {

// Compares the recorded name exactly, so callers pass the completed form, "notes.txt" and not
// "notes". It returns a list instead of the first hit so that a test can also notice a duplicate
// or a missing item by the size.
QList<GenericTaggableObject*> textsNamed(ApplicationCore* core, const QString& userName)
{
    QList<GenericTaggableObject*> found;
    for (QObject* o : core->texts()->shownItems()) {
        if (item(o)->originalFileName() == userName)
            found.append(item(o));
    }
    return found;
}

// A file that cannot be opened gives an empty array, the same as an empty file. Comparing with
// non-empty content therefore also proves that the file exists.
QByteArray fileContent(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestTextItems : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanupTestCase();
    void nameCompletion_data();
    void nameCompletion();
    void createStoresDigestNamedFile();
    void nonAsciiRoundTrips();
    void unwritableFileChangesNothing();
    void sameContentKeepsExistingItem();
    void changeLeavesOneItemWithNewContent();
    void changeToSameContentKeepsItem();
    void changeToAnotherItemsContentKeepsBoth();
    void changeOfUnknownNameDoesNothing();

private:
    ApplicationCore* m_core = nullptr;
    // Set in init() once the core has been restarted; iniGroup() reads the stored records from
    // this path.
    QString m_index;
};

// Runs before each test function and each data row. The index lies in the same folder as the
// texts, so removing the plain files takes the index along with them.
void TestTextItems::init()
{
    m_core = ApplicationCore::instance();
    QVERIFY(m_core->waitForInitialisation());
    QDir dir(m_core->textArchivePath());
    for (const QString& f : dir.entryList(QDir::Files))
        QVERIFY(dir.remove(f));
    // Has to follow the removal: the core that was running has already loaded its items, and only
    // a new one starts from the emptied folder.
    m_core = restartCore();
    m_index = m_core->textArchivePath() + "/textArchive.ini";
}

void TestTextItems::cleanupTestCase()
{
    delete ApplicationCore::instance();
}

// "created" is the name given to createText(), "asked" the one looked up afterwards, "recorded"
// the one the item must carry. In the last row ".txt" stands in the middle of the name and nothing
// is appended, so "a.txt.bak" does not become "a.txt.bak.txt".
void TestTextItems::nameCompletion_data()
{
    QTest::addColumn<QString>("created");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("recorded");
    QTest::newRow("bare name") << "notes" << "notes.txt" << "notes.txt";
    QTest::newRow("complete name") << "notes.txt" << "notes" << "notes.txt";
    QTest::newRow(".txt inside") << "a.txt.bak" << "a.txt.bak" << "a.txt.bak";
}

void TestTextItems::nameCompletion()
{
    QFETCH(QString, created);
    QFETCH(QString, asked);
    QFETCH(QString, recorded);
    QVERIFY(!m_core->texts()->textNameExists(asked));
    m_core->texts()->createText(created, "content of " + created);
    QVERIFY(m_core->texts()->textNameExists(asked));
    QVERIFY(m_core->texts()->textNameExists(created));
    QCOMPARE(item(m_core->texts()->shownItems().first())->originalFileName(), recorded);
    // For "notes.txt" this asks for "notes.txt.bak", so a lookup that matched only the beginning
    // of a name would be caught.
    QVERIFY(!m_core->texts()->textNameExists(recorded + ".bak"));
}

void TestTextItems::createStoresDigestNamedFile()
{
    QSignalSpy changed(m_core->texts(), &MediaArchive::itemsChanged);
    m_core->texts()->createText("notes", "abc");
    // The MD5 digest of "abc" is written out, so this test also holds the digest itself to a fixed
    // value instead of computing it with the helper.
    const QString stored = "900150983cd24fb0d6963f7d28e17f72.txt";
    QCOMPARE(changed.count(), 1);
    QCOMPARE(fileContent(m_core->textArchivePath() + "/" + stored), QByteArray("abc"));
    QCOMPARE(m_core->texts()->shownItems().size(), 1);
    GenericTaggableObject* text = item(m_core->texts()->shownItems().first());
    QCOMPARE(text->type(), 3);
    QCOMPARE(text->name(), stored);
    QCOMPARE(text->md5(), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    QCOMPARE(text->originalFileName(), QStringLiteral("notes.txt"));
    QCOMPARE(text->tags(), QStringList{"All"});
    const QMap<QString, QString> group = iniGroup(m_index, stored);
    // QSettings stores an array as a size key plus entries counted from 1, so the single tag "All"
    // is found under tags\1\tag with tags\size at 1.
    QCOMPARE(group.value("originalFileName"), QStringLiteral("notes.txt"));
    QCOMPARE(group.value("tags\\size"), QStringLiteral("1"));
    QCOMPARE(group.value("tags\\1\\tag"), QStringLiteral("All"));

    // The name now has to come back from the index, since the item objects of the previous core
    // are gone. The pointer text is stale from here on.
    m_core = restartCore();
    QCOMPARE(item(m_core->texts()->shownItems().first())->originalFileName(), QStringLiteral("notes.txt"));
}

void TestTextItems::nonAsciiRoundTrips()
{
    // Mixes characters of one, two, three and four UTF-8 bytes with a line break. The digest in
    // the file name is taken over the encoded bytes, so another encoding would change both the
    // content and the name.
    const QString text = QStringLiteral("Größe – ½ € 日本語 😀\nzweite Zeile");
    m_core->texts()->createText("unicode", text);
    const QByteArray utf8 = text.toUtf8();
    const QString path = m_core->textArchivePath() + "/" + md5Of(utf8) + ".txt";
    const QByteArray stored = fileContent(path);
    QCOMPARE(stored, utf8);
    // These three bytes are the UTF-8 byte order mark; writing one would put bytes into the file
    // that the digest does not cover.
    QVERIFY(!stored.startsWith("\xEF\xBB\xBF"));
    QCOMPARE(QString::fromUtf8(stored), text);
}

void TestTextItems::unwritableFileChangesNothing()
{
    const QString folder = m_core->textArchivePath();
    // No folder exists at this path, so the text file cannot be opened for writing.
    m_core->preferences()->setTextArchivePath(folder + "/missing-folder");
    QSignalSpy changed(m_core->texts(), &MediaArchive::itemsChanged);
    // Must be announced before the call that logs it. QtTest also fails the test when an announced
    // message never arrives, so this checks that the error is reported.
    QTest::ignoreMessage(QtDebugMsg, "createNewText, Error setting contain: lost.txt");
    m_core->texts()->createText("lost", "never written");
    // Put back before the first check, because a failing check returns at once and would leave the
    // preference on the missing folder.
    m_core->preferences()->setTextArchivePath(folder);
    QCOMPARE(changed.count(), 0);
    QVERIFY(m_core->texts()->shownItems().isEmpty());
    QVERIFY(!QFile::exists(folder + "/missing-folder/textArchive.ini"));
    QVERIFY(iniGroup(m_index, md5Of("never written") + ".txt").isEmpty());
}

// The file name comes from the content, so two texts with the same words would share one file. The
// first item wins, and the second call must leave its name, its tags and its index group alone.
void TestTextItems::sameContentKeepsExistingItem()
{
    m_core->texts()->createText("first", "shared words");
    GenericTaggableObject* first = item(m_core->texts()->shownItems().first());
    m_core->tags()->editTags(first, "Instructions");
    // Starts after the tagging, so that only a signal from the second createText() could be
    // counted.
    QSignalSpy changed(m_core->texts(), &MediaArchive::itemsChanged);

    QTest::ignoreMessage(QtDebugMsg, "createNewText, Error setting contain: second.txt");
    QTest::ignoreMessage(QtDebugMsg, "createNewText, same content as first.txt");
    m_core->texts()->createText("second", "shared words");
    QCOMPARE(changed.count(), 0);
    // Compares pointers, so an item replaced by an equal one would fail too.
    QCOMPARE(m_core->texts()->shownItems(), QList<QObject*>{first});
    QCOMPARE(first->originalFileName(), QStringLiteral("first.txt"));
    QCOMPARE(first->tags(), QStringList({"All", "Instructions"}));
    QVERIFY(!m_core->texts()->textNameExists("second"));
    const QMap<QString, QString> group = iniGroup(m_index, first->name());
    QCOMPARE(group.value("originalFileName"), QStringLiteral("first.txt"));
    QCOMPARE(group.value("tags\\size"), QStringLiteral("2"));
    QCOMPARE(QDir(m_core->textArchivePath()).entryList({"*.txt"}, QDir::Files).size(), 1);
}

// A change to new content replaces the item instead of editing it: the old object, its file, its
// index group and its place in the selection go, and the new item starts with the tag "All" alone.
void TestTextItems::changeLeavesOneItemWithNewContent()
{
    m_core->texts()->createText("notes", "old words");
    m_core->texts()->createText("other", "other words");
    // Relies on shownItems() listing the text created first at the front.
    GenericTaggableObject* old = item(m_core->texts()->shownItems().first());
    m_core->tags()->editTags(old, "Tagged");
    // Built while the old item is still alive, because changeText() destroys it.
    const QString oldPath = m_core->textArchivePath() + "/" + old->name();
    // A QPointer becomes null when its object is destroyed, which shows the deletion without
    // touching a dangling pointer.
    QPointer<GenericTaggableObject> watchOld(old);
    m_core->selection()->add(old);

    m_core->texts()->changeText("notes.txt", "new words");
    QVERIFY(watchOld.isNull());
    QCOMPARE(m_core->selection()->count(), 0);
    QVERIFY(!QFile::exists(oldPath));
    QVERIFY(iniGroup(m_index, md5Of("old words") + ".txt").isEmpty());
    const QList<GenericTaggableObject*> notes = textsNamed(m_core, "notes.txt");
    QCOMPARE(notes.size(), 1);
    QCOMPARE(notes.first()->name(), md5Of("new words") + ".txt");
    QCOMPARE(notes.first()->md5(), md5Of("new words"));
    QCOMPARE(notes.first()->tags(), QStringList{"All"});
    QCOMPARE(fileContent(m_core->textArchivePath() + "/" + notes.first()->name()), QByteArray("new words"));
    QCOMPARE(m_core->texts()->shownItems().size(), 2);

    m_core = restartCore();
    QCOMPARE(textsNamed(m_core, "notes.txt").size(), 1);
    QCOMPARE(m_core->texts()->shownItems().size(), 2);
}

// With equal content the same object has to stay, and with it the tag "Kept", which a replacement
// would lose. The name is given without ".txt" to cover completion in changeText() as well.
void TestTextItems::changeToSameContentKeepsItem()
{
    m_core->texts()->createText("same", "unchanged");
    GenericTaggableObject* text = item(m_core->texts()->shownItems().first());
    m_core->tags()->editTags(text, "Kept");
    m_core->texts()->changeText("same", "unchanged");
    QCOMPARE(m_core->texts()->shownItems(), QList<QObject*>{text});
    QCOMPARE(text->tags(), QStringList({"All", "Kept"}));
    QCOMPARE(fileContent(m_core->textArchivePath() + "/" + text->name()), QByteArray("unchanged"));
}

// The new content already belongs to "two", so creating the replacement is refused. Removing the
// old item before the new one exists would lose "first text" here.
void TestTextItems::changeToAnotherItemsContentKeepsBoth()
{
    m_core->texts()->createText("one", "first text");
    m_core->texts()->createText("two", "second text");
    QTest::ignoreMessage(QtDebugMsg, "createNewText, Error setting contain: one.txt");
    QTest::ignoreMessage(QtDebugMsg, "createNewText, same content as two.txt");
    m_core->texts()->changeText("one", "second text");
    QCOMPARE(textsNamed(m_core, "one.txt").size(), 1);
    QCOMPARE(textsNamed(m_core, "one.txt").first()->name(), md5Of("first text") + ".txt");
    QCOMPARE(fileContent(m_core->textArchivePath() + "/" + md5Of("first text") + ".txt"), QByteArray("first text"));
    QCOMPARE(textsNamed(m_core, "two.txt").size(), 1);
}

void TestTextItems::changeOfUnknownNameDoesNothing()
{
    m_core->texts()->createText("known", "k");
    QSignalSpy changed(m_core->texts(), &MediaArchive::itemsChanged);
    m_core->texts()->changeText("unknown", "u");
    QCOMPARE(changed.count(), 0);
    QCOMPARE(m_core->texts()->shownItems().size(), 1);
    // A changed text would be stored under the digest of its new content, so this is the file that
    // an unwanted creation would leave behind.
    QVERIFY(!QFile::exists(m_core->textArchivePath() + "/" + md5Of("u") + ".txt"));
}

// The class with Q_OBJECT is defined in a source file, so the moc output has to be included after
// it.
VORELIAN_TEST_MAIN(TestTextItems)
#include "tst_textitems.moc"
