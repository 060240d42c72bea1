/*
 * Holds the preferences in members and backs part of them with a QSettings store. load() fills the
 * members at start through the same setters the interface uses, so the change signals and the
 * session context follow without extra code. Setters that go through update() or store() change
 * the member only after the value was written to disk. A setter given the value it already holds
 * does nothing, which ends the round when a signal handler sets the same value again. Folder and
 * screen changes are passed on to the session context before their signal goes out.
 */
#include "util/preferences.h"

#include "util/screenlayout.h"
#include "util/sessioncontext.h"

#include <QDir>
#include <QGuiApplication>
#include <QList>
#include <QPair>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QString>
#include <QVariant>

// Only keys that are absent are written, so a user's choice survives every start and a default
// added later reaches existing stores as well.
void writeDefaultPreferences(QSettings& settings)
{
    // The keys must match, letter for letter, those that load() and the setters use. Some differ
    // from the property they back: "defaultSliderGradientFrom" holds defaultSlideColorFrom, and
    // "defaultSlideUseBackgroundImage" holds defaultBgType.
    const QList<QPair<QString, QVariant>> defaults = {
        {QStringLiteral("defaultSlideBackgroundColor"), QStringLiteral("darkgrey")},
        {QStringLiteral("defaultSliderGradientFrom"), QStringLiteral("red")},
        {QStringLiteral("defaultSliderGradientTo"), QStringLiteral("yellow")},
        {QStringLiteral("defaultSliderBackGroundType"), 0},
        {QStringLiteral("defaultSlideBackgroundImage"), QStringLiteral("qrc:/images/red_cross.png")},
        {QStringLiteral("defaultSlideUseBackgroundImage"), false},
        {QStringLiteral("defaultSlideBackgroundImageFillMode"), 1},
        {QStringLiteral("defaultDuration"), 4000},
        {QStringLiteral("defaultWaitKey"), 32},
        {QStringLiteral("defaultDummyScanCount"), 0},
        {QStringLiteral("keepSlidesInStep"), false},
        {QStringLiteral("photodiodeCorner"), 0},
        {QStringLiteral("useSecondScreen"), true},
        {QStringLiteral("defaultEditSize"), QStringLiteral("1366x768")},
        {QStringLiteral("lastUsedPath"), QDir::homePath()},
    };
    for (const auto& d : defaults) {
        if (!settings.contains(d.first))
            settings.setValue(d.first, d.second);
    }
}

// The settings object is a child of this one and dies with it, while the context receives only the
// plain pointer and must not use it afterwards. The context is used at once, so it may not be
// null. The members keep their initial values until load() is called.
Preferences::Preferences(SessionContext* context, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_settings(new QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Orvik"),
                               QStringLiteral("Vorelian"), this))
{
    m_context->setSettings(m_settings);
}

