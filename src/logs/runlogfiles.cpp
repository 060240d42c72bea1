/*
 * Names a run's log files, writes them, and reads the records file back into the lists a log
 * window shows. On the way out, folder and baseName give the place and name, and write picks a
 * free name, saves the text report and the JSON records, then has the LogManager add the
 * spreadsheet and BIDS files. On the way in, readRecords accepts a file by its format mark, splits
 * the records into slides and media tracks and sorts both by start time. The two directions meet
 * in the JSON keys, so a key renamed in recordObject or recordsJson must be renamed in readRecords
 * and startsEarlier too.
 */
#include "logs/runlogfiles.h"

#include "io/savefile.h"
#include "logs/logmanager.h"
#include "model/genericobject.h"
#include "model/infolog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

const QString kFormat = QStringLiteral("Vorelian run log");
const QString kRecordsSuffix = QStringLiteral("_log.json");
const QString kReportSuffix = QStringLiteral("_report.txt");

// These strings serve twice: as the property names looked up on the record and as the keys in the
// JSON. A name that matches no property raises no error; it is written as 0.
const char* const kTimes[] = {"startTime",          "endTime",          "deltaTime",
                              "effectiveStartTime", "effectiveEndTime", "effectiveDeltaTime",
                              "localStartTime",     "localEndTime",     "localEffectiveStartTime",
                              "localEffectiveEndTime"};

// Copies one record into plain JSON values, so the file can be read later without the record or
// its element existing. The record is only read, and must stay alive during the call.
QJsonObject recordObject(const InfoLog* record)
{
    QJsonObject o;
    o.insert(QStringLiteral("referenceObjectName"), record->referenceObjectName());
    o.insert(QStringLiteral("logSourceType"), record->logSourceType());
    for (const char* time : kTimes)
        o.insert(QLatin1String(time), record->property(time).toLongLong());
    o.insert(QStringLiteral("extraData"), QJsonObject::fromVariantMap(record->extraData()));
    // What the log window shows of the element: its kind, and a picture's file and fill.
    if (const GenericObject* source = record->sourceElement()) {
        QJsonObject element;
        element.insert(QStringLiteral("name"), source->property("name").toString());
        element.insert(QStringLiteral("type"), source->property("type").toInt());
        // An element without an image property gives an invalid variant here, and then neither
        // image nor fillMode is written. An element whose image is merely empty still gets both
        // keys.
        const QVariant image = source->property("image");
        if (image.isValid()) {
            element.insert(QStringLiteral("image"), image.toString());
            element.insert(QStringLiteral("fillMode"), source->property("fillMode").toInt());
        }
        o.insert(QStringLiteral("sourceElement"), element);
    }
    return o;
}

// Orders two record maps by start time. A record without a startTime counts as 0.
bool startsEarlier(const QVariant& a, const QVariant& b)
{
    return a.toMap().value(QStringLiteral("startTime")).toLongLong()
        < b.toMap().value(QStringLiteral("startTime")).toLongLong();
}

} // namespace

