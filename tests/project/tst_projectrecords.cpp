/*
 * Checks the project file format from single records up to a whole file. Records are written and
 * read back through memory, then damaged ones are fed in to see how much the reader hands over
 * before it stops. The XML description inside the project record gets the same treatment, and the
 * last tests turn a snapshot into a media list and into a file on disk. readAll() is the common
 * way back from bytes to records, and medium() builds the media entries for the snapshots.
 */
#include "project/projectfilewriter.h"
#include "project/projectrecordreader.h"
#include "project/projectrecordwriter.h"
#include "project/projectxml.h"
#include "memorybound.h"
#include "testmain.h"

#include <QBuffer>
#include <QTemporaryDir>

namespace {

// Collects records until next() returns false, which happens both at a proper end and at damage.
// stopped(), asked after the loop, tells the two apart.
QList<ProjectRecord> readAll(const QByteArray& bytes, bool* stopped = nullptr)
{
    QBuffer buffer;
    // The data must be set before open(), because an open QBuffer refuses setData().
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    ProjectRecordReader reader(&buffer);
    QList<ProjectRecord> records;
    ProjectRecord record;
    while (reader.next(&record))
        records.append(record);
    if (stopped)
        *stopped = reader.stopped();
    return records;
}

// Derives the other fields from the path so that they differ between media: "/a/bg.png" gets the
// original name "orig-bg.png" and the checksum text "md5-/a/bg.png", which is no real hash.
ProjectMedia medium(ProjectRecord::Kind kind, const QString& path)
{
    return {kind, path, QStringLiteral("orig-") + path.section('/', -1), QStringLiteral("md5-") + path};
}

} // namespace

class TestProjectRecords : public QObject
{
    Q_OBJECT
private slots:
    void recordsRoundTrip();
    void damagedRecordsStopReading_data();
    void damagedRecordsStopReading();
    void cutProjectHandsOverItsStart();
    void recordTextIsUtf8OrLatin1();
    void xmlIsAsciiAndReadsBack();
    void damagedXmlKeepsSlidesBeforeError();
    void exportedMediaOncePerPath();
    void writerReplacesFileOnlyWhenComplete();
};

void TestProjectRecords::recordsRoundTrip()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ProjectRecordWriter writer(&buffer);
    // The explicit length counts the 16 written bytes and the literal's closing zero byte. With
    // line breaks and a zero inside, the payload survives only if it is read by length.
    const QByteArray png("\x89PNG\r\n\x1a\n\nbinary\n", 17);
    writer.writeKind(true);
    writer.writeProject("<project/>");
    writer.writeThumbnail(QStringLiteral("Glück_42"), png);
    // This payload looks like the header of another audio record. A reader that searched for
    // header lines instead of counting bytes would find a fifth record here.
    writer.writeMedia(ProjectRecord::Audio, QStringLiteral("abc.wav"), QStringLiteral("Tön 日本.wav"),
                      QStringLiteral("abc"), QByteArray("\nAudio 3\n"));
    QVERIFY(writer.ok());
    // Pins the layout itself, which a round trip alone would not: a writer and a reader changed in
    // the same way would still agree. "Project 10" is the byte length of "<project/>".
    QVERIFY(buffer.data().startsWith("exported\nProject 10\n<project/>\nSlideName Glück_42\nThumbnail 17\n"));

    // Starts as the opposite of what is expected, so a flag that was not set would show up.
    bool stopped = true;
    const QList<ProjectRecord> records = readAll(buffer.data(), &stopped);
    QVERIFY(!stopped);
    QCOMPARE(records.size(), 4);
    QCOMPARE(records.at(0).kind, ProjectRecord::Exported);
    QCOMPARE(records.at(1).kind, ProjectRecord::Project);
    QCOMPARE(records.at(1).payload, QByteArray("<project/>"));
    QCOMPARE(records.at(2).kind, ProjectRecord::Thumbnail);
    QCOMPARE(records.at(2).name, QStringLiteral("Glück_42"));
    QCOMPARE(records.at(2).payload, png);
    QCOMPARE(records.at(3).kind, ProjectRecord::Audio);
    QCOMPARE(records.at(3).name, QStringLiteral("abc.wav"));
    QCOMPARE(records.at(3).originalFileName, QStringLiteral("Tön 日本.wav"));
    QCOMPARE(records.at(3).md5, QStringLiteral("abc"));
    QCOMPARE(records.at(3).payload, QByteArray("\nAudio 3\n"));
}

