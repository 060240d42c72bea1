/*
 * Imports, loads, lists and deletes the images, sounds and texts of the media archive. The methods
 * for one kind are mostly thin fronts for a common one, which gets its lists, folder and index
 * file from mediaArchive. An import stores files under their digest, indexes them in one batch and
 * then creates items; a load rebuilds the items from the index. An item may sit in a main and a
 * temporary list at once, so its destruction is tracked: its entries turn null immediately and are
 * dropped later. File work runs on the calling thread, while import and load touch lists and items
 * on the GUI thread.
 */
#include "app/applicationcore.h"

#include "library/archivefiles.h"
#include "library/archiveindex.h"
#include "library/tagfilter.h"
#include "model/archiveaudio.h"
#include "model/archiveimage.h"
#include "model/archivetext.h"
#include "util/filenames.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QThread>

// Media archive operations of the controller.

namespace {

GenericTaggableObject* taggable(QObject* o)
{
    return qobject_cast<GenericTaggableObject*>(o);
}

// Works on its own copy. The getters need it because a destroyed item leaves a null in the member
// list until compactArchiveLists has run.
QList<QObject*> withoutNulls(QList<QObject*> list)
{
    list.removeAll(nullptr);
    return list;
}

bool readWholeFile(const QString& path, QByteArray* content)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    *content = file.readAll();
    return file.error() == QFileDevice::NoError;
}

// Compares pointers, not what the items hold, and tells the setters whether there is a change to
// announce.
bool replaceList(QList<QObject*>& member, const QList<QObject*>& value)
{
    if (member == value)
        return false;
    member = value;
    return true;
}

} // namespace

// ---- Lists ------------------------------------------------------------------------------------

QList<QObject*> ApplicationCore::archiveImages() const
{
    return filterByTags(withoutNulls(m_archiveImages), m_currentMediaFilter);
}

QList<QObject*> ApplicationCore::archiveAudio() const
{
    return filterByTags(withoutNulls(m_archiveAudio), m_currentMediaFilter);
}

QList<QObject*> ApplicationCore::archiveText() const
{
    return filterByTags(withoutNulls(m_archiveText), m_currentMediaFilter);
}

// The signal carries the whole list, while archiveImages() returns only the items that pass the
// current tag filter. The audio and text setters work alike.
void ApplicationCore::setArchiveImages(QList<QObject*> archiveImages)
{
    if (replaceList(m_archiveImages, archiveImages))
        emit archiveImagesChanged(m_archiveImages);
}

void ApplicationCore::setArchiveAudio(QList<QObject*> archiveAudio)
{
    if (replaceList(m_archiveAudio, archiveAudio))
        emit archiveAudioChanged(m_archiveAudio);
}

void ApplicationCore::setArchiveText(QList<QObject*> archiveText)
{
    if (replaceList(m_archiveText, archiveText))
        emit archiveTextChanged(m_archiveText);
}

void ApplicationCore::setTempArchiveImages(QList<QObject*> tempArchiveImages)
{
    if (replaceList(m_tempArchiveImages, tempArchiveImages))
        emit tempArchiveImagesChanged(m_tempArchiveImages);
}

void ApplicationCore::setTempArchiveAudio(QList<QObject*> tempArchiveAudio)
{
    if (replaceList(m_tempArchiveAudio, tempArchiveAudio))
        emit tempArchiveAudioChanged(m_tempArchiveAudio);
}

void ApplicationCore::setTempArchiveText(QList<QObject*> tempArchiveText)
{
    if (replaceList(m_tempArchiveText, tempArchiveText))
        emit tempArchiveTextChanged(m_tempArchiveText);
}