namespace runlogfiles {

QString folder(const QString& projectFile, const QString& dataFolder)
{
    const QString base = projectFile.isEmpty() ? dataFolder : QFileInfo(projectFile).absolutePath();
    return base + QStringLiteral("/Runs");
}

QString baseName(const QString& projectFile, const QDateTime& started, bool preview)
{
    // completeBaseName cuts at the last dot only, so a project file "memory.v2.abc" gives
    // "memory.v2".
    const QString project = projectFile.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(projectFile).completeBaseName();
    // Hyphens stand between hours, minutes and seconds because Windows allows no colon in a file
    // name. Going from year down to second, the names of one project also sort by time.
    QString name = project + QLatin1Char('_') + started.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    if (preview)
        name += QStringLiteral("_preview");
    return name;
}

// The list holds bare pointers that are followed one by one, so the records must not be destroyed
// before this returns. They are written in the order given; sorting is left to readRecords.
QByteArray recordsJson(const QList<InfoLog*>& records, qint64 totalDuration, const QString& name)
{
    QJsonArray list;
    for (const InfoLog* record : records)
        list.append(recordObject(record));
    QJsonObject root;
    root.insert(QStringLiteral("format"), kFormat);
    root.insert(QStringLiteral("version"), 1);
    root.insert(QStringLiteral("name"), name);
    root.insert(QStringLiteral("totalDuration"), totalDuration);
    root.insert(QStringLiteral("records"), list);
    return QJsonDocument(root).toJson();
}

bool readRecords(const QString& path, QVariantMap* run, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    QJsonParseError parse;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parse);
    const QJsonObject root = document.object();
    // Text that fails to parse, or whose top level is not an object, leaves root empty, so the
    // format test would refuse it as well. The version number is written but not tested here.
    if (parse.error != QJsonParseError::NoError || root.value(QStringLiteral("format")).toString() != kFormat) {
        *error = QStringLiteral("it is not the log of a run");
        return false;
    }
    QVariantList slides;
    QVariantMap media;
    for (const QJsonValue& value : root.value(QStringLiteral("records")).toArray()) {
        const QVariantMap record = value.toObject().toVariantMap();
        // Source type 1 marks a slide record. Any other value, including a missing one read as 0,
        // goes to the media tracks.
        if (record.value(QStringLiteral("logSourceType")).toInt() == 1) {
            slides.append(record);
            continue;
        }
        // The object name is the track key, so records with the same name share a track, and those
        // without a name gather under an empty key.
        const QString track = record.value(QStringLiteral("referenceObjectName")).toString();
        QVariantList records = media.value(track).toList();
        records.append(record);
        media.insert(track, records);
    }
    // The stable sort keeps records with equal start times in the order the file has them.
    std::stable_sort(slides.begin(), slides.end(), startsEarlier);
    for (auto track = media.begin(); track != media.end(); ++track) {
        QVariantList records = track.value().toList();
        std::stable_sort(records.begin(), records.end(), startsEarlier);
        // toList gave a copy, so the sorted list has to be stored back through the iterator.
        track.value() = records;
    }
    // The caller's map is first touched here, after the checks have passed, so a failed read
    // leaves it as it was.
    run->clear();
    run->insert(QStringLiteral("name"), root.value(QStringLiteral("name")).toString());
    run->insert(QStringLiteral("totalDuration"), root.value(QStringLiteral("totalDuration")).toVariant().toLongLong());
    run->insert(QStringLiteral("slideList"), slides);
    run->insert(QStringLiteral("mediaList"), media);
    return true;
}

QString write(LogManager* logs, const QString& folder, const QString& base, QString* error)
{
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("the folder %1 cannot be made").arg(folder);
        return QString();
    }
    // Two runs started within one second keep both logs.
    QString name = base;
    // A name is taken when either its records or its report exists. With base "Demo" and
    // Demo_report.txt present, Demo_2 is tried next, then Demo_3, until neither file is found.
    for (int n = 2; QFile::exists(folder + QLatin1Char('/') + name + kRecordsSuffix)
                    || QFile::exists(folder + QLatin1Char('/') + name + kReportSuffix);
         ++n)
        name = base + QLatin1Char('_') + QString::number(n);
    const QString path = folder + QLatin1Char('/') + name;

    // The report first: when it cannot be written here, nothing is, and the caller tries
    // elsewhere.
    const QStringList report = logs->reportLines();
    if (!writeWholeFile(path + kReportSuffix, (report.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(), error))
        return QString();
    if (!writeWholeFile(path + kRecordsSuffix, recordsJson(logs->logElements(), logs->totalDuration(), name), error))
        return QString();
    // These report their own failures.
    logs->exportText(path + QStringLiteral(".xlsx"));
    // The path goes in without an ending because the export adds "_events.tsv" and "_events.json"
    // itself. Neither export's result changes what is returned: the run counts as saved once
    // report and records are written.
    logs->exportBidsEvents(path);
    return path + kRecordsSuffix;
}

} // namespace runlogfiles
