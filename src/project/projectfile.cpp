/*
 * Starts, saves and opens projects, and turns a project description into timeline slides. An open
 * runs as a project task: it empties the timeline, walks through the records of the file, unpacks
 * media into the temporary folders, deciphers the slide code and builds the slides in short turns
 * on the GUI thread. What it learns on the way about unknown media and absent library slides
 * decides at the end whether the project counts as exported. readProjectFromXml goes from
 * description to slides in one call, without records or media.
 */
#include "app/applicationcore.h"

#include "crypto/qelucryptoutilities.h"
#include "crypto/slidefilekey.h"
#include "io/savefile.h"
#include "model/archiveaudio.h"
#include "model/archiveimage.h"
#include "model/archivetext.h"
#include "model/slide.h"
#include "project/projectfilewriter.h"
#include "project/projectrecordreader.h"
#include "project/projectxml.h"
#include "project/slidemedia.h"
#include "slides/slidecreator.h"
#include "ui/timelineimageprovider.h"
#include "util/filenames.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSet>

// Project files of the controller: new, save, open and the reading of the project XML.

namespace {

// Null when the variant holds no QObject or one of another type, so callers test the result.
Slide* slideOf(const QVariant& v)
{
    return qobject_cast<Slide*>(v.value<QObject*>());
}

// Passes over objects of other types, and items sharing an md5 count once. The result is a
// separate set, which the worker can search without touching the archive lists.
QSet<QString> md5sOf(const QList<QObject*>& items)
{
    QSet<QString> md5s;
    for (QObject* o : items) {
        if (auto* item = qobject_cast<GenericTaggableObject*>(o))
            md5s.insert(item->md5());
    }
    return md5s;
}

// Slides built in one turn of the GUI thread's event loop while a project opens: few enough,
// and within a short time, that the window keeps answering between turns.
constexpr int kSlidesPerTurn = 8;
constexpr int kTurnMilliseconds = 40;

} // namespace

void ApplicationCore::newProject()
{
    deleteAllSlideList(&m_editingSlides);
    // Dropped before editSlidesChanged goes out, so that no listener meets a pointer into the
    // emptied timeline.
    m_slideUnderEdit = nullptr;
    m_tempSlide->clear();
    emit editSlidesChanged(m_editingSlides);
    setCurrentProjectFile(QString());
    setProjectSaved(true);
    setCurrentProjectTRDuration(defaultDuration());
    setCurrentProjectIsExported(false);
}

// An empty name means the current project file; any other name becomes the current file once it is
// written. For an ekpx path, true only says that the export was started, since its outcome is
// known later, in the task.
bool ApplicationCore::saveProject(QString name)
{
    const QString projectPath = name.isEmpty() ? m_currentProjectFile : name;
    if (QFileInfo(projectPath).suffix() == QLatin1String("ekpx")) {
        qDebug() << "File Exported";
        exportProject(projectPath);
        return true;
    }
    // Reached when a project without a file is saved without a name. Nothing is written, and the
    // project is marked unsaved.
    if (projectPath.isEmpty()) {
        reportFailure(QStringLiteral("Cannot save the project: no file name given"));
        setProjectSaved(false);
        return false;
    }
    const QString filePath = ProjectFileWriter::filePath(projectPath, QStringLiteral("kpx"));
    const ProjectSnapshot snapshot =
        projectSnapshot(m_editingSlides, projectPath, currentProjectTRDuration(), imagesArchivePath());
    QString error;
    const bool written =
        ProjectFileWriter::write(filePath, snapshot, false, projectThumbnails(m_imageProvider.get()), &error);
    // A failed write marks the project unsaved even if it counted as saved before, and the current
    // file name stays as it was.
    if (!written) {
        reportFailure(QStringLiteral("Cannot save the project to %1: %2").arg(filePath, error));
        setProjectSaved(false);
        return false;
    }
    setProjectSaved(true);
    // The file as written, never the dialog's "file:///" address: the window title shows it.
    setCurrentProjectFile(filePath);
    return true;
}

