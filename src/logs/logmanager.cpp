#include "logs/logmanager.h"

#include "logs/xlsxexport.h"

#include <QDebug>

#include <algorithm>

LogManager* LogManager::s_instance = nullptr;

namespace {

bool startsEarlier(const InfoLog* a, const InfoLog* b)
{
    return a->startTime() < b->startTime();
}

void debugLine(const QString& text)
{
    qDebug().noquote() << text;
}

void writeRecordReport(const InfoLog* record)
{
    if (record->startTime() < 0)
        debugLine(QStringLiteral("COME MAI?"));
    debugLine(QStringLiteral("Object Name: ") + record->referenceObjectName());
    debugLine(QStringLiteral("   Teorically Presentation Time: ") + QString::number(record->startTime()));
    debugLine(QStringLiteral("   Teorically Stop Time:         ") + QString::number(record->endTime()));
    debugLine(QStringLiteral("   Teorically Delta Time:        ") + QString::number(record->deltaTime()));
    if (record->logSourceType() != 2) {
        debugLine(QStringLiteral("*************************************"));
        debugLine(QStringLiteral("   Effective Presentation Time:  ") + QString::number(record->effectiveStartTime()));
        debugLine(QStringLiteral("   Effective Stop Time:          ") + QString::number(record->effectiveEndTime()));
        debugLine(QStringLiteral("   Effective Delta Time:         ") + QString::number(record->effectiveDeltaTime()));
    }
    debugLine(QStringLiteral("###############################################################"));
}

} // namespace

LogManager* LogManager::instance(QObject* parent)
{
    if (!s_instance)
        s_instance = new LogManager(parent);
    return s_instance;
}

LogManager* LogManager::existingInstance()
{
    return s_instance;
}

LogManager::LogManager(QObject* parent)
    : QObject(parent)
{
    // The report notifies from the engine thread; QML takes the list across threads.
    qRegisterMetaType<QList<InfoLog*>>();
}

LogManager::~LogManager()
{
    if (s_instance == this)
        s_instance = nullptr;
}

QList<InfoLog*> LogManager::logElements() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_logElements;
}

qint64 LogManager::totalDuration() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_totalDuration;
}

QVariantMap LogManager::mediaList() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_mediaList;
}

QVariantList LogManager::slideList() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_slideList;
}

void LogManager::registerInfoLog(InfoLog* record)
{
    {
        std::lock_guard<std::mutex> locker(m_lock);
        if (!record || m_logElements.contains(record))
            return;
        m_logElements.append(record);
    }
    qDebug().noquote() << QStringLiteral("REGISTER LOG INFO FOR ") + record->referenceObjectName();
}

void LogManager::unregisterInfoLog(InfoLog* record)
{
    bool announce = false;
    {
        std::lock_guard<std::mutex> locker(m_lock);
        m_logElements.removeOne(record);
        // The lists hand raw pointers to the interface, which reads them whenever they are
        // announced: a record that goes (its run copy deleted) leaves them too.
        const QVariant value = QVariant::fromValue(record);
        bool listed = m_slideList.removeAll(value) > 0;
        for (auto it = m_mediaList.begin(); it != m_mediaList.end();) {
            QVariantList records = it.value().toList();
            if (records.removeAll(value) == 0) {
                ++it;
                continue;
            }
            listed = true;
            if (records.isEmpty()) {
                it = m_mediaList.erase(it);
            } else {
                it.value() = records;
                ++it;
            }
        }
        // Deleting a run's copies removes its records one by one: announce once.
        announce = listed && !m_listsAnnouncePending;
        if (announce)
            m_listsAnnouncePending = true;
    }
    if (announce)
        QMetaObject::invokeMethod(this, &LogManager::announceLists, Qt::QueuedConnection);
}

void LogManager::announceLists()
{
    QVariantMap media;
    QVariantList slides;
    {
        std::lock_guard<std::mutex> locker(m_lock);
        m_listsAnnouncePending = false;
        media = m_mediaList;
        slides = m_slideList;
    }
    emit mediaListChanged(media);
    emit slideListChanged(slides);
}

void LogManager::setTotalDuration(qint64 totalDuration)
{
    {
        std::lock_guard<std::mutex> locker(m_lock);
        if (m_totalDuration == totalDuration)
            return;
        m_totalDuration = totalDuration;
    }
    emit totalDurationChanged(totalDuration);
}

void LogManager::resetRun()
{
    {
        std::lock_guard<std::mutex> locker(m_lock);
        m_mediaList.clear();
        m_slideList.clear();
    }
    emit mediaListChanged(QVariantMap());
    emit slideListChanged(QVariantList());
    setTotalDuration(0);
}

void LogManager::report()
{
    QList<InfoLog*> records;
    {
        std::lock_guard<std::mutex> locker(m_lock);
        m_mediaList.clear();
        m_slideList.clear();
        std::stable_sort(m_logElements.begin(), m_logElements.end(), startsEarlier);
        records = m_logElements;
    }
    debugLine(QStringLiteral("******************************* REPORT ****************************"));

    // Records arrive by start time, so every row's list is already in order; the sort
    // only settles records that share a start.
    QMap<QString, QList<InfoLog*>> rows;
    QVariantList slides;
    for (InfoLog* record : qAsConst(records)) {
        if (record->logSourceType() == 1) {
            const QVariant value = QVariant::fromValue(record);
            if (!slides.contains(value))
                slides.append(value);
        } else {
            rows[record->referenceObjectName()].append(record);
        }
        writeRecordReport(record);
    }
    QVariantMap media;
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        std::stable_sort(it.value().begin(), it.value().end(), startsEarlier);
        QVariantList list;
        for (InfoLog* record : qAsConst(it.value()))
            list.append(QVariant::fromValue(record));
        media.insert(it.key(), list);
    }

    {
        std::lock_guard<std::mutex> locker(m_lock);
        m_mediaList = media;
        m_slideList = slides;
    }
    emit logElementsChanged(records);
    emit mediaListChanged(media);
    emit slideListChanged(slides);
}

bool LogManager::exportText(QString path)
{
    qDebug().noquote() << QStringLiteral("Exporting to ") + path;
    const QList<InfoLog*> records = logElements();
    QList<QStringList> rows;
    for (int i = 0; i < records.size(); ++i) {
        if (records.at(i)->logSourceType() == 1)
            continue;
        rows.append(xlsxexport::rowTexts(*records.at(i), i));
    }
    const QString file = xlsxexport::localPath(path);
    QString error;
    if (xlsxexport::writeLogSheet(file, rows, &error)) {
        qDebug().noquote() << QStringLiteral("XLSX SAVED!!");
        return true;
    }
    qDebug().noquote() << QStringLiteral("Error saving XLSX");
    emit exportFailed(QStringLiteral("The timing log could not be exported to %1: %2.").arg(file, error));
    return false;
}