// The result points at the member lists themselves, so a change made through it changes the
// controller. Text leaves the switch and is served by the last return, which gives every path a
// value.
ApplicationCore::MediaArchive ApplicationCore::mediaArchive(MediaKind kind)
{
    switch (kind) {
    case MediaKind::Image:
        return {&m_archiveImages, &m_tempArchiveImages, imagesArchivePath(),
                imagesArchivePath() + QStringLiteral("/imageArchive.ini")};
    case MediaKind::Audio:
        return {&m_archiveAudio, &m_tempArchiveAudio, audioArchivePath(),
                audioArchivePath() + QStringLiteral("/audioArchive.ini")};
    case MediaKind::Text:
        break;
    }
    return {&m_archiveText, &m_tempArchiveText, textArchivePath(),
            textArchivePath() + QStringLiteral("/textArchive.ini")};
}

// Emits without comparing, because callers have changed the list or its items in place and no
// setter would notice.
void ApplicationCore::emitArchiveChanged(MediaKind kind)
{
    switch (kind) {
    case MediaKind::Image:
        emit archiveImagesChanged(m_archiveImages);
        break;
    case MediaKind::Audio:
        emit archiveAudioChanged(m_archiveAudio);
        break;
    case MediaKind::Text:
        emit archiveTextChanged(m_archiveText);
        break;
    }
}

void ApplicationCore::emitTempArchiveChanged(MediaKind kind)
{
    switch (kind) {
    case MediaKind::Image:
        emit tempArchiveImagesChanged(m_tempArchiveImages);
        break;
    case MediaKind::Audio:
        emit tempArchiveAudioChanged(m_tempArchiveAudio);
        break;
    case MediaKind::Text:
        emit tempArchiveTextChanged(m_tempArchiveText);
        break;
    }
}

// ---- Ownership of items shared by a main and a temporary list --------------------------------

void ApplicationCore::trackArchiveItem(QObject* item)
{
    // The direct connection runs the handler while the item is being destroyed; a queued one would
    // leave a dangling pointer in the lists meanwhile. By then only the QObject part is left, so
    // the pointer serves for comparison alone.
    connect(item, &QObject::destroyed, this, [this](QObject* gone) { forgetArchiveItem(gone); },
            Qt::DirectConnection);
}

void ApplicationCore::forgetArchiveItem(QObject* item)
{
    // All six lists are searched to their end, since one item can be in a main and a temporary
    // list, or several times in one.
    bool forgotten = false;
    for (QList<QObject*>* list : {&m_archiveImages, &m_archiveAudio, &m_archiveText,
                                  &m_tempArchiveImages, &m_tempArchiveAudio, &m_tempArchiveText}) {
        // Nulled in place rather than removed: the list may be the one deleteAllArray walks.
        for (int i = 0; i < list->size(); ++i) {
            if (list->at(i) == item) {
                (*list)[i] = nullptr;
                forgotten = true;
            }
        }
    }
    // One queued call serves a whole run of deletions: destroying 50 items in a loop sets 50
    // entries to null but posts a single compaction, which runs after the loop has finished.
    if (forgotten && !m_archiveCompactionPending) {
        m_archiveCompactionPending = true;
        QMetaObject::invokeMethod(this, [this] { compactArchiveLists(); }, Qt::QueuedConnection);
    }
}

void ApplicationCore::compactArchiveLists()
{
    // Cleared before any signal goes out, so an item destroyed by a handler can queue another
    // pass.
    m_archiveCompactionPending = false;
    for (MediaKind kind : {MediaKind::Image, MediaKind::Audio, MediaKind::Text}) {
        const MediaArchive a = mediaArchive(kind);
        // Only lists that really held nulls are announced. A queued pass that follows a direct
        // call therefore does nothing if no item died in between.
        if (a.items->removeAll(nullptr) > 0)
            emitArchiveChanged(kind);
        if (a.tempItems->removeAll(nullptr) > 0)
            emitTempArchiveChanged(kind);
    }
}

