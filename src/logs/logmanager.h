#pragma once

#include "model/infolog.h"

#include <QList>
#include <QObject>

// Collects the live timing records of a run.
class LogManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<InfoLog*> logElements READ logElements NOTIFY logElementsChanged)

public:
    // The process-wide instance, created on first use.
    static LogManager* instance(QObject* parent = nullptr);
    // The instance if one exists; never creates it.
    static LogManager* existingInstance();
    ~LogManager() override;

    // Every live record, in registration order until a report sorts them; not owned.
    QList<InfoLog*> logElements() const { return m_logElements; }

    // Called by the record's constructor and destructor.
    void registerInfoLog(InfoLog* record);
    void unregisterInfoLog(InfoLog* record);

signals:
    void logElementsChanged(QList<InfoLog*> logElements);

private:
    explicit LogManager(QObject* parent = nullptr);
    static LogManager* s_instance;

    QList<InfoLog*> m_logElements;
};
