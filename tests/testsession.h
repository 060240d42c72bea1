#pragma once

#include "util/preferences.h"
#include "slides/slidecreator.h"
#include "util/sessioncontext.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

// A session for tests of the lower layers, without the controller: the application's settings
// store with its defaults, the archive and library folders in a fresh folder, the default TR and
// a presentation screen. Installed while it lives.
class TestSession
{
public:
    TestSession()
        : m_settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Orvik"), QStringLiteral("Vorelian"))
    {
        writeDefaultPreferences(m_settings);
        const QString archive = archiveFolder();
        const QString temp = archive + QStringLiteral("/TempArchive");
        m_context.setFolders({archive + QStringLiteral("/Images"), archive + QStringLiteral("/Audio"),
                              archive + QStringLiteral("/Text"), temp + QStringLiteral("/Images"),
                              temp + QStringLiteral("/Audio"), temp + QStringLiteral("/Text"),
                              archive + QStringLiteral("/Slides")});
        const SessionFolders f = m_context.folders();
        for (const QString& folder : {f.imagesArchive, f.audioArchive, f.textArchive, f.tempImagesArchive,
                                      f.tempAudioArchive, f.tempTextArchive, f.slideTemplates})
            QDir().mkpath(folder);
        m_context.setSettings(&m_settings);
        m_context.setTrDuration(m_settings.value(QStringLiteral("defaultDuration")).toInt());
        m_context.setPresentationScreen(QRect(1920, 0, 1920, 1080));
        SessionContext::install(&m_context);
    }

    SessionContext& context() { return m_context; }
    QSettings* settings() { return &m_settings; }
    SlideCreator* slideCreator() { return &m_slideCreator; }
    QString archiveFolder() const { return m_folder.path() + QStringLiteral("/Archive"); }

    // Points the library at another folder (a missing one, say).
    void setSlideTemplatesFolder(const QString& folder)
    {
        SessionFolders f = m_context.folders();
        f.slideTemplates = folder;
        m_context.setFolders(f);
    }

private:
    QTemporaryDir m_folder;
    QSettings m_settings;
    SessionContext m_context;
    SlideCreator m_slideCreator{&m_context};
};