void ApplicationCore::deleteTempArchiveList(QList<QObject*>* tempList)
{
    // The list is emptied before the first delete, so nobody reaches a dying item through it, and
    // the handler that each delete triggers finds nothing here to null.
    const QList<QObject*> items = *tempList;
    tempList->clear();
    QSet<QObject*> deleted;
    for (QObject* item : items) {
        // Items also held by a main list belong to the archive and survive. The set catches an
        // item listed twice: after the first delete its address is only compared, never followed.
        if (!item || deleted.contains(item) || m_archiveImages.contains(item) || m_archiveAudio.contains(item)
            || m_archiveText.contains(item))
            continue;
        deleted.insert(item);
        delete item;
    }
}

// ---- Item creation ----------------------------------------------------------------------------

QObject* ApplicationCore::createArchiveItem(MediaKind kind, const QString& path)
{
    // The new item gets the controller as parent and is tracked, but it joins no list; that is
    // left to the caller.
    GenericTaggableObject* item = nullptr;
    switch (kind) {
    case MediaKind::Image:
        item = new ArchiveImage(this);
        break;
    case MediaKind::Audio:
        item = new ArchiveAudio(this);
        break;
    case MediaKind::Text:
        item = new ArchiveText(this);
        break;
    }
    // Resource paths are kept as they are, and the name is what follows the last slash:
    // "qrc:/img/a.png" is named "a.png". Other paths become absolute local ones.
    if (!path.contains(QLatin1String("qrc:"))) {
        const QFileInfo info(localPathOf(path));
        item->setName(info.fileName());
        item->setSourcePath(info.absoluteFilePath());
    } else {
        item->setSourcePath(path);
        item->setName(path.section(QLatin1Char('/'), -1));
    }
    trackArchiveItem(item);
    return item;
}

ArchiveImage* ApplicationCore::addImageToArchive(QString imagePath)
{
    // The cast holds because the kind passed here decides which class is created. The list grows
    // without a signal, so a batch can be announced once at its end.
    auto* item = static_cast<ArchiveImage*>(createArchiveItem(MediaKind::Image, imagePath));
    m_archiveImages.append(item);
    return item;
}

ArchiveAudio* ApplicationCore::addAudioToArchive(QString audioPath)
{
    auto* item = static_cast<ArchiveAudio*>(createArchiveItem(MediaKind::Audio, audioPath));
    m_archiveAudio.append(item);
    return item;
}

ArchiveText* ApplicationCore::addTextToArchive(QString textPath)
{
    auto* item = static_cast<ArchiveText*>(createArchiveItem(MediaKind::Text, textPath));
    m_archiveText.append(item);
    return item;
}

// Creates the item on the controller's thread. From another thread the item comes back as the
// signal's return value, so the connected slot must have run before emit returns; callers check
// for null.
QObject* ApplicationCore::requestArchiveItem(MediaKind kind, const QString& path)
{
    const bool here = QThread::currentThread() == thread();
    switch (kind) {
    case MediaKind::Image:
        return here ? addImageToArchive(path) : emit signalAddImageToArchive(path);
    case MediaKind::Audio:
        return here ? addAudioToArchive(path) : emit signalAddAudioToArchive(path);
    case MediaKind::Text:
        break;
    }
    return here ? addTextToArchive(path) : emit signalAddTextToArchive(path);
}

// Puts an item into the temporary list, preferring one the archive already has with the same
// bytes. Such an item is then shared by both lists.
QObject* ApplicationCore::addToTempArchive(MediaKind kind, const QString& path)
{
    const MediaArchive a = mediaArchive(kind);
    QObject* item = nullptr;
    if (path.contains(QLatin1String("qrc:"))) {
        item = createArchiveItem(kind, path);
    } else {
        const QString local = localPathOf(path);
        QByteArray content;
        // An unreadable file gives null and leaves the temporary list as it was.
        if (!readWholeFile(local, &content))
            return nullptr;
        const QString digest = archiveDigest(content);
        if (kind == MediaKind::Text)
            qDebug().noquote() << QStringLiteral("TEMP FILE : ") + QString::fromUtf8(content);
        qDebug().noquote() << QStringLiteral("TEMP MD5 ") + digest;
        // Stored files are read and hashed one by one until the first match, so the cost grows
        // with the archive. Names play no part, and an item whose file cannot be read is passed
        // over.
        for (QObject* candidate : qAsConst(*a.items)) {
            GenericTaggableObject* stored = taggable(candidate);
            if (!stored)
                continue;
            qDebug().noquote() << QStringLiteral("CHECK ") + stored->sourcePath();
            QByteArray storedContent;
            if (!readWholeFile(localPathOf(stored->sourcePath()), &storedContent))
                continue;
            const QString storedDigest = archiveDigest(storedContent);
            qDebug().noquote() << QStringLiteral("ARCHIVE MD5 ") + storedDigest;
            if (storedDigest == digest) {
                item = candidate;
                break;
            }
        }
        if (!item)
            item = createArchiveItem(kind, local);
    }
    // A shared item is added as well; deleteTempArchiveList spares it because the main list holds
    // it.
    a.tempItems->append(item);
    return item;
}

