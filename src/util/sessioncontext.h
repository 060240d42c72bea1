#pragma once

#include <mutex>
#include <QRect>
#include <QString>

#include <atomic>

class QSettings;

// The folders a session works in. Empty until the preferences have been read.
struct SessionFolders
{
    QString imagesArchive;
    QString audioArchive;
    QString textArchive;
    QString tempImagesArchive;
    QString tempAudioArchive;
    QString tempTextArchive;
    QString slideTemplates;
};

// What the lower layers (model objects, slide documents and files) need to know of the running
// session: the project's TR, the folders, the settings store and the presentation screen. The
// controller owns one, keeps it current and installs it; a test of a lower layer installs its
// own. Readable from any thread: slides compute their duration on the engine thread and slide
// files are written by workers.
class SessionContext
{
public:
    SessionContext() = default;
    SessionContext(const SessionContext&) = delete;
    SessionContext& operator=(const SessionContext&) = delete;
    ~SessionContext();

    // The installed context; an empty one (no settings, no folders, TR -1) when none is.
    static SessionContext* current();
    // Makes context the current one (null for none). The installer keeps it alive while
    // installed; a context uninstalls itself when it goes.
    static void install(SessionContext* context);

    int trDuration() const { return m_trDuration.load(); }
    void setTrDuration(int msec) { m_trDuration.store(msec); }

    // The settings store; null when the session has none (the defaults then apply).
    QSettings* settings() const { return m_settings.load(); }
    void setSettings(QSettings* settings) { m_settings.store(settings); }

    SessionFolders folders() const;
    void setFolders(const SessionFolders& folders);
    // The slide library's folder, where slide files are written.
    QString slideTemplatesFolder() const;

    // Where slides are presented: the size documents are written for.
    QRect presentationScreen() const;
    void setPresentationScreen(const QRect& screen);

private:
    std::atomic<int> m_trDuration{-1};
    std::atomic<QSettings*> m_settings{nullptr};
    mutable std::mutex m_lock;
    SessionFolders m_folders;
    QRect m_presentationScreen;
};
