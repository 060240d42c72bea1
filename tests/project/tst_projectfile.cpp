/*
 * Checks saving and opening of project files: the round trip, damaged or foreign input, memory
 * limits, and what happens to the old slides while a new project comes in. Files are either saved
 * by the core or composed by hand with projectXml and projectFile. Saving a .kpx is done when the
 * call returns, while opening runs as a task that the tests drive through runTask or
 * openAnswering. The library slides stored at the start serve all tests, and init restarts the
 * core before each one. A message handler collects log output, which shows whether code from a
 * file has run.
 */
#include "app/applicationcore.h"
#include "library/mediaarchive.h"
#include "library/slidelibrary.h"
#include "project/currentproject.h"
#include "project/projectflow.h"
#include "project/projecttestutil.h"
#include "project/timeline.h"
#include "slides/timelineimageprovider.h"
#include "util/preferences.h"
#include "memorybound.h"
#include "testmain.h"

#include <QDirIterator>
#include <mutex>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

using namespace project_test;

namespace {

// Takes the attribute from the first element of that name. Going through an XML reader resolves
// escaped characters, so the result compares with the plain value. A missing element or broken XML
// gives an empty string.
QString xmlAttribute(const QByteArray& xml, const QString& element, const QString& attribute)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == element)
            return reader.attributes().value(attribute).toString();
    }
    return QString();
}

// Not sorted, unlike the media names in the export test: here the order of the slides is part of
// what is checked.
QStringList names(const QList<Slide*>& slides)
{
    QStringList list;
    for (Slide* s : slides)
        list.append(s->name());
    return list;
}

// The names of the library slides that the timeline slides were made from, in timeline order.
QStringList originalNames(const QList<Slide*>& slides)
{
    QStringList list;
    for (Slide* s : slides)
        list.append(s->originalFileName());
    return list;
}

// Every message of the test process, so that a document that ran could be told by its output.
// Written by the project tasks' worker threads as well.
std::mutex g_messagesLock;
QStringList g_messages;
// Set when collectMessages is installed; the collector passes each message on to it, so that
// messages announced with ignoreMessage still reach the test library.
QtMessageHandler g_previousHandler = nullptr;

void collectMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    {
        // The lock covers the list alone and is released before the previous handler is called.
        // The mutex is not recursive, so a message written by that handler in the same thread
        // would otherwise block forever.
        const std::lock_guard lock(g_messagesLock);
        g_messages.append(message);
    }
    g_previousHandler(type, context, message);
}

} // namespace

class TestProjectFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void saveAndOpenRoundTrip();
    void trTimeFromFileOrDefault_data();
    void trTimeFromFileOrDefault();
    void exportedFlagFollowsLibrary();
    void unreadableFileChangesNothing_data();
    void unreadableFileChangesNothing();
    void damagedFileIsKeptOnlyWhenAsked_data();
    void damagedFileIsKeptOnlyWhenAsked();
    void failedSaveStaysUnsaved();
    void nonAsciiNamesSurvive();
    void oldLatin1FileReads();
    void hostileFilesAreHarmless_data();
    void hostileFilesAreHarmless();
    void largeProjectOpensInTurns();
    void smallFileOfHugeSlidesOpensWithinBounds();
    void openingForgetsTheSlideUnderEditAtOnce();
    void clearWaitsForProjectsOpenedMeanwhile();

private:
    QString path(const QString& libraryName) const { return libraryEntry(m_core, libraryName)->sourcePath(); }
    // Opens file, answering the question about a damaged one with keep; true when the open
    // ran to its end.
    bool openAnswering(const QString& file, bool keep);
    // Another object after each restart; slides and other pointers from an earlier core are gone
    // with it.
    ApplicationCore* m_core = nullptr;
    QTemporaryDir m_dir;
};

void TestProjectFile::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_core = ApplicationCore::instance();
    QVERIFY(m_core->waitForInitialisation());
    // The duration that a new project gets, and that a file without a usable value falls back to.
    // Several tests expect exactly 2000.
    m_core->preferences()->setDefaultDuration(2000);
    // Number of TRs and colour differ between the slides, so a mixed-up order shows in the
    // durations as well as in the thumbnails. The scoped pointer lives until the end of the
    // statement, long enough for the slide to be stored.
    storeLibrarySlide(m_core, "alpha", QScopedPointer<Slide>(plainSlide(2)).data(), Qt::red);
    storeLibrarySlide(m_core, "beta", QScopedPointer<Slide>(plainSlide(3)).data(), Qt::green);
    storeLibrarySlide(m_core, QStringLiteral("Café_日本"), QScopedPointer<Slide>(plainSlide(1)).data(), Qt::blue);
    // Installed last, after the library has been set up.
    g_previousHandler = qInstallMessageHandler(collectMessages);
}

