/*
 * Keeps the timing of one presentation or response and tells a single observer of records as they
 * come and go. Stamps arrive through the setters; an end stamp also derives the duration from the
 * start stored before it, so the start has to be set first. Planned and effective times form
 * separate pairs, each with its own duration. A static list of living records, guarded by one lock
 * together with the observer pointer, lets an observer that arrives late catch up.
 */
#include "model/infolog.h"

#include "model/genericobject.h"
#include "util/logcategories.h"

#include <QDebug>

#include <mutex>

namespace {
// Held while the observer hears, so that it cannot go in between.
std::mutex s_observerLock;
InfoLogObserver* s_observer = nullptr;
QList<InfoLog*> s_records;
}

void InfoLog::setObserver(InfoLogObserver* observer)
{
    // The mutex is not recursive, and the constructor and destructor take it too. An observer must
    // therefore not create or delete a record, or call setObserver, from inside its callbacks.
    std::lock_guard<std::mutex> locker(s_observerLock);
    s_observer = observer;
    if (observer) {
        // Catching up under the same lock means a record made meanwhile on another thread is
        // reported once, either here or by its own constructor.
        for (InfoLog* record : qAsConst(s_records))
            observer->infoLogCreated(record);
    }
}

// The source type is 0 for a media source, 1 for another source and 2 without one. It is read once
// here, so a later setIsMedia on the source does not alter it.
InfoLog::InfoLog(GenericObject* source)
    : QObject(source)
    , m_logSourceType(source ? (source->isMedia() ? 0 : 1) : 2)
    , m_sourceElement(source)
{
    std::lock_guard<std::mutex> locker(s_observerLock);
    s_records.append(this);
    // The observer gets the record before any stamp: its times are still -1 and its extra data is
    // empty.
    if (s_observer)
        s_observer->infoLogCreated(this);
}

InfoLog::~InfoLog()
{
    std::lock_guard<std::mutex> locker(s_observerLock);
    // Off the list before the lock is released, so a later observer is never handed a record that
    // is going away.
    s_records.removeOne(this);
    if (s_observer)
        s_observer->infoLogDestroyed(this);
}

QString InfoLog::referenceObjectName() const
{
    // The source's name wins, so a name given to setReferenceObjectName shows only while there is
    // no source.
    if (m_sourceElement)
        return m_sourceElement->originalFileName();
    return m_referenceObjectName;
}

qint64 InfoLog::localTimeAt(qint64 globalTime) const
{
    const qint64 start = m_startTime.load();
    const qint64 localStart = m_localStartTime.load();
    if (start < 0 || localStart < 0)
        return -1;
    // The difference is the run time at which the slide began. With start 5000 and local start 200
    // the slide began at 4800, so run time 5300 gives 500.
    return globalTime - (start - localStart);
}

void InfoLog::setSourceElement(GenericObject* sourceElement)
{
    if (m_sourceElement == sourceElement)
        return;
    m_sourceElement = sourceElement;
    emit sourceElementChanged(m_sourceElement);
}

void InfoLog::setStartTime(qint64 startTime)
{
    // A repeated equal start ends here, untraced and without a signal, unlike a repeated end.
    if (m_startTime.load() == startTime)
        return;
    // Marks in the trace that an earlier positive start is being replaced; a first stamp, coming
    // after -1, gets no mark.
    if (m_startTime.load() > 0)
        qCDebug(logRun).noquote() << QStringLiteral("!!");
    qCDebug(logRun).noquote() << QStringLiteral("---------------------       [") + referenceObjectName()
                              + QStringLiteral("] -- START TIME ") + QString::number(startTime);
    m_startTime.store(startTime);
    emit startTimeChanged(startTime);
}

void InfoLog::setEffectiveStartTime(qint64 effectiveStartTime)
{
    if (m_effectiveStartTime.load() == effectiveStartTime)
        return;
    m_effectiveStartTime.store(effectiveStartTime);
    emit effectiveStartTimeChanged(effectiveStartTime);
}

