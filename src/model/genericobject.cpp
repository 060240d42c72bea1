/*
 * Carries what slide objects have in common: type, file name, current run times, slide reference
 * and an optional timing record. A run first passes the clock in through updateTimes; a later
 * stampVisibility copies those stored times into the record. The object owns its record, which
 * createInfoLog makes and deleteInfoLog or the destructor deletes.
 */
#include "model/genericobject.h"

#include "model/objecttype.h"
#include "model/slide.h"

GenericObject::GenericObject(QObject* parent)
    : QObject(parent)
{
}

GenericObject::~GenericObject()
{
    // Gone before the QObject part, so the record never outlives the fields it reads.
    delete m_infoLog.exchange(nullptr);
}

// When the local time repeats, the global time is left alone too, so both keep the values of the
// tick that first reached it.
void GenericObject::updateTimes(qint64 localTime, qint64 globalTime)
{
    if (m_localTime.load() == localTime)
        return;
    setTimes(localTime, globalTime);
}

void GenericObject::setTimes(qint64 localTime, qint64 globalTime)
{
    m_localTime.store(localTime);
    m_globalTime.store(globalTime);
}

QString GenericObject::typeName() const
{
    switch (m_type.load()) {
    case ObjectType::Image:
        return QStringLiteral("Image");
    case ObjectType::Video:
        return QStringLiteral("Video");
    case ObjectType::Audio:
        return QStringLiteral("Audio");
    case ObjectType::Text:
        return QStringLiteral("Text");
    case ObjectType::Input:
        return QStringLiteral("Input");
    // Types without a case above, such as Container, read as Unknown.
    default:
        return QStringLiteral("Unknown");
    }
}

void GenericObject::setEffectiveVisible(bool)
{
    // The item's visibility changes here, frames before the participant sees it: the run
    // window's frame stamps and the sound output's clock write the effective times instead.
}

void GenericObject::stampVisibility(bool visible)
{
    InfoLog* record = infoLog();
    // Objects without a record, such as editing copies, pass through with no effect.
    if (!record)
        return;
    // Showing writes the start pair and hiding the end pair, both from the last stored times, so
    // the times must be updated before the visibility.
    if (visible) {
        record->setStartTime(globalTime());
        record->setLocalStartTime(localTime());
    } else {
        record->setEndTime(globalTime());
        record->setLocalEndTime(localTime());
    }
}

void GenericObject::createInfoLog()
{
    // A second call keeps the existing record and what it has gathered, and emits nothing.
    if (infoLog())
        return;
    m_infoLog.store(new InfoLog(this));
    emit infoLogChanged(infoLog());
}

void GenericObject::deleteInfoLog()
{
    // The pointer is taken out in one atomic step before the delete, so infoLog() is already null
    // while the record is destroyed.
    InfoLog* record = m_infoLog.exchange(nullptr);
    if (!record)
        return;
    delete record;
    emit infoLogChanged(nullptr);
}

void GenericObject::setType(int type)
{
    if (m_type.load() == type)
        return;
    m_type.store(type);
    emit typeChanged(type);
}

void GenericObject::setOriginalFileName(QString originalFileName)
{
    if (m_originalFileName == originalFileName)
        return;
    m_originalFileName = originalFileName;
    emit originalFileNameChanged(m_originalFileName);
}

void GenericObject::setRuntimeObject(bool runtimeObject)
{
    if (m_runtimeObject.load() == runtimeObject)
        return;
    m_runtimeObject.store(runtimeObject);
    emit runtimeObjectChanged(runtimeObject);
}

void GenericObject::setIsMedia(bool isMedia)
{
    if (m_isMedia.load() == isMedia)
        return;
    m_isMedia.store(isMedia);
    emit isMediaChanged(isMedia);
}

void GenericObject::setReferenceSlide(Slide* referenceSlide)
{
    if (m_referenceSlide == referenceSlide)
        return;
    // The slide is referenced, not owned; the destructor leaves it alone.
    m_referenceSlide = referenceSlide;
    emit referenceSlideChanged(m_referenceSlide);
}

#include "moc_genericobject.cpp"
