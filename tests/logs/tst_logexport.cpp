/*
 * Writes the log as an XLSX workbook through LogManager::exportText() and reads it back with
 * readWorkbook() to compare sheet names and cells as text. Records count as logged while their
 * objects live, so tests keep them in m_objects, cleanup() destroys them and init() verifies that
 * none are left. The output folder is shared by the tests, which therefore use different file
 * names.
 */
#include "app/applicationcore.h"
#include "logs/logmanager.h"
#include "logs/xlsxexport.h"
#include "model/imageelement.h"
#include "model/infolog.h"
#include "model/slide.h"
#include "testmain.h"
#include "xlsxreader.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <memory>
#include <vector>

using vorelian_test::readWorkbook;
using vorelian_test::Workbook;

class TestLogExport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void mediaAndResponseRows();
    void emptyLogGivesHeaderOnly();
    void pulsesGetASheetOfTheirOwn();
    void pathTakenAsGiven_data();
    void pathTakenAsGiven();
    void unwritablePathLeavesNothing_data();
    void unwritablePathLeavesNothing();

private:
    QTemporaryDir m_dir;
    // Owns what a test logs. The order of insertion matters, since mediaAndResponseRows() later
    // fetches its images by index.
    std::vector<std::unique_ptr<QObject>> m_objects;
};

void TestLogExport::initTestCase()
{
    QVERIFY(ApplicationCore::instance()->waitForInitialisation());
    QVERIFY(m_dir.isValid());
}

// A record left over from an earlier test would add a row to the workbook and shift the others, so
// this stops the test before it misleads.
void TestLogExport::init()
{
    QVERIFY(LogManager::instance()->logElements().isEmpty());
}

// Only the records are cleared here; a test that sets pulses has to reset them itself.
void TestLogExport::cleanup()
{
    m_objects.clear();
}

void TestLogExport::mediaAndResponseRows()
{
    // A slide with two images, one of them named in another script, and one button press.
    Slide source;
    source.setOriginalFileName(QStringLiteral("Task Ä"));
    auto* slide = new Slide(source, true);
    m_objects.emplace_back(slide);
    // The slide gets no row of its own: four rows are expected, the titles, two images and the
    // press. Its name appears in the third column of the images instead.
    slide->infoLog()->setStartTime(0);
    const QStringList names{QStringLiteral("face.png"), QStringLiteral("顔_Ωμέγα.png")};
    for (int i = 0; i < 2; ++i) {
        auto* image = new ImageElement(nullptr, true);
        m_objects.emplace_back(image);
        image->setOriginalFileName(names.at(i));
        image->setReferenceSlide(slide);
        image->infoLog()->setStartTime(100 * (i + 1));
        image->infoLog()->setEndTime(1000);
        // Equal for both images, so the 5 in the local start column must appear in both rows.
        image->infoLog()->setLocalStartTime(5);
    }
    // The first was on screen from frame 4; the second never reached it.
    qobject_cast<ImageElement*>(m_objects.at(1).get())->infoLog()->setEffectiveStartTime(110);
    // Index 0 is the slide, so 1 and 2 are the images in the order of names.
    qobject_cast<ImageElement*>(m_objects.at(1).get())->infoLog()->setEffectiveStartFrame(4);
    qobject_cast<ImageElement*>(m_objects.at(2).get())->infoLog()->setNeverShown(true);
    auto* press = new InfoLog(nullptr);
    m_objects.emplace_back(press);
    press->setReferenceObjectName(QStringLiteral("1"));
    press->setExtraData({{QStringLiteral("device"), QStringLiteral("Box")},
                         {QStringLiteral("friendlyName"), QStringLiteral("Left")}});
    press->setStartTime(300);
    press->setEndTime(450);
    LogManager::instance()->report();

    const QString path = m_dir.filePath(QStringLiteral("log.xlsx"));
    QTest::ignoreMessage(QtDebugMsg, "XLSX SAVED!!");
    LogManager::instance()->exportText(QStringLiteral("file:///") + path.mid(1));

    const Workbook book = readWorkbook(path);
    QVERIFY(book.ok);
    QCOMPARE(book.sheets, QStringList{QStringLiteral("Log")});
    QCOMPARE(book.cols.size(), 1);
    // An entry holds first column, last column and width. One entry covers all 16 columns, and the
    // width is compared with a tolerance of 1 instead of exactly.
    QCOMPARE(book.cols.at(0).toArray().at(0).toInt(), 1);
    QCOMPARE(book.cols.at(0).toArray().at(1).toInt(), 16);
    QVERIFY(qAbs(book.cols.at(0).toArray().at(2).toDouble() - 20) < 1);
    QCOMPARE(book.rows.size(), 4);
    QCOMPARE(book.rows.at(0), xlsxexport::headerTexts());
    QCOMPARE(book.rows.at(0).first(), QStringLiteral("Index"));
    QCOMPARE(book.rows.at(0).at(13), QStringLiteral("Loc_Eff_End_Time"));
    QCOMPARE(book.rows.at(0).last(), QStringLiteral("First_Frame"));
    // Duration is end minus start, 1000 - 100 = 900. A time that was not set is written as -1;
    // since only the effective start is known, the effective end and duration both stay -1. The
    // index is padded with leading spaces.
    QCOMPARE(book.rows.at(1),
             (QStringList{"       1", "Image", "Task Ä", "face.png", "100", "1000", "900", "110",
                          "-1", "-1", "5", "-1", "-1", "-1", "yes", "4"}));
    QCOMPARE(book.rows.at(2),
             (QStringList{"       2", "Image", "Task Ä", QStringLiteral("顔_Ωμέγα.png"), "200", "1000",
                          "800", "-1", "-1", "-1", "5", "-1", "-1", "-1", "not shown", "-1"}));
    // A press belongs to no slide and is never drawn, so both of those cells hold "-". The name
    // comes from friendlyName, not from the reference name "1".
    QCOMPARE(book.rows.at(3),
             (QStringList{"       3", "Input", "-", "Left", "300", "450", "150", "-1", "-1", "-1",
                          "-1", "-1", "-1", "-1", "-", "-1"}));
}

