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
        projectSnapshot(m_editingSlides, name, m_currentProjectTRDuration, m_imagesArchivePath);
    const auto thumbnails = projectThumbnails(m_imageProvider);
    startProjectTask([this, filePath, snapshot, thumbnails] {
        setLoading(true);
        QString error;
        const bool written = ProjectFileWriter::write(filePath, snapshot, true, thumbnails, &error);
        if (written)
            runOnGuiThread([&] { setCurrentProjectFile(filePath); });
        else
            qWarning().noquote() << QStringLiteral("Cannot export the project to %1: %2").arg(filePath, error);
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
        runOnGuiThread([&] {
            images = m_tempImagesArchivePath;
            audio = m_tempAudioArchivePath;
            texts = m_tempTextArchivePath;
        });

        importImages(filesIn(images, {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.png"),
                                      QStringLiteral("*.bmp")}));
        runOnGuiThread([this] { emit tempArchiveImagesChanged(m_tempArchiveImages); });
        loadImageArchive();

        importAudio(filesIn(audio, {QStringLiteral("*.mp3"), QStringLiteral("*.wav")}));
        runOnGuiThread([this] { emit tempArchiveAudioChanged(m_tempArchiveAudio); });
        loadAudioArchive();

        const QList<QUrl> textFiles = filesIn(texts, {QStringLiteral("*.txt")});
        qDebug() << " FOUND TEXT " << textFiles;
        importText(textFiles);
        runOnGuiThread([this] { emit tempArchiveTextChanged(m_tempArchiveText); });
        loadTextArchive();

        importTimelineSlides();

        runOnGuiThread([this] {
            for (const QVariant& v : qAsConst(m_editingSlides)) {
                if (auto* slide = qobject_cast<Slide*>(v.value<QObject*>()))
                    slide->setArchiveResourceForAll(true);
            }
            setCurrentProjectIsExported(false);
        });
        setLoading(false);
    });
}
