#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <QUrl>
#include <QVariantMap>

class QSettings;
class SessionContext;

// Writes the default of every preference the store does not hold yet.
void writeDefaultPreferences(QSettings& settings);

// The user's preferences: the settings store, the folders of the archive and the slide library,
// the screens and the defaults of new slides and runs. Setters of stored preferences write the
// new value to the store and keep it only once it is on the disk; the folders and the
// presentation screen are handed on to the session context. The interface reads and writes
// them as appCore.preferences. GUI thread.
class Preferences : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QUrl lastUsedPath READ lastUsedPath WRITE setLastUsedPath NOTIFY lastUsedPathChanged)
    Q_PROPERTY(QRect mainScreenGeometry READ mainScreenGeometry WRITE setMainScreenGeometry NOTIFY mainScreenGeometryChanged)
    Q_PROPERTY(QRect secondScreenGeoemtry READ secondScreenGeoemtry WRITE setSecondScreenGeoemtry NOTIFY secondScreenGeoemtryChanged)
    Q_PROPERTY(int screenCount READ screenCount WRITE setScreenCount NOTIFY screenCountChanged)
    Q_PROPERTY(bool expandSecondScreen READ expandSecondScreen WRITE setExpandSecondScreen NOTIFY expandSecondScreenChanged)
    Q_PROPERTY(QRect editingDefaultSize READ editingDefaultSize WRITE setEditingDefaultSize NOTIFY editingDefaultSizeChanged)
    Q_PROPERTY(QString windowBgColor READ windowBgColor WRITE setWindowBgColor NOTIFY windowBgColorChanged)
    Q_PROPERTY(QString defaultSlideBgColor READ defaultSlideBgColor WRITE setDefaultSlideBgColor NOTIFY defaultSlideBgColorChanged)
    Q_PROPERTY(QString defaultSlideColorFrom READ defaultSlideColorFrom WRITE setDefaultSlideColorFrom NOTIFY defaultSlideColorFromChanged)
    Q_PROPERTY(QString defaultSlideColorTo READ defaultSlideColorTo WRITE setDefaultSlideColorTo NOTIFY defaultSlideColorToChanged)
    Q_PROPERTY(QString defaultBgImage READ defaultBgImage WRITE setDefaultBgImage NOTIFY defaultBgImageChanged)
    Q_PROPERTY(int defaultBgFillMode READ defaultBgFillMode WRITE setDefaultBgFillMode NOTIFY defaultBgFillModeChanged)
    Q_PROPERTY(bool defaultBgType READ defaultBgType WRITE setDefaultBgType NOTIFY defaultBgTypeChanged)
    Q_PROPERTY(int defaultDuration READ defaultDuration WRITE setDefaultDuration NOTIFY defaultDurationChanged)
    Q_PROPERTY(int waitKey READ waitKey WRITE setWaitKey NOTIFY waitKeyChanged)
    Q_PROPERTY(int dummyScanCount READ dummyScanCount WRITE setDummyScanCount NOTIFY dummyScanCountChanged)
    Q_PROPERTY(bool emulateScannerPulses READ emulateScannerPulses WRITE setEmulateScannerPulses NOTIFY emulateScannerPulsesChanged)
    Q_PROPERTY(QVariantMap serialTrigger READ serialTrigger WRITE setSerialTrigger NOTIFY serialTriggerChanged)
    Q_PROPERTY(bool keepSlidesInStep READ keepSlidesInStep WRITE setKeepSlidesInStep NOTIFY keepSlidesInStepChanged)
    Q_PROPERTY(int photodiodeCorner READ photodiodeCorner WRITE setPhotodiodeCorner NOTIFY photodiodeCornerChanged)
    Q_PROPERTY(QString archivePath READ archivePath WRITE setArchivePath NOTIFY archivePathChanged)
    Q_PROPERTY(QString tempArchivePath READ tempArchivePath WRITE setTempArchivePath NOTIFY tempArchivePathChanged)
    Q_PROPERTY(QString imagesArchivePath READ imagesArchivePath WRITE setImagesArchivePath NOTIFY imagesArchivePathChanged)
    Q_PROPERTY(QString audioArchivePath READ audioArchivePath WRITE setAudioArchivePath NOTIFY audioArchivePathChanged)
    Q_PROPERTY(QString textArchivePath READ textArchivePath WRITE setTextArchivePath NOTIFY textArchivePathChanged)
    Q_PROPERTY(QString tempImagesArchivePath READ tempImagesArchivePath WRITE setTempImagesArchivePath NOTIFY tempImagesArchivePathChanged)
    Q_PROPERTY(QString tempAudioArchivePath READ tempAudioArchivePath WRITE setTempAudioArchivePath NOTIFY tempAudioArchivePathChanged)
    Q_PROPERTY(QString tempTextArchivePath READ tempTextArchivePath WRITE setTempTextArchivePath NOTIFY tempTextArchivePathChanged)
    Q_PROPERTY(QString slideTemplatesPath READ slideTemplatesPath WRITE setSlideTemplatesPath NOTIFY slideTemplatesPathChanged)
    Q_PROPERTY(QString slideTemplatesThumbnailsPath READ slideTemplatesThumbnailsPath WRITE setSlideTemplatesThumbnailsPath NOTIFY slideTemplatesThumbnailsPathChanged)

