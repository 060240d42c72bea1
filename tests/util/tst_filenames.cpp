/*
 * Checks two helpers on file names with tables of rows: localPathOf, which turns file URLs into
 * local paths and leaves other text as it is, and isPlainFileName, which accepts a name only if it
 * cannot lead out of its folder. Each _data slot fills the columns that the slot of the same name
 * fetches for every row.
 */
#include "testmain.h"
#include "util/filenames.h"

class TestFileNames : public QObject
{
    Q_OBJECT
private slots:
    void localPath_data();
    void localPath();
    void plainFileNames_data();
    void plainFileNames();
};

void TestFileNames::localPath_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("local");
    QTest::newRow("plain path") << "/tmp/a b.jpg" << "/tmp/a b.jpg";
    QTest::newRow("relative path") << "a/b.jpg" << "a/b.jpg";
    QTest::newRow("file url") << "file:///tmp/a.jpg" << "/tmp/a.jpg";
    QTest::newRow("getter form of a local path") << "file:////tmp/a.jpg" << "/tmp/a.jpg";
#ifdef Q_OS_WIN
    QTest::newRow("drive url") << "file:///C:/x/a.jpg" << "C:/x/a.jpg";
#else
    QTest::newRow("drive url") << "file:///C:/x/a.jpg" << "/C:/x/a.jpg";
#endif
    QTest::newRow("every occurrence") << "file:///tmp/file:///a.jpg" << "/tmp/a.jpg";
    QTest::newRow("resource") << "qrc:/images/red_cross.png" << "qrc:/images/red_cross.png";
}

void TestFileNames::localPath()
{
    QFETCH(QString, input);
    QFETCH(QString, local);
    QCOMPARE(localPathOf(input), local);
}

void TestFileNames::plainFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");
    QTest::newRow("stored name") << "0123456789abcdef0123456789abcdef.jpg" << true;
    QTest::newRow("slide name") << "Faces 1" << true;
    QTest::newRow("dot inside") << "my.slide" << true;
    QTest::newRow("non-ascii") << "Bild ü.png" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank") << "  " << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("parent") << ".." << false;
    // Refused for its first two characters, although it names no parent folder; a dot further in,
    // as in "my.slide", is accepted.
    QTest::newRow("leading dot-dot") << "..hidden.jpg" << false;
    QTest::newRow("traversal") << "../../evil.jpg" << false;
    QTest::newRow("folder") << "sub/evil.jpg" << false;
    QTest::newRow("backslash") << "..\\evil.jpg" << false;
    QTest::newRow("backslash folder") << "sub\\evil.jpg" << false;
    QTest::newRow("absolute") << "/etc/passwd" << false;
    QTest::newRow("drive") << "C:evil.jpg" << false;
    // On NTFS a colon separates a file from a named stream, so this would address a stream of
    // "Faces".
    QTest::newRow("stream of another file") << "Faces: happy" << false;
    QTest::newRow("control character") << "a\tb" << false;
}

void TestFileNames::plainFileNames()
{
    QFETCH(QString, name);
    QFETCH(bool, plain);
    QCOMPARE(isPlainFileName(name), plain);
}

VORELIAN_TEST_MAIN(TestFileNames)
#include "tst_filenames.moc"
