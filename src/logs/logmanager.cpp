#include "logs/logmanager.h"

#include <QDebug>

LogManager* LogManager::s_instance = nullptr;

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
}

LogManager::~LogManager()
{
    if (s_instance == this)
        s_instance = nullptr;
}

void LogManager::registerInfoLog(InfoLog* record)
{
    if (!record || m_logElements.contains(record))
        return;
    m_logElements.append(record);
    qDebug().noquote() << QStringLiteral("REGISTER LOG INFO FOR ") + record->referenceObjectName();
}

void LogManager::unregisterInfoLog(InfoLog* record)
{
    m_logElements.removeOne(record);
}
