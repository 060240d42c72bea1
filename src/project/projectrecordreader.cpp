/*
 * Splits a project file into records, one for each call of next(). A record starts with a line
 * known by its prefix; where that line or a following one names a length, readLength() checks it
 * against remaining() before readPayload() takes the bytes. Failures go through stop(), which
 * latches m_stopped, so later calls of next() return false without touching the device. The device
 * position is the only cursor, so nothing else may move it between calls.
 */
#include "project/projectrecordreader.h"

#include "util/logcategories.h"

#include <QDebug>
#include <QIODevice>
#include <QTextCodec>

namespace {

// Longer lines are read in pieces; the pieces are then skipped like any unknown line.
const qint64 kMaxLineLength = 64 * 1024;

bool startsWith(const QByteArray& line, const char* prefix)
{
    return line.startsWith(prefix);
}

// Takes off one "\n" at most; a "\r" before it stays part of the text.
QString lineText(QByteArray line)
{
    if (line.endsWith('\n'))
        line.chop(1);
    return ProjectRecordReader::decodeText(line);
}

} // namespace

ProjectRecordReader::ProjectRecordReader(QIODevice* device)
    : m_device(device)
{
}

QString ProjectRecordReader::decodeText(const QByteArray& bytes)
{
    QTextCodec::ConverterState state;
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    // invalidChars counts malformed sequences and remainingChars an unfinished one at the end. The
    // bytes 63 61 66 E9 end in the start of a longer sequence, so they are read as Latin-1 and
    // give "café".
    if (state.invalidChars > 0 || state.remainingChars > 0)
        return QString::fromLatin1(bytes);
    return text;
}

qint64 ProjectRecordReader::remaining() const
{
    // A sequential device has no size to compare with, so just the bytes already waiting count as
    // left.
    if (m_device->isSequential())
        return m_device->bytesAvailable();
    return m_device->size() - m_device->pos();
}

// Returns false in every case, so that callers can log, latch and leave with a single return
// statement.
bool ProjectRecordReader::stop(const QString& reason)
{
    qCDebug(logProject).noquote() << QStringLiteral("Project file damaged, reading stopped: ") + reason;
    m_stopped = true;
    m_reason = reason;
    return false;
}

bool ProjectRecordReader::readLine(QByteArray* line)
{
    if (m_device->atEnd())
        return false;
    *line = m_device->readLine(kMaxLineLength + 1);
    return !line->isEmpty();
}

bool ProjectRecordReader::readLength(const QByteArray& line, int prefixLength, qint64* length)
{
    bool ok = false;
    const QByteArray text = line.mid(prefixLength).trimmed();
    *length = text.toLongLong(&ok);
    if (!ok)
        return stop(QStringLiteral("\"%1\" is not a length").arg(lineText(line)));
    // Tells a length that is too large from one that is negative or not a number, which next()
    // needs for a cut project XML. With 120 bytes left, 500 sets it and -1 does not.
    m_cutShort = *length > remaining();
    if (*length < 0 || m_cutShort)
        return stop(QStringLiteral("length %1 of \"%2\" does not fit the %3 bytes left")
                        .arg(*length)
                        .arg(lineText(line.left(prefixLength)).trimmed())
                        .arg(remaining()));
    return true;
}

bool ProjectRecordReader::readPayload(qint64 length, QByteArray* payload)
{
    *payload = m_device->read(length);
    // The device can still deliver less than the length check promised, for instance on a read
    // error.
    if (payload->size() != length)
        return stop(QStringLiteral("payload of %1 bytes cut short").arg(length));
    return true;
}

bool ProjectRecordReader::next(ProjectRecord* record)
{
    if (m_stopped)
        return false;
    QByteArray line;
    // The record is emptied for each line read, so no field of an earlier record shows up in this
    // one.
    while (readLine(&line)) {
        *record = ProjectRecord();
        qint64 length = 0;
        if (startsWith(line, "saved")) {
            record->kind = ProjectRecord::Saved;
            return true;
        }
        if (startsWith(line, "exported")) {
            record->kind = ProjectRecord::Exported;
            return true;
        }
        if (startsWith(line, "Project ")) {
            record->kind = ProjectRecord::Project;
            if (readLength(line, 8, &length))
                return readPayload(length, &record->payload);
            // The slides before the cut are still there to be read.
            if (!m_cutShort)
                return false;
            // With "Project 500" and 120 bytes left, those 120 are handed over with true.
            // readLength() has already called stop(), so the next call returns false.
            record->payload = m_device->read(remaining());
            return true;
        }
        const bool image = startsWith(line, "Image ");
        const bool audio = startsWith(line, "Audio ");
        if (image || audio || startsWith(line, "Text ")) {
            record->kind = image ? ProjectRecord::Image : audio ? ProjectRecord::Audio : ProjectRecord::Text;
            // The length prefix is 6 characters for "Image " and "Audio " and 5 for "Text ".
            if (!readLength(line, image || audio ? 6 : 5, &length))
                return false;
            QByteArray fields[3];
            for (QByteArray& field : fields) {
                if (!readLine(&field))
                    return stop(QStringLiteral("media record cut short"));
            }
            record->name = lineText(fields[0]);
            record->originalFileName = lineText(fields[1]);
            record->md5 = lineText(fields[2]);
            // The three lines came after the length was checked.
            if (length > remaining())
                return stop(QStringLiteral("media payload of %1 bytes cut short").arg(length));
            return readPayload(length, &record->payload);
        }
        if (startsWith(line, "SlideName")) {
            record->kind = ProjectRecord::Thumbnail;
            // The line may lack the space when the name is empty, so 10 or 9 characters are cut
            // off.
            record->name = lineText(line.mid(startsWith(line, "SlideName ") ? 10 : 9));
            QByteArray thumbnail;
            if (!readLine(&thumbnail) || !startsWith(thumbnail, "Thumbnail "))
                return stop(QStringLiteral("slide %1 has no thumbnail line").arg(record->name));
            return readLength(thumbnail, 10, &length) && readPayload(length, &record->payload);
        }
        // Anything else, such as the line end after each payload, is passed over.
    }
    return false;
}
