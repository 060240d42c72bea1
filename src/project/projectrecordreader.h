#pragma once

#include <QByteArray>
#include <QString>

class QIODevice;

// One record of a project file, as the reader hands it over.
struct ProjectRecord
{
    enum Kind { Saved, Exported, Project, Image, Audio, Text, Thumbnail };
    Kind kind = Saved;
    // The slide name of a thumbnail, or the file name line of a media record.
    QString name;
    QString originalFileName;
    QString md5;
    // The project XML, the thumbnail picture or the media file. A project XML cut short by the
    // end of the file is handed over as far as it goes, and the reading stops after it.
    QByteArray payload;
};

// Reads the records of a project file one after another. Project files travel between
// installations, so every count in them is checked against what the file still holds: a length
// that is negative, not a number or larger than the rest of the file stops the reading with a
// debug line, and nothing is allocated beyond the size of the file.
class ProjectRecordReader
{
public:
    explicit ProjectRecordReader(QIODevice* device);

    // The next record; false at the end of the file or where the reading had to stop.
    bool next(ProjectRecord* record);
    // True when the reading stopped on a damaged record rather than at the end, and why.
    bool stopped() const { return m_stopped; }
    QString reason() const { return m_reason; }

    // Record lines are written as UTF-8; older files hold Latin-1, which is taken whenever the
    // bytes are not valid UTF-8.
    static QString decodeText(const QByteArray& bytes);

private:
    bool readLine(QByteArray* line);
    bool readLength(const QByteArray& line, int prefixLength, qint64* length);
    bool readPayload(qint64 length, QByteArray* payload);
    bool stop(const QString& reason);
    qint64 remaining() const;

    QIODevice* m_device = nullptr;
    bool m_stopped = false;
    // The last length read named more bytes than the file still holds.
    bool m_cutShort = false;
    QString m_reason;
};
