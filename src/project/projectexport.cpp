/*
 * Writes the open project as an exported file and brings the media and slides of such a project
 * into the archive and the library. Both methods hand their work to startProjectTask and come back
 * through runOnGuiThread to read folders, emit list signals and set project state. The export
 * works from a snapshot taken beforehand, the import from the temporary folders and then from the
 * timeline. The exported mark goes away only when nothing failed.
 */
#include "app/applicationcore.h"

#include "model/slide.h"
#include "project/projectfilewriter.h"
#include "project/slidemedia.h"
#include "ui/timelineimageprovider.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

// Exported projects and the import of their media.

namespace {

// Looks in the folder itself, not in its subfolders. A missing folder gives an empty list, just
// like one without a match, so the import then has nothing to store for that kind.
QList<QUrl> filesIn(const QString& folder, const QStringList& patterns)
{
    QList<QUrl> urls;
    const QFileInfoList files = QDir(folder).entryInfoList(patterns, QDir::Files);
    for (const QFileInfo& file : files)
        urls.append(QUrl::fromLocalFile(file.absoluteFilePath()));
    return urls;
}

} // namespace

void ApplicationCore::exportProject(QString name)
{
    const QString filePath = ProjectFileWriter::filePath(name, QStringLiteral("ekpx"));
    // Taken here, on the GUI thread, so that the task never reads the live slides.
    const ProjectSnapshot snapshot =
        projectSnapshot(m_editingSlides, name, currentProjectTRDuration(), imagesArchivePath());
    const auto thumbnails = projectThumbnails(m_imageProvider.get());
    // The path, the snapshot and the thumbnail source are captured by value, because the task can
    // outlive this call.
    startProjectTask([this, filePath, snapshot, thumbnails] {
        setLoading(true);
        QString error;
        const bool written = ProjectFileWriter::write(filePath, snapshot, true, thumbnails, &error);
        // The new file becomes the current one only after a successful write; a failure leaves the
        // previous name in place.
        if (written)
            runOnGuiThread([&] { setCurrentProjectFile(filePath); });
        else
            reportFailure(QStringLiteral("Cannot export the project to %1: %2").arg(filePath, error));
        setLoading(false);
    });
}

void ApplicationCore::importTempArchive()
{
    startProjectTask([this] {
        setLoading(true);
        QString images;
        QString audio;
        QString texts;
        // Fills locals of the task by reference, so this step must have finished before filesIn
        // uses them.
        runOnGuiThread([&] {
            images = tempImagesArchivePath();
            audio = tempAudioArchivePath();
            texts = tempTextArchivePath();
        });

        // Each kind keeps the same order: store the files, announce the temporary list, reload the
        // archive. The reload comes last so that it can find what was just stored. A failure only
        // adds names to the list, and the next kind still gets its turn.
        QStringList failed = importMedia(MediaKind::Image, filesIn(images, {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"),
                                                                          QStringLiteral("*.png"), QStringLiteral("*.bmp")}));
        runOnGuiThread([this] { emit tempArchiveImagesChanged(m_tempArchiveImages); });
        loadImageArchive();

        failed += importMedia(MediaKind::Audio, filesIn(audio, {QStringLiteral("*.mp3"), QStringLiteral("*.wav")}));
        runOnGuiThread([this] { emit tempArchiveAudioChanged(m_tempArchiveAudio); });
        loadAudioArchive();

        const QList<QUrl> textFiles = filesIn(texts, {QStringLiteral("*.txt")});
        qDebug() << " FOUND TEXT " << textFiles;
        failed += importMedia(MediaKind::Text, textFiles);
        runOnGuiThread([this] { emit tempArchiveTextChanged(m_tempArchiveText); });
        loadTextArchive();

        // Runs even when media failed, so that a single report can name both.
        const QStringList failedSlides = importTimelineSlides();

        if (failed.isEmpty() && failedSlides.isEmpty()) {
            runOnGuiThread([this] {
                for (const QVariant& v : qAsConst(m_editingSlides)) {
                    if (auto* slide = qobject_cast<Slide*>(v.value<QObject*>()))
                        slide->setArchiveResourceForAll(true);
                }
                setCurrentProjectIsExported(false);
            });
        } else {
            // The slides keep showing the media of the temporary archive, and the project stays
            // marked as exported, so that the import can be tried again.
            QStringList problems;
            if (!failed.isEmpty())
                problems.append(QStringLiteral("media files %1").arg(failed.join(QStringLiteral(", "))));
            if (!failedSlides.isEmpty())
                problems.append(QStringLiteral("slides %1").arg(failedSlides.join(QStringLiteral(", "))));
            // With a.png, b.mp3 and the slide Intro failed, the middle part reads "media files
            // a.png, b.mp3 and slides Intro".
            reportFailure(QStringLiteral("Cannot import the project's %1 into the archive.")
                              .arg(problems.join(QStringLiteral(" and "))));
        }
        setLoading(false);
    });
}