void TestProjectFile::init()
{
    m_core = restartCore();
    // path() uses the entry without a check, so a library that was not read has to stop the test
    // here.
    QVERIFY(libraryEntry(m_core, "alpha"));
}

void TestProjectFile::cleanupTestCase()
{
    delete ApplicationCore::instance();
    // Restored after the core is deleted, so messages from its destruction still go through the
    // collector.
    qInstallMessageHandler(g_previousHandler);
}

void TestProjectFile::saveAndOpenRoundTrip()
{
    // beta goes first, against the order of the alphabet and of storing, so that a file sorted by
    // either would be noticed.
    m_core->timeline()->addSlideToTimeLine(path("beta"));
    m_core->timeline()->addSlideToTimeLine(path("alpha"));
    m_core->timeline()->editCurrentProjectTRDuration(1800);
    const QList<Slide*> before = timeline(m_core);
    const QStringList savedNames = names(before);

    // As the save dialog hands it over: a "file:///" address without the suffix.
    const QString projectPath = QUrl::fromLocalFile(m_dir.path() + "/roundtrip").toString();
    const QString file = m_dir.path() + "/roundtrip.kpx";
    m_core->project()->saveProject(projectPath);
    QCOMPARE(m_core->project()->projectSaved(), true);
    QCOMPARE(m_core->project()->currentProjectFile(), file);

    const QByteArray bytes = readFile(file);
    QVERIFY(bytes.startsWith("saved\nProject "));
    const QList<ProjectRecord> records = recordsOf(file);
    QCOMPARE(records.size(), 4);
    QCOMPARE(records.at(1).kind, ProjectRecord::Project);
    // The description keeps the address exactly as the dialog gave it, while the file itself goes
    // to the local path with the suffix added.
    QCOMPARE(xmlAttribute(records.at(1).payload, "project", "name"), projectPath);
    QCOMPARE(xmlAttribute(records.at(1).payload, "project", "defaultTrTime"), QStringLiteral("1800"));
    QCOMPARE(records.at(2).name, savedNames.at(0));
    QCOMPARE(records.at(3).name, savedNames.at(1));
    QImage green;
    QVERIFY(green.loadFromData(records.at(2).payload, "PNG"));
    // The library thumbnail is a JPEG and therefore not exact, so the pixel is tested with some
    // room: pure green would be 255 green and 0 red.
    QVERIFY(qGreen(green.pixel(3, 3)) > 200 && qRed(green.pixel(3, 3)) < 50);

    // Clears slides, duration and file name first. What is found after opening can then only come
    // from the file.
    m_core->project()->newProject();
    QVERIFY(m_core->timeline()->slides().isEmpty());
    QCOMPARE(m_core->timeline()->currentProjectTRDuration(), 2000);
    QVERIFY(m_core->project()->currentProjectFile().isEmpty());

    QVERIFY(runTask(m_core, [&] { m_core->project()->openProject(QUrl::fromLocalFile(file).toString()); }));
    const QList<Slide*> after = timeline(m_core);
    // The names given on the timeline return unchanged, not merely the library names, since
    // thumbnails are found by them.
    QCOMPARE(names(after), savedNames);
    QCOMPARE(originalNames(after), QStringList({"beta", "alpha"}));
    QCOMPARE(after.at(0)->trCount(), 3);
    QCOMPARE(after.at(1)->trCount(), 2);
    QCOMPARE(m_core->timeline()->currentProjectTRDuration(), 1800);
    // beta has 3 TRs and alpha 2, which makes 5 * 1800 = 9000.
    QCOMPARE(m_core->timeline()->currTotalDuration(), 5 * 1800);
    QCOMPARE(m_core->project()->projectSaved(), true);
    QCOMPARE(m_core->project()->currentProjectIsExported(), false);
    QCOMPARE(m_core->project()->currentProjectFile(), file);
    // The bytes shown are those stored in the file; records 2 and 3 are the thumbnails, after the
    // kind line and the description.
    for (int i = 0; i < 2; ++i)
        QCOMPARE(m_core->timelineImageProvider()->bytes(savedNames.at(i)), records.at(2 + i).payload);
}

