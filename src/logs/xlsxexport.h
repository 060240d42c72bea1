#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class InfoLog;

// The spreadsheet form of the timing log, apart from the log manager so that each piece
// can be checked on its own.
namespace xlsxexport {

// The column titles of the "Log" sheet: the 14 times and names, then whether the record was
// shown ("yes", "not shown", or "-" where nothing measured it) and its first frame.
QStringList headerTexts();

// The cell texts of a media or response record at position index of the log.
QStringList rowTexts(const InfoLog& record, int index);

// Writes a workbook with the sheet "Log", the header row and rows, all as text cells, and
// when the run logged scanner pulses a second sheet "Pulses" with their rows, and when the run
// has notes on how it was run (emulated pulses, a lost serial port) a sheet "Notes".
// The file appears at path complete or not at all; an existing file is replaced only on
// success. error receives why it failed.
bool writeLogSheet(const QString& path, const QList<QStringList>& rows, QString* error = nullptr,
                   const QList<QStringList>& pulseRows = {}, const QStringList& notes = {});

} // namespace xlsxexport
