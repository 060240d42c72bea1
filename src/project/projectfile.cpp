#include "app/applicationcore.h"

#include "crypto/qelucryptoutilities.h"
#include "crypto/slidefilekey.h"
#include "library/archivefiles.h"
#include "model/archiveaudio.h"
#include "model/archiveimage.h"
#include "model/archivetext.h"
#include "model/slide.h"
#include "project/projectfilewriter.h"
#include "project/projectrecordreader.h"
#include "project/projectxml.h"
#include "project/slidemedia.h"
#include "ui/timelineimageprovider.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QSet>

// Project files of the controller: new, save, open and the reading of the project XML.

namespace {

Slide* slideOf(const QVariant& v)
{
    return qobject_cast<Slide*>(v.value<QObject*>());
}

QSet<QString> md5sOf(const QList<QObject*>& items)
{
    QSet<QString> md5s;
    for (QObject* o : items) {
        if (auto* item = qobject_cast<GenericTaggableObject*>(o))
            md5s.insert(item->md5());
    }
    return md5s;
}

} // namespace

void ApplicationCore::newProject()
{
    deleteAllSlideList(&m_editingSlides);
    m_slideUnderEdit = nullptr;
    m_tempSlide->clear();
    emit editSlidesChanged(m_editingSlides);
    setCurrentProjectFile(QString());
    setProjectSaved(true);
    setCurrentProjectTRDuration(m_defaultDuration);
    setCurrentProjectIsExported(false);
}

void ApplicationCore::saveProject(QString name)
{
    const QString projectPath = name.isEmpty() ? m_currentProjectFile : name;
    if (QFileInfo(projectPath).suffix() == QLatin1String("ekpx")) {
        qDebug() << "File Exported";
        exportProject(projectPath);
        return;
    }
    if (projectPath.isEmpty()) {
        qWarning() << "Cannot save the project: no file name given";
        setProjectSaved(false);
        return;
    }
    const QString filePath = ProjectFileWriter::filePath(projectPath, QStringLiteral("kpx"));
    const ProjectSnapshot snapshot =
        projectSnapshot(m_editingSlides, projectPath, m_currentProjectTRDuration, m_imagesArchivePath);
    QString error;
    const bool written =
        ProjectFileWriter::write(filePath, snapshot, false, projectThumbnails(m_imageProvider), &error);
    if (!written) {
        qWarning().noquote() << QStringLiteral("Cannot save the project to %1: %2").arg(filePath, error);
        setProjectSaved(false);
        return;
    }
    setProjectSaved(true);
    setCurrentProjectFile(projectPath);
}

