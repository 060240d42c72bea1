#pragma once

#include "project/projectrecordreader.h"

#include <QByteArray>
#include <QString>

class QIODevice;

// Writes the records of a project file: byte counts in decimal, lines ended by "\n", no
// end-of-line translation. Text lines are UTF-8, so names that are not plain ASCII come back
// unchanged, while a pure ASCII name gives the same bytes as ever.
class ProjectRecordWriter
{
public:
    explicit ProjectRecordWriter(QIODevice* device);

    void writeKind(bool exported);
    void writeProject(const QByteArray& xml);
    void writeThumbnail(const QString& slideName, const QByteArray& png);
    // kind is Image, Audio or Text.
    void writeMedia(ProjectRecord::Kind kind, const QString& fileName, const QString& originalFileName,
                    const QString& md5, const QByteArray& content);

    // False once any write fell short.
    bool ok() const { return m_ok; }

private:
    void write(const QByteArray& bytes);
    void writeLine(const QString& text);

    QIODevice* m_device = nullptr;
    bool m_ok = true;
};