void TestProjectRecords::damagedRecordsStopReading_data()
{
    QTest::addColumn<QByteArray>("file");
    // The count includes the opening "saved" or "exported" line, which is a record too. 1
    // therefore means that nothing after it was handed over.
    QTest::addColumn<int>("recordsBefore");
    // A project description longer than the file is handed over as far as it goes.
    QTest::newRow("huge project") << QByteArray("saved\nProject 999999999999999\n<project/>\n") << 2;
    // This number does not fit into 64 bits, so there is no usable length and no partial project,
    // unlike in the row above.
    QTest::newRow("overflowing project") << QByteArray("saved\nProject 99999999999999999999999\nx\n") << 1;
    QTest::newRow("negative project") << QByteArray("saved\nProject -4\n<project/>\n") << 1;
    QTest::newRow("project not a number") << QByteArray("saved\nProject ten\n<project/>\n") << 1;
    // 50 bytes are announced and 5 are there. A thumbnail cut short is dropped, while a project
    // description cut short is kept.
    QTest::newRow("truncated thumbnail") << QByteArray("saved\nSlideName a\nThumbnail 50\nshort") << 1;
    // The image record is complete in itself, but a SlideName line must be followed by its
    // Thumbnail line, so reading ends there.
    QTest::newRow("thumbnail line missing") << QByteArray("saved\nSlideName a\nImage 3\nx\ny\nz\nabc\n") << 1;
    // The length is above the signed 32-bit limit of 2147483647, so it also shows up a reader that
    // narrows it.
    QTest::newRow("huge media") << QByteArray("exported\nImage 4000000000\na.jpg\nb\nc\nxyz\n") << 1;
    QTest::newRow("negative media") << QByteArray("exported\nText -1\na.txt\nb\nc\n") << 1;
    // Three text lines belong between a media header and its payload, and the file ends after the
    // first.
    QTest::newRow("media lines cut") << QByteArray("exported\nImage 2\na.jpg\n") << 1;
    QTest::newRow("media payload cut after lines") << QByteArray("exported\nImage 9\na.jpg\nb\nc\n") << 1;
}

void TestProjectRecords::damagedRecordsStopReading()
{
    QFETCH(QByteArray, file);
    QFETCH(int, recordsBefore);
    // A length taken on trust would ask for gigabytes here; the file holds a few bytes.
    vorelian_test::MemoryBound bound(qint64(1) << 30);
#ifdef Q_OS_LINUX
    // Elsewhere the limit may not take hold; the test then still checks the records but not the
    // memory use.
    QVERIFY(bound.active());
#endif
    bool stopped = false;
    const QList<ProjectRecord> records = readAll(file, &stopped);
    QVERIFY(stopped);
    QCOMPARE(records.size(), recordsBefore);
}

void TestProjectRecords::cutProjectHandsOverItsStart()
{
    bool stopped = false;
    const QList<ProjectRecord> records =
        readAll("saved\nProject 500\n<project><slide name=\"a\"/><slide", &stopped);
    // Handing over a partial project does not count as a proper end: the caller gets the record
    // and the stop together.
    QVERIFY(stopped);
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(1).kind, ProjectRecord::Project);
    QCOMPARE(records.at(1).payload, QByteArray("<project><slide name=\"a\"/><slide"));
}

void TestProjectRecords::recordTextIsUtf8OrLatin1()
{
    QCOMPARE(ProjectRecordReader::decodeText(QStringLiteral("Grüße").toUtf8()), QStringLiteral("Grüße"));
    // The byte 0xfc cannot occur in UTF-8, so the text falls back to Latin-1. The literal is split
    // because "\xdfe" would be read as one longer hex escape.
    QCOMPARE(ProjectRecordReader::decodeText(QByteArray("Gr\xfc\xdf" "e")), QStringLiteral("Grüße"));
    // An old Latin-1 thumbnail name reads as it was written.
    const QList<ProjectRecord> records = readAll("saved\nSlideName Caf\xe9_1\nThumbnail 0\n\n");
    // A length of 0 is valid and still gives a thumbnail record, with an empty payload.
    QCOMPARE(records.size(), 2);
    QCOMPARE(records.at(1).name, QStringLiteral("Café_1"));
}

void TestProjectRecords::xmlIsAsciiAndReadsBack()
{
    // Mixes Latin-1 letters, Japanese, a character that takes two UTF-16 units, and the signs XML
    // must escape inside an attribute.
    const QString name = QStringLiteral("Glück 日本 \U0001F600 <&\">");
    const QByteArray xml = ProjectXml::write(QStringLiteral("file:///tmp/Projekt ü"), 1500,
                                             {{name, QStringLiteral("Bibliothèque"), QStringLiteral("c0de")},
                                              {QStringLiteral("b_2"), QStringLiteral("lib"), QStringLiteral("c1")}});
    // Where char is signed, a byte from 0x80 up is negative and would pass the comparison without
    // the cast.
    for (const char c : xml)
        QVERIFY2(static_cast<unsigned char>(c) < 0x80, xml.constData());
    QVERIFY(xml.startsWith("<?xml version=\"1.0\"?>"));
    QVERIFY(!xml.contains("encoding"));
    QVERIFY(xml.contains("&#xfc;"));

    // Qt's reader with the bytes as they are, taken as UTF-8 for want of a declaration.
    QXmlStreamReader independent(xml);
    QStringList names;
    while (!independent.atEnd()) {
        if (independent.readNext() == QXmlStreamReader::StartElement && independent.name() == QLatin1String("slide"))
            names.append(independent.attributes().value("name").toString());
    }
    QVERIFY2(!independent.hasError(), qPrintable(independent.errorString()));
    // value(0) gives an empty string when no slide was found, so the comparison fails where at(0)
    // would assert.
    QCOMPARE(names.value(0), name);

    // Latin-1 maps one byte to one character, which loses nothing because the loop above has shown
    // the text to be ASCII.
    const ProjectXmlContent content = ProjectXml::read(QString::fromLatin1(xml));
    QVERIFY(content.error.isEmpty());
    QVERIFY(content.hasTrTime);
    QCOMPARE(content.trTime, 1500);
    QCOMPARE(content.slides.size(), 2);
    QCOMPARE(content.slides.at(0).name, name);
    QCOMPARE(content.slides.at(0).fileName, QStringLiteral("Bibliothèque"));
    QCOMPARE(content.slides.at(0).code, QStringLiteral("c0de"));
    QCOMPARE(content.slides.at(1).name, QStringLiteral("b_2"));
}

