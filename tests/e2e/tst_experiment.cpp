/*
 * Takes the application's core through one whole experiment and checks the result of each stage
 * before the next one builds on it. Media files written to a temporary directory go into the
 * archives, then onto two library slides, then onto a timeline that is saved and reopened. The
 * timeline is run with one trigger and one button press, and the records of that run are compared
 * with the slide copies it played and with the exported workbook. All stages share one core object
 * and depend on their order, since each uses what the one before left there.
 */
#include "app/applicationcore.h"
#include "library/mediaarchive.h"
#include "library/slidelibrary.h"
#include "logs/logmanager.h"
#include "model/containerelement.h"
#include "model/generictaggableobject.h"
#include "model/infolog.h"
#include "model/slide.h"
#include "model/templateslide.h"
#include "project/currentproject.h"
#include "project/timeline.h"
#include "run/runcontrol.h"
#include "run/runtimeengine.h"
#include "util/preferences.h"
#include "soundfixture.h"
#include "testmain.h"
#include "xlsxreader.h"

#include <QImage>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <functional>

namespace {

GenericTaggableObject* item(QObject* o)
{
    return qobject_cast<GenericTaggableObject*>(o);
}

// The result has one entry for each list entry, so an index means the same position in both. An
// entry that is no Slide becomes null instead of being dropped.
QList<Slide*> slidesOf(const QVariantList& list)
{
    QList<Slide*> slides;
    for (const QVariant& v : list)
        slides.append(qobject_cast<Slide*>(v.value<QObject*>()));
    return slides;
}

// An invalid variant converts to an empty list, so a medium missing from the log shows up as a
// wrong size and not as a bad access.
QList<InfoLog*> recordsOf(const QVariant& list)
{
    QList<InfoLog*> records;
    for (const QVariant& v : list.toList())
        records.append(v.value<InfoLog*>());
    return records;
}

// Ends the whole test program on a failed or short write. The file is closed, and so flushed,
// before the path is returned, which lets the call stand directly inside the import that reads it.
QString writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace

// What an experimenter does from an empty installation to an exported log, through the
// controller only.
class TestExperiment : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void fromMediaToExportedLog();

private:
    // Starts a background job through call and waits, with the event loop running, until
    // the busy state has risen and fallen again.
    bool runJob(const std::function<void()>& call);
    TemplateSlide* libraryEntry(const QString& name) const;
    void composeStimulusSlide(Slide* slide);

    ApplicationCore* m_core = nullptr;
    QTemporaryDir m_files;
};

void TestExperiment::initTestCase()
{
    m_core = ApplicationCore::instance();
    QVERIFY(m_core->waitForInitialisation());
    QVERIFY(m_files.isValid());
}

// Returns false if no rise followed by a fall arrives within 30 seconds. A fall counts only after
// a rise, so a leftover signal that the core is idle cannot end the wait before the job has begun.
bool TestExperiment::runJob(const std::function<void()>& call)
{
    bool rose = false;
    bool fell = false;
    // Context object of the connection. Declared after the two flags, it is destroyed before them,
    // so the connection is gone before the references held by the lambda become invalid.
    QObject scope;
    // Queued delivery holds the signals back until the event loop runs. Both changes are therefore
    // seen in order even when the busy state rises and falls entirely within call().
    connect(m_core, &ApplicationCore::loadingChanged, &scope, [&](bool loading) {
        if (loading)
            rose = true;
        else if (rose)
            fell = true;
    }, Qt::QueuedConnection);
    call();
    return QTest::qWaitFor([&] { return fell; }, 30000);
}

TemplateSlide* TestExperiment::libraryEntry(const QString& name) const
{
    for (QObject* o : m_core->library()->templateSlides()) {
        auto* entry = qobject_cast<TemplateSlide*>(o);
        if (entry && entry->name() == name)
            return entry;
    }
    return nullptr;
}

