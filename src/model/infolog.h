#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <atomic>

class GenericObject;
class InfoLog;

// Whoever keeps the run's records (the log) hears of every record made and gone. The records
// sit below the log, so they tell it through this rather than knowing it.
class InfoLogObserver
{
public:
    virtual ~InfoLogObserver() = default;
    virtual void infoLogCreated(InfoLog* record) = 0;
    virtual void infoLogDestroyed(InfoLog* record) = 0;
};

// Timing record of one presented object or of one press of a response button.
// Times are milliseconds, -1 while unset. The run engine thread writes the start and end
// stamps while the GUI thread writes the effective ones and reads everything, so the times
// are atomics.
class InfoLog : public QObject
{
    Q_OBJECT
    Q_PROPERTY(GenericObject* sourceElement READ sourceElement WRITE setSourceElement NOTIFY sourceElementChanged)
    Q_PROPERTY(qint64 startTime READ startTime WRITE setStartTime NOTIFY startTimeChanged)
    Q_PROPERTY(qint64 effectiveStartTime READ effectiveStartTime WRITE setEffectiveStartTime NOTIFY effectiveStartTimeChanged)
    Q_PROPERTY(qint64 endTime READ endTime WRITE setEndTime NOTIFY endTimeChanged)
    Q_PROPERTY(qint64 effectiveEndTime READ effectiveEndTime WRITE setEffectiveEndTime NOTIFY effectiveEndTimeChanged)
    Q_PROPERTY(qint64 deltaTime READ deltaTime WRITE setDeltaTime NOTIFY deltaTimeChanged)
    Q_PROPERTY(qint64 effectiveDeltaTime READ effectiveDeltaTime WRITE setEffectiveDeltaTime NOTIFY effectiveDeltaTimeChanged)
    Q_PROPERTY(qint64 localStartTime READ localStartTime WRITE setLocalStartTime NOTIFY localStartTimeChanged)
    Q_PROPERTY(qint64 localEndTime READ localEndTime WRITE setLocalEndTime NOTIFY localEndTimeChanged)
    Q_PROPERTY(qint64 localEffectiveStartTime READ localEffectiveStartTime WRITE setLocalEffectiveStartTime NOTIFY localEffectiveStartTimeChanged)
    Q_PROPERTY(qint64 localEffectiveEndTime READ localEffectiveEndTime WRITE setLocalEffectiveEndTime NOTIFY localEffectiveEndTimeChanged)
    Q_PROPERTY(QString referenceObjectName READ referenceObjectName WRITE setReferenceObjectName NOTIFY referenceObjectNaneChanged)
    Q_PROPERTY(int logSourceType READ logSourceType WRITE setLogSourceType NOTIFY logSourceTypeChanged)
    Q_PROPERTY(QVariantMap extraData READ extraData WRITE setExtraData NOTIFY extraDataChanged)
    Q_PROPERTY(qint64 effectiveStartFrame READ effectiveStartFrame WRITE setEffectiveStartFrame NOTIFY effectiveStartFrameChanged)
    Q_PROPERTY(bool neverShown READ neverShown WRITE setNeverShown NOTIFY neverShownChanged)

public:
    // The record becomes a child of source (when given) and is known to the observer for as
    // long as it lives.
    explicit InfoLog(GenericObject* source = nullptr);
    ~InfoLog() override;

    // Sets (or, with null, clears) the one observer, which first hears of every record alive
    // now. Any thread: records are made and deleted on the engine's too.
    static void setObserver(InfoLogObserver* observer);

