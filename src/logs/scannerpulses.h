#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

// One trigger from the scanner (a start-key press or a serial trigger's byte during a run), or one the application
// delivered itself in place of a scanner.
struct ScannerPulse
{
    // 1 for the first pulse of the run, counting in time order.
    int number = 0;
    // Milliseconds on the run clock: 0 is the moment the first slide was shown, so the
    // pulse that released the run and those of the dummy scans come out negative.
    qint64 time = 0;
    bool emulated = false;
    // Read from a serial trigger rather than typed as the start key.
    bool serial = false;
};

// The checks and texts of a run's pulses, apart from the log manager so that each can be
// checked on its own.
namespace scannerpulses {

// Numbers the pulses 1, 2, ... in time order (a real press and an emulated pulse may
// have arrived out of order across threads).
QVector<ScannerPulse> numbered(QVector<ScannerPulse> pulses);

// What the pulses tell against the project's TR: each interval over 1.5 TR is a missed
// pulse; the mean of the other intervals must lie within 1 % of the TR.
QStringList warnings(const QVector<ScannerPulse>& pulses, int trMs);

// Milliseconds since the previous pulse; -1 for the first.
qint64 interval(const QVector<ScannerPulse>& pulses, int index);

// The texts of the "Pulses" sheet: title row, then one row per pulse.
QStringList sheetHeader();
QList<QStringList> sheetRows(const QVector<ScannerPulse>& pulses);
// Where a pulse came from: "scanner" (the start key), "serial" or "emulated".
QString source(const ScannerPulse& pulse);

} // namespace scannerpulses
