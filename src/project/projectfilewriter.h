#pragma once

#include "project/projectrecordreader.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// A medium a slide shows, as an export writes it.
struct ProjectMedia
{
    ProjectRecord::Kind kind = ProjectRecord::Image;
    // Where the file is read from (a path or "file:///" address).
    QString path;
    QString originalFileName;
    QString md5;
};

// One timeline slide as a project file needs it, taken on the GUI thread so that the writing
// may run anywhere.
struct ProjectSlideSnapshot
{
    QString name;
    QString originalFileName;
    QString qmlCode;
    // The slide's background picture when it has one outside the resources.
    QList<ProjectMedia> background;
    // The media elements inside its containers, in order.
    QList<ProjectMedia> elements;
};

struct ProjectSnapshot
{
    // The project path as passed to the save; the XML keeps it.
    QString projectName;
    int trTime = 0;
    QList<ProjectSlideSnapshot> slides;
    // The archive folders: an export takes only files directly inside one of them.
    QStringList mediaFolders;
};

// Writes a whole project file. The file is written beside its target and renamed over it
// only when complete, so a failed save never destroys the previous file.
class ProjectFileWriter
{
public:
    // thumbnail gives the encoded picture of a slide name; exported adds the media records.
    static bool write(const QString& filePath, const ProjectSnapshot& snapshot, bool exported,
                      const std::function<QByteArray(const QString&)>& thumbnail, QString* error = nullptr);
    // The media records an export writes, in order: each slide's background, then its element
    // media, element media once per path; resource media never.
    static QList<ProjectMedia> exportedMedia(const ProjectSnapshot& snapshot);
    // The file a project path names: "file:///" addresses become local paths, and "." and
    // suffix are appended when the path has another suffix.
    static QString filePath(const QString& projectPath, const QString& suffix);
    // The project XML with the slide code ciphered under the slide-file key.
    static QByteArray projectXml(const ProjectSnapshot& snapshot);
};
