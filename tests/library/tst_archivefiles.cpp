/*
 * Checks the rules by which archive files are named, staged and indexed, without starting a
 * controller. Most tests are tables that pass one input to one free function. The last two work in
 * temporary folders: one follows a file from staging to publishing under a name already taken, the
 * other writes an index, reads it as plain text to fix its layout, and then reads it back through
 * the archive's own reader.
 */
#include "library/archivefiles.h"
#include "library/archiveindex.h"
#include "library/archivetestutil.h"
#include "testmain.h"

#include <QSettings>

using archive_test::iniGroup;

class TestArchiveFiles : public QObject
{
    Q_OBJECT
private slots:
    void digestIsLowerCaseMd5();
    void storedName_data();
    void storedName();
    void digestOfStoredName_data();
    void digestOfStoredName();
    void localPath_data();
    void localPath();
    void textName_data();
    void textName();
    void stagedFileRefusesExistingName();
    void indexRoundTripAndLayout();
};

void TestArchiveFiles::digestIsLowerCaseMd5()
{
    QCOMPARE(archiveDigest("abc"), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    // Empty content has a digest as well, so an empty file can be named like any other.
    QCOMPARE(archiveDigest(QByteArray()), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
}

// The stored name is the digest plus the suffix after the last dot of the file name: digest d and
// my.photo.png give d.png. The dot in /some.dir/ doesn't count, and the suffix keeps its case.
void TestArchiveFiles::storedName_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("stored");
    QTest::newRow("lower") << "x.jpg" << "d.jpg";
    QTest::newRow("case kept") << "x.JPG" << "d.JPG";
    QTest::newRow("last dot") << "my.photo.png" << "d.png";
    QTest::newRow("folder ignored") << "/some.dir/x.wav" << "d.wav";
}

void TestArchiveFiles::storedName()
{
    QFETCH(QString, fileName);
    QFETCH(QString, stored);
    QCOMPARE(storedArchiveName("d", fileName), stored);
}

// The last suffix is dropped and the dots that remain are removed, so ab.cd.txt gives abcd; a name
// without a dot comes back whole.
void TestArchiveFiles::digestOfStoredName_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("digest");
    QTest::newRow("plain") << "900150983cd24fb0d6963f7d28e17f72.jpg" << "900150983cd24fb0d6963f7d28e17f72";
    QTest::newRow("inner dots") << "ab.cd.txt" << "abcd";
    QTest::newRow("no suffix") << "abcd" << "abcd";
}

void TestArchiveFiles::digestOfStoredName()
{
    QFETCH(QString, stored);
    QFETCH(QString, digest);
    // The leading :: is needed because this slot has the same name and would hide the free
    // function.
    QCOMPARE(::digestOfStoredName(stored), digest);
}

void TestArchiveFiles::localPath_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("local");
    QTest::newRow("file url") << QUrl("file:///tmp/a.jpg") << "/tmp/a.jpg";
    QTest::newRow("file url with space") << QUrl("file:///tmp/a%20b.jpg") << "/tmp/a b.jpg";
    // A resource address has no local path, so it is expected back unchanged rather than empty.
    QTest::newRow("resource") << QUrl("qrc:/images/red_cross.png") << "qrc:/images/red_cross.png";
}

void TestArchiveFiles::localPath()
{
    QFETCH(QUrl, url);
    QFETCH(QString, local);
    QCOMPARE(localArchivePath(url), local);
}

// The suffix .txt is added unless the name already contains it anywhere, with case taken into
// account: a.txt.bak stays as it is, while a.TXT becomes a.TXT.txt.
void TestArchiveFiles::textName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("completed");
    QTest::newRow("bare") << "notes" << "notes.txt";
    QTest::newRow("complete") << "notes.txt" << "notes.txt";
    QTest::newRow("inside") << "a.txt.bak" << "a.txt.bak";
    QTest::newRow("other suffix") << "a.TXT" << "a.TXT.txt";
}

void TestArchiveFiles::textName()
{
    QFETCH(QString, name);
    QFETCH(QString, completed);
    QCOMPARE(completeTextName(name), completed);
}

void TestArchiveFiles::stagedFileRefusesExistingName()
{
    QTemporaryDir source;
    QTemporaryDir dir;
    const QString path = dir.filePath("f.jpg");
    // Both rounds publish to the same path. The first takes the name; the second stages just as
    // well but must be refused, leaving the first content in place.
    for (const QByteArray& content : {QByteArray("first"), QByteArray("second")}) {
        const QString original = source.filePath(content);
        QFile f(original);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        // Closing flushes the buffered bytes, so whatever opens the original by its path finds it
        // complete.
        f.close();
        QString staged;
        QCOMPARE(hashWhileStaging(dir.path(), original, content, &staged), archiveDigest(content));
        QVERIFY(QFile::exists(staged));
        // True is expected only for "first"; publishing never overwrites.
        QCOMPARE(publishStagedFile(staged, path), content == "first");
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("first"));
    // Nothing staged is left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"f.jpg"});

    QString staged;
    // The staging folder doesn't exist here. The digest must still be right, and the empty staged
    // path is how the caller learns that there is no copy to publish.
    QCOMPARE(hashWhileStaging(dir.filePath("missing"), source.filePath("first"), "first", &staged), archiveDigest("first"));
    QVERIFY(staged.isEmpty());
}

void TestArchiveFiles::indexRoundTripAndLayout()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("imageArchive.ini");
    {
        // The inner block ends the life of this QSettings, which writes its changes to disk before
        // iniGroup() reads the file as text.
        QSettings index(path, QSettings::IniFormat);
        writeArchiveIndexEntry(index, {"b.jpg", "Face 1.jpg", {"All"}});
        writeArchiveIndexEntry(index, {"a.png", "cat.png", {"All", "Animals", "Pets"}});
        writeArchiveIndexTags(index, "a.png", {"Pets"});
    }
    const QMap<QString, QString> b = iniGroup(path, "b.jpg");
    QCOMPARE(b.value("originalFileName"), QStringLiteral("Face 1.jpg"));
    QCOMPARE(b.value("tags\\size"), QStringLiteral("1"));
    QCOMPARE(b.value("tags\\1\\tag"), QStringLiteral("All"));
    // Three keys: the original name, the array size and one tag.
    QCOMPARE(b.size(), 3);
    // Rewriting the tags leaves no element of the longer array behind.
    const QMap<QString, QString> a = iniGroup(path, "a.png");
    QCOMPARE(a.value("tags\\size"), QStringLiteral("1"));
    QCOMPARE(a.value("tags\\1\\tag"), QStringLiteral("Pets"));
    QCOMPARE(a.size(), 3);

    // Entries come back sorted by stored name: a.png precedes b.jpg although it was written
    // second.
    const QList<ArchiveIndexEntry> entries = readArchiveIndex(path);
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0).storedName, QStringLiteral("a.png"));
    QCOMPARE(entries.at(0).originalFileName, QStringLiteral("cat.png"));
    QCOMPARE(entries.at(0).tags, QStringList{"Pets"});
    QCOMPARE(entries.at(1).storedName, QStringLiteral("b.jpg"));
    QCOMPARE(entries.at(1).tags, QStringList{"All"});
}

VORELIAN_TEST_MAIN(TestArchiveFiles)
#include "tst_archivefiles.moc"
