/*
 * Hands a workbook to a Python script held in a string and turns the JSON it prints into Qt values
 * that a caller can compare. The script resolves shared and inline strings to their text and puts
 * '#' before the value of any other cell, so the number 5 reads "#5" and the text 5 reads "5".
 * readWorkbook runs the script and copies its answer into a Workbook.
 */
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QStringList>
#include <QtDebug>

// Spreadsheets the program writes, read back by an independent reader.
namespace vorelian_test {

// Reads a workbook with nothing but Python's standard library: sheet names, column rules
// and the cell texts of one sheet (the first unless told) placed by their cell references.
inline const char* const XlsxReader = R"PY(
import json, re, sys, zipfile, xml.etree.ElementTree as ET
ns = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}
z = zipfile.ZipFile(sys.argv[1])
book = ET.fromstring(z.read('xl/workbook.xml'))
names = [s.get('name') for s in book.find('m:sheets', ns)]
shared = []
if 'xl/sharedStrings.xml' in z.namelist():
    for si in ET.fromstring(z.read('xl/sharedStrings.xml')).findall('m:si', ns):
        shared.append(''.join(t.text or '' for t in si.iter('{%s}t' % ns['m'])))
sheet = ET.fromstring(z.read('xl/worksheets/sheet%s.xml' % sys.argv[2]))
cols = [[int(c.get('min')), int(c.get('max')), float(c.get('width'))] for c in sheet.iter('{%s}col' % ns['m'])]
rows = []
for row in sheet.iter('{%s}row' % ns['m']):
    cells = {}
    for c in row.findall('m:c', ns):
        letters = re.match('[A-Z]+', c.get('r')).group(0)
        col = 0
        for ch in letters:
            col = col * 26 + ord(ch) - 64
        if c.get('t') == 's':
            text = shared[int(c.find('m:v', ns).text)]
        elif c.get('t') == 'inlineStr':
            text = ''.join(t.text or '' for t in c.iter('{%s}t' % ns['m']))
        else:
            text = '#' + (c.find('m:v', ns).text if c.find('m:v', ns) is not None else '')
        cells[col] = text
    width = max(cells) if cells else 0
    rows.append([cells.get(i, None) for i in range(1, width + 1)])
print(json.dumps({'sheets': names, 'cols': cols, 'rows': rows}))
)PY";

struct Workbook
{
    QStringList sheets;
    // One array per rule: first column, last column and width, with columns counted from 1.
    QJsonArray cols;
    // Index 0 of a row is column A, and a row ends at its last cell present, so lengths differ.
    // Rows missing from the sheet's XML are not filled in.
    QList<QStringList> rows;
    // Tells a failed read from an empty sheet.
    bool ok = false;
};

// sheet is the number in the worksheet's file name inside the archive, not a position in sheets.
inline Workbook readWorkbook(const QString& path, int sheet = 1)
{
    Workbook book;
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(XlsxReader), path, QString::number(sheet)});
    // An interpreter that is missing or too slow fails the first test; a Python exception, such as
    // an unknown sheet number, fails the second.
    if (!python.waitForFinished(30000) || python.exitCode() != 0) {
        qWarning() << python.readAllStandardError();
        return book;
    }
    const QJsonObject root = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    for (const QJsonValue& name : root.value(QStringLiteral("sheets")).toArray())
        book.sheets.append(name.toString());
    book.cols = root.value(QStringLiteral("cols")).toArray();
    for (const QJsonValue& row : root.value(QStringLiteral("rows")).toArray()) {
        QStringList texts;
        // A gap arrives as JSON null and gets a marker, which keeps it apart from an empty text:
        // A1 and C1 alone give three entries.
        for (const QJsonValue& cell : row.toArray())
            texts.append(cell.isNull() ? QStringLiteral("<none>") : cell.toString());
        book.rows.append(texts);
    }
    book.ok = true;
    return book;
}

} // namespace vorelian_test
