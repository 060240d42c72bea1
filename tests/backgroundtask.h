#pragma once

#include "app/applicationcore.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <functional>

namespace vorelian_test {

// Runs call, which starts a background job, and serves the event loop (the job calls back
// into this thread) until the busy state has gone up and down again, or the timeout passes.
inline bool runTask(ApplicationCore* core, const std::function<void()>& call, int timeoutMs = 60000)
{
    bool rose = false;
    bool fell = false;
    const QMetaObject::Connection c = QObject::connect(
        core, &ApplicationCore::loadingChanged, core,
        [&](bool loading) {
            if (loading)
                rose = true;
            else if (rose)
                fell = true;
        },
        Qt::QueuedConnection);
    call();
    QElapsedTimer t;
    t.start();
    while (!fell && t.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QObject::disconnect(c);
    QCoreApplication::processEvents();
    return fell;
}

} // namespace vorelian_test