ArchiveImage* ApplicationCore::addImageToTempArchive(QString imagePath)
{
    return static_cast<ArchiveImage*>(addToTempArchive(MediaKind::Image, imagePath));
}

ArchiveAudio* ApplicationCore::addAudioToTempArchive(QString audioPath)
{
    return static_cast<ArchiveAudio*>(addToTempArchive(MediaKind::Audio, audioPath));
}

ArchiveText* ApplicationCore::addTextToTempArchive(QString textPath)
{
    return static_cast<ArchiveText*>(addToTempArchive(MediaKind::Text, textPath));
}

// ---- Import -----------------------------------------------------------------------------------

bool ApplicationCore::importImages(QList<QUrl> p)
{
    return importMediaReported(MediaKind::Image, p);
}

bool ApplicationCore::importAudio(QList<QUrl> paths)
{
    return importMediaReported(MediaKind::Audio, paths);
}

bool ApplicationCore::importText(QList<QUrl> paths)
{
    return importMediaReported(MediaKind::Text, paths);
}

// Returns true when no file failed. Files that importMedia passes over, such as those the archive
// already holds, do not count as failures.
bool ApplicationCore::importMediaReported(MediaKind kind, const QList<QUrl>& urls)
{
    const QStringList failed = importMedia(kind, urls);
    if (failed.isEmpty())
        return true;
    QString folder;
    // Import may run on a worker, so the folder is fetched on the GUI thread.
    runOnGuiThread([&] { folder = mediaArchive(kind).folder; });
    reportFailure(QStringLiteral("Cannot import %1 of %2 files into %3: %4.")
                      .arg(failed.size())
                      .arg(urls.size())
                      .arg(folder, failed.join(QStringLiteral(", "))));
    return false;
}