void TestProjectRecords::damagedXmlKeepsSlidesBeforeError()
{
    const QString xml = QStringLiteral("<project defaultTrTime=\"900\"><slide name=\"a\" fileName=\"la\"><code>x</code>"
                                       "</slide><slide name=\"b\"><code>y</code></slide><slide <code>z</code>");
    const ProjectXmlContent content = ProjectXml::read(xml);
    QVERIFY(!content.error.isEmpty());
    QCOMPARE(content.trTime, 900);
    // The third slide's tag breaks off at the second "<", so it is not counted.
    QCOMPARE(content.slides.size(), 2);
    // A missing attribute keeps the value of the slide before.
    QCOMPARE(content.slides.at(1).name, QStringLiteral("b"));
    QCOMPARE(content.slides.at(1).fileName, QStringLiteral("la"));
    // A root element left open is an error too, even though what is there is well formed.
    QVERIFY(!ProjectXml::read(QStringLiteral("<project>")).error.isEmpty());
}

void TestProjectRecords::exportedMediaOncePerPath()
{
    ProjectSnapshot snapshot;
    ProjectSlideSnapshot first;
    first.background = {medium(ProjectRecord::Image, "/a/bg.png")};
    // The qrc entry is compiled into the application and must be missing from the result;
    // shared.jpg comes up again in the second slide.
    first.elements = {medium(ProjectRecord::Image, "file:///a/shared.jpg"), medium(ProjectRecord::Image, "qrc:/images/x.png"),
                      medium(ProjectRecord::Text, "file:///a/t.txt")};
    ProjectSlideSnapshot second;
    second.background = {medium(ProjectRecord::Image, "/a/bg.png")};
    second.elements = {medium(ProjectRecord::Image, "file:///a/shared.jpg"), medium(ProjectRecord::Audio, "file:///a/s.wav")};
    snapshot.slides = {first, second};

    QStringList paths;
    for (const ProjectMedia& m : ProjectFileWriter::exportedMedia(snapshot))
        paths.append(m.path);
    // Slides come in order, background before elements. The shared element is listed once across
    // both slides, but the background appears again for the second one.
    QCOMPARE(paths, QStringList({"/a/bg.png", "file:///a/shared.jpg", "file:///a/t.txt", "/a/bg.png",
                                 "file:///a/s.wav"}));
}

void TestProjectRecords::writerReplacesFileOnlyWhenComplete()
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/p.ekpx";
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // If the file were overwritten in place with something shorter, the rest of these 5000 bytes
    // would remain and the reader would stumble over it.
    old.write(QByteArray(5000, 'o'));
    old.close();

    ProjectSnapshot snapshot;
    snapshot.projectName = path;
    snapshot.trTime = 2000;
    ProjectSlideSnapshot slide;
    slide.name = "s_1";
    slide.qmlCode = "Item {}";
    slide.elements = {medium(ProjectRecord::Image, dir.path() + "/missing.jpg")};
    snapshot.slides = {slide};
    // The medium missing on disk does not make the write fail. The callback supplies the thumbnail
    // bytes that come back as the third record.
    QVERIFY(ProjectFileWriter::write(path, snapshot, true, [](const QString&) { return QByteArray("png"); }));
    bool stopped = true;
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QList<ProjectRecord> records = readAll(written.readAll(), &stopped);
    QVERIFY(!stopped);
    // Kind, project and thumbnail: the unreadable medium gives no record, and nothing of the
    // old content is left.
    QCOMPARE(records.size(), 3);
    QCOMPARE(records.at(2).payload, QByteArray("png"));
    // The target must be the sole file in the folder, so a temporary file left behind would fail
    // here.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"p.ekpx"});

    QString error;
    // The folder does not exist, so the file cannot be created; the caller must get both false and
    // an error text.
    QVERIFY(!ProjectFileWriter::write(dir.path() + "/no/such/folder/p.kpx", snapshot, false, {}, &error));
    QVERIFY(!error.isEmpty());
}

VORELIAN_TEST_MAIN(TestProjectRecords)
#include "tst_projectrecords.moc"