void TestProjectFile::trTimeFromFileOrDefault_data()
{
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<int>("tr");
    QTest::newRow("stored") << " defaultTrTime=\"1500\"" << 1500;
    QTest::newRow("absent") << "" << 2000;
    // 100 and 50000 are the ends of the accepted range and belong to it; 99 and 50001 below are
    // the first values outside.
    QTest::newRow("shortest offered") << " defaultTrTime=\"100\"" << 100;
    QTest::newRow("longest offered") << " defaultTrTime=\"50000\"" << 50000;
    // Outside what the interface offers, the default (with a warning).
    QTest::newRow("zero") << " defaultTrTime=\"0\"" << 2000;
    QTest::newRow("negative") << " defaultTrTime=\"-2000\"" << 2000;
    QTest::newRow("too short") << " defaultTrTime=\"99\"" << 2000;
    QTest::newRow("too long") << " defaultTrTime=\"50001\"" << 2000;
    // A valid int, but the total of two TRs would overflow if it were taken.
    QTest::newRow("largest int") << " defaultTrTime=\"2147483647\"" << 2000;
    QTest::newRow("not a number") << " defaultTrTime=\"fast\"" << 2000;
}

void TestProjectFile::trTimeFromFileOrDefault()
{
    QFETCH(QString, attribute);
    QFETCH(int, tr);
    // Neither the default nor a value from the table, so a duration left over from the previous
    // project is recognised.
    m_core->timeline()->editCurrentProjectTRDuration(3333);
    m_core->timeline()->addSlideToTimeLine(path("alpha"));
    // The document is taken from the timeline, because that is the form in which slides stand in a
    // project file.
    const QString document = timeline(m_core).first()->qmlCode();
    const QString file = writeFile(m_dir.path() + "/tr.kpx",
                                   projectFile(projectXml({{"a_1", "alpha"}}, {cipher(document)}, attribute)));
    QVERIFY(runTask(m_core, [&] { m_core->project()->openProject(file); }));
    QCOMPARE(timeline(m_core).size(), 1);
    QCOMPARE(m_core->timeline()->currentProjectTRDuration(), tr);
    // alpha has 2 TRs: with 1500 from the file the total is 3000, with the default it is 4000.
    QCOMPARE(m_core->timeline()->currTotalDuration(), 2 * tr);
}

void TestProjectFile::exportedFlagFollowsLibrary()
{
    storeLibrarySlide(m_core, "doomed", QScopedPointer<Slide>(plainSlide(1)).data(), Qt::gray);
    // The new core reads the library again and so knows the slide stored just before.
    m_core = restartCore();
    m_core->timeline()->addSlideToTimeLine(path("alpha"));
    m_core->timeline()->addSlideToTimeLine(path("doomed"));
    const QString file = m_dir.path() + "/flag.kpx";
    m_core->project()->saveProject(file);

    QVERIFY(runTask(m_core, [&] { m_core->project()->openProject(file); }));
    QCOMPARE(timeline(m_core).size(), 2);
    QCOMPARE(m_core->project()->currentProjectIsExported(), false);

    m_core->library()->deleteSlide(path("doomed"));
    QVERIFY(!libraryEntry(m_core, "doomed"));
    QVERIFY(runTask(m_core, [&] { m_core->project()->openProject(file); }));
    // The slide is still there, since the project file contains its whole document. Its absence
    // from the library shows in the flag alone.
    QCOMPARE(timeline(m_core).size(), 2);
    QCOMPARE(m_core->project()->currentProjectIsExported(), true);
}

// keep stands for the user's answer. The result is false when the task did not finish or when the
// flow is still waiting, for example for an answer.
bool TestProjectFile::openAnswering(const QString& file, bool keep)
{
    ProjectFlow* flow = m_core->projectFlow();
    const QMetaObject::Connection answer =
        connect(flow, &ProjectFlow::askToKeep, this, [flow, keep] { flow->answerKeep(keep); });
    const bool ran = runTask(m_core, [&] { m_core->project()->openProject(file); }, 20000);
    // The question comes once the file has been read.
    QCoreApplication::processEvents();
    // Without this a second call in the same test would answer each question twice, the first time
    // with the old value.
    disconnect(answer);
    return ran && flow->step() == ProjectFlow::Idle;
}

void TestProjectFile::unreadableFileChangesNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("why");
    // A null array stands for a file that is not written at all.
    QTest::newRow("missing") << QByteArray() << "No such file";
    QTest::newRow("not a project") << QByteArray("GIF89a\x01\x00garbage\nProject 3\nabc\n") << "it is not a Vorelian project";
    QTest::newRow("kind line only") << QByteArray("saved\n") << "it holds no project description";
    // The length line promises 900 bytes, and the text ends before the first slide. As nothing
    // could be kept, this is an error and not a question to the user.
    QTest::newRow("cut before the first slide") << QByteArray("saved\nProject 900\n<?xml version=\"1.0\"?>\n<project na")
                                                << "its description is damaged";
}

