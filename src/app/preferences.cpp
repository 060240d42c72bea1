#include "app/preferences.h"

#include "app/screenlayout.h"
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

void writeDefaultPreferences(QSettings& settings)
{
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
        {QStringLiteral("emulateScannerPulses"), false},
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
    struct FolderKey
    {
        const char* key;
        bool fromTemp;
        const char* suffix;
        void (Preferences::*setter)(QString);
        QString Preferences::*member;
    };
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
            const QString def = k.suffix ? (k.fromTemp ? m_tempArchivePath : m_archivePath) + QLatin1String(k.suffix)
                                         : appData + QStringLiteral("/Archive");
            s.setValue(key, def);
        }
        const QString value = s.value(key).toString();
        if (value != this->*k.member)
            (this->*k.setter)(value);
    }

    writeDefaultPreferences(s);

    setDefaultDuration(s.value(QStringLiteral("defaultDuration")).toInt());
    setWindowBgColor(s.value(QStringLiteral("defaultWindowBgColor"), QStringLiteral("black")).toString());
    setWaitKey(s.value(QStringLiteral("defaultWaitKey")).toInt());
    setDummyScanCount(s.value(QStringLiteral("defaultDummyScanCount")).toInt());
    setEmulateScannerPulses(s.value(QStringLiteral("emulateScannerPulses")).toBool());
    setKeepSlidesInStep(s.value(QStringLiteral("keepSlidesInStep")).toBool());
    setPhotodiodeCorner(s.value(QStringLiteral("photodiodeCorner")).toInt());
    setDefaultSlideBgColor(s.value(QStringLiteral("defaultSlideBackgroundColor")).toString());
    setDefaultSlideColorFrom(s.value(QStringLiteral("defaultSliderGradientFrom")).toString());
    setDefaultSlideColorTo(s.value(QStringLiteral("defaultSliderGradientTo")).toString());
    setExpandSecondScreen(s.value(QStringLiteral("useSecondScreen")).toBool());
    setDefaultBgImage(s.value(QStringLiteral("defaultSlideBackgroundImage")).toString());
    setDefaultBgFillMode(s.value(QStringLiteral("defaultSlideBackgroundImageFillMode")).toInt());
    setDefaultBgType(s.value(QStringLiteral("defaultSlideUseBackgroundImage")).toBool());
    setLastUsedPath(QUrl::fromLocalFile(s.value(QStringLiteral("lastUsedPath")).toString()));
    setEditingDefaultSize(parseEditSize(s.value(QStringLiteral("defaultEditSize")).toString()));
}

void Preferences::updateScreens()
{
    QList<QRect> geometries;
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
    if (layout.switchOffSecondScreen)
        setExpandSecondScreen(false);
}

void Preferences::updateContextFolders()
{
    m_context->setFolders({m_imagesArchivePath, m_audioArchivePath, m_textArchivePath, m_tempImagesArchivePath,
                           m_tempAudioArchivePath, m_tempTextArchivePath, m_slideTemplatesPath});
}

// Stored preferences write the new value to the store; the others only announce it.

void Preferences::setLastUsedPath(QUrl value)
{
    if (m_lastUsedPath == value)
        return;
    m_lastUsedPath = value;
    m_settings->setValue(QStringLiteral("lastUsedPath"), value.toLocalFile());
    emit lastUsedPathChanged(m_lastUsedPath);
}

void Preferences::setMainScreenGeometry(QRect value)
{
    if (m_mainScreenGeometry == value)
        return;
    m_mainScreenGeometry = value;
    emit mainScreenGeometryChanged(m_mainScreenGeometry);
}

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

void Preferences::setExpandSecondScreen(bool value)
{
    if (m_expandSecondScreen == value)
        return;
    m_expandSecondScreen = value;
    m_settings->setValue(QStringLiteral("useSecondScreen"), value);
    updateScreens();
    emit expandSecondScreenChanged(m_expandSecondScreen);
}

void Preferences::setEditingDefaultSize(QRect value)
{
    if (m_editingDefaultSize == value)
        return;
    m_editingDefaultSize = value;
    m_settings->setValue(QStringLiteral("defaultEditSize"), QStringLiteral("%1x%2").arg(value.width()).arg(value.height()));
    updateScreens();
    emit editingDefaultSizeChanged(m_editingDefaultSize);
}