void Preferences::load()
{
    QSettings& s = *m_settings;
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // One row per folder: its key, how its default is formed, and the setter and member it belongs
    // to, so that a single loop serves all of them.
    struct FolderKey
    {
        const char* key;
        bool fromTemp;
        const char* suffix;
        void (Preferences::*setter)(QString);
        QString Preferences::*member;
    };
    // The order matters: the defaults of later rows are built from m_archivePath and
    // m_tempArchivePath, which the first two rows set. With application data in /data, the archive
    // becomes /data/Archive, the temporary archive /data/Archive/TempArchive and the temporary
    // images /data/Archive/TempArchive/Images. Moved up, a row would build its default from a root
    // that is still empty.
    const FolderKey keys[] = {
        {"archivePath", false, nullptr, &Preferences::setArchivePath, &Preferences::m_archivePath},
        {"tempArchivePath", false, "/TempArchive", &Preferences::setTempArchivePath, &Preferences::m_tempArchivePath},
        {"slideTemplatesPath", false, "/Slides", &Preferences::setSlideTemplatesPath, &Preferences::m_slideTemplatesPath},
        {"slideTemplatesThumbnailsPath", false, "/Slides/Thumbnails", &Preferences::setSlideTemplatesThumbnailsPath, &Preferences::m_slideTemplatesThumbnailsPath},
        {"imagesArchivePath", false, "/Images", &Preferences::setImagesArchivePath, &Preferences::m_imagesArchivePath},
        {"audioArchivePath", false, "/Audio", &Preferences::setAudioArchivePath, &Preferences::m_audioArchivePath},
        {"textArchivePath", false, "/Text", &Preferences::setTextArchivePath, &Preferences::m_textArchivePath},
        {"tempImagesArchivePath", true, "/Images", &Preferences::setTempImagesArchivePath, &Preferences::m_tempImagesArchivePath},
        {"tempAudioArchivePath", true, "/Audio", &Preferences::setTempAudioArchivePath, &Preferences::m_tempAudioArchivePath},
        {"tempTextArchivePath", true, "/Text", &Preferences::setTempTextArchivePath, &Preferences::m_tempTextArchivePath},
    };
    for (const FolderKey& k : keys) {
        const QString key = QString::fromLatin1(k.key);
        if (!s.contains(key)) {
            // Only the archive root has no suffix; it alone is placed directly under the
            // application data folder.
            const QString def = k.suffix ? (k.fromTemp ? m_tempArchivePath : m_archivePath) + QLatin1String(k.suffix)
                                         : appData + QStringLiteral("/Archive");
            // Written before the value is read back below, so a first start and later ones take
            // the same path, and store() finds the archive path already there.
            s.setValue(key, def);
        }
        const QString value = s.value(key).toString();
        if (value != this->*k.member)
            (this->*k.setter)(value);
    }

    // Has to come before the reads below, most of which name no fallback of their own and would
    // give 0, false or empty text for a missing key.
    writeDefaultPreferences(s);

    setDefaultDuration(s.value(QStringLiteral("defaultDuration")).toInt());
    // This key is not among the written defaults, so the fallback stands here. On a first start
    // the setter sees that the store lacks it and writes "black".
    setWindowBgColor(s.value(QStringLiteral("defaultWindowBgColor"), QStringLiteral("black")).toString());
    setWaitKey(s.value(QStringLiteral("defaultWaitKey")).toInt());
    setDummyScanCount(s.value(QStringLiteral("defaultDummyScanCount")).toInt());
    // Emulated pulses are a choice for one session: a run at the scanner must never start on
    // them because a pilot left them on. Older versions kept the choice; it is dropped.
    s.remove(QStringLiteral("emulateScannerPulses"));
    setEmulateScannerPulses(false);
    // A missing key gives an empty map, equal to the member's initial value, so nothing is stored
    // or announced.
    setSerialTrigger(s.value(QStringLiteral("serialTrigger")).toMap());
    setKeepSlidesInStep(s.value(QStringLiteral("keepSlidesInStep")).toBool());
    setPhotodiodeCorner(s.value(QStringLiteral("photodiodeCorner")).toInt());
    setDefaultSlideBgColor(s.value(QStringLiteral("defaultSlideBackgroundColor")).toString());
    setDefaultSlideColorFrom(s.value(QStringLiteral("defaultSliderGradientFrom")).toString());
    setDefaultSlideColorTo(s.value(QStringLiteral("defaultSliderGradientTo")).toString());
    setExpandSecondScreen(s.value(QStringLiteral("useSecondScreen")).toBool());
    setDefaultBgImage(s.value(QStringLiteral("defaultSlideBackgroundImage")).toString());
    setDefaultBgFillMode(s.value(QStringLiteral("defaultSlideBackgroundImageFillMode")).toInt());
    setDefaultBgType(s.value(QStringLiteral("defaultSlideUseBackgroundImage")).toBool());
    // The store holds a plain path, the property a URL; setLastUsedPath() converts the other way.
    setLastUsedPath(QUrl::fromLocalFile(s.value(QStringLiteral("lastUsedPath")).toString()));
    setEditingDefaultSize(parseEditSize(s.value(QStringLiteral("defaultEditSize")).toString()));
}