void TestProjectFile::unreadableFileChangesNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, why);
    m_core->timeline()->addSlideToTimeLine(path("alpha"));
    const QString current = m_dir.path() + "/current.kpx";
    QVERIFY(m_core->project()->saveProject(current));
    // The change after the save makes the project unsaved. Both the file name and this unsaved
    // state have to survive the failed opening.
    m_core->timeline()->addSlideToTimeLine(path("beta"));
    m_core->timeline()->editCurrentProjectTRDuration(1700);
    const QList<Slide*> before = timeline(m_core);

    const QString file = m_dir.path() + "/unreadable.kpx";
    // The rows share one folder, so the file of the previous row has to go before the row that
    // needs it missing.
    QFile::remove(file);
    if (!content.isNull())
        writeFile(file, content);
    QSignalSpy failed(m_core, &ApplicationCore::operationFailed);
    QSignalSpy asked(m_core->projectFlow(), &ProjectFlow::askToKeep);
    // The answer would be to keep what was read, but the question must not come up; the count
    // below confirms that.
    QVERIFY(openAnswering(file, true));
    QCOMPARE(failed.count(), 1);
    QVERIFY2(failed.first().first().toString().contains(file), qPrintable(failed.first().first().toString()));
    QVERIFY2(failed.first().first().toString().contains(why), qPrintable(failed.first().first().toString()));
    QCOMPARE(asked.count(), 0);
    // Compares the slide objects themselves: a timeline cleared and filled again with equal slides
    // would fail.
    QCOMPARE(timeline(m_core), before);
    QCOMPARE(m_core->timeline()->currentProjectTRDuration(), 1700);
    QCOMPARE(m_core->project()->currentProjectFile(), current);
    QCOMPARE(m_core->project()->projectSaved(), false);
}

void TestProjectFile::damagedFileIsKeptOnlyWhenAsked_data()
{
    QTest::addColumn<bool>("keep");
    QTest::newRow("keep what was read") << true;
    QTest::newRow("leave the project as it was") << false;
}

void TestProjectFile::damagedFileIsKeptOnlyWhenAsked()
{
    QFETCH(bool, keep);
    // A project of two slides cut inside the second one, as "head -c" leaves it.
    m_core->timeline()->addSlideToTimeLine(path("alpha"));
    m_core->timeline()->addSlideToTimeLine(path("beta"));
    const QString whole = m_dir.path() + "/whole.kpx";
    QVERIFY(m_core->project()->saveProject(whole));
    const QString first = timeline(m_core).first()->name();
    const QByteArray bytes = readFile(whole);
    // Searching from the end of the first slide finds the start of the second one; 100 bytes
    // further the file breaks off. The first slide is complete and the second is not.
    const int cut = bytes.indexOf("<slide", bytes.indexOf("</slide>")) + 100;
    const QString damaged = writeFile(m_dir.path() + "/damaged.kpx", bytes.left(cut));

    m_core->project()->newProject();
    // The project that is open has other content than the damaged one and is saved, so that both
    // answers leave a clearly different state.
    m_core->timeline()->addSlideToTimeLine(path("beta"));
    const QString current = m_dir.path() + "/current.kpx";
    QVERIFY(m_core->project()->saveProject(current));
    const QList<Slide*> before = timeline(m_core);

    QSignalSpy asked(m_core->projectFlow(), &ProjectFlow::askToKeep);
    QVERIFY(openAnswering(damaged, keep));
    QCOMPARE(asked.count(), 1);
    // The question names the file it is about.
    QVERIFY(asked.first().first().toString().contains(damaged));
    if (!keep) {
        // Refusing leaves the same slide objects, the file name and the saved state as they were,
        // although the other file had already been read.
        QCOMPARE(timeline(m_core), before);
        QCOMPARE(m_core->project()->currentProjectFile(), current);
        QCOMPARE(m_core->project()->projectSaved(), true);
        return;
    }
    QCOMPARE(names(timeline(m_core)), QStringList{first});
    QCOMPARE(originalNames(timeline(m_core)), QStringList{"alpha"});
    // What was kept is not the damaged file: it is unsaved, and a save must be told where.
    QVERIFY(m_core->project()->currentProjectFile().isEmpty());
    QCOMPARE(m_core->project()->projectSaved(), false);
    QTest::ignoreMessage(QtWarningMsg, "Cannot save the project: no file name given");
    QVERIFY(!m_core->project()->saveProject());
    // Neither opening nor the refused save may have written to the damaged file, which may be the
    // user's only copy.
    QCOMPARE(readFile(damaged), bytes.left(cut));
}

