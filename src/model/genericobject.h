#pragma once

#include "model/infolog.h"

#include <QObject>
#include <QString>

#include <atomic>

class Slide;

// Root of every stimulus object: type code, imported file name, timing record and the
// run-time times last handed to the object. During a run the engine thread writes the
// times while the GUI thread reads them, hence the atomics.
class GenericObject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isMedia READ isMedia WRITE setIsMedia NOTIFY isMediaChanged)
    Q_PROPERTY(int type READ type WRITE setType NOTIFY typeChanged)
    Q_PROPERTY(bool runtimeObject READ runtimeObject WRITE setRuntimeObject NOTIFY runtimeObjectChanged)
    Q_PROPERTY(QString originalFileName READ originalFileName WRITE setOriginalFileName NOTIFY originalFileNameChanged)
    Q_PROPERTY(QObject* infoLog READ infoLog NOTIFY infoLogChanged)
    Q_PROPERTY(Slide* referenceSlide READ referenceSlide WRITE setReferenceSlide NOTIFY referenceSlideChanged)

public:
    explicit GenericObject(QObject* parent = nullptr);
    ~GenericObject() override;

    bool isMedia() const { return m_isMedia.load(); }
    virtual int type() const = 0;
    bool runtimeObject() const { return m_runtimeObject.load(); }
    QString originalFileName() const { return m_originalFileName; }
    InfoLog* infoLog() const { return m_infoLog.load(); }
    Slide* referenceSlide() const { return m_referenceSlide; }

    qint64 localTime() const { return m_localTime.load(); }
    qint64 globalTime() const { return m_globalTime.load(); }
    // Stores both times unless local equals the stored local time, so the global time of
    // the first call with a given local time stays.
    void updateTimes(qint64 localTime, qint64 globalTime);

    // Log name of the stored type code (not of the virtual type()).
    QString typeName() const;

    // Called by the visibility hooks of slide documents; stamps nothing, since the moment an
    // item's visibility changes is not the moment it reaches the screen (see FrameStamper).
    Q_INVOKABLE void setEffectiveVisible(bool effectiveVisible);
    // Start (visible) or end (hidden) stamps of the record from the stored times; nothing
    // without a record.
    void stampVisibility(bool visible);

public slots:
    void setType(int type);
    void setOriginalFileName(QString originalFileName);
    void setRuntimeObject(bool runtimeObject);
    void setIsMedia(bool isMedia);
    void setReferenceSlide(Slide* referenceSlide);

signals:
    void isMediaChanged(bool isMedia);
    void typeChanged(int type);
    void runtimeObjectChanged(bool runtimeObject);
    void originalFileNameChanged(QString originalFileName);
    void infoLogChanged(QObject* infoLog);
    void referenceSlideChanged(Slide* referenceSlide);

protected:
    int storedType() const { return m_type.load(); }
    // Gives the object a new, empty timing record of its own (replacing none).
    void createInfoLog();
    void deleteInfoLog();
    void setTimes(qint64 localTime, qint64 globalTime);

private:
    std::atomic<bool> m_isMedia{false};
    std::atomic<int> m_type{-1};
    std::atomic<bool> m_runtimeObject{false};
    QString m_originalFileName;
    std::atomic<InfoLog*> m_infoLog{nullptr};
    std::atomic<qint64> m_localTime{-1};
    std::atomic<qint64> m_globalTime{-1};
    Slide* m_referenceSlide = nullptr;
};
