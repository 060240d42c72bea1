#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

class InfoLog;
class LogManager;

// The files every run leaves behind, so that no run's log depends on someone exporting it
// before the next run: the text report, the spreadsheet, the BIDS events and the records in a
// form the log window reads back ("<base>_log.json"). They go into a folder of runs beside
// the project, or in the application's data folder for a project without a file.
namespace runlogfiles {

// The folder of runs: "Runs" beside the project file, or in dataFolder without one.
QString folder(const QString& projectFile, const QString& dataFolder);

// "<project>_<yyyy-MM-dd_HH-mm-ss>", "Untitled" for a project without a file, with "_preview"
// for a preview.
QString baseName(const QString& projectFile, const QDateTime& started, bool preview);

// The records as "<base>_log.json" holds them.
QByteArray recordsJson(const QList<InfoLog*>& records, qint64 totalDuration, const QString& name);

// A run read back from its "_log.json" in the log window's form: "name", "totalDuration",
// "slideList" (the slide records by start time) and "mediaList" (track name to its records by
// start time), each record a map of the timing record's properties. False, with the reason,
// when the file cannot be read or is not a run's log.
bool readRecords(const QString& path, QVariantMap* run, QString* error);

// Writes the last run of logs into folder under base (a number is added when a run of that
// name is there already); the path of its "_log.json", or empty with the reason in error when
// the folder cannot take it.
QString write(LogManager* logs, const QString& folder, const QString& base, QString* error);

} // namespace runlogfiles