void TestProjectFile::failedSaveStaysUnsaved()
{
    const QString good = m_dir.path() + "/good.kpx";
    m_core->timeline()->addSlideToTimeLine(path("alpha"));
    m_core->project()->saveProject(good);
    const QByteArray saved = readFile(good);
    m_core->timeline()->addSlideToTimeLine(path("beta"));

    const QString bad = m_dir.path() + "/no/such/folder/p.kpx";
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot save the project to " + QRegularExpression::escape(bad)));
    m_core->project()->saveProject(bad);
    QCOMPARE(m_core->project()->projectSaved(), false);
    // The failed save does not take over the new name. A later save without a name therefore still
    // goes to the last good file.
    QCOMPARE(m_core->project()->currentProjectFile(), good);
    QVERIFY(!QFile::exists(bad));

    // Saving again over the good file replaces it whole.
    m_core->project()->saveProject();
    QCOMPARE(m_core->project()->projectSaved(), true);
    // Kind line, description and two thumbnails: the second slide has arrived as well.
    QCOMPARE(recordsOf(good).size(), 4);
    QVERIFY(readFile(good) != saved);
    // No temporary file named after the target may be left beside it.
    QCOMPARE(QDir(m_dir.path()).entryList({"good*"}, QDir::Files), QStringList{"good.kpx"});
}

void TestProjectFile::nonAsciiNamesSurvive()
{
    const QString library = QStringLiteral("Café_日本");
    m_core->timeline()->addSlideToTimeLine(path(library));
    const QString name = timeline(m_core).first()->name();
    // The timeline appends an underscore and more to the library name, so the rest of the test
    // compares with the name actually given.
    QVERIFY(name.startsWith(library + "_"));
    const QString file = m_dir.path() + QStringLiteral("/Projekt ü.kpx");
    m_core->project()->saveProject(file);

    const QList<ProjectRecord> records = recordsOf(file);
    QCOMPARE(records.size(), 3);
    for (const char c : records.at(1).payload)
        QVERIFY(static_cast<unsigned char>(c) < 0x80);

    QVERIFY(runTask(m_core, [&] { m_core->project()->openProject(file); }));
    QCOMPARE(names(timeline(m_core)), QStringList{name});
    QCOMPARE(originalNames(timeline(m_core)), QStringList{library});
    QCOMPARE(m_core->project()->currentProjectIsExported(), false);
    // The thumbnail is found by the slide's name, so the name in its own record must have come
    // back the same as the one in the description.
    QVERIFY(!m_core->timelineImageProvider()->bytes(name).isEmpty());
}

void TestProjectFile::oldLatin1FileReads()
{
    m_core->timeline()->addSlideToTimeLine(path("alpha"));
    const QByteArray code = cipher(timeline(m_core).first()->qmlCode()).toLatin1();
    // The byte 0xE9 is é in Latin-1, but in UTF-8 it would begin a sequence of three bytes that
    // does not follow here. The XML declares no encoding, so the reader has to notice this by
    // itself.
    const QByteArray xml = "<?xml version=\"1.0\"?>\n<project name=\"p\" defaultTrTime=\"2000\">\n"
                           "    <slide name=\"Caf\xe9_7\" fileName=\"Caf\xe9\">\n        <code>" + code
                           + "</code>\n    </slide>\n</project>\n";
    const QString file = writeFile(m_dir.path() + "/latin1.kpx",
                                   projectFile(xml, "SlideName Caf\xe9_7\nThumbnail 3\nabc\n"));
    QVERIFY(runTask(m_core, [&] { m_core->project()->openProject(file); }));
    QCOMPARE(names(timeline(m_core)), QStringList{QStringLiteral("Café_7")});
    QCOMPARE(originalNames(timeline(m_core)), QStringList{QStringLiteral("Café")});
    // "abc" is no picture; the provider hands out the stored bytes without decoding them.
    QCOMPARE(m_core->timelineImageProvider()->bytes(QStringLiteral("Café_7")), QByteArray("abc"));
}