void ApplicationCore::openProject(QString path)
{
    qDebug().noquote() << QStringLiteral("Open project ") + path;
    startProjectTask([this, path] {
        setLoading(true);
        emit signalDeleteAllArrayVariant(&m_editingSlides);

        QString tempFolders[3];
        QSet<QString> knownMd5s[3];
        runOnGuiThread([&] {
            m_slideUnderEdit = nullptr;
            emit editSlidesChanged(m_editingSlides);
            setCurrentProjectTRDuration(m_defaultDuration);
            tempFolders[0] = m_tempImagesArchivePath;
            tempFolders[1] = m_tempAudioArchivePath;
            tempFolders[2] = m_tempTextArchivePath;
            knownMd5s[0] = md5sOf(m_archiveImages);
            knownMd5s[1] = md5sOf(m_archiveAudio);
            knownMd5s[2] = md5sOf(m_archiveText);
        });

        const QString localPath = localArchivePath(path);
        QFile file(localPath);
        QByteArray xml;
        bool exportedHeader = false;
        bool allMediaKnown = true;
        if (!file.open(QIODevice::ReadOnly))
            qDebug().noquote() << QStringLiteral("Cannot open project ") + localPath;
        ProjectRecordReader reader(&file);
        ProjectRecord record;
        while (file.isOpen() && reader.next(&record)) {
            switch (record.kind) {
            case ProjectRecord::Saved:
            case ProjectRecord::Exported:
                exportedHeader = record.kind == ProjectRecord::Exported;
                runOnGuiThread([&] { setCurrentProjectIsExported(exportedHeader); });
                break;
            case ProjectRecord::Project:
                xml = record.payload;
                break;
            case ProjectRecord::Thumbnail:
                m_imageProvider->insertBytes(record.name, record.payload);
                break;
            case ProjectRecord::Image:
            case ProjectRecord::Audio:
            case ProjectRecord::Text: {
                const int kind = record.kind == ProjectRecord::Image ? 0 : record.kind == ProjectRecord::Audio ? 1 : 2;
                if (!knownMd5s[kind].contains(record.md5))
                    allMediaKnown = false;
                // The name comes from another installation: it may only name a file inside the
                // temporary folder.
                if (!ProjectRecordReader::isPlainFileName(record.name)) {
                    qDebug().noquote() << QStringLiteral("Refusing the media file name \"%1\" of the project").arg(record.name);
                    break;
                }
                const QString target = tempFolders[kind] + QLatin1Char('/') + record.name;
                QFile out(target);
                if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                    break;
                out.write(record.payload);
                out.close();
                GenericTaggableObject* item = nullptr;
                if (kind == 0)
                    item = emit signalAddImageToTempArchive(target);
                else if (kind == 1)
                    item = emit signalAddAudioToTempArchive(target);
                else
                    item = emit signalAddTextToTempArchive(target);
                if (item) {
                    runOnGuiThread([&] {
                        item->setName(record.name);
                        item->setMd5(record.md5);
                        item->setOriginalFileName(record.originalFileName);
                    });
                }
                break;
            }
            }
        }
        file.close();

        const bool projectExported = exportedHeader && !allMediaKnown;
        const bool templatesMissing =
            emit signalReadProjectFromXml(ProjectRecordReader::decodeText(xml), projectExported, true);

        runOnGuiThread([&] {
            setCurrentProjectIsExported(templatesMissing || projectExported);
            if (!m_currentProjectIsExported) {
                for (const QVariant& v : qAsConst(m_editingSlides)) {
                    if (Slide* slide = slideOf(v))
                        reportMissingMedia(slide);
                }
            }
            setProjectSaved(true);
            setCurrentProjectFile(localPath);
            emit tempArchiveImagesChanged(m_tempArchiveImages);
            emit tempArchiveAudioChanged(m_tempArchiveAudio);
            emit tempArchiveTextChanged(m_tempArchiveText);
        });
        setLoading(false);
    });
}

bool ApplicationCore::readProjectFromXml(QString projectXml, bool projectExported, bool crypted)
{
    const ProjectXmlContent content = ProjectXml::read(projectXml);
    if (content.hasTrTime)
        setCurrentProjectTRDuration(content.trTime);

    QSet<QString> templateNames;
    for (QObject* o : qAsConst(m_templateSlides)) {
        if (auto* entry = qobject_cast<GenericTaggableObject*>(o))
            templateNames.insert(entry->name());
    }
    bool allTemplatesFound = true;
    for (const ProjectXmlSlide& entry : content.slides) {
        const QString code =
            crypted ? QeluCryptoUtilities::instance()->simpleDeCryptString(entry.code, kSlideFileKey) : entry.code;
        if (code.isEmpty()) {
            qDebug().noquote() << QStringLiteral("ERROR READING SLIDE ") + entry.fileName;
            continue;
        }
        Slide* slide = m_slideCreator.slideFromDocument(code, projectExported);
        if (!slide) {
            qDebug().noquote() << QStringLiteral("Slide %1 of the project refused").arg(entry.name);
            continue;
        }
        slide->setName(entry.name);
        slide->setOriginalFileName(entry.fileName);
        m_editingSlides.append(QVariant::fromValue(slide));
        emit addedSlide(slide->qmlCode());
        if (!templateNames.contains(entry.fileName))
            allTemplatesFound = false;
    }
    emit editSlidesChanged(m_editingSlides);
    if (!content.error.isEmpty())
        qDebug().noquote() << QStringLiteral("ERROR PARSING XML ") + content.error;
    return !allTemplatesFound;
}

void ApplicationCore::setCurrentProjectFile(QString value)
{
    if (m_currentProjectFile == value)
        return;
    m_currentProjectFile = value;
    emit currentProjectFileChanged(m_currentProjectFile);
}

void ApplicationCore::setProjectSaved(bool value)
{
    if (m_projectSaved == value)
        return;
    m_projectSaved = value;
    emit projectSavedChanged(m_projectSaved);
}

void ApplicationCore::setCurrentProjectIsExported(bool value)
{
    if (m_currentProjectIsExported == value)
        return;
    m_currentProjectIsExported = value;
    emit currentProjectIsExportedChanged(m_currentProjectIsExported);
}
