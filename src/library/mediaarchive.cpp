#include "library/mediaarchive.h"

#include "io/savefile.h"
#include "library/archivefiles.h"
#include "library/archiveindex.h"
#include "library/mediacheck.h"
#include "library/tagfilter.h"
#include "model/archiveaudio.h"
#include "model/archiveimage.h"
#include "model/archivetext.h"
#include "model/multiselection.h"
#include "util/filenames.h"
#include "util/handoff.h"
#include "util/sessioncontext.h"
#include "util/logcategories.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QThread>

namespace {

// A file the import left out, as the message lists it: "broken.jpg (not an image)".
QString refusal(const QString& fileName, const QString& why)
{
    return QStringLiteral("%1 (%2)").arg(fileName, why);
}

GenericTaggableObject* taggable(QObject* o)
{
    return qobject_cast<GenericTaggableObject*>(o);
}

bool readWholeFile(const QString& path, QByteArray* content)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    *content = file.readAll();
    return file.error() == QFileDevice::NoError;
}

GenericTaggableObject* textWithUserName(const QList<QObject*>& texts, const QString& userName)
{
    for (QObject* o : texts) {
        auto* text = taggable(o);
        if (text && text->originalFileName() == userName)
            return text;
    }
    return nullptr;
}

void logRefusedText(const QString& userName)
{
    qCDebug(logLibrary).noquote() << QStringLiteral("createNewText, Error setting contain: ") + userName;
}

} // namespace

MediaArchive::MediaArchive(MediaKind kind, SessionContext* context, MultiSelection* selection, QObject* parent)
    : QObject(parent)
    , m_kind(kind)
    , m_context(context)
    , m_selection(selection)
    , m_model(new ItemListModel(this))
    , m_tempModel(new ItemListModel(this))
{
    // Announcements come from this object's thread; the models follow them there.
    connect(this, &MediaArchive::itemsChanged, this, [this] { m_model->sync(shownItems()); });
    connect(this, &MediaArchive::tempItemsChanged, this, [this] { m_tempModel->sync(m_tempItems); });
}

void MediaArchive::setFilter(const QStringList& filter)
{
    if (m_filter == filter)
        return;
    m_filter = filter;
    emit itemsChanged(m_items);
}

QString MediaArchive::folder() const
{
    const SessionFolders f = m_context->folders();
    switch (m_kind) {
    case MediaKind::Image:
        return f.imagesArchive;
    case MediaKind::Audio:
        return f.audioArchive;
    case MediaKind::Text:
        break;
    }
    return f.textArchive;
}

QString MediaArchive::indexFile() const
{
    switch (m_kind) {
    case MediaKind::Image:
        return folder() + QStringLiteral("/imageArchive.ini");
    case MediaKind::Audio:
        return folder() + QStringLiteral("/audioArchive.ini");
    case MediaKind::Text:
        break;
    }
    return folder() + QStringLiteral("/textArchive.ini");
}

// ---- Lists ------------------------------------------------------------------------------------

QList<QObject*> MediaArchive::filteredItems(const QStringList& filter) const
{
    QList<QObject*> live = m_items;
    live.removeAll(nullptr);
    return filterByTags(live, filter);
}

void MediaArchive::setItems(const QList<QObject*>& items)
{
    if (m_items == items)
        return;
    for (QObject* item : items)
        trackItem(item);
    m_items = items;
    emit itemsChanged(m_items);
}

void MediaArchive::setTempItems(const QList<QObject*>& items)
{
    if (m_tempItems == items)
        return;
    for (QObject* item : items)
        trackItem(item);
    m_tempItems = items;
    emit tempItemsChanged(m_tempItems);
}

// ---- Ownership of items shared by the main and the temporary list ----------------------------

void MediaArchive::trackItem(QObject* item)
{
    if (item)
        connect(item, &QObject::destroyed, this, &MediaArchive::forgetItem,
                Qt::ConnectionType(Qt::DirectConnection | Qt::UniqueConnection));
}