void Preferences::setWindowBgColor(QString value)
{
    if (m_windowBgColor == value)
        return;
    m_windowBgColor = value;
    m_settings->setValue(QStringLiteral("defaultWindowBgColor"), value);
    emit windowBgColorChanged(m_windowBgColor);
}

void Preferences::setDefaultSlideBgColor(QString value)
{
    if (m_defaultSlideBgColor == value)
        return;
    m_defaultSlideBgColor = value;
    m_settings->setValue(QStringLiteral("defaultSlideBackgroundColor"), value);
    emit defaultSlideBgColorChanged(m_defaultSlideBgColor);
}

void Preferences::setDefaultSlideColorFrom(QString value)
{
    if (m_defaultSlideColorFrom == value)
        return;
    m_defaultSlideColorFrom = value;
    m_settings->setValue(QStringLiteral("defaultSliderGradientFrom"), value);
    emit defaultSlideColorFromChanged(m_defaultSlideColorFrom);
}

void Preferences::setDefaultSlideColorTo(QString value)
{
    if (m_defaultSlideColorTo == value)
        return;
    m_defaultSlideColorTo = value;
    m_settings->setValue(QStringLiteral("defaultSliderGradientTo"), value);
    emit defaultSlideColorToChanged(m_defaultSlideColorTo);
}

void Preferences::setDefaultBgImage(QString value)
{
    if (m_defaultBgImage == value)
        return;
    m_defaultBgImage = value;
    m_settings->setValue(QStringLiteral("defaultSlideBackgroundImage"), value);
    emit defaultBgImageChanged(m_defaultBgImage);
}

void Preferences::setDefaultBgFillMode(int value)
{
    if (m_defaultBgFillMode == value)
        return;
    m_defaultBgFillMode = value;
    m_settings->setValue(QStringLiteral("defaultSlideBackgroundImageFillMode"), value);
    emit defaultBgFillModeChanged(m_defaultBgFillMode);
}

void Preferences::setDefaultBgType(bool value)
{
    if (m_defaultBgType == value)
        return;
    m_defaultBgType = value;
    m_settings->setValue(QStringLiteral("defaultSlideUseBackgroundImage"), value);
    emit defaultBgTypeChanged(m_defaultBgType);
}

void Preferences::setDefaultDuration(int value)
{
    if (m_defaultDuration == value)
        return;
    m_defaultDuration = value;
    m_settings->setValue(QStringLiteral("defaultDuration"), value);
    emit defaultDurationChanged(m_defaultDuration);
}

void Preferences::setWaitKey(int value)
{
    if (m_waitKey == value)
        return;
    m_waitKey = value;
    m_settings->setValue(QStringLiteral("defaultWaitKey"), value);
    emit waitKeyChanged(m_waitKey);
}

void Preferences::setDummyScanCount(int value)
{
    if (m_dummyScanCount == value)
        return;
    m_dummyScanCount = value;
    m_settings->setValue(QStringLiteral("defaultDummyScanCount"), value);
    emit dummyScanCountChanged(m_dummyScanCount);
}

void Preferences::setEmulateScannerPulses(bool value)
{
    if (m_emulateScannerPulses == value)
        return;
    m_emulateScannerPulses = value;
    m_settings->setValue(QStringLiteral("emulateScannerPulses"), value);
    emit emulateScannerPulsesChanged(m_emulateScannerPulses);
}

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
    if (m_keepSlidesInStep == value)
        return;
    m_keepSlidesInStep = value;
    m_settings->setValue(QStringLiteral("keepSlidesInStep"), value);
    emit keepSlidesInStepChanged(m_keepSlidesInStep);
}

void Preferences::setArchivePath(QString value)
{
    if (m_archivePath == value)
        return;
    m_archivePath = value;
    m_settings->setValue(QStringLiteral("archivePath"), value);
    emit archivePathChanged(m_archivePath);
}

void Preferences::setTempArchivePath(QString value)
{
    if (m_tempArchivePath == value)
        return;
    m_tempArchivePath = value;
    emit tempArchivePathChanged(m_tempArchivePath);
}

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