// A log without records still exports as a valid workbook that holds just the titles.
void TestLogExport::emptyLogGivesHeaderOnly()
{
    const QString path = m_dir.filePath(QStringLiteral("empty.xlsx"));
    LogManager::instance()->exportText(path);
    const Workbook book = readWorkbook(path);
    QVERIFY(book.ok);
    QCOMPARE(book.rows, QList<QStringList>{xlsxexport::headerTexts()});
}

void TestLogExport::pulsesGetASheetOfTheirOwn()
{
    LogManager* logs = LogManager::instance();
    // The pulses are passed with number 0, yet the sheet must list 1, 2 and 3, so the numbering
    // comes from LogManager.
    logs->setPulses({ScannerPulse{0, -2000, false}, ScannerPulse{0, 0, false}, ScannerPulse{0, 2030, true}}, 2000);
    const QString path = m_dir.filePath(QStringLiteral("pulses.xlsx"));
    const bool written = logs->exportText(path);
    // Reset before the first check, because a failing check returns at once and would leave the
    // pulses for the following tests.
    logs->setPulses({}, 0);
    QVERIFY(written);

    const Workbook book = readWorkbook(path, 2);
    QVERIFY(book.ok);
    QCOMPARE(book.sheets, (QStringList{QStringLiteral("Log"), QStringLiteral("Pulses")}));
    // An interval is the distance to the pulse before: 0 - (-2000) = 2000 and 2030 - 0 = 2030. The
    // first pulse has none, which is not the same as an interval of 0.
    QCOMPARE(book.rows, (QList<QStringList>{{"Pulse", "Time", "Interval", "Source"},
                                            {"1", "-2000", "<none>", "scanner"},
                                            {"2", "0", "2000", "scanner"},
                                            {"3", "2030", "2030", "emulated"}}));
}

// The name is used exactly as given: "results" stays without an extension, even though a workbook
// is written into it.
void TestLogExport::pathTakenAsGiven_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("asUrl");
    QTest::newRow("url without extension") << QStringLiteral("results") << true;
    QTest::newRow("plain path") << QStringLiteral("plain.xlsx") << false;
}

void TestLogExport::pathTakenAsGiven()
{
    QFETCH(QString, name);
    QFETCH(bool, asUrl);
    const QString path = m_dir.filePath(name);
    const QString address = asUrl ? QStringLiteral("file:///") + path.mid(1) : path;
    // Holds the address as passed in, so the URL row expects the URL and not the local path.
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("Exporting to ") + address));
    QTest::ignoreMessage(QtDebugMsg, "XLSX SAVED!!");
    LogManager::instance()->exportText(address);
    QVERIFY(QFileInfo(path).isFile());
    QVERIFY(!QFileInfo::exists(path + QStringLiteral(".xlsx")));
    QVERIFY(readWorkbook(path).ok);
    // Nothing but the workbook is left beside it.
    QCOMPARE(QDir(m_dir.path()).entryList({name + QStringLiteral("*")}, QDir::Files),
             QStringList{name});
}

// Covers a missing parent, a folder under the target's own name, no path at all, and a name of 300
// characters, beyond the 255 that common file systems allow.
void TestLogExport::unwritablePathLeavesNothing_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing folder") << m_dir.filePath(QStringLiteral("missing/log.xlsx"));
    QTest::newRow("folder in the way") << m_dir.path();
    QTest::newRow("empty") << QString();
    QTest::newRow("name too long") << m_dir.filePath(QString(300, QLatin1Char('x')));
}

void TestLogExport::unwritablePathLeavesNothing()
{
    QFETCH(QString, path);
    // Earlier tests have left files here, so the listing is compared with itself from before the
    // export instead of with an empty one.
    const QStringList before = QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    QTest::ignoreMessage(QtDebugMsg, "Error saving XLSX");
    LogManager::instance()->exportText(path);
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // In the "folder in the way" row the path does exist, so the check asks for a plain file and
    // not for mere existence.
    if (!path.isEmpty())
        QVERIFY(!QFileInfo(path).isFile());
}

VORELIAN_TEST_MAIN(TestLogExport)
#include "tst_logexport.moc"