void MediaArchive::forgetItem(QObject* item)
{
    bool forgotten = false;
    for (QList<QObject*>* list : {&m_items, &m_tempItems}) {
        // Nulled in place rather than removed: the list may be the one being deleted.
        for (int i = 0; i < list->size(); ++i) {
            if (list->at(i) == item) {
                (*list)[i] = nullptr;
                forgotten = true;
            }
        }
    }
    if (forgotten && !m_compactionPending) {
        m_compactionPending = true;
        postToThreadOf(this, [this] { compactLists(); });
    }
}

void MediaArchive::compactLists()
{
    m_compactionPending = false;
    if (m_items.removeAll(nullptr) > 0)
        emit itemsChanged(m_items);
    if (m_tempItems.removeAll(nullptr) > 0)
        emit tempItemsChanged(m_tempItems);
}

void MediaArchive::deleteItems(QList<QObject*>* list)
{
    const QList<QObject*> items = *list;
    list->clear();
    for (QObject* item : items)
        delete item;
}

void MediaArchive::deleteTempItems()
{
    const QList<QObject*> items = m_tempItems;
    m_tempItems.clear();
    QSet<QObject*> deleted;
    for (QObject* item : items) {
        if (!item || deleted.contains(item) || m_items.contains(item))
            continue;
        deleted.insert(item);
        delete item;
    }
}

void MediaArchive::deleteAll()
{
    deleteItems(&m_items);
    // The temporary list may share items with the main list just deleted.
    m_tempItems.clear();
}

void MediaArchive::clear()
{
    // An item held by both lists belongs to the main list: deleting it there takes it out of
    // the temporary list, whose own items are deleted afterwards.
    deleteItems(&m_items);
    emit itemsChanged(m_items);
    deleteTempItems();
    emit tempItemsChanged(m_tempItems);
}

void MediaArchive::announceTempItems()
{
    emit tempItemsChanged(m_tempItems);
}

// ---- Item creation ----------------------------------------------------------------------------