    GenericObject* sourceElement() const { return m_sourceElement; }
    qint64 startTime() const { return m_startTime.load(); }
    qint64 effectiveStartTime() const { return m_effectiveStartTime.load(); }
    qint64 endTime() const { return m_endTime.load(); }
    qint64 effectiveEndTime() const { return m_effectiveEndTime.load(); }
    qint64 deltaTime() const { return m_deltaTime.load(); }
    qint64 effectiveDeltaTime() const { return m_effectiveDeltaTime.load(); }
    qint64 localStartTime() const { return m_localStartTime.load(); }
    qint64 localEndTime() const { return m_localEndTime.load(); }
    qint64 localEffectiveStartTime() const { return m_localEffectiveStartTime.load(); }
    qint64 localEffectiveEndTime() const { return m_localEffectiveEndTime.load(); }
    // The source's original file name when there is a source, else the stored name.
    QString referenceObjectName() const;
    int logSourceType() const { return m_logSourceType.load(); }
    QVariantMap extraData() const { return m_extraData; }
    // The run window's frame (counted from the run's start) that first showed the object;
    // -1 for sounds, responses and what was never on screen.
    qint64 effectiveStartFrame() const { return m_effectiveStartFrame.load(); }
    // The object was due (it has a start time) but never reached the screen or the speakers:
    // its effective times stay -1.
    bool neverShown() const { return m_neverShown.load(); }
    // The slide-local time of a run time, by the record's own planned pair (both count from
    // the same slide start); -1 before the record has started.
    qint64 localTimeAt(qint64 globalTime) const;

public slots:
    void setSourceElement(GenericObject* sourceElement);
    void setStartTime(qint64 startTime);
    void setEffectiveStartTime(qint64 effectiveStartTime);
    void setEndTime(qint64 endTime);
    void setEffectiveEndTime(qint64 effectiveEndTime);
    void setDeltaTime(qint64 deltaTime);
    void setEffectiveDeltaTime(qint64 effectiveDeltaTime);
    void setLocalStartTime(qint64 localStartTime);
    void setLocalEndTime(qint64 localEndTime);
    void setLocalEffectiveStartTime(qint64 localEffectiveStartTime);
    void setLocalEffectiveEndTime(qint64 localEffectiveEndTime);
    void setReferenceObjectName(QString referenceObjectName);
    void setLogSourceType(int logSourceType);
    void setExtraData(QVariantMap extraData);
    void setEffectiveStartFrame(qint64 effectiveStartFrame);
    void setNeverShown(bool neverShown);

signals:
    void sourceElementChanged(GenericObject* sourceElement);
    void startTimeChanged(qint64 startTime);
    void effectiveStartTimeChanged(qint64 effectiveStartTime);
    void endTimeChanged(qint64 endTime);
    void effectiveEndTimeChanged(qint64 effectiveEndTime);
    void deltaTimeChanged(qint64 deltaTime);
    void effectiveDeltaTimeChanged(qint64 effectiveDeltaTime);
    void localStartTimeChanged(qint64 localStartTime);
    void localEndTimeChanged(qint64 localEndTime);
    void localEffectiveStartTimeChanged(qint64 localEffectiveStartTime);
    void localEffectiveEndTimeChanged(qint64 localEffectiveEndTime);
    void referenceObjectNaneChanged(QString referenceObjectName);
    void logSourceTypeChanged(int logSourceType);
    void extraDataChanged(QVariantMap extraData);
    void effectiveStartFrameChanged(qint64 effectiveStartFrame);
    void neverShownChanged(bool neverShown);

private:
    QString m_referenceObjectName;
    std::atomic<int> m_logSourceType{2};
    QVariantMap m_extraData;
    std::atomic<qint64> m_localStartTime{-1};
    std::atomic<qint64> m_localEndTime{-1};
    std::atomic<qint64> m_localEffectiveStartTime{-1};
    std::atomic<qint64> m_localEffectiveEndTime{-1};
    std::atomic<qint64> m_startTime{-1};
    std::atomic<qint64> m_effectiveStartTime{-1};
    std::atomic<qint64> m_endTime{-1};
    std::atomic<qint64> m_effectiveEndTime{-1};
    std::atomic<qint64> m_deltaTime{-1};
    std::atomic<qint64> m_effectiveDeltaTime{-1};
    std::atomic<qint64> m_effectiveStartFrame{-1};
    std::atomic<bool> m_neverShown{false};
    GenericObject* m_sourceElement = nullptr;
};