// Runs whenever the second screen choice or the editing size changes. This class does not listen
// for screens being added or removed, so a caller has to call it then.
void Preferences::updateScreens()
{
    QList<QRect> geometries;
    // Stays 0 when no screen in the list is the primary one.
    int primaryIndex = 0;
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i) {
        geometries.append(screens.at(i)->geometry());
        if (screens.at(i) == QGuiApplication::primaryScreen())
            primaryIndex = i;
    }
    const ScreenLayout layout = computeScreenLayout(geometries, primaryIndex, m_expandSecondScreen, m_editingDefaultSize);
    setMainScreenGeometry(layout.mainScreenGeometry);
    setSecondScreenGeoemtry(layout.secondScreenGeoemtry);
    setScreenCount(layout.screenCount);
    // Comes last because it enters this method again: the setter stores false, clears the member
    // and recomputes the layout without the second screen. The inner call cannot go deeper, as the
    // setter returns at once when the member is already false. If the store refuses, the member
    // stays true and nothing is recomputed.
    if (layout.switchOffSecondScreen)
        setExpandSecondScreen(false);
}

// Hands over the whole set each time, so a setter must assign its member before calling this. The
// folders go by position and are all strings: two swapped ones would still compile. During load()
// the context receives partly filled sets until the last row is done.
void Preferences::updateContextFolders()
{
    m_context->setFolders({m_imagesArchivePath, m_audioArchivePath, m_textArchivePath, m_tempImagesArchivePath,
                           m_tempAudioArchivePath, m_tempTextArchivePath, m_slideTemplatesPath});
}

// Stored preferences take a new value only when the store has written it; the others only
// announce it.

bool Preferences::store(const QString& key, const QVariant& value)
{
    // Values read back from the store at start are already there.
    if (m_settings->value(key) == value)
        return true;
    // A settings object keeps the first error it met, so each write gets one of its own whose
    // status is about this write alone; the shared one then reads what reached the disk.
    QSettings writer(m_settings->fileName(), m_settings->format());
    // Read before the write, since it is needed to undo a refused one. It is invalid when the key
    // was absent, and the undo then removes the key instead of writing an empty value.
    const QVariant held = writer.value(key);
    writer.setValue(key, value);
    // setValue() alone only changes memory; sync() forces the write, so that status() can tell
    // whether it worked.
    writer.sync();
    if (writer.status() == QSettings::NoError) {
        m_settings->sync();
        return true;
    }
    // Nothing refused may stay pending, to be written later as if it had been taken.
    if (held.isValid())
        writer.setValue(key, held);
    else
        writer.remove(key);
    m_settings->sync();
    // Goes out before update() or the calling setter announces the value in force. The
    // two-argument arg() fills both places in one pass, so a percent sign in the key or path is
    // not taken for a place marker.
    emit failed(QStringLiteral("Cannot store the preference \"%1\": the settings file %2 cannot be written. It stays "
                               "as it was.")
                    .arg(key, m_settings->fileName()));
    return false;
}

// The common body of setters that need no further step between storing and announcing. The stored
// form is passed separately because it can differ from the member's type, as with a URL kept as a
// path. The last argument is the signal to emit.
template <typename T>
void Preferences::update(T* member, const T& value, const QString& key, const QVariant& stored,
                         void (Preferences::*changed)(T))
{
    if (*member == value)
        return;
    if (store(key, stored))
        *member = value;
    // Announced either way: a view still showing the refused value returns to the one in force.
    emit(this->*changed)(*member);
}

void Preferences::setLastUsedPath(QUrl value)
{
    update(&m_lastUsedPath, value, QStringLiteral("lastUsedPath"), value.toLocalFile(), &Preferences::lastUsedPathChanged);
}

// Not stored: updateScreens() works it out anew, so a value set from elsewhere lasts until the
// next recomputation.
void Preferences::setMainScreenGeometry(QRect value)
{
    if (m_mainScreenGeometry == value)
        return;
    m_mainScreenGeometry = value;
    emit mainScreenGeometryChanged(m_mainScreenGeometry);
}