QStringList ApplicationCore::importMedia(MediaKind kind, const QList<QUrl>& urls)
{
    // The project import calls this from a worker: controller state is read and items are
    // created and filled on the GUI thread.
    MediaArchive a;
    // Digests and names are copied out as plain strings, so the loop below never touches an item
    // from a worker.
    QList<QPair<QString, QString>> tempNames;
    runOnGuiThread([&] {
        a = mediaArchive(kind);
        for (QObject* o : qAsConst(*a.tempItems)) {
            if (GenericTaggableObject* t = taggable(o))
                tempNames.append({t->md5(), t->originalFileName()});
        }
    });

    struct Published
    {
        ArchiveIndexEntry entry;
        QString digest;
        QString destination;
        QString sourceName;
    };
    QList<Published> published;
    QStringList failed;
    // Empty when the folder does not exist, in which case the comparison below is left out.
    const QString archiveFolder = QDir(a.folder).canonicalPath();
    for (const QUrl& url : urls) {
        const QString path = localArchivePath(url);
        const QFileInfo info(path);
        // Folders, missing paths and files lying directly in the archive folder are skipped
        // without being reported.
        if (!info.isFile() || (!archiveFolder.isEmpty() && info.canonicalPath() == archiveFolder))
            continue;
        QByteArray content;
        if (!readWholeFile(path, &content)) {
            failed.append(info.fileName());
            continue;
        }
        QString staged;
        const QString digest = hashWhileStaging(a.folder, path, content, &staged);
        const QString stored = storedArchiveName(digest, info.fileName());

        // A file unpacked from an exported project keeps the name it had in that project.
        QString recorded = info.fileName();
        // Content decides the match, not the file name; if several temporary items share the
        // digest, the last one gives the name.
        for (const auto& temp : qAsConst(tempNames)) {
            if (temp.first == digest)
                recorded = temp.second;
        }

        const QString destination = a.folder + QLatin1Char('/') + stored;
        if (kind == MediaKind::Text)
            qDebug().noquote() << QStringLiteral("COPY ") + path + QStringLiteral(" TO ") + destination;
        if (staged.isEmpty()) {
            failed.append(info.fileName());
            continue;
        }
        // A file the archive holds already is no failure.
        const bool known = QFileInfo::exists(destination);
        // The existence test had to come before this call to tell a duplicate from a failed
        // rename. If one batch holds the same content twice with the same suffix, the second copy
        // finds the first in place and is passed over quietly.
        if (!publishStagedFile(staged, destination)) {
            if (!known)
                failed.append(info.fileName());
            continue;
        }
        published.append({{stored, recorded, {kAllTag}}, digest, destination, info.fileName()});
    }
    // The list is announced even though nothing was added, as in every other way out of this
    // method.
    if (published.isEmpty()) {
        runOnGuiThread([&] { emitArchiveChanged(kind); });
        return failed;
    }

    // One index update for the whole batch; a file the index cannot name leaves the archive.
    QString error;
    const bool indexed = updateArchiveIndex(
        a.indexFile,
        [&](QSettings& index) {
            for (const Published& p : qAsConst(published))
                writeArchiveIndexEntry(index, p.entry);
        },
        &error);
    // No items exist yet at this point, so removing the published files undoes the whole batch.
    // This is why the items are created only after the index has been written.
    if (!indexed) {
        qWarning().noquote() << QStringLiteral("Cannot write the index %1: %2").arg(a.indexFile, error);
        for (const Published& p : qAsConst(published)) {
            QFile::remove(p.destination);
            failed.append(p.sourceName);
        }
        runOnGuiThread([&] { emitArchiveChanged(kind); });
        return failed;
    }
    for (const Published& p : qAsConst(published)) {
        QObject* item = requestArchiveItem(kind, p.destination);
        // The file is stored and indexed by now, so the next load can still pick it up.
        if (!item)
            continue;
        // The name must be the stored name, because deleteArchiveItem uses it as the group to
        // remove from the index.
        runOnGuiThread([&] {
            GenericTaggableObject* t = taggable(item);
            t->setName(p.entry.storedName);
            t->setMd5(p.digest);
            t->setOriginalFileName(p.entry.originalFileName);
            t->setTags({kAllTag});
        });
    }
    runOnGuiThread([&] { emitArchiveChanged(kind); });
    return failed;
}

// ---- Load -------------------------------------------------------------------------------------

void ApplicationCore::loadImageArchive()
{
    loadArchive(MediaKind::Image);
}

void ApplicationCore::loadAudioArchive()
{
    loadArchive(MediaKind::Audio);
}

void ApplicationCore::loadTextArchive()
{
    loadArchive(MediaKind::Text);
}

