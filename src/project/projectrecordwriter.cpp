/*
 * Writes the record layout that ProjectRecordReader reads: a line with a prefix, then the byte
 * count and payload where the record has them. Everything passes through write(), which keeps the
 * result in m_ok, so a caller can write all records and ask ok() once at the end.
 */
#include "project/projectrecordwriter.h"

#include <QIODevice>

ProjectRecordWriter::ProjectRecordWriter(QIODevice* device)
    : m_device(device)
{
}

void ProjectRecordWriter::write(const QByteArray& bytes)
{
    // After the first short write nothing more is sent, so no later record lands behind a broken
    // one.
    if (m_ok && m_device->write(bytes) != bytes.size())
        m_ok = false;
}

void ProjectRecordWriter::writeLine(const QString& text)
{
    // A line break inside a name would split the record; it cannot come from a file name.
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    write(line.toUtf8() + '\n');
}

void ProjectRecordWriter::writeKind(bool exported)
{
    write(exported ? QByteArrayLiteral("exported\n") : QByteArrayLiteral("saved\n"));
}

void ProjectRecordWriter::writeProject(const QByteArray& xml)
{
    write("Project " + QByteArray::number(xml.size()) + '\n');
    write(xml);
    write("\n");
}

void ProjectRecordWriter::writeThumbnail(const QString& slideName, const QByteArray& png)
{
    writeLine(QStringLiteral("SlideName ") + slideName);
    write("Thumbnail " + QByteArray::number(png.size()) + '\n');
    write(png);
    write("\n");
}

void ProjectRecordWriter::writeMedia(ProjectRecord::Kind kind, const QString& fileName,
                                     const QString& originalFileName, const QString& md5,
                                     const QByteArray& content)
{
    const char* prefix = kind == ProjectRecord::Image ? "Image " : kind == ProjectRecord::Audio ? "Audio " : "Text ";
    // The count covers the content alone, not the three text lines between it and the payload. The
    // reader relies on that order.
    write(prefix + QByteArray::number(content.size()) + '\n');
    writeLine(fileName);
    writeLine(originalFileName);
    writeLine(md5);
    write(content);
    write("\n");
}
