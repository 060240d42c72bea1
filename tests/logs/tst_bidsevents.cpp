/*
 * Checks the export of a run's log as BIDS events against a small run with fixed times. makeRun()
 * creates slides, a picture and a response whose records show up in LogManager, together with
 * scanner pulses. Some tests then compare the rows computed in memory, others export through
 * LogManager and read the table and sidecar back, and the last one hands a whole dataset to the
 * external validator. LogManager is shared by the tests, so cleanup() destroys the run's objects
 * and clears the pulses after each of them.
 */
#include "app/applicationcore.h"
#include "logs/bidsevents.h"
#include "logs/logmanager.h"
#include "model/imageelement.h"
#include "model/infolog.h"
#include "model/slide.h"
#include "testmain.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtEndian>

#include <memory>
#include <vector>

namespace {

// The smallest NIfTI-1 image the validator reads: 2 x 2 x 2 voxels, volumes of trSeconds.
QByteArray niftiImage(int volumes, float trSeconds)
{
    // A NIfTI-1 header is 348 bytes long. It starts zeroed, so a field that is not set below reads
    // as 0.
    QByteArray header(348, '\0');
    // Both helpers write at a byte offset in little-endian order, whatever the byte order of the
    // machine.
    auto put16 = [&](int at, qint16 v) { qToLittleEndian(v, header.data() + at); };
    auto putFloat = [&](int at, float v) { qToLittleEndian(v, header.data() + at); };
    qToLittleEndian(qint32(348), header.data());
    // The first entry is the number of dimensions in use, then come x, y, z and time; the unused
    // ones are 1.
    const qint16 dims[8] = {4, 2, 2, 2, qint16(volumes), 1, 1, 1};
    // Entries are two bytes wide from offset 40, so the volume count, entry 4, lands at byte 48.
    for (int i = 0; i < 8; ++i)
        put16(40 + 2 * i, dims[i]);
    put16(70, 4);  // signed 16-bit voxels
    put16(72, 16); // bits per voxel
    // Runs parallel to dims: entries 1 to 3 are the voxel sizes and entry 4 is the time between
    // volumes, which lands at byte 76 + 4 * 4 = 92.
    const float pixdim[8] = {1, 2, 2, 2, trSeconds, 0, 0, 0};
    for (int i = 0; i < 8; ++i)
        putFloat(76 + 4 * i, pixdim[i]);
    // 348 header bytes plus the four extension bytes appended below give 352, where the voxels
    // begin.
    putFloat(108, 352); // data offset
    header[123] = char(2 | 8); // millimetres and seconds
    put16(254, 1);             // scanner coordinates
    // The length is given because the terminating zero belongs to the four-byte magic; without it
    // the array would stop after three characters. Replacing four bytes by four keeps the header
    // at 348.
    header.replace(344, 4, QByteArray("n+1\0", 4));
    // Eight voxels of two bytes per volume: 10 volumes need 160 bytes, which makes a file of 348 +
    // 4 + 160 = 512 bytes.
    return header + QByteArray(4, '\0') + QByteArray(8 * volumes * 2, '\0');
}

// Creates the parent folders first. If that fails, opening the file fails as well, so the result
// covers both; a short write also counts as failure.
bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray json(const QJsonObject& object)
{
    return QJsonDocument(object).toJson();
}

} // namespace

// The log as BIDS events: rows, times from the first pulse, the sidecar, the files, and the
// real bids-validator on a small dataset built around them.
class TestBidsEvents : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void rowsFromTheRun();
    void withoutPulsesTheFirstSlideIsTheOrigin();
    void responseOnTheRunClock();
    void basePath_data();
    void basePath();
    void filesAreWrittenUnderTheChosenName();
    void unwritableFolderFails();
    void bothFilesOrNeither_data();
    void bothFilesOrNeither();
    void validatorAcceptsTheDataset();