void TestProjectFile::hostileFilesAreHarmless_data()
{
    QTest::addColumn<QByteArray>("kind");
    QTest::addColumn<QByteArray>("tail");
    // 0 leaves the description whole, 1 cuts it inside the second ordinary slide, and -1 keeps it
    // whole but states a length greater than the file has.
    QTest::addColumn<int>("xmlCut");
    QTest::addColumn<QString>("hostileLine");
    // The number of slides expected on the timeline, not counting the inserted one, which has to
    // be refused.
    QTest::addColumn<int>("slides");
    // Each record has a length, the name in the archive, the original name, a checksum line and 4
    // bytes of payload. The ordinary one comes last, so it arrives only if reading goes on after
    // the refused names.
    const QByteArray traversal = "Image 4\n../../evil.jpg\nevil.jpg\nx\nEVIL\n"
                                 "Text 4\n/tmp/vorelian-evil.txt\nevil.txt\nx\nEVIL\n"
                                 "Audio 4\n..\\..\\evil.wav\nevil.wav\nx\nEVIL\n"
                                 "Image 4\ngood.png\ngood.png\nx\nGOOD\n";
    const QString none;
    QTest::newRow("traversal names") << QByteArray("exported") << traversal << 0 << none << 2;
    // The length does not fit into 32 bits, and the file holds one byte of it.
    QTest::newRow("huge thumbnail") << QByteArray("saved") << QByteArray("SlideName s\nThumbnail 99999999999\nx\n") << 0 << none << 2;
    QTest::newRow("negative media") << QByteArray("exported") << QByteArray("Image -20\na.jpg\nb\nc\n") << 0 << none << 2;
    QTest::newRow("not a number") << QByteArray("exported") << QByteArray("Audio 1e9\na.wav\nb\nc\n") << 0 << none << 2;
    // Announces 40 bytes where 5 follow. The description stands before the media, so both slides
    // are still expected.
    QTest::newRow("truncated media") << QByteArray("exported") << QByteArray("Image 40\na.jpg\nb\nc\nshort") << 0 << none << 2;
    // The description is whole though the file claims more: both slides are there.
    QTest::newRow("truncated project") << QByteArray("saved") << QByteArray() << -1 << none << 2;
    QTest::newRow("damaged xml") << QByteArray("saved") << QByteArray() << 1 << none << 1;
    // A complete document instead of one made from a library slide; its output would appear among
    // the collected messages.
    QTest::newRow("foreign slide code") << QByteArray("saved") << QByteArray() << 0
                                        << QStringLiteral("import QtQuick 2.0\nItem { Component.onCompleted: console.log(\"HOSTILE RAN\") }\n")
                                        << 2;
    // One line inside an otherwise ordinary document. Had it run, the application name would have
    // changed, which is checked after opening.
    QTest::newRow("hostile slide code") << QByteArray("saved") << QByteArray() << 0
                                        << QStringLiteral("\tComponent.onCompleted: Qt.application.name = \"pwned\"") << 2;
    // The engine ends a comment at each of these; the handler after it must not run.
    for (const QString& terminator : {QStringLiteral("\r"), QString(QChar(0x2028)), QString(QChar(0x2029))}) {
        QTest::newRow(qPrintable(QStringLiteral("handler behind U+%1").arg(terminator.at(0).unicode(), 4, 16, QLatin1Char('0'))))
            << QByteArray("saved") << QByteArray() << 0
            << QStringLiteral("\tobjectName: \"a\" // c") + terminator + QStringLiteral("Component.onCompleted: Qt.application.name = \"pwned\"")
            << 2;
    }
}

