/*
 * Checks isSafeToWipe against a table of candidate paths, with the archive folder and the home
 * folder as the places to protect. wipeGuard_data fills the rows and wipeGuard runs once for each,
 * building the same archive path again, so the two literals must stay equal.
 */
#include "app/folders.h"
#include "testmain.h"

class TestFolders : public QObject
{
    Q_OBJECT
private slots:
    void wipeGuard_data();
    void wipeGuard();
};

void TestFolders::wipeGuard_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("safe");
    const QString home = QDir::homePath();
    const QString archive = home + "/data/Orvik/Vorelian/Archive";
    QTest::newRow("temporary archive inside the archive") << archive + "/TempArchive" << true;
    QTest::newRow("separate folder") << home + "/elsewhere/Temp" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blank") << "  " << false;
    QTest::newRow("root") << "/" << false;
    QTest::newRow("home") << home << false;
    QTest::newRow("home with trailing slash") << home + "/" << false;
    QTest::newRow("archive itself") << archive << false;
    // Resolves to the archive itself, which a plain comparison of the two strings would miss.
    QTest::newRow("archive through dot-dot") << archive + "/TempArchive/.." << false;
    QTest::newRow("parent of the archive") << home + "/data/Orvik" << false;
    // Shares the archive's path as a text prefix only.
    QTest::newRow("sibling with a common prefix") << archive + "2" << true;
}

void TestFolders::wipeGuard()
{
    QFETCH(QString, path);
    const QString archive = QDir::homePath() + "/data/Orvik/Vorelian/Archive";
    QTEST(isSafeToWipe(path, archive, QDir::homePath()), "safe");
}

VORELIAN_TEST_MAIN(TestFolders)
#include "tst_folders.moc"