private:
    // A stimulus slide with a picture and a rest slide, a response during the picture, and
    // pulses from two dummy scans before the first slide.
    void makeRun();

    // Lives as long as the test object, so files of earlier tests stay in it and each test needs
    // file names of its own.
    QTemporaryDir m_dir;
    // Owns the slides, the picture and the response. Their records are in LogManager's list only
    // while these objects live.
    std::vector<std::unique_ptr<QObject>> m_objects;
    // Kept beside LogManager's copy because bidsevents::rows() takes the pulses as an argument.
    QVector<ScannerPulse> m_pulses;
    // Points at the response owned by m_objects, so it is valid only between makeRun() and
    // cleanup().
    InfoLog* m_press = nullptr;
};

void TestBidsEvents::initTestCase()
{
    QVERIFY(ApplicationCore::instance()->waitForInitialisation());
    QVERIFY(m_dir.isValid());
}

// Runs after each data row too, and also when a check has failed. Records or pulses left behind
// would turn up in the next table.
void TestBidsEvents::cleanup()
{
    m_objects.clear();
    LogManager::instance()->setPulses({}, 0);
}

void TestBidsEvents::makeRun()
{
    // Serves as a template for both slides: each is a copy, so source can be renamed and switched
    // to a rest slide below without touching faces.
    Slide source;
    source.setOriginalFileName(QStringLiteral("faces"));
    source.setStimulus(true);
    auto* faces = new Slide(source, true);
    m_objects.emplace_back(faces);
    faces->infoLog()->setStartTime(0);
    faces->infoLog()->setEndTime(2000);
    // Shown 16 ms later than planned, so that the planned and the effective onset can be told
    // apart in the rows.
    faces->infoLog()->setEffectiveStartTime(16);
    faces->infoLog()->setEffectiveEndTime(2016);

    auto* image = new ImageElement(nullptr, true);
    m_objects.emplace_back(image);
    image->setOriginalFileName(QStringLiteral("Gesicht_ü_顔.png"));
    // The link to the slide is what fills slide_name in the picture's row.
    image->setReferenceSlide(faces);
    image->infoLog()->setStartTime(500);
    image->infoLog()->setEndTime(1500);
    image->infoLog()->setEffectiveStartTime(516);
    image->infoLog()->setEffectiveEndTime(1516);

    // Never shown on a display: its planned times stand.
    source.setOriginalFileName(QStringLiteral("rest\tbreak"));
    source.setStimulus(false);
    auto* rest = new Slide(source, true);
    m_objects.emplace_back(rest);
    rest->infoLog()->setStartTime(2000);
    rest->infoLog()->setEndTime(4000);
    rest->infoLog()->setNeverShown(true);

    // The response has no slide of its own. Its row takes the slide that was on at the press: 1200
    // ms lies between 16 and 2016, so it is faces.
    auto* press = new InfoLog(nullptr);
    m_objects.emplace_back(press);
    m_press = press;
    press->setReferenceObjectName(QStringLiteral("1"));
    press->setExtraData({{QStringLiteral("device"), QStringLiteral("Box")}, {QStringLiteral("friendlyName"), QStringLiteral("Left")}});
    press->setStartTime(1200);
    press->setEndTime(1350);

    // One pulse every 2000 ms, starting at -4000, so time zero of the slides is 4 seconds after
    // the first pulse.
    m_pulses = {ScannerPulse{1, -4000, false}, ScannerPulse{2, -2000, false}, ScannerPulse{3, 0, false},
                ScannerPulse{4, 2000, false}};
    LogManager::instance()->setPulses(m_pulses, 2000);
}