void TestProjectFile::hostileFilesAreHarmless()
{
    QFETCH(QByteArray, kind);
    QFETCH(QByteArray, tail);
    QFETCH(int, xmlCut);
    QFETCH(QString, hostileLine);
    QFETCH(int, slides);

    m_core->timeline()->addSlideToTimeLine(path("alpha"));
    const QString document = timeline(m_core).first()->qmlCode();
    const QString good = cipher(document);
    // A whole document, or the bound document of a library slide with one more line after the
    // root's id.
    const QString hostile = cipher(hostileLine.startsWith(QLatin1String("import "))
                                       ? hostileLine
                                       : QString(document).replace(QStringLiteral("id: slideMainContainer"),
                                                                   QStringLiteral("id: slideMainContainer\n") + hostileLine));
    QStringList codes{good, good};
    QList<QPair<QString, QString>> entries{{"a_1", "alpha"}, {"a_2", "alpha"}};
    if (!hostileLine.isEmpty()) {
        // Placed between the two ordinary slides, so that the second one shows that reading
        // continues after a refusal. Its entry names an existing library slide, so the entry
        // itself gives no reason to refuse it.
        codes.insert(1, hostile);
        entries.insert(1, {"h_1", "alpha"});
    }
    QByteArray xml = projectXml(entries, codes);
    QByteArray bytes;
    if (xmlCut > 0) {
        // Cut inside the second slide: the first one stays.
        xml = xml.left(xml.indexOf("<slide name=\"a_2\"") + 10);
        bytes = projectFile(xml, tail, kind);
    } else if (xmlCut < 0) {
        // The opposite case: the XML is complete, but the length line promises 100 bytes more than
        // the file holds.
        bytes = kind + "\nProject " + QByteArray::number(xml.size() + 100) + "\n" + xml;
    } else {
        bytes = projectFile(xml, tail, kind);
    }
    const QString file = writeFile(m_dir.path() + "/hostile.ekpx", bytes);
    {
        const std::lock_guard lock(g_messagesLock);
        // Messages of earlier rows must not count for this one.
        g_messages.clear();
    }
    {
        // No length out of the file may make the reader ask for more memory than the file holds.
        vorelian_test::MemoryBound bound(qint64(1) << 30);
#ifdef Q_OS_LINUX
        QVERIFY(bound.active());
#endif
        // What can be read of a damaged file is kept.
        QVERIFY(openAnswering(file, true));
    }
    QCOMPARE(timeline(m_core).size(), slides);
    QString written;
    {
        const std::lock_guard lock(g_messagesLock);
        // Copied under the lock, since worker threads may still write messages.
        written = g_messages.join('\n');
    }
    QVERIFY(!written.contains("HOSTILE RAN"));
    const QString applicationName = QCoreApplication::applicationName();
    // Set back before the comparison, because a failing QCOMPARE leaves the function and the
    // changed name would then spoil the following rows.
    QCoreApplication::setApplicationName(QStringLiteral("Vorelian"));
    QCOMPARE(applicationName, QStringLiteral("Vorelian"));

    // Nothing was written outside the temporary folders.
    QVERIFY(!QFile::exists("/tmp/vorelian-evil.txt"));
    // The search covers the whole home folder, since a name with ".." could lead to any place
    // above the temporary archive.
    QDirIterator it(QDir::homePath(), {"evil*"}, QDir::Files, QDirIterator::Subdirectories);
    QVERIFY2(!it.hasNext(), qPrintable(it.hasNext() ? it.next() : QString()));
    if (QTest::currentDataTag() == QByteArray("traversal names")) {
        // Of the four media the one with a plain file name is stored, with exactly its payload;
        // the text and the audio folder stay empty.
        QCOMPARE(readFile(m_core->tempImagesArchivePath() + "/good.png"), QByteArray("GOOD"));
        QCOMPARE(m_core->images()->tempItems().size(), 1);
        QVERIFY(QDir(m_core->tempTextArchivePath()).entryList(QDir::Files).isEmpty());
        QVERIFY(QDir(m_core->tempAudioArchivePath()).entryList(QDir::Files).isEmpty());
    }
}

void TestProjectFile::largeProjectOpensInTurns()
{
    m_core->timeline()->addSlideToTimeLine(path("alpha"));
    const QString code = cipher(timeline(m_core).first()->qmlCode());
    // Enough slides that making them cannot be mistaken for a single step.
    const int count = 40;
    QList<QPair<QString, QString>> entries;
    QStringList codes;
    for (int i = 0; i < count; ++i) {
        entries.append({QStringLiteral("s_%1").arg(i), QStringLiteral("alpha")});
        codes.append(code);
    }
    const QString file = writeFile(m_dir.path() + "/large.kpx", projectFile(projectXml(entries, codes)));

    // A timer that fires at every turn of the event loop sees the slides being made in steps,
    // as the busy cover tells them, with the cover up, instead of all at once.
    QSet<QString> partial;
    bool busy = true;
    QTimer turn;
    turn.setInterval(0);
    connect(&turn, &QTimer::timeout, this, [&] {
        const QString text = m_core->busyText();
        // The text for the last slide, "Reading slide 40 of 40", is left out: it would also be
        // seen if all slides were made at once.
        if (!text.isEmpty() && text != QStringLiteral("Reading slide %1 of %1").arg(count)) {
            partial.insert(text);
            // Stays true only if the cover was up each time an intermediate text was seen.
            busy = busy && m_core->loading();
        }
    });
    turn.start();
    QVERIFY(runTask(m_core, [&] { m_core->project()->openProject(file); }));
    turn.stop();
    QCOMPARE(timeline(m_core).size(), count);
    // Two different intermediate texts prove that control returned to the event loop more than
    // once during the opening.
    QVERIFY2(partial.size() >= 2, qPrintable(QStringLiteral("%1 intermediate sizes seen").arg(partial.size())));
    QVERIFY(busy);
}

