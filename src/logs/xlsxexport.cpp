/*
 * Turns timing records into rows of text and writes those rows as an .xlsx workbook. headerTexts
 * and rowTexts supply the title and cells of the "Log" sheet, and writeLogSheet takes finished
 * rows, so it needs no live records. The workbook is first built in a temporary folder with
 * libxlsxwriter, then read back and handed to writeWholeFile, which puts it at the chosen path. A
 * failure at any of these steps comes back as false, with a reason if the caller asked for one.
 */
#include "logs/xlsxexport.h"

#include "io/savefile.h"
#include "logs/scannerpulses.h"
#include "model/genericobject.h"
#include "model/infolog.h"
#include "model/slide.h"
#include "util/logcategories.h"

#include <QDebug>
#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

namespace xlsxexport {

// These 16 titles match the cells of rowTexts by position alone. A column added or moved here
// needs the same change there, and a new count also changes the column range set in buildWorkbook.
QStringList headerTexts()
{
    return {QStringLiteral("Index"), QStringLiteral("Type"), QStringLiteral("Task"),
            QStringLiteral("Name"), QStringLiteral("Start_Time"), QStringLiteral("End_Time"),
            QStringLiteral("Delta_Time"), QStringLiteral("Effective_Start_Time"),
            QStringLiteral("Effective_End_Time"), QStringLiteral("Effective_Delta_Time"),
            QStringLiteral("Loc_Start_Time"), QStringLiteral("Loc_End_Time"),
            QStringLiteral("Loc_Eff_Start_Time"), QStringLiteral("Loc_Eff_End_Time"),
            QStringLiteral("Shown"), QStringLiteral("First_Frame")};
}

// Three kinds of record are told apart: responses (source type 2), records with a source element,
// and the rest, which are listed as "Unknown" under their reference name. The task cell stays
// empty for an element without a slide and for an unknown record.
QStringList rowTexts(const InfoLog& record, int index)
{
    QString type;
    QString task;
    QString name;
    if (record.logSourceType() == 2) {
        type = QStringLiteral("Input");
        task = QStringLiteral("-");
        // The friendly name is preferred for a response; the reference name stands in when there
        // is none.
        name = record.extraData().value(QStringLiteral("friendlyName")).toString();
        if (name.isEmpty())
            name = record.referenceObjectName();
    } else if (const GenericObject* element = record.sourceElement()) {
        type = element->typeName();
        if (const Slide* slide = element->referenceSlide())
            task = slide->originalFileName();
        name = element->originalFileName();
    } else {
        type = QStringLiteral("Unknown");
        name = record.referenceObjectName();
    }
    auto number = [](qint64 value) { return QString::number(value); };
    // Whether the participant saw (or heard) it: where nothing measured it, nothing is said.
    QString shown = QStringLiteral("-");
    // The never-shown mark is tested before the time, so it wins whatever effective start the
    // record holds. A negative effective start without that mark leaves the dash.
    if (record.neverShown())
        shown = QStringLiteral("not shown");
    else if (record.effectiveStartTime() >= 0)
        shown = QStringLiteral("yes");
    // The index is padded on the left with spaces to eight characters, so 42 becomes six spaces
    // and "42".
    return {QStringLiteral("%1").arg(index, 8), type, task, name,
            number(record.startTime()), number(record.endTime()), number(record.deltaTime()),
            number(record.effectiveStartTime()), number(record.effectiveEndTime()),
            number(record.effectiveDeltaTime()), number(record.localStartTime()),
            number(record.localEndTime()), number(record.localEffectiveStartTime()),
            number(record.localEffectiveEndTime()), shown, number(record.effectiveStartFrame())};
}

namespace {

// Builds the workbook at a scratch path; libxlsxwriter only writes whole files by name.
bool buildWorkbook(const QString& scratchPath, const QList<QStringList>& rows, const QList<QStringList>& pulseRows,
                   const QStringList& notes)
{
    // The library takes the file name as bytes, so the path is put in the encoding the system uses
    // for file names.
    const QByteArray fileName = QFile::encodeName(scratchPath);
    lxw_workbook* workbook = workbook_new(fileName.constData());
    if (!workbook)
        return false;
    qCDebug(logFiles).noquote() << QStringLiteral("1");
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Log");
    // Columns 0 to 15 are the 16 columns of headerTexts. A sheet that could not be added makes ok
    // false here, which keeps the null pointer from being used below.
    bool ok = sheet && worksheet_set_column(sheet, 0, 15, 20, nullptr) == LXW_NO_ERROR;
    qCDebug(logFiles).noquote() << QStringLiteral("2");

    qCDebug(logFiles).noquote() << QStringLiteral("Adding Header to XLSX");
    // Shares ok with the code around it: the first cell that fails stops this row, and the later
    // rows and sheets are skipped. No early return is taken, because the workbook must still reach
    // workbook_close.
    auto writeRow = [&](lxw_worksheet* target, lxw_row_t row, const QStringList& texts) {
        for (int column = 0; ok && column < texts.size(); ++column) {
            // libxlsxwriter takes UTF-8, so every script survives.
            const QByteArray text = texts.at(column).toUtf8();
            ok = worksheet_write_string(target, row, lxw_col_t(column), text.constData(), nullptr)
                 == LXW_NO_ERROR;
        }
    };
    writeRow(sheet, 0, headerTexts());
    // Row 0 holds the titles, so entry i lands in row i + 1; the pulse and note sheets do the
    // same.
    for (int i = 0; ok && i < rows.size(); ++i)
        writeRow(sheet, lxw_row_t(i + 1), rows.at(i));

    if (ok && !pulseRows.isEmpty()) {
        lxw_worksheet* pulses = workbook_add_worksheet(workbook, "Pulses");
        // Columns 0 to 3 are the four of scannerpulses::sheetHeader.
        ok = pulses && worksheet_set_column(pulses, 0, 3, 14, nullptr) == LXW_NO_ERROR;
        if (ok)
            writeRow(pulses, 0, scannerpulses::sheetHeader());
        for (int i = 0; ok && i < pulseRows.size(); ++i)
            writeRow(pulses, lxw_row_t(i + 1), pulseRows.at(i));
    }

    if (ok && !notes.isEmpty()) {
        lxw_worksheet* sheetOfNotes = workbook_add_worksheet(workbook, "Notes");
        ok = sheetOfNotes && worksheet_set_column(sheetOfNotes, 0, 0, 100, nullptr) == LXW_NO_ERROR;
        if (ok)
            writeRow(sheetOfNotes, 0, {QStringLiteral("Note")});
        for (int i = 0; ok && i < notes.size(); ++i)
            writeRow(sheetOfNotes, lxw_row_t(i + 1), {notes.at(i)});
    }

    // Closing writes the file and frees the workbook whatever happened before.
    const bool saved = workbook_close(workbook) == LXW_NO_ERROR;
    // Both results count: closing can succeed for a workbook in which a cell or sheet failed
    // earlier, and such an incomplete file must not be passed on.
    return ok && saved;
}

} // namespace

bool writeLogSheet(const QString& path, const QList<QStringList>& rows, QString* error,
                   const QList<QStringList>& pulseRows, const QStringList& notes)
{
    // Stores the reason if the caller gave a place for it and returns false, so a failing step can
    // leave in one statement.
    auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no file name"));
    // The folder and the workbook in it are deleted when this object goes out of scope, on success
    // and failure alike. The bytes therefore have to be read before the function returns.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return fail(QStringLiteral("no temporary folder"));
    const QString scratchPath = scratch.filePath(QStringLiteral("log.xlsx"));
    if (!buildWorkbook(scratchPath, rows, pulseRows, notes))
        return fail(QStringLiteral("the workbook could not be built"));

    QFile built(scratchPath);
    if (!built.open(QIODevice::ReadOnly))
        return fail(built.errorString());
    // Written beside the target and renamed into place only when complete, so a failed export
    // leaves no half-written workbook behind and an existing one as it was.
    return writeWholeFile(path, built.readAll(), error);
}

} // namespace xlsxexport