void TestBidsEvents::rowsFromTheRun()
{
    makeRun();
    const QList<QStringList> rows = bidsevents::rows(LogManager::instance()->logElements(), m_pulses);
    QCOMPARE(bidsevents::columns(), (QStringList{"onset", "duration", "trial_type", "slide_name", "stim_file",
                                                 "planned_onset", "response_time", "device", "button", "shown"}));
    // Onsets count from the first pulse at -4000 ms: the picture seen at 516 gives 4516 ms,
    // written 4.516. The response time counts from the slide's effective start, 1200 - 16 = 1184
    // ms, not from the picture's. The rest slide was never shown, so its onset is the planned 2000
    // + 4000 ms. Its name holds a tab, which would split a cell of a tab-separated table and so
    // becomes a space.
    const QList<QStringList> expected{
        {"4.016", "2.000", "stimulus", "faces", "n/a", "4.000", "n/a", "n/a", "n/a", "yes"},
        {"4.516", "1.000", "stimulus", "faces", QStringLiteral("Gesicht_ü_顔.png"), "4.500", "n/a", "n/a", "n/a", "yes"},
        {"5.200", "0.150", "response", "faces", "n/a", "n/a", "1.184", "Box", "Left", "n/a"},
        {"6.000", "2.000", "rest", "rest break", "n/a", "6.000", "n/a", "n/a", "n/a", "not shown"},
    };
    QCOMPARE(rows, expected);
}

void TestBidsEvents::withoutPulsesTheFirstSlideIsTheOrigin()
{
    makeRun();
    const QList<QStringList> rows = bidsevents::rows(LogManager::instance()->logElements(), {});
    QCOMPARE(rows.size(), 4);
    // Without pulses, zero is where the first slide was planned to start. Had its effective start
    // been the origin, this onset would read 0.000 instead of 0.016.
    QCOMPARE(rows.at(0).mid(0, 2), (QStringList{"0.016", "2.000"}));
    QCOMPARE(rows.at(3).at(0), QStringLiteral("2.000"));
}

void TestBidsEvents::responseOnTheRunClock()
{
    // A pause of 1400 ms before the press: the record's own times leave it out, the run's
    // clock of slides and pulses does not.
    makeRun();
    // The two run times take precedence over the record's 1200 and 1350.
    m_press->setExtraData({{QStringLiteral("device"), QStringLiteral("Box")},
                           {QStringLiteral("friendlyName"), QStringLiteral("Left")},
                           {QStringLiteral("runPressMsec"), 2600},
                           {QStringLiteral("runReleaseMsec"), 2800}});
    const QList<QStringList> rows = bidsevents::rows(LogManager::instance()->logElements(), m_pulses);
    QCOMPARE(rows.size(), 4);
    // 2600 + 4000 gives an onset of 6.600 and 2800 - 2600 a duration of 0.200. At 2600 ms the rest
    // slide is on, so the response time is 2600 - 2000 = 600 ms, and the row moves from third to
    // last place because rows are ordered by onset.
    QCOMPARE(rows.at(3), (QStringList{"6.600", "0.200", "response", "rest break", "n/a", "n/a", "0.600", "Box", "Left", "n/a"}));
}

// The "_events" endings are cut off whole, because the export appends them again and would
// otherwise repeat them. The suffix .tsv is recognised in either case, while an unrelated one such
// as .txt stays part of the name.
void TestBidsEvents::basePath_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("base");
    QTest::newRow("url") << "file:///data/sub-01_task-faces" << "/data/sub-01_task-faces";
    QTest::newRow("typed with events suffix") << "/data/sub-01_task-faces_events.tsv" << "/data/sub-01_task-faces";
    QTest::newRow("sidecar name") << "/data/sub-01_task-faces_events.json" << "/data/sub-01_task-faces";
    QTest::newRow("plain tsv") << "/data/run1.TSV" << "/data/run1";
    QTest::newRow("other suffix kept") << "/data/run1.txt" << "/data/run1.txt";
}

void TestBidsEvents::basePath()
{
    QFETCH(QString, address);
    QFETCH(QString, base);
    QCOMPARE(bidsevents::basePath(address), base);
}

