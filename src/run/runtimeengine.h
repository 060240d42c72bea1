#pragma once

#include <QThread>

// Presents a run on its own high-priority thread.
class RunTimeEngine : public QThread
{
    Q_OBJECT
public:
    explicit RunTimeEngine(QObject* parent = nullptr);
    ~RunTimeEngine() override;

    void requestStop();

signals:
    void runningChanged(bool running);
    void waitingChanged(bool waiting);
    void dummyCountdown(QString text);
    void currentMsecChanged(qint64 currentMsec);

protected:
    void run() override;
};
