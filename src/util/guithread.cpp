/*
 * Runs a function on an object's thread and returns once it has run.
 */
#include "util/guithread.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

void runOnThreadOf(QObject* owner, const std::function<void()>& f)
{
    // A blocking queued call to the current thread would deadlock.
    if (QThread::currentThread() == owner->thread())
        f();
    else
        QMetaObject::invokeMethod(owner, f, Qt::BlockingQueuedConnection);
}