void TestBidsEvents::filesAreWrittenUnderTheChosenName()
{
    makeRun();
    const QString base = m_dir.filePath(QStringLiteral("sub-01_task-gesichter_ü"));
    // The path already begins with a slash, so mid(1) drops it to avoid a fourth one after the
    // scheme.
    QVERIFY(LogManager::instance()->exportBidsEvents(QStringLiteral("file:///") + base.mid(1)));

    QFile tsv(base + QStringLiteral("_events.tsv"));
    QVERIFY(tsv.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(tsv.readAll()).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 6); // title row, four rows, the final line end
    QCOMPARE(lines.first(), bidsevents::columns().join(QLatin1Char('\t')));
    QVERIFY(lines.at(2).contains(QStringLiteral("\tGesicht_ü_顔.png\t")));
    QVERIFY(lines.last().isEmpty());

    QFile sidecar(base + QStringLiteral("_events.json"));
    QVERIFY(sidecar.open(QIODevice::ReadOnly));
    // Text that is not valid JSON gives an empty object here, so the first column's check below
    // would fail.
    const QJsonObject described = QJsonDocument::fromJson(sidecar.readAll()).object();
    for (const QString& column : bidsevents::columns()) {
        const QJsonObject entry = described.value(column).toObject();
        QVERIFY2(!entry.value(QStringLiteral("LongName")).toString().isEmpty(), qPrintable(column));
        QVERIFY2(!entry.value(QStringLiteral("Description")).toString().isEmpty(), qPrintable(column));
    }
    for (const char* timed : {"onset", "duration", "planned_onset", "response_time"})
        QCOMPARE(described.value(QLatin1String(timed)).toObject().value(QStringLiteral("Units")).toString(), QStringLiteral("s"));
    // QJsonObject returns its keys sorted, so the expected list is alphabetical whatever the order
    // in the file.
    QCOMPARE(described.value(QStringLiteral("trial_type")).toObject().value(QStringLiteral("Levels")).toObject().keys(),
             (QStringList{"response", "rest", "stimulus"}));
}

// The export does not create the missing folder. It returns false and reports exactly once, naming
// the table it could not write.
void TestBidsEvents::unwritableFolderFails()
{
    makeRun();
    QSignalSpy failed(LogManager::instance(), &LogManager::exportFailed);
    QVERIFY(!LogManager::instance()->exportBidsEvents(m_dir.filePath(QStringLiteral("missing/run"))));
    QCOMPARE(failed.count(), 1);
    QVERIFY(failed.first().first().toString().contains(QStringLiteral("missing/run_events.tsv")));
}

// A table without its sidecar is half a result: when the sidecar cannot be written, the
// table is not either, an earlier pair stays as it was, and the message names the sidecar.
void TestBidsEvents::bothFilesOrNeither_data()
{
    QTest::addColumn<bool>("earlier");
    QTest::newRow("first export") << false;
    QTest::newRow("over an earlier export") << true;
}

void TestBidsEvents::bothFilesOrNeither()
{
    QFETCH(bool, earlier);
    makeRun();
    // The rows share m_dir, so each needs its own base name; otherwise the folder made for one
    // would already be there for the other.
    const QString base = m_dir.filePath(earlier ? QStringLiteral("again") : QStringLiteral("first"));
    if (earlier)
        QVERIFY(writeFile(base + QStringLiteral("_events.tsv"), "EARLIER"));
    // A folder where the sidecar goes.
    QVERIFY(QDir().mkpath(base + QStringLiteral("_events.json")));
    QSignalSpy failed(LogManager::instance(), &LogManager::exportFailed);
    QVERIFY(!LogManager::instance()->exportBidsEvents(base));
    QCOMPARE(failed.count(), 1);
    QVERIFY2(failed.first().first().toString().contains(base + QStringLiteral("_events.json")),
             qPrintable(failed.first().first().toString()));
    QFile table(base + QStringLiteral("_events.tsv"));
    // The table must exist afterwards only if it did before, and with its old content.
    QCOMPARE(table.exists(), earlier);
    if (earlier) {
        QVERIFY(table.open(QIODevice::ReadOnly));
        QCOMPARE(table.readAll(), QByteArray("EARLIER"));
    }
    // The blocking folder is not counted because only plain files are listed. A half-written or
    // temporary file carrying the base name would raise the count.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files).filter(QFileInfo(base).fileName()).size(), earlier ? 1 : 0);
}