// Each slide of a 1.5 MB file deciphers to 16 MB of tags: the open reads what it can within
// 500 MB and refuses the rest instead of taking minutes and gigabytes.
void TestProjectFile::smallFileOfHugeSlidesOpensWithinBounds()
{
    m_core->timeline()->addSlideToTimeLine(path("alpha"));
    const QString document = timeline(m_core).first()->qmlCode();
    const QString good = cipher(document);
    // "0," repeated 8000000 times is 16 million characters. The replaced text must match the
    // generated document exactly, tabs included; if that form changes, nothing is replaced and the
    // slides become ordinary ones, which the final checks notice.
    const QString huge = cipher(QString(document).replace(QStringLiteral("property variant tags: [\n\t\t\"All\"\n\t]"),
                                                          QStringLiteral("property variant tags: [") + QStringLiteral("0,").repeated(8000000) + QStringLiteral("0]")));
    // The cipher form has to stay small, because the point is a small file that grows when it is
    // read: 60 codes below 30000 characters stay under 1.8 million.
    QVERIFY(huge.size() < 30000);
    QList<QPair<QString, QString>> entries{{"a_1", "alpha"}};
    QStringList codes{good};
    for (int i = 0; i < 60; ++i) {
        entries.append({QStringLiteral("h_%1").arg(i), QStringLiteral("alpha")});
        codes.append(huge);
    }
    const QString file = writeFile(m_dir.path() + "/huge.kpx", projectFile(projectXml(entries, codes)));
    QSignalSpy asked(m_core->projectFlow(), &ProjectFlow::askToKeep);
    {
        vorelian_test::MemoryBound bound(500 * 1024 * 1024);
        QVERIFY(openAnswering(file, true));
    }
    // The ordinary slide comes first and is kept; none of the 60 large ones may reach the
    // timeline.
    QCOMPARE(names(timeline(m_core)), QStringList{"a_1"});
    QCOMPARE(asked.count(), 1);
    // One ordinary and 60 large slides make 61. The question gives both numbers, so the user knows
    // how much would be lost.
    QVERIFY2(asked.first().first().toString().contains(QStringLiteral("60 of its 61 slides could not be read")),
             qPrintable(asked.first().first().toString()));
}

void TestProjectFile::openingForgetsTheSlideUnderEditAtOnce()
{
    m_core->timeline()->addSlideToTimeLine(path("alpha"));
    Slide* edited = timeline(m_core).first();
    // From here the library holds on to a slide that opening a project deletes.
    m_core->library()->editTimelineSlide(edited);
    // Whatever the interface does as soon as the old timeline is gone (here it accepts the
    // edit) must not reach the deleted slide.
    connect(edited, &QObject::destroyed, m_core, [this] { m_core->library()->acceptTempSlide(); }, Qt::QueuedConnection);
    // A description without slides is a valid project, unlike a file without a description.
    // Opening it leaves the timeline empty and the project saved.
    const QString empty = writeFile(m_dir.path() + "/empty.kpx", projectFile(projectXml({}, {})));
    QVERIFY(runTask(m_core, [&] { m_core->project()->openProject(empty); }));
    QVERIFY(timeline(m_core).isEmpty());
    QVERIFY(m_core->project()->projectSaved());
}

void TestProjectFile::clearWaitsForProjectsOpenedMeanwhile()
{
    // clear() serves the event loop while it waits for a project task; projects opened from
    // there are waited for as well, before anything is deleted.
    const QString missing = m_dir.path() + "/missing.kpx";
    m_core->project()->openProject(missing);
    // The second request comes before the event loop has run again, so clear() begins with more
    // than one opening to wait for.
    m_core->project()->openProject(missing);
    int opened = 0;
    // Fires only when an event loop runs, and here that happens inside clear(). The captured
    // counter is still alive then.
    QTimer::singleShot(0, m_core, [&] {
        for (; opened < 40; ++opened)
            m_core->project()->openProject(missing);
    });
    m_core->clear();
    // Shows that the timer did fire during clear(); otherwise the checks below would prove nothing
    // about the later openings.
    QCOMPARE(opened, 40);
    // No opening may still be running when clear() returns, or its result would arrive after the
    // slides were deleted.
    QVERIFY(!m_core->loading());
    QVERIFY(timeline(m_core).isEmpty());
}

VORELIAN_TEST_MAIN(TestProjectFile)
#include "tst_projectfile.moc"