public:
    explicit Preferences(SessionContext* context, QObject* parent = nullptr);

    QSettings* settings() const { return m_settings; }
    // Reads the folders (writing their defaults under the application data folder first) and
    // every other preference (writing the defaults of those missing).
    void load();
    // Recomputes the screen geometries from the screens present and the preferences.
    void updateScreens();

    QUrl lastUsedPath() const { return m_lastUsedPath; }
    QRect mainScreenGeometry() const { return m_mainScreenGeometry; }
    QRect secondScreenGeoemtry() const { return m_secondScreenGeoemtry; }
    int screenCount() const { return m_screenCount; }
    bool expandSecondScreen() const { return m_expandSecondScreen; }
    QRect editingDefaultSize() const { return m_editingDefaultSize; }
    QString windowBgColor() const { return m_windowBgColor; }
    QString defaultSlideBgColor() const { return m_defaultSlideBgColor; }
    QString defaultSlideColorFrom() const { return m_defaultSlideColorFrom; }
    QString defaultSlideColorTo() const { return m_defaultSlideColorTo; }
    QString defaultBgImage() const { return m_defaultBgImage; }
    int defaultBgFillMode() const { return m_defaultBgFillMode; }
    bool defaultBgType() const { return m_defaultBgType; }
    int defaultDuration() const { return m_defaultDuration; }
    int waitKey() const { return m_waitKey; }
    int dummyScanCount() const { return m_dummyScanCount; }
    // Pilot runs: the application delivers the scanner's pulses itself, one each project TR.
    // Off at every start.
    bool emulateScannerPulses() const { return m_emulateScannerPulses; }
    // The start option: with "enabled" true the scanner's pulses come on a serial port rather
    // than as the start key; "port", "baudRate", "dataBits", "parity", "stopBits" open it and
    // "pulse" is the byte of a pulse as the user entered it ("5", "53", "0x35").
    QVariantMap serialTrigger() const { return m_serialTrigger; }
    // Each slide ends at its planned time from the start of the run.
    bool keepSlidesInStep() const { return m_keepSlidesInStep; }
    // Where the run window draws the square a photodiode watches: 0 nowhere, 1 top left,
    // 2 top right, 3 bottom left, 4 bottom right.
    int photodiodeCorner() const { return m_photodiodeCorner; }
    QString archivePath() const { return m_archivePath; }
    QString tempArchivePath() const { return m_tempArchivePath; }
    QString imagesArchivePath() const { return m_imagesArchivePath; }
    QString audioArchivePath() const { return m_audioArchivePath; }
    QString textArchivePath() const { return m_textArchivePath; }
    QString tempImagesArchivePath() const { return m_tempImagesArchivePath; }
    QString tempAudioArchivePath() const { return m_tempAudioArchivePath; }
    QString tempTextArchivePath() const { return m_tempTextArchivePath; }
    QString slideTemplatesPath() const { return m_slideTemplatesPath; }
    QString slideTemplatesThumbnailsPath() const { return m_slideTemplatesThumbnailsPath; }

    void setLastUsedPath(QUrl lastUsedPath);
    void setMainScreenGeometry(QRect mainScreenGeometry);
    void setSecondScreenGeoemtry(QRect secondScreenGeoemtry);
    void setScreenCount(int screenCount);
    void setExpandSecondScreen(bool expandSecondScreen);
    void setEditingDefaultSize(QRect editingDefaultSize);
    void setWindowBgColor(QString windowBgColor);
    void setDefaultSlideBgColor(QString defaultSlideBgColor);
    void setDefaultSlideColorFrom(QString defaultSlideColorFrom);
    void setDefaultSlideColorTo(QString defaultSlideColorTo);
    void setDefaultBgImage(QString defaultBgImage);
    void setDefaultBgFillMode(int defaultBgFillMode);
    void setDefaultBgType(bool defaultBgType);
    void setDefaultDuration(int defaultDuration);
    void setWaitKey(int waitKey);
    void setDummyScanCount(int dummyScanCount);
    void setEmulateScannerPulses(bool emulateScannerPulses);
    void setSerialTrigger(QVariantMap serialTrigger);
    void setKeepSlidesInStep(bool keepSlidesInStep);
    void setPhotodiodeCorner(int photodiodeCorner);
    void setArchivePath(QString archivePath);
    void setTempArchivePath(QString tempArchivePath);
    void setImagesArchivePath(QString imagesArchivePath);
    void setAudioArchivePath(QString audioArchivePath);
    void setTextArchivePath(QString textArchivePath);
    void setTempImagesArchivePath(QString tempImagesArchivePath);
    void setTempAudioArchivePath(QString tempAudioArchivePath);
    void setTempTextArchivePath(QString tempTextArchivePath);
    void setSlideTemplatesPath(QString slideTemplatesPath);
    void setSlideTemplatesThumbnailsPath(QString slideTemplatesThumbnailsPath);