void TestBidsEvents::validatorAcceptsTheDataset()
{
    // The environment variable wins over the copy installed in the source tree.
    QString validator = qEnvironmentVariable("VORELIAN_BIDS_VALIDATOR");
    if (validator.isEmpty())
        validator = QStringLiteral(VORELIAN_SOURCE_DIR "/tools/bids-validator/node_modules/.bin/bids-validator");
    if (!QFileInfo(validator).isExecutable()) {
        // Without the validator the test is normally skipped. Setting this variable turns that
        // into a failure, so a setup that depends on the check cannot pass by skipping it.
        if (qEnvironmentVariableIsSet("VORELIAN_REQUIRE_BIDS_VALIDATOR"))
            QFAIL(qPrintable(QStringLiteral("bids-validator is not installed at ") + validator));
        QSKIP("bids-validator is not installed (scripts/install-deps --test installs it)");
    }

    makeRun();
    QTemporaryDir dataset;
    QVERIFY(dataset.isValid());
    // Keeps its trailing slash because file names are appended to it directly.
    const QString func = dataset.filePath(QStringLiteral("sub-01/func/"));
    QVERIFY(writeFile(dataset.filePath(QStringLiteral("dataset_description.json")),
                      json({{QStringLiteral("Name"), QStringLiteral("Vorelian events")},
                            {QStringLiteral("BIDSVersion"), QStringLiteral("1.8.0")}})));
    // Ten volumes of 2 s make a run of 20 s, and the last event ends at 6 + 2 = 8 s, well inside
    // it. The 2.0 in the JSON below has to agree with the volume time in this header.
    QVERIFY(writeFile(func + QStringLiteral("sub-01_task-faces_bold.nii"), niftiImage(10, 2.0f)));
    QVERIFY(writeFile(func + QStringLiteral("sub-01_task-faces_bold.json"),
                      json({{QStringLiteral("RepetitionTime"), 2.0}, {QStringLiteral("TaskName"), QStringLiteral("faces")}})));
    // The same "sub-01_task-faces" prefix as the image ties the events to that run.
    QVERIFY(LogManager::instance()->exportBidsEvents(func + QStringLiteral("sub-01_task-faces")));
    // stim_file names a file of the dataset's stimuli folder, where the experimenter puts the media.
    QVERIFY(writeFile(dataset.filePath(QStringLiteral("stimuli/Gesicht_ü_顔.png")), QByteArray("png")));

    QProcess run;
    run.start(validator, {dataset.path(), QStringLiteral("--json")});
    // Gives false after two minutes, and also when the program could not be started.
    QVERIFY(run.waitForFinished(120000));
    const QJsonObject report = QJsonDocument::fromJson(run.readAllStandardOutput()).object();
    // If the output was not JSON the report is empty, and the validator's error stream is shown as
    // the reason.
    QVERIFY2(!report.isEmpty(), run.readAllStandardError().constData());
    const QJsonArray errors = report.value(QStringLiteral("issues")).toObject().value(QStringLiteral("errors")).toArray();
    // Only entries under "errors" fail the test; warnings in the report are not looked at.
    QVERIFY2(errors.isEmpty(), QJsonDocument(errors).toJson().constData());
    QCOMPARE(run.exitCode(), 0);
    // It saw the run the events belong to.
    QCOMPARE(report.value(QStringLiteral("summary")).toObject().value(QStringLiteral("tasks")).toArray(),
             QJsonArray{QStringLiteral("faces")});
}

VORELIAN_TEST_MAIN(TestBidsEvents)
#include "tst_bidsevents.moc"