void TestExperiment::composeStimulusSlide(Slide* slide)
{
    // Two TRs: the two images share the slide, 200 ms each.
    slide->setTrCount(2);
    GenericTaggableObject* red = item(m_core->images()->shownItems().at(0));
    GenericTaggableObject* blue = item(m_core->images()->shownItems().at(1));
    // The first call returns the container that holds the red image, and passing it to the second
    // call puts the blue image into the same one. Hence two elements in the container, but three
    // on the slide: container, text and sound.
    auto* images = qobject_cast<ContainerElement*>(
        slide->addImage(red->sourcePath(), red->name(), red->originalFileName(), red->md5(), 10, 10));
    QVERIFY(images);
    slide->addImage(blue->sourcePath(), blue->name(), blue->originalFileName(), blue->md5(), 10, 10, images);
    images->setFixedTimes(true);
    // With a random order either image may come first, so the log checks accept each of them
    // anywhere within its slide.
    images->setRandomImages(true);
    QCOMPARE(images->elementList().size(), 2);

    GenericTaggableObject* text = item(m_core->texts()->shownItems().at(0));
    slide->addText(text->sourcePath(), text->name(), text->originalFileName(), text->md5(), 400, 10);
    GenericTaggableObject* sound = item(m_core->sounds()->shownItems().at(0));
    slide->addAudio(sound->sourcePath(), sound->name(), sound->originalFileName(), sound->md5(), 800, 10);
    QCOMPARE(slide->elementList().size(), 3);
}