signals:
    // A preference the settings store could not write, in words for the user; the preference
    // keeps the value the store holds.
    void failed(QString message);
    void lastUsedPathChanged(QUrl lastUsedPath);
    void mainScreenGeometryChanged(QRect mainScreenGeometry);
    void secondScreenGeoemtryChanged(QRect secondScreenGeoemtry);
    void screenCountChanged(int screenCount);
    void expandSecondScreenChanged(bool expandSecondScreen);
    void editingDefaultSizeChanged(QRect editingDefaultSize);
    void windowBgColorChanged(QString windowBgColor);
    void defaultSlideBgColorChanged(QString defaultSlideBgColor);
    void defaultSlideColorFromChanged(QString defaultSlideColorFrom);
    void defaultSlideColorToChanged(QString defaultSlideColorTo);
    void defaultBgImageChanged(QString defaultBgImage);
    void defaultBgFillModeChanged(int defaultBgFillMode);
    void defaultBgTypeChanged(bool defaultBgType);
    void defaultDurationChanged(int defaultDuration);
    void waitKeyChanged(int waitKey);
    void dummyScanCountChanged(int dummyScanCount);
    void emulateScannerPulsesChanged(bool emulateScannerPulses);
    void serialTriggerChanged(QVariantMap serialTrigger);
    void keepSlidesInStepChanged(bool keepSlidesInStep);
    void photodiodeCornerChanged(int photodiodeCorner);
    void archivePathChanged(QString archivePath);
    void tempArchivePathChanged(QString tempArchivePath);
    void imagesArchivePathChanged(QString imagesArchivePath);
    void audioArchivePathChanged(QString audioArchivePath);
    void textArchivePathChanged(QString textArchivePath);
    void tempImagesArchivePathChanged(QString tempImagesArchivePath);
    void tempAudioArchivePathChanged(QString tempAudioArchivePath);
    void tempTextArchivePathChanged(QString tempTextArchivePath);
    void slideTemplatesPathChanged(QString slideTemplatesPath);
    void slideTemplatesThumbnailsPathChanged(QString slideTemplatesThumbnailsPath);

private:
    void updateContextFolders();
    // Writes value under key and makes sure it reached the disk; false, announced through
    // failed, when it did not.
    bool store(const QString& key, const QVariant& value);
    // Sets member to value when the store takes stored for key, and announces the value in force.
    template <typename T>
    void update(T* member, const T& value, const QString& key, const QVariant& stored, void (Preferences::*changed)(T));

    SessionContext* m_context = nullptr;
    QSettings* m_settings = nullptr;
    QUrl m_lastUsedPath;
    QRect m_mainScreenGeometry;
    QRect m_secondScreenGeoemtry;
    int m_screenCount = 0;
    bool m_expandSecondScreen = false;
    QRect m_editingDefaultSize;
    QString m_windowBgColor;
    QString m_defaultSlideBgColor;
    QString m_defaultSlideColorFrom;
    QString m_defaultSlideColorTo;
    QString m_defaultBgImage;
    int m_defaultBgFillMode = 0;
    bool m_defaultBgType = false;
    int m_defaultDuration = 0;
    int m_waitKey = 32;
    int m_dummyScanCount = 0;
    bool m_emulateScannerPulses = false;
    QVariantMap m_serialTrigger;
    bool m_keepSlidesInStep = false;
    int m_photodiodeCorner = 0;
    QString m_archivePath;
    QString m_tempArchivePath;
    QString m_imagesArchivePath;
    QString m_audioArchivePath;
    QString m_textArchivePath;
    QString m_tempImagesArchivePath;
    QString m_tempAudioArchivePath;
    QString m_tempTextArchivePath;
    QString m_slideTemplatesPath;
    QString m_slideTemplatesThumbnailsPath;
};