// The context is told before the signal, so a listener that asks it already finds the new screen.
void Preferences::setSecondScreenGeoemtry(QRect value)
{
    if (m_secondScreenGeoemtry == value)
        return;
    m_secondScreenGeoemtry = value;
    m_context->setPresentationScreen(value);
    emit secondScreenGeoemtryChanged(m_secondScreenGeoemtry);
}

void Preferences::setScreenCount(int value)
{
    if (m_screenCount == value)
        return;
    m_screenCount = value;
    emit screenCountChanged(m_screenCount);
}

// Does not use update(), because the layout must be recomputed after the member changes and before
// the signal.
void Preferences::setExpandSecondScreen(bool value)
{
    if (m_expandSecondScreen == value)
        return;
    if (store(QStringLiteral("useSecondScreen"), value)) {
        m_expandSecondScreen = value;
        updateScreens();
    }
    // Sends the member, not the argument: the write may have been refused, or updateScreens() may
    // have switched the screen off again. In that second case true comes in and false is
    // announced, once by the inner call and once here.
    emit expandSecondScreenChanged(m_expandSecondScreen);
}

// Only width and height are stored: a rectangle of 1366 by 768 becomes "1366x768", and its
// position is lost at the next start. The layout depends on this size, so it is recomputed before
// the signal.
void Preferences::setEditingDefaultSize(QRect value)
{
    if (m_editingDefaultSize == value)
        return;
    if (store(QStringLiteral("defaultEditSize"), QStringLiteral("%1x%2").arg(value.width()).arg(value.height()))) {
        m_editingDefaultSize = value;
        updateScreens();
    }
    emit editingDefaultSizeChanged(m_editingDefaultSize);
}

void Preferences::setWindowBgColor(QString value)
{
    update(&m_windowBgColor, value, QStringLiteral("defaultWindowBgColor"), value, &Preferences::windowBgColorChanged);
}

void Preferences::setDefaultSlideBgColor(QString value)
{
    update(&m_defaultSlideBgColor, value, QStringLiteral("defaultSlideBackgroundColor"), value, &Preferences::defaultSlideBgColorChanged);
}

void Preferences::setDefaultSlideColorFrom(QString value)
{
    update(&m_defaultSlideColorFrom, value, QStringLiteral("defaultSliderGradientFrom"), value, &Preferences::defaultSlideColorFromChanged);
}

void Preferences::setDefaultSlideColorTo(QString value)
{
    update(&m_defaultSlideColorTo, value, QStringLiteral("defaultSliderGradientTo"), value, &Preferences::defaultSlideColorToChanged);
}

void Preferences::setDefaultBgImage(QString value)
{
    update(&m_defaultBgImage, value, QStringLiteral("defaultSlideBackgroundImage"), value, &Preferences::defaultBgImageChanged);
}

void Preferences::setDefaultBgFillMode(int value)
{
    update(&m_defaultBgFillMode, value, QStringLiteral("defaultSlideBackgroundImageFillMode"), value, &Preferences::defaultBgFillModeChanged);
}

void Preferences::setDefaultBgType(bool value)
{
    update(&m_defaultBgType, value, QStringLiteral("defaultSlideUseBackgroundImage"), value, &Preferences::defaultBgTypeChanged);
}

void Preferences::setDefaultDuration(int value)
{
    update(&m_defaultDuration, value, QStringLiteral("defaultDuration"), value, &Preferences::defaultDurationChanged);
}

// The member starts at 32, the same as the written default, so loading an untouched store
// announces nothing.
void Preferences::setWaitKey(int value)
{
    update(&m_waitKey, value, QStringLiteral("defaultWaitKey"), value, &Preferences::waitKeyChanged);
}

void Preferences::setDummyScanCount(int value)
{
    update(&m_dummyScanCount, value, QStringLiteral("defaultDummyScanCount"), value, &Preferences::dummyScanCountChanged);
}

void Preferences::setEmulateScannerPulses(bool value)
{
    // Never stored (see load()).
    if (m_emulateScannerPulses == value)
        return;
    m_emulateScannerPulses = value;
    emit emulateScannerPulsesChanged(value);
}

