#pragma once

#include "logs/scannerpulses.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class InfoLog;

// The timing log as a BIDS events file pair ("<name>_events.tsv" and its JSON sidecar),
// the form fMRI analysis pipelines read. Onsets count in seconds from the run's first
// scanner pulse.
namespace bidsevents {

// The columns of the events file, in order.
QStringList columns();

// One row per presented slide and element and per response, in order of onset. Onsets
// and durations come from the effective times where the display reported them, else from
// the planned ones.
QList<QStringList> rows(const QList<InfoLog*>& records, const QVector<ScannerPulse>& pulses);

// The tab-separated file: the column titles, then the rows, in UTF-8.
QByteArray tsv(const QList<QStringList>& rows);
// The sidecar describing every column.
QByteArray sidecar();

// The path both files share for the address chosen in a save dialog ("file:///" removed,
// a typed "_events.tsv", "_events.json", ".tsv" or ".json" taken off): the files are this
// plus "_events.tsv" and "_events.json".
QString basePath(const QString& address);

// Writes both files, or neither changes; false, with the file that failed and why in error.
bool write(const QString& address, const QList<InfoLog*>& records, const QVector<ScannerPulse>& pulses,
           QString* error = nullptr);

} // namespace bidsevents