QObject* MediaArchive::createItem(const QString& path)
{
    GenericTaggableObject* item = nullptr;
    switch (m_kind) {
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
    if (!path.contains(QLatin1String("qrc:"))) {
        const QFileInfo info(localPathOf(path));
        item->setName(info.fileName());
        item->setSourcePath(info.absoluteFilePath());
    } else {
        item->setSourcePath(path);
        item->setName(path.section(QLatin1Char('/'), -1));
    }
    trackItem(item);
    return item;
}

QObject* MediaArchive::addItem(const QString& path)
{
    QObject* item = createItem(path);
    m_items.append(item);
    return item;
}

QObject* MediaArchive::requestItem(const QString& path)
{
    QObject* item = nullptr;
    runOnThreadOf(this, [&] { item = addItem(path); });
    return item;
}

QObject* MediaArchive::addTempItem(const QString& path)
{
    QObject* item = nullptr;
    if (path.contains(QLatin1String("qrc:"))) {
        item = createItem(path);
    } else {
        const QString local = localPathOf(path);
        QByteArray content;
        if (!readWholeFile(local, &content))
            return nullptr;
        const QString digest = archiveDigest(content);
        if (m_kind == MediaKind::Text)
            qCDebug(logLibrary).noquote() << QStringLiteral("TEMP FILE : ") + QString::fromUtf8(content);
        qCDebug(logLibrary).noquote() << QStringLiteral("TEMP MD5 ") + digest;
        for (QObject* candidate : qAsConst(m_items)) {
            GenericTaggableObject* stored = taggable(candidate);
            if (!stored)
                continue;
            qCDebug(logLibrary).noquote() << QStringLiteral("CHECK ") + stored->sourcePath();
            QByteArray storedContent;
            if (!readWholeFile(localPathOf(stored->sourcePath()), &storedContent))
                continue;
            const QString storedDigest = archiveDigest(storedContent);
            qCDebug(logLibrary).noquote() << QStringLiteral("ARCHIVE MD5 ") + storedDigest;
            if (storedDigest == digest) {
                item = candidate;
                break;
            }
        }
        if (!item)
            item = createItem(local);
    }
    m_tempItems.append(item);
    return item;
}

// ---- Import -----------------------------------------------------------------------------------

bool MediaArchive::importMedia(const QList<QUrl>& urls)
{
    const QStringList failedNames = importFiles(urls);
    if (failedNames.isEmpty())
        return true;
    emit failed(QStringLiteral("Cannot import %1 of %2 files into %3: %4.")
                    .arg(failedNames.size())
                    .arg(urls.size())
                    .arg(folder(), failedNames.join(QStringLiteral(", "))));
    return false;
}

QStringList MediaArchive::importFiles(const QList<QUrl>& urls)
{
    // The project import calls this from a worker: the lists are read and items are created
    // and filled on the GUI thread.
    QString archive;
    QString index;
    QList<QPair<QString, QString>> tempNames;
    runOnThreadOf(this, [&] {
        archive = folder();
        index = indexFile();
        for (QObject* o : qAsConst(m_tempItems)) {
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
    QStringList failedNames;
    const QString archiveFolder = QDir(archive).canonicalPath();
    for (const QUrl& url : urls) {
        const QString path = localArchivePath(url);
        const QFileInfo info(path);
        if (!info.isFile() || (!archiveFolder.isEmpty() && info.canonicalPath() == archiveFolder))
            continue;
        QByteArray content;
        if (!readWholeFile(path, &content)) {
            failedNames.append(refusal(info.fileName(), QStringLiteral("cannot be read")));
            continue;
        }
        // What would show blank or stay silent is not stored.
        const QString problem = mediacheck::problem(m_kind, content);
        if (!problem.isEmpty()) {
            failedNames.append(refusal(info.fileName(), problem));
            continue;
        }
        QString staged;
        const QString digest = hashWhileStaging(archive, path, content, &staged);
        const QString stored = storedArchiveName(digest, info.fileName());

        // A file unpacked from an exported project keeps the name it had in that project.
        QString recorded = info.fileName();
        for (const auto& temp : qAsConst(tempNames)) {
            if (temp.first == digest)
                recorded = temp.second;
        }

        const QString destination = archive + QLatin1Char('/') + stored;
        if (m_kind == MediaKind::Text)
            qCDebug(logLibrary).noquote() << QStringLiteral("COPY ") + path + QStringLiteral(" TO ") + destination;
        if (staged.isEmpty()) {
            failedNames.append(refusal(info.fileName(), QStringLiteral("cannot be stored")));
            continue;
        }
        // A file the archive holds already is no failure.
        const bool known = QFileInfo::exists(destination);
        if (!publishStagedFile(staged, destination)) {
            if (!known)
                failedNames.append(refusal(info.fileName(), QStringLiteral("cannot be stored")));
            continue;
        }
        published.append({{stored, recorded, {kAllTag}}, digest, destination, info.fileName()});
    }
    const auto announce = [this] { runOnThreadOf(this, [this] { emit itemsChanged(m_items); }); };
    if (published.isEmpty()) {
        announce();
        return failedNames;
    }

    // One index update for the whole batch; a file the index cannot name leaves the archive.
    QString error;
    const bool indexed = updateArchiveIndex(
        index,
        [&](QSettings& settings) {
            for (const Published& p : qAsConst(published))
                writeArchiveIndexEntry(settings, p.entry);
        },
        &error);
    if (!indexed) {
        qWarning().noquote() << QStringLiteral("Cannot write the index %1: %2").arg(index, error);
        for (const Published& p : qAsConst(published)) {
            QFile::remove(p.destination);
            failedNames.append(refusal(p.sourceName, QStringLiteral("cannot be stored")));
        }
        announce();
        return failedNames;
    }
    for (const Published& p : qAsConst(published)) {
        QObject* item = requestItem(p.destination);
        if (!item)
            continue;
        runOnThreadOf(this, [&] {
            GenericTaggableObject* t = taggable(item);
            t->setName(p.entry.storedName);
            t->setMd5(p.digest);
            t->setOriginalFileName(p.entry.originalFileName);
            t->setTags({kAllTag});
        });
    }
    announce();
    return failedNames;
}

// ---- Load -------------------------------------------------------------------------------------

void MediaArchive::load()
{
    emit loading(true);
    QString archive;
    QString index;
    runOnThreadOf(this, [&] {
        archive = folder();
        index = indexFile();
        // Items about to be deleted must not stay marked or listed as selected.
        if (m_selection)
            m_selection->clear();
        deleteItems(&m_items);
        // The temporary list lets go of the deleted items before anyone reads it again.
        compactLists();
    });

    struct Loaded
    {
        QObject* item;
        ArchiveIndexEntry entry;
    };
    QList<Loaded> loaded;
    const QList<ArchiveIndexEntry> entries = readArchiveIndex(index);
    for (const ArchiveIndexEntry& entry : entries) {
        const QString path = archive + QLatin1Char('/') + entry.storedName;
        if (!QFileInfo::exists(path))
            continue;
        if (QObject* item = requestItem(path))
            loaded.append({item, entry});
    }

    // Fields change in one step on the GUI thread, so QML never sees them half-written.
    runOnThreadOf(this, [&] {
        QStringList found;
        for (const Loaded& l : qAsConst(loaded)) {
            GenericTaggableObject* t = taggable(l.item);
            t->setName(l.entry.storedName);
            t->setMd5(digestOfStoredName(l.entry.storedName));
            t->setOriginalFileName(l.entry.originalFileName);
            t->setTags(l.entry.tags);
            for (const QString& tag : l.entry.tags) {
                if (tag != kAllTag && !found.contains(tag))
                    found.append(tag);
            }
        }
        emit tagsFound(found);
        emit itemsChanged(m_items);
        emit loadFinished();
    });
    emit loading(false);
}

// ---- Delete -----------------------------------------------------------------------------------

void MediaArchive::deleteItem(QObject* o)
{
    GenericTaggableObject* item = taggable(o);
    // Only items of the main list: anything else is not ours to delete.
    if (!item || !m_items.contains(o))
        return;
    const QString name = item->name();
    const QString path = localPathOf(item->sourcePath());
    if (!QFileInfo(path).isFile() || !QFile::remove(path))
        return;
    // A group left behind names a file that is gone; the next load passes over it.
    const QString index = indexFile();
    QString error;
    if (!name.isEmpty() && !updateArchiveIndex(index, [&name](QSettings& settings) { settings.remove(name); }, &error))
        qWarning().noquote() << QStringLiteral("Cannot remove %1 from the index %2: %3").arg(name, index, error);
    discardItem(o);
}

void MediaArchive::discardItem(QObject* item)
{
    m_items.removeAll(item);
    const bool heldByTemp = m_tempItems.removeAll(item) > 0;
    // A selected item would stay in the selection as a dangling pointer.
    if (m_selection)
        m_selection->remove(item);
    delete item;
    emit itemsChanged(m_items);
    if (heldByTemp)
        emit tempItemsChanged(m_tempItems);
}

// ---- Tags -------------------------------------------------------------------------------------

bool MediaArchive::storeTags(QObject* item, const QStringList& tags, QString* error)
{
    GenericTaggableObject* media = taggable(item);
    if (!media || media->name().isEmpty())
        return true;
    const QString index = indexFile();
    const bool written = updateArchiveIndex(
        index, [&](QSettings& settings) { writeArchiveIndexTags(settings, media->name(), tags); }, error);
    if (!written) {
        *error = QStringLiteral("the index %1 cannot be written (%2)").arg(index, *error);
        return false;
    }
    return true;
}

bool MediaArchive::removeTagFromAll(const QString& tag)
{
    QList<QPair<GenericTaggableObject*, QStringList>> previous;
    for (QObject* o : qAsConst(m_items)) {
        if (GenericTaggableObject* item = taggable(o))
            previous.append({item, item->tags()});
    }
    for (const auto& entry : qAsConst(previous))
        entry.first->removeTag(tag);
    const QString index = indexFile();
    QString error;
    const bool written = updateArchiveIndex(
        index,
        [&](QSettings& settings) {
            for (const auto& entry : qAsConst(previous)) {
                if (!entry.first->name().isEmpty())
                    writeArchiveIndexTags(settings, entry.first->name(), entry.first->tags());
            }
        },
        &error);
    if (written)
        return true;
    for (const auto& entry : qAsConst(previous))
        entry.first->setTags(entry.second);
    emit failed(QStringLiteral("Cannot remove the tag \"%1\": the index %2 cannot be written (%3).").arg(tag, index, error));
    return false;
}

// ---- Texts ------------------------------------------------------------------------------------

bool MediaArchive::textNameExists(const QString& name) const
{
    return textWithUserName(m_items, completeTextName(name)) != nullptr;
}

bool MediaArchive::createText(const QString& name, const QString& text)
{
    const QString userName = completeTextName(name);
    QString error;
    if (storeText(userName, text, QString(), &error))
        return true;
    emit failed(QStringLiteral("Cannot store the text %1: %2.").arg(userName, error));
    return false;
}

QObject* MediaArchive::storeText(const QString& userName, const QString& text, const QString& replacedName,
                                 QString* error)
{
    const QByteArray bytes = text.toUtf8();
    const QString digest = archiveDigest(bytes);
    const QString stored = digest + QStringLiteral(".txt");
    const QString path = folder() + QLatin1Char('/') + stored;

    // The archive holds each content once under one name and one set of tags: a text that is
    // already there stays as it is, under the name and tags it has.
    for (QObject* o : qAsConst(m_items)) {
        auto* existing = taggable(o);
        if (existing && existing->name() == stored) {
            logRefusedText(userName);
            qCDebug(logLibrary).noquote() << QStringLiteral("createNewText, same content as ") + existing->originalFileName();
            *error = QStringLiteral("it has the same content as %1").arg(existing->originalFileName());
            return nullptr;
        }
    }

    // Nothing points at a file that was not written, and no file stays that nothing points at.
    if (!writeWholeFile(path, bytes, error)) {
        logRefusedText(userName);
        *error = QStringLiteral("%1 cannot be written (%2)").arg(path, *error);
        return nullptr;
    }
    const QString index = indexFile();
    QString reason;
    const bool indexed = updateArchiveIndex(
        index,
        [&](QSettings& settings) {
            if (!replacedName.isEmpty())
                settings.remove(replacedName);
            writeArchiveIndexEntry(settings, {stored, userName, {kAllTag}});
        },
        &reason);
    if (!indexed) {
        QFile::remove(path);
        logRefusedText(userName);
        *error = QStringLiteral("the index %1 cannot be written (%2)").arg(index, reason);
        return nullptr;
    }
    GenericTaggableObject* item = taggable(addItem(path));
    item->setName(stored);
    item->setMd5(digest);
    item->setOriginalFileName(userName);
    item->setTags({kAllTag});
    emit itemsChanged(m_items);
    return item;
}

bool MediaArchive::changeText(const QString& name, const QString& text)
{
    const QString userName = completeTextName(name);
    GenericTaggableObject* old = textWithUserName(m_items, userName);
    if (!old)
        return false;
    // Same content: the item, its file and its tags stay as they are.
    if (old->name() == archiveDigest(text.toUtf8()) + QStringLiteral(".txt"))
        return true;

    // The new text is stored first, and takes the old one's place in the index in the same
    // step, so that a failure anywhere leaves the old one in place.
    QString error;
    QObject* created = storeText(userName, text, old->name(), &error);
    if (!created) {
        emit failed(QStringLiteral("Cannot store the changed text %1: %2.").arg(userName, error));
        return false;
    }
    const QString index = indexFile();
    const QString oldPath = localPathOf(old->sourcePath());
    qCDebug(logLibrary).noquote() << QStringLiteral("Remove file: ") + oldPath;
    if (QFileInfo::exists(oldPath) && !QFile::remove(oldPath)) {
        qCDebug(logLibrary).noquote() << QStringLiteral("Cannot remove file: ") + oldPath;
        auto* newItem = taggable(created);
        const ArchiveIndexEntry oldEntry{old->name(), old->originalFileName(), old->tags()};
        updateArchiveIndex(index, [&](QSettings& settings) {
            settings.remove(newItem->name());
            writeArchiveIndexEntry(settings, oldEntry);
        });
        QFile::remove(localPathOf(newItem->sourcePath()));
        m_items.removeAll(created);
        delete created;
        emit itemsChanged(m_items);
        emit failed(QStringLiteral("Cannot change the text %1: its old file %2 cannot be removed.").arg(userName, oldPath));
        return false;
    }
    discardItem(old);
    return true;
}