// The map is compared and stored as a whole. To change one entry, pass a complete map; entries
// left out are gone.
void Preferences::setSerialTrigger(QVariantMap value)
{
    update(&m_serialTrigger, value, QStringLiteral("serialTrigger"), value, &Preferences::serialTriggerChanged);
}

// Values from load() pass this check too, so a 7 or a -1 in the store is taken as 0.
void Preferences::setPhotodiodeCorner(int value)
{
    // Anything but a corner is no square.
    if (value < 0 || value > 4)
        value = 0;
    if (m_photodiodeCorner == value)
        return;
    m_photodiodeCorner = value;
    m_settings->setValue(QStringLiteral("photodiodeCorner"), value);
    emit photodiodeCornerChanged(m_photodiodeCorner);
}

void Preferences::setKeepSlidesInStep(bool value)
{
    update(&m_keepSlidesInStep, value, QStringLiteral("keepSlidesInStep"), value, &Preferences::keepSlidesInStepChanged);
}

// Leaves the other folders where they are. They are derived from this path only in load(), and
// only while their own keys are missing.
void Preferences::setArchivePath(QString value)
{
    update(&m_archivePath, value, QStringLiteral("archivePath"), value, &Preferences::archivePathChanged);
}

// Holds for this session: the store is not written, so the next load() brings the stored path
// back. Folders below it do not follow, and the context is not told, as this root is not in its
// set.
void Preferences::setTempArchivePath(QString value)
{
    if (m_tempArchivePath == value)
        return;
    m_tempArchivePath = value;
    emit tempArchivePathChanged(m_tempArchivePath);
}

// The pattern of the folder setters that feed the context: member first, since
// updateContextFolders() reads it, then the context, then the signal, so listeners find both up to
// date. The store is left alone.
void Preferences::setImagesArchivePath(QString value)
{
    if (m_imagesArchivePath == value)
        return;
    m_imagesArchivePath = value;
    updateContextFolders();
    emit imagesArchivePathChanged(m_imagesArchivePath);
}

void Preferences::setAudioArchivePath(QString value)
{
    if (m_audioArchivePath == value)
        return;
    m_audioArchivePath = value;
    updateContextFolders();
    emit audioArchivePathChanged(m_audioArchivePath);
}

void Preferences::setTextArchivePath(QString value)
{
    if (m_textArchivePath == value)
        return;
    m_textArchivePath = value;
    updateContextFolders();
    emit textArchivePathChanged(m_textArchivePath);
}

void Preferences::setTempImagesArchivePath(QString value)
{
    if (m_tempImagesArchivePath == value)
        return;
    m_tempImagesArchivePath = value;
    updateContextFolders();
    emit tempImagesArchivePathChanged(m_tempImagesArchivePath);
}

void Preferences::setTempAudioArchivePath(QString value)
{
    if (m_tempAudioArchivePath == value)
        return;
    m_tempAudioArchivePath = value;
    updateContextFolders();
    emit tempAudioArchivePathChanged(m_tempAudioArchivePath);
}

void Preferences::setTempTextArchivePath(QString value)
{
    if (m_tempTextArchivePath == value)
        return;
    m_tempTextArchivePath = value;
    updateContextFolders();
    emit tempTextArchivePathChanged(m_tempTextArchivePath);
}

// Part of the context's set, unlike the thumbnails folder below. Changing it does not move that
// one along.
void Preferences::setSlideTemplatesPath(QString value)
{
    if (m_slideTemplatesPath == value)
        return;
    m_slideTemplatesPath = value;
    updateContextFolders();
    emit slideTemplatesPathChanged(m_slideTemplatesPath);
}

void Preferences::setSlideTemplatesThumbnailsPath(QString value)
{
    if (m_slideTemplatesThumbnailsPath == value)
        return;
    m_slideTemplatesThumbnailsPath = value;
    emit slideTemplatesThumbnailsPathChanged(m_slideTemplatesThumbnailsPath);
}