void InfoLog::setEndTime(qint64 endTime)
{
    // Always proceeds: a repeated end stamp is still traced and notified.
    m_endTime.store(endTime);
    qCDebug(logRun).noquote() << QStringLiteral("---------------------       [") + referenceObjectName()
                              + QStringLiteral("] -- END TIME ") + QString::number(endTime);
    const qint64 start = m_startTime.load();
    // Start 5000 and end 5300 give 300. With no start, or an end not later than the start, the
    // previous duration stays, -1 if there was none.
    if (endTime > 0 && start >= 0 && start < endTime)
        setDeltaTime(endTime - start);
    // Sent after the duration is stored, so a slot on endTimeChanged reads the deltaTime that
    // belongs to this end.
    emit endTimeChanged(endTime);
}

void InfoLog::setEffectiveEndTime(qint64 effectiveEndTime)
{
    m_effectiveEndTime.store(effectiveEndTime);
    // Pairs only with the effective start; an object without one keeps its effective duration
    // unset even when its planned duration is known.
    const qint64 start = m_effectiveStartTime.load();
    if (effectiveEndTime > 0 && start >= 0 && start < effectiveEndTime)
        setEffectiveDeltaTime(effectiveEndTime - start);
    emit effectiveEndTimeChanged(effectiveEndTime);
}

void InfoLog::setDeltaTime(qint64 deltaTime)
{
    if (m_deltaTime.load() == deltaTime)
        return;
    m_deltaTime.store(deltaTime);
    emit deltaTimeChanged(deltaTime);
}

void InfoLog::setEffectiveDeltaTime(qint64 effectiveDeltaTime)
{
    if (m_effectiveDeltaTime.load() == effectiveDeltaTime)
        return;
    m_effectiveDeltaTime.store(effectiveDeltaTime);
    emit effectiveDeltaTimeChanged(effectiveDeltaTime);
}

void InfoLog::setLocalStartTime(qint64 localStartTime)
{
    if (m_localStartTime.load() == localStartTime)
        return;
    m_localStartTime.store(localStartTime);
    emit localStartTimeChanged(localStartTime);
}

void InfoLog::setLocalEndTime(qint64 localEndTime)
{
    // Stored and announced even when equal, as with the other end stamps; no local duration is
    // derived.
    m_localEndTime.store(localEndTime);
    emit localEndTimeChanged(localEndTime);
}

void InfoLog::setLocalEffectiveStartTime(qint64 localEffectiveStartTime)
{
    if (m_localEffectiveStartTime.load() == localEffectiveStartTime)
        return;
    m_localEffectiveStartTime.store(localEffectiveStartTime);
    emit localEffectiveStartTimeChanged(localEffectiveStartTime);
}

void InfoLog::setLocalEffectiveEndTime(qint64 localEffectiveEndTime)
{
    m_localEffectiveEndTime.store(localEffectiveEndTime);
    emit localEffectiveEndTimeChanged(localEffectiveEndTime);
}

void InfoLog::setReferenceObjectName(QString referenceObjectName)
{
    if (m_referenceObjectName == referenceObjectName)
        return;
    m_referenceObjectName = referenceObjectName;
    emit referenceObjectNaneChanged(m_referenceObjectName);
}

void InfoLog::setLogSourceType(int logSourceType)
{
    if (m_logSourceType.load() == logSourceType)
        return;
    m_logSourceType.store(logSourceType);
    emit logSourceTypeChanged(logSourceType);
}

void InfoLog::setExtraData(QVariantMap extraData)
{
    if (m_extraData == extraData)
        return;
    m_extraData = extraData;
    emit extraDataChanged(m_extraData);
}

void InfoLog::setEffectiveStartFrame(qint64 effectiveStartFrame)
{
    // The exchange stores and fetches the old value in one step, so of two threads setting the
    // same new frame only one emits.
    if (m_effectiveStartFrame.exchange(effectiveStartFrame) == effectiveStartFrame)
        return;
    emit effectiveStartFrameChanged(effectiveStartFrame);
}

void InfoLog::setNeverShown(bool neverShown)
{
    if (m_neverShown.exchange(neverShown) == neverShown)
        return;
    emit neverShownChanged(neverShown);
}

#include "moc_infolog.cpp"