void TestExperiment::fromMediaToExportedLog()
{
    // The windows of the media follow the project's TR at the time they are placed.
    m_core->timeline()->editCurrentProjectTRDuration(200);

    // Media into the archive.
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(m_files.filePath(QStringLiteral("red.png"))));
    picture.fill(Qt::blue);
    QVERIFY(picture.save(m_files.filePath(QStringLiteral("blue.png"))));
    m_core->images()->importMedia({QUrl::fromLocalFile(m_files.filePath(QStringLiteral("red.png"))),
                          QUrl::fromLocalFile(m_files.filePath(QStringLiteral("blue.png")))});
    m_core->sounds()->importMedia({QUrl::fromLocalFile(writeFile(m_files.filePath(QStringLiteral("tone.wav")), vorelian_test::wavFile()))});
    m_core->texts()->importMedia({QUrl::fromLocalFile(writeFile(m_files.filePath(QStringLiteral("words.txt")), "Look here"))});
    QCOMPARE(m_core->images()->shownItems().size(), 2);
    QCOMPARE(m_core->sounds()->shownItems().size(), 1);
    QCOMPARE(m_core->texts()->shownItems().size(), 1);

    // Two slides into the library: a stimulus and a rest.
    auto* temp = m_core->library()->tempSlide();
    // The editor's "Stimulus" choice; a fresh slide is a rest slide.
    temp->setStimulus(true);
    composeStimulusSlide(temp);
    QVERIFY(runJob([&] { m_core->library()->acceptTempSlide(QStringLiteral("faces")); }));
    temp->clear();
    temp->setStimulus(false);
    QVERIFY(runJob([&] { m_core->library()->acceptTempSlide(QStringLiteral("rest")); }));
    temp->clear();
    TemplateSlide* faces = libraryEntry(QStringLiteral("faces"));
    TemplateSlide* rest = libraryEntry(QStringLiteral("rest"));
    QVERIFY(faces && rest);

    // The timeline, saved and opened again.
    m_core->timeline()->addSlideToTimeLine(faces->sourcePath());
    m_core->timeline()->addSlideToTimeLine(faces->sourcePath());
    m_core->timeline()->addSlideToTimeLine(rest->sourcePath());
    QCOMPARE(m_core->timeline()->currRestCount(), 1);
    // Two stimulus slides of two TRs and a rest slide of one, at 200 ms each: 400 + 400 + 200.
    QCOMPARE(m_core->timeline()->currTotalDuration(), 1000);
    const QString projectPath = m_files.filePath(QStringLiteral("study.kpx"));
    m_core->project()->saveProject(projectPath);
    QVERIFY(m_core->project()->projectSaved());
    // A QPointer becomes null when its object is destroyed, so it shows after reopening that the
    // old slides were replaced and not kept.
    QPointer<Slide> before = slidesOf(m_core->timeline()->slides()).first();
    // Moves the TR away from the saved value without saving again, so that the 200 read after
    // opening can only have come from the file.
    m_core->timeline()->editCurrentProjectTRDuration(4000);
    QVERIFY(runJob([&] { m_core->project()->openProject(projectPath); }));
    QVERIFY(!before);
    QCOMPARE(m_core->timeline()->currentProjectTRDuration(), 200);
    const QList<Slide*> timeline = slidesOf(m_core->timeline()->slides());
    QCOMPARE(timeline.size(), 3);
    QCOMPARE(timeline.at(0)->stimulus(), true);
    QCOMPARE(timeline.at(1)->stimulus(), true);
    QCOMPARE(timeline.at(2)->stimulus(), false);
    QCOMPARE(timeline.at(1)->elementList().size(), 3);
    QCOMPARE(m_core->timeline()->currTotalDuration(), 1000);

    // A two-button response box.
    m_core->run()->addUserInputDevice(QStringLiteral("Box"), {QStringLiteral("1@@-@@Left"), QStringLiteral("2@@-@@Right")});
    m_core->run()->setCurrentUserDevice(QStringLiteral("Box"));

    // The run: trigger, then one button press during the second slide.
    RunTimeEngine* engine = m_core->run()->engine();
    m_core->run()->startAdministration(false);
    QVERIFY(!m_core->run()->preview());
    // These are the slides the run plays. The log must later hold their very InfoLog objects, so
    // that comparison is one of pointers.
    const QList<Slide*> copies = slidesOf(m_core->runtimeSlides());
    QCOMPARE(copies.size(), 3);
    QTRY_VERIFY(m_core->run()->engineWaiting());
    m_core->run()->keyPressed(m_core->preferences()->waitKey());
    // Pressed once the second slide is shown and the engine's clock has reached its start
    // (the index advances a moment before the slide's start is stamped).
    QVERIFY(QTest::qWaitFor([&] {
        // A negative start time means that the slide has not been shown yet. It has to be ruled
        // out explicitly, because the clock would already be past it.
        const qint64 shownAt = copies.at(1)->infoLog()->startTime();
        return engine->currentRuntimeIndex() == 1 && shownAt >= 0 && engine->currentMsec() >= shownAt;
    }, 5000));
    // Reading the clock before and after each call gives an interval that must contain the logged
    // time however slow the machine is: pressFrom to pressTo for the press, releaseFrom to
    // releaseTo for the release.
    const qint64 pressFrom = engine->currentMsec();
    m_core->run()->userInputDevicePressed(QStringLiteral("1"));
    const qint64 pressTo = engine->currentMsec();
    QTest::qWait(80);
    const qint64 releaseFrom = engine->currentMsec();
    m_core->run()->userInputDeviceReleased(QStringLiteral("1"));
    const qint64 releaseTo = engine->currentMsec();
    QVERIFY(QTest::qWaitFor([&] { return !engine->isRunning() && !m_core->run()->running(); }, 5000));

    // The log: three slides in order, each medium once per stimulus slide, one response.
    LogManager* logs = m_core->logManager();
    const QList<InfoLog*> slideRecords = recordsOf(logs->slideList());
    QCOMPARE(slideRecords.size(), 3);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(slideRecords.at(i), copies.at(i)->infoLog());
        QVERIFY(slideRecords.at(i)->endTime() > slideRecords.at(i)->startTime());
    }
    QCOMPARE(slideRecords.at(0)->startTime(), qint64(0));
    // Only lower bounds, since a slide may start late but never early: two TRs of 200 ms come
    // before the second slide and four before the third.
    QVERIFY(slideRecords.at(1)->startTime() >= 400);
    QVERIFY(slideRecords.at(2)->startTime() >= 800);

    const QVariantMap media = logs->mediaList();
    QCOMPARE(media.keys(), (QStringList{QStringLiteral("1"), QStringLiteral("blue.png"), QStringLiteral("red.png"),
                                        QStringLiteral("tone.wav"), QStringLiteral("words.txt")}));
    for (const QString& name : {QStringLiteral("blue.png"), QStringLiteral("red.png"), QStringLiteral("tone.wav"),
                                QStringLiteral("words.txt")}) {
        // One record for each stimulus slide, in order: the first has to start within 0 to 399 ms,
        // the second within 400 to 799.
        const QList<InfoLog*> shown = recordsOf(media.value(name));
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown.at(0)->startTime() >= 0 && shown.at(0)->startTime() < 400);
        QVERIFY(shown.at(1)->startTime() >= 400 && shown.at(1)->startTime() < 800);
    }

    const QList<InfoLog*> responses = recordsOf(media.value(QStringLiteral("1")));
    QCOMPARE(responses.size(), 1);
    InfoLog* response = responses.first();
    QVERIFY(response->startTime() >= pressFrom && response->startTime() <= pressTo);
    QVERIFY(response->endTime() >= releaseFrom && response->endTime() <= releaseTo);
    QCOMPARE(response->deltaTime(), response->endTime() - response->startTime());
    // The engine's clock is read on its own thread; under load it may advance less than the
    // 80 ms waited here, so the bound comes from what it reported around the two presses.
    QVERIFY(response->deltaTime() >= releaseFrom - pressTo);
    // Keeps the bound above meaningful: were the difference zero or negative, a response of no
    // length would satisfy it.
    QVERIFY(releaseFrom > pressTo);
    QVERIFY(response->startTime() >= slideRecords.at(1)->startTime());
    QVERIFY(response->startTime() < slideRecords.at(1)->endTime());
    QCOMPARE(response->extraData().value(QStringLiteral("friendlyName")).toString(), QStringLiteral("Left"));
    QCOMPARE(response->extraData().value(QStringLiteral("device")).toString(), QStringLiteral("Box"));

    // The spreadsheet, read back by an independent reader.
    const QString sheetPath = m_files.filePath(QStringLiteral("log.xlsx"));
    logs->exportText(QStringLiteral("file:///") + sheetPath);
    const vorelian_test::Workbook book = vorelian_test::readWorkbook(sheetPath);
    QVERIFY(book.ok);
    // The log, and the start key that released the run as its one scanner pulse.
    QCOMPARE(book.sheets, (QStringList{QStringLiteral("Log"), QStringLiteral("Pulses")}));
    QCOMPARE(book.rows.at(0).at(4), QStringLiteral("Start_Time"));
    // Header, eight media presentations and the response.
    QCOMPARE(book.rows.size(), 10);
    int inputRows = 0;
    int imageRows = 0;
    for (int i = 1; i < book.rows.size(); ++i) {
        const QStringList& row = book.rows.at(i);
        if (row.at(1) == QLatin1String("Input")) {
            ++inputRows;
            QCOMPARE(row.at(3), QStringLiteral("Left"));
            QCOMPARE(row.at(4), QString::number(response->startTime()));
            QCOMPARE(row.at(5), QString::number(response->endTime()));
            QCOMPARE(row.at(6), QString::number(response->deltaTime()));
        } else if (row.at(1) == QLatin1String("Image")) {
            ++imageRows;
            QCOMPARE(row.at(2), QStringLiteral("faces"));
        }
    }
    // The counts also prove that the checks inside the loop ran, since a sheet without matching
    // rows would pass through it unnoticed. Two images on each of two stimulus slides make four
    // image rows.
    QCOMPARE(inputRows, 1);
    QCOMPARE(imageRows, 4);
}

VORELIAN_TEST_MAIN(TestExperiment)
#include "tst_experiment.moc"
