#pragma once

#include "library/itemlistmodel.h"
#include "library/mediakind.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

class MultiSelection;
class SessionContext;

// The archive of one kind of media: its folder with the index file beside the stored files, the
// main list of archived items and the temporary list of the items a project brought along (a
// temporary item whose content the archive holds is the main item itself). Lives on the GUI
// thread with its items; imports and loads may run on workers, which create and fill items
// through this object's thread. The text archive also writes texts typed in the application.
// The browser shows the main list, less what the media filter leaves out, through model, and
// the temporary list through tempModel; both follow every announced change row by row.
class MediaArchive : public QObject
{
    Q_OBJECT

    Q_PROPERTY(ItemListModel* model READ model CONSTANT)
    Q_PROPERTY(ItemListModel* tempModel READ tempModel CONSTANT)

public:
    // The folders come from context when asked for, so that a changed preference applies at once;
    // selection (may be null) loses the items this archive deletes.
    MediaArchive(MediaKind kind, SessionContext* context, MultiSelection* selection, QObject* parent = nullptr);

    QString folder() const;
    QString indexFile() const;

    // The main list as stored, and the items of it that carry a tag of filter (all when empty).
    QList<QObject*> items() const { return m_items; }
    QList<QObject*> filteredItems(const QStringList& filter) const;
    QList<QObject*> tempItems() const { return m_tempItems; }
    // The main items the media filter lets through, as the browser shows them.
    QList<QObject*> shownItems() const { return filteredItems(m_filter); }
    QStringList filter() const { return m_filter; }
    // A changed filter announces the main list again.
    void setFilter(const QStringList& filter);
    ItemListModel* model() const { return m_model; }
    ItemListModel* tempModel() const { return m_tempModel; }
    void setItems(const QList<QObject*>& items);
    void setTempItems(const QList<QObject*>& items);

    // A new main item for path (a local path, a file URL or a resource), appended unannounced.
    // GUI thread.
    QObject* addItem(const QString& path);
    // The same from any thread: a worker waits while the GUI thread creates it.
    QObject* requestItem(const QString& path);
    // Appends to the temporary list the main item with the same content as path, or a new item
    // for it; null when the file cannot be read. GUI thread.
    QObject* addTempItem(const QString& path);

    // Stores the files (any thread) whose content is media of the kind; returns the files that
    // could not be stored, each as "name (why)" (files already there are not failures). A
    // batch whose index cannot be written is taken back whole.
    QStringList importFiles(const QList<QUrl>& urls);
    // The same, true when every file was stored or was there already; failed() says what was not.
    Q_INVOKABLE bool importMedia(const QList<QUrl>& urls);
    // Replaces the main list by the index's entries whose files exist (any thread, busy while it
    // runs). Announces in this order: tagsFound (the tags they carry other than "All"), the
    // list, loadFinished.
    void load();

    // Deletes a main item with its file and index group; anything else is left alone.
    Q_INVOKABLE void deleteItem(QObject* item);
    // Deletes the temporary items no main list holds, and empties the temporary list.
    void deleteTempItems();
    // Deletes the main items and empties both lists, unannounced (teardown).
    void deleteAll();
    // Deletes the main items, then the temporary items no main list holds, announcing each list.
    void clear();
    // Announces the temporary list, which a project open fills item by item unannounced.
    void announceTempItems();

    // Writes an item's tags into the index; false, with the reason, when they could not be.
    bool storeTags(QObject* item, const QStringList& tags, QString* error);
    // Takes tag off every main item and out of the index; false (reported, the items keep their
    // tags) when the index cannot be written.
    bool removeTagFromAll(const QString& tag);

    // ---- Texts written in the application (the text archive) -----------------------------
    Q_INVOKABLE bool textNameExists(const QString& name) const;
    // Both are false (and reported) when nothing was stored; an existing text then stays as it was.
    Q_INVOKABLE bool createText(const QString& name, const QString& text);
    Q_INVOKABLE bool changeText(const QString& name, const QString& text);

signals:
    void itemsChanged(QList<QObject*> items);
    void tempItemsChanged(QList<QObject*> items);
    void tagsFound(QStringList tags);
    void loadFinished();
    void loading(bool busy);
    // An operation that did not happen, in words for the user; from the thread that ran it.
    void failed(QString message);

private:
    // Stores a text under its digest name, replacing (in the same index update) the group of
    // replacedName when given; null when refused or not written, with the reason in error.
    QObject* storeText(const QString& userName, const QString& text, const QString& replacedName, QString* error);
    QObject* createItem(const QString& path);
    // Whichever list deletes an item, the other forgets it: a destroyed entry becomes null at
    // once (safe while a list is being walked) and is compacted on the next turn of the loop.
    void trackItem(QObject* item);
    void forgetItem(QObject* item);
    void compactLists();
    void deleteItems(QList<QObject*>* list);
    // Takes a main item out of both lists and the selection, deletes it and announces the lists.
    void discardItem(QObject* item);

    const MediaKind m_kind;
    SessionContext* m_context;
    MultiSelection* m_selection;
    QList<QObject*> m_items;
    QList<QObject*> m_tempItems;
    QStringList m_filter;
    ItemListModel* m_model = nullptr;
    ItemListModel* m_tempModel = nullptr;
    bool m_compactionPending = false;
};
