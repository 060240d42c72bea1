/*
 * Asks m_preferences at each call and keeps no copy here, so a changed folder shows at the next
 * read. The part must exist before any of these is called.
 */
#include "app/applicationcore.h"

#include "util/preferences.h"

// The settings store and the media folders slide documents read, from the Preferences part.

QSettings* ApplicationCore::settings() const
{
    return m_preferences->settings();
}

QString ApplicationCore::imagesArchivePath() const
{
    // QML bindings read this again when imagesArchivePathChanged is emitted, not merely because
    // the stored path differs.
    return m_preferences->imagesArchivePath();
}

QString ApplicationCore::audioArchivePath() const
{
    return m_preferences->audioArchivePath();
}

QString ApplicationCore::textArchivePath() const
{
    return m_preferences->textArchivePath();
}

QString ApplicationCore::tempImagesArchivePath() const
{
    return m_preferences->tempImagesArchivePath();
}

QString ApplicationCore::tempAudioArchivePath() const
{
    return m_preferences->tempAudioArchivePath();
}

QString ApplicationCore::tempTextArchivePath() const
{
    return m_preferences->tempTextArchivePath();
}