// Replaces the items of one kind by what the index lists. The order matters: the selection is
// cleared first, then the old items are deleted, the nulls they left are dropped, and only then
// are new items created and filled.
void ApplicationCore::loadArchive(MediaKind kind)
{
    setLoading(true);
    MediaArchive a;
    runOnGuiThread([&] {
        a = mediaArchive(kind);
        // Items about to be deleted must not stay marked or listed as selected.
        resetMultiSelect();
    });
    // The same split as in requestArchiveItem: a direct call on the controller's thread, a signal
    // from any other.
    if (QThread::currentThread() == thread())
        deleteAllArray(a.items);
    else
        emit signalDeleteAllArray(a.items);
    // The temporary lists let go of the deleted items before anyone reads them again.
    runOnGuiThread([this] { compactArchiveLists(); });

    struct Loaded
    {
        QObject* item;
        ArchiveIndexEntry entry;
    };
    QList<Loaded> loaded;
    const QList<ArchiveIndexEntry> entries = readArchiveIndex(a.indexFile);
    // The index leads: a file without a group is not loaded, and a group whose file is gone is
    // passed over.
    for (const ArchiveIndexEntry& entry : entries) {
        const QString path = a.folder + QLatin1Char('/') + entry.storedName;
        if (!QFileInfo::exists(path))
            continue;
        if (QObject* item = requestArchiveItem(kind, path))
            loaded.append({item, entry});
    }

    // Fields and the tag list change in one step on the GUI thread, so QML never sees them
    // half-written.
    runOnGuiThread([&] {
        // Collected in a copy that only grows: with "a" known and an item tagged "a" and "b", the
        // result is "a", "b". kAllTag is not added.
        QStringList known = m_avaialableMediaTags;
        for (const Loaded& l : qAsConst(loaded)) {
            GenericTaggableObject* t = taggable(l.item);
            t->setName(l.entry.storedName);
            // Taken from the file name instead of hashing the content again.
            t->setMd5(digestOfStoredName(l.entry.storedName));
            t->setOriginalFileName(l.entry.originalFileName);
            t->setTags(l.entry.tags);
            for (const QString& tag : l.entry.tags) {
                if (tag != kAllTag && !known.contains(tag))
                    known.append(tag);
            }
        }
        // Set before either signal, so a handler that reads the tags already sees the new list.
        m_avaialableMediaTags = known;
        emitArchiveChanged(kind);
        emit avaialableMediaTagsChanged(m_avaialableMediaTags);
    });
    setLoading(false);
}

// ---- Delete -----------------------------------------------------------------------------------

void ApplicationCore::deleteArchiveImage(QObject* o)
{
    deleteArchiveItem(MediaKind::Image, o);
}

void ApplicationCore::deleteArchiveAudio(QObject* o)
{
    deleteArchiveItem(MediaKind::Audio, o);
}

void ApplicationCore::deleteArchiveText(QObject* o)
{
    deleteArchiveItem(MediaKind::Text, o);
}

// Removes the file, its index group and the item, in that order. If the file cannot be removed,
// nothing else changes and the item stays usable.
void ApplicationCore::deleteArchiveItem(MediaKind kind, QObject* o)
{
    const MediaArchive a = mediaArchive(kind);
    GenericTaggableObject* item = taggable(o);
    // Only items of this kind's main list: anything else is not ours to delete.
    if (!item || !a.items->contains(o))
        return;
    // Copied, as both are needed apart from the item's own lifetime; the name is also the group's
    // key in the index.
    const QString name = item->name();
    const QString path = localPathOf(item->sourcePath());
    if (!QFileInfo(path).isFile() || !QFile::remove(path))
        return;
    // A group left behind names a file that is gone; the next load passes over it.
    QString error;
    // The test for an empty name matters: QSettings::remove with an empty key removes everything
    // in the current group, which here would be the whole index.
    if (!name.isEmpty()
        && !updateArchiveIndex(a.indexFile, [&name](QSettings& index) { index.remove(name); }, &error))
        qWarning().noquote() << QStringLiteral("Cannot remove %1 from the index %2: %3").arg(name, a.indexFile, error);
    // Both lists let go of the item before it is deleted, so forgetArchiveItem finds no entry and
    // queues no compaction. The signals follow the delete, when no list holds the old pointer.
    a.items->removeAll(o);
    const bool heldByTemp = a.tempItems->removeAll(o) > 0;
    // A selected item would stay in the selection as a dangling pointer.
    removeElemToMultiSelect(o);
    delete o;
    emitArchiveChanged(kind);
    // The temporary list is announced only if the item was shared with it.
    if (heldByTemp)
        emitTempArchiveChanged(kind);
}
