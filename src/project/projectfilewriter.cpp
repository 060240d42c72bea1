/*
 * Turns a project snapshot into a project file. The file holds the kind, the description, a
 * thumbnail record per slide and, for an export, the media that pass the archive check. Names,
 * code and media lists come from the snapshot, while the media content is read from disk just
 * before its record is written. The output goes through QSaveFile, so an abandoned write leaves
 * the earlier file in place.
 */
#include "project/projectfilewriter.h"

#include "crypto/qelucryptoutilities.h"
#include "crypto/slidefilekey.h"
#include "io/savefile.h"
#include "project/projectrecordwriter.h"
#include "project/projectxml.h"
#include "util/filenames.h"
#include "util/logcategories.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

namespace {

bool isResource(const QString& path)
{
    return path.startsWith(QLatin1String("qrc:"));
}

// Whether path names a file directly inside one of folders.
bool inArchive(const QString& path, const QStringList& folders)
{
    // Only the parent folder is compared: with the archive /data/images, /data/images/a.png passes
    // and /data/images/old/b.png does not.
    const QString folder = QFileInfo(path).absolutePath();
    for (const QString& archive : folders) {
        // An empty entry is skipped because QDir takes an empty path as the current directory,
        // whose files would then pass.
        if (!archive.isEmpty() && QDir(archive).absolutePath() == folder)
            return true;
    }
    return false;
}

} // namespace

QString ProjectFileWriter::filePath(const QString& projectPath, const QString& suffix)
{
    QString path = localPathOf(projectPath);
    // Only the last suffix counts, and it is never replaced: show.kpx asked for as ekpx becomes
    // show.kpx.ekpx.
    if (QFileInfo(path).suffix() != suffix)
        path += QLatin1Char('.') + suffix;
    return path;
}

QByteArray ProjectFileWriter::projectXml(const ProjectSnapshot& snapshot)
{
    QeluCryptoUtilities* cipher = QeluCryptoUtilities::instance();
    QList<ProjectXmlSlide> slides;
    slides.reserve(snapshot.slides.size());
    // The key must be the one the open deciphers with; changing it on one side alone would make
    // the slide code unreadable.
    for (const ProjectSlideSnapshot& slide : snapshot.slides)
        slides.append({slide.name, slide.originalFileName, cipher->simpleCryptString(slide.qmlCode, kSlideFileKey)});
    return ProjectXml::write(snapshot.projectName, snapshot.trTime, slides);
}

QList<ProjectMedia> ProjectFileWriter::exportedMedia(const ProjectSnapshot& snapshot)
{
    QList<ProjectMedia> media;
    // Holds element paths only. A picture that is the background of two slides is listed twice,
    // and once more if it is also an element.
    QSet<QString> handled;
    for (const ProjectSlideSnapshot& slide : snapshot.slides) {
        for (const ProjectMedia& background : slide.background) {
            if (!isResource(background.path))
                media.append(background);
        }
        for (const ProjectMedia& element : slide.elements) {
            if (isResource(element.path) || handled.contains(element.path))
                continue;
            handled.insert(element.path);
            media.append(element);
        }
    }
    return media;
}

bool ProjectFileWriter::write(const QString& filePath, const ProjectSnapshot& snapshot, bool exported,
                              const std::function<QByteArray(const QString&)>& thumbnail, QString* error)
{
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    ProjectRecordWriter records(&file);
    records.writeKind(exported);
    records.writeProject(projectXml(snapshot));
    // Without a thumbnail function the picture is empty, but the slide still gets its record.
    for (const ProjectSlideSnapshot& slide : snapshot.slides)
        records.writeThumbnail(slide.name, thumbnail ? thumbnail(slide.name) : QByteArray());
    if (exported) {
        for (const ProjectMedia& medium : exportedMedia(snapshot)) {
            const QString path = localPathOf(medium.path);
            if (medium.kind == ProjectRecord::Text)
                qCDebug(logProject).noquote() << QStringLiteral("exportText, path: ") + path;
            // A project travels to other people: nothing but the archive's own files goes with it.
            if (!inArchive(path, snapshot.mediaFolders)) {
                qCDebug(logProject).noquote() << QStringLiteral("Not exporting %1: it is not a file of the archive").arg(path);
                continue;
            }
            // A medium that cannot be read is left out; the rest of the project still goes.
            QFile source(path);
            if (!source.open(QIODevice::ReadOnly))
                continue;
            // Read whole before writeMedia is called, so a read that fails midway leaves no
            // partial record behind.
            const QByteArray content = source.readAll();
            if (source.error() != QFileDevice::NoError)
                continue;
            records.writeMedia(medium.kind, QFileInfo(path).fileName(), medium.originalFileName, medium.md5, content);
        }
    }
    // Asked once, after the last record; cancelWriting then keeps the target from being replaced.
    if (!records.ok()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return commitSaveFile(file, error);
}