// The ":/" prefix leads into Qt's resource system, which QFile reads like a file on disk.
const QString ApplicationCore::demoProjectPath = QStringLiteral(":/demo/VorelianDemo.ekpx");

void ApplicationCore::openProject(QString path)
{
    qDebug().noquote() << QStringLiteral("Open project ") + path;
    startProjectTask([this, path] { readProjectFile(path, true); });
}

void ApplicationCore::openDemoProject()
{
    qDebug().noquote() << QStringLiteral("Open project ") + demoProjectPath;
    // Passing false keeps the resource path from becoming the current project file. A later save
    // without a name then stops at the empty path instead of aiming at the resource.
    startProjectTask([this] { readProjectFile(demoProjectPath, false); });
}

// Runs on the task's thread and steps over to the GUI thread for timeline and project state. The
// order matters: the archive's md5s must be there before the media records are compared with them,
// and projectExported must be settled before the first slide is built, because slideFromDocument
// takes it.
void ApplicationCore::readProjectFile(const QString& path, bool named)
{
    // A project opened at start (command line, demo) must not race the start-up, which sets
    // the temporary folders, empties them and loads the archives it compares against.
    m_initFuture.waitForFinished();
    setLoading(true);

    // Both arrays share one index: 0 for images, 1 for audio, 2 for texts, the same numbers that
    // kind takes in the record loop.
    QString tempFolders[3];
    QSet<QString> knownMd5s[3];
    // One step on the GUI thread: nothing there may see the old timeline deleted while the
    // editor still points into it.
    runOnGuiThread([&] {
        deleteAllSlideList(&m_editingSlides);
        m_slideUnderEdit = nullptr;
        emit editSlidesChanged(m_editingSlides);
        setCurrentProjectTRDuration(defaultDuration());
        // Copied out here so that the worker can go on without reading members that belong to the
        // GUI thread.
        tempFolders[0] = tempImagesArchivePath();
        tempFolders[1] = tempAudioArchivePath();
        tempFolders[2] = tempTextArchivePath();
        knownMd5s[0] = md5sOf(m_archiveImages);
        knownMd5s[1] = md5sOf(m_archiveAudio);
        knownMd5s[2] = md5sOf(m_archiveText);
    });

    const QString localPath = localPathOf(path);
    QFile file(localPath);
    QByteArray xml;
    bool exportedHeader = false;
    bool allMediaKnown = true;
    int mediaNotUnpacked = 0;
    if (!file.open(QIODevice::ReadOnly))
        reportFailure(QStringLiteral("Cannot open the project %1: %2").arg(localPath, file.errorString()));
    ProjectRecordReader reader(&file);
    ProjectRecord record;
    // The same record object is filled again on each round, so the description is copied out of
    // it. A break inside the switch ends only the handling of one record: a refused medium does
    // not stop the reading.
    while (file.isOpen() && reader.next(&record)) {
        switch (record.kind) {
        case ProjectRecord::Saved:
        case ProjectRecord::Exported:
            exportedHeader = record.kind == ProjectRecord::Exported;
            // A provisional value while the file loads; the last GUI step sets the final one.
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
            // One unknown md5 is enough: with nine of ten media in the archive, allMediaKnown
            // still ends up false. The check comes before the name is judged, so a refused medium
            // counts too.
            if (!knownMd5s[kind].contains(record.md5))
                allMediaKnown = false;
            // The name comes from another installation: it may only name a file inside the
            // temporary folder.
            if (!isPlainFileName(record.name)) {
                qDebug().noquote() << QStringLiteral("Refusing the media file name \"%1\" of the project").arg(record.name);
                ++mediaNotUnpacked;
                break;
            }
            const QString target = tempFolders[kind] + QLatin1Char('/') + record.name;
            if (!writeWholeFile(target, record.payload)) {
                ++mediaNotUnpacked;
                break;
            }
            // The return value of an emitted signal comes from the connected slot and is null when
            // none is connected, hence the test before item is used.
            GenericTaggableObject* item = nullptr;
            if (kind == 0)
                item = emit signalAddImageToTempArchive(target);
            else if (kind == 1)
                item = emit signalAddAudioToTempArchive(target);
            else
                item = emit signalAddTextToTempArchive(target);
            if (item) {
                // The signal passes only the target path; the md5 and the original file name come
                // from the record and have to be added here.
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
    // Kept before close() makes isOpen() false. The summary of an incomplete open below is meant
    // for files that did open, as the others have been reported already.
    const bool opened = file.isOpen();
    file.close();

    // An exported file whose media are all in the archive is treated like an ordinary project. A
    // file without media records leaves allMediaKnown true and ends the same way.
    const bool projectExported = exportedHeader && !allMediaKnown;
    // The XML is parsed and the slide code deciphered here; only what creates model objects
    // runs on the GUI thread, a few slides per turn of its event loop, so that the window
    // stays responsive (under the busy cover) while a large project opens.
    ProjectXmlContent content = ProjectXml::read(ProjectRecordReader::decodeText(xml));
    // Replaced in place, so appendProjectSlide receives deciphered code; an entry whose code is
    // empty by then counts as refused.
    for (ProjectXmlSlide& entry : content.slides)
        entry.code = QeluCryptoUtilities::instance()->simpleDeCryptString(entry.code, kSlideFileKey);
    QSet<QString> templateNames;
    runOnGuiThread([&] {
        applyProjectTrTime(content.hasTrTime, content.trTime, content.trTimeText);
        templateNames = templateSlideNames();
    });
    ProjectSlidesRead read;
    // The index moves on inside the turn, by at least one, because the do loop builds a slide
    // before it looks at the clock; that is why the outer loop ends. With 20 slides built quickly,
    // the turns stop at 8, 16 and 20. If the first slide takes 50 ms, its turn ends after that one
    // slide.
    for (int next = 0; next < content.slides.size();) {
        runOnGuiThread([&] {
            QElapsedTimer turn;
            turn.start();
            const int end = qMin(content.slides.size(), next + kSlidesPerTurn);
            do {
                appendProjectSlide(content.slides.at(next), projectExported, templateNames, &read);
                ++next;
            } while (next < end && turn.elapsed() < kTurnMilliseconds);
        });
    }
    // The list signal goes out once after all turns, while addedSlide has announced the slides one
    // by one.
    runOnGuiThread([&] {
        emit editSlidesChanged(m_editingSlides);
        if (!content.error.isEmpty())
            qDebug().noquote() << QStringLiteral("ERROR PARSING XML ") + content.error;
    });
    const bool templatesMissing = !read.allTemplatesFound;

    // With 2 of 12 slides refused and 3 media left out, the report lists "2 of its 12 slides could
    // not be read; 3 of its media files could not be unpacked".
    if (opened) {
        QStringList problems;
        if (read.refused > 0)
            problems.append(QStringLiteral("%1 of its %2 slides could not be read").arg(read.refused).arg(content.slides.size()));
        if (mediaNotUnpacked > 0)
            problems.append(QStringLiteral("%1 of its media files could not be unpacked").arg(mediaNotUnpacked));
        if (!content.error.isEmpty())
            problems.append(QStringLiteral("its description is damaged (%1)").arg(content.error));
        if (!problems.isEmpty())
            reportFailure(QStringLiteral("The project %1 was opened incompletely: %2.")
                              .arg(localPath, problems.join(QStringLiteral("; "))));
    }

    runOnGuiThread([&] {
        // One slide absent from the library is enough to mark the project as exported, even when
        // the file has an ordinary header.
        setCurrentProjectIsExported(templatesMissing || projectExported);
        // The setter has just stored the final value, so this test sees it. Media are checked only
        // for a project that relies on the archive rather than on the temporary folders.
        if (!m_currentProjectIsExported) {
            for (const QVariant& v : qAsConst(m_editingSlides)) {
                if (Slide* slide = slideOf(v))
                    reportMissingMedia(slide);
            }
        }
        setProjectSaved(true);
        setCurrentProjectFile(named ? localPath : QString());
        emit tempArchiveImagesChanged(m_tempArchiveImages);
        emit tempArchiveAudioChanged(m_tempArchiveAudio);
        emit tempArchiveTextChanged(m_tempArchiveText);
    });
    setLoading(false);
}

// Reads the live library list, so the open calls it through runOnGuiThread, once for all slides.
QSet<QString> ApplicationCore::templateSlideNames() const
{
    QSet<QString> names;
    for (QObject* o : qAsConst(m_templateSlides)) {
        if (auto* entry = qobject_cast<GenericTaggableObject*>(o))
            names.insert(entry->name());
    }
    return names;
}

void ApplicationCore::applyProjectTrTime(bool hasTrTime, int trTime, const QString& text)
{
    // Without a TR in the description the present duration stays, which an open has already set
    // back to the default.
    if (!hasTrTime)
        return;
    // A value above zero is taken as it is, so 2000 is set directly. Zero or less leads to the
    // warning, which quotes the text passed along with it.
    if (trTime > 0) {
        setCurrentProjectTRDuration(trTime);
        return;
    }
    qWarning().noquote() << QStringLiteral("The project's TR duration \"%1\" is not between %2 and %3 ms; the default of %4 ms is used.")
                                .arg(text)
                                .arg(ProjectXml::kMinTrTime)
                                .arg(ProjectXml::kMaxTrTime)
                                .arg(defaultDuration());
    setCurrentProjectTRDuration(defaultDuration());
}

// Belongs on the GUI thread, as it creates a model object and extends the timeline. A refused
// entry adds nothing to the timeline and only raises the count, so later slides move up by one
// place.
void ApplicationCore::appendProjectSlide(const ProjectXmlSlide& entry, bool projectExported,
                                         const QSet<QString>& templateNames, ProjectSlidesRead* read)
{
    if (entry.code.isEmpty()) {
        qDebug().noquote() << QStringLiteral("ERROR READING SLIDE ") + entry.fileName;
        ++read->refused;
        return;
    }
    Slide* slide = m_slideCreator->slideFromDocument(entry.code, projectExported);
    if (!slide) {
        qDebug().noquote() << QStringLiteral("Slide %1 of the project refused").arg(entry.name);
        ++read->refused;
        return;
    }
    // Both names are set before the slide is appended and announced, so that listeners find them
    // in place.
    slide->setName(entry.name);
    slide->setOriginalFileName(entry.fileName);
    m_editingSlides.append(QVariant::fromValue(slide));
    emit addedSlide(slide->qmlCode());
    // The library is searched by fileName, not by the name shown: a slide named "Part 2" with the
    // file name "Rest" is found when the library holds "Rest".
    if (!templateNames.contains(entry.fileName))
        read->allTemplatesFound = false;
}

// Appends to the timeline without emptying it first, all on the calling thread. Refused slides do
// not influence the result, because they leave appendProjectSlide before the library check.
bool ApplicationCore::readProjectFromXml(QString projectXml, bool projectExported, bool crypted)
{
    ProjectXmlContent content = ProjectXml::read(projectXml);
    applyProjectTrTime(content.hasTrTime, content.trTime, content.trTimeText);
    const QSet<QString> templateNames = templateSlideNames();
    ProjectSlidesRead read;
    for (ProjectXmlSlide& entry : content.slides) {
        if (crypted)
            entry.code = QeluCryptoUtilities::instance()->simpleDeCryptString(entry.code, kSlideFileKey);
        appendProjectSlide(entry, projectExported, templateNames, &read);
    }
    emit editSlidesChanged(m_editingSlides);
    if (!content.error.isEmpty())
        qDebug().noquote() << QStringLiteral("ERROR PARSING XML ") + content.error;
    return !read.allTemplatesFound;
}

void ApplicationCore::setCurrentProjectFile(QString value)
{
    if (m_currentProjectFile == value)
        return;
    // Stored before the signal goes out, so a listener that reads the property back gets the new
    // value. The two setters below work the same way.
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
