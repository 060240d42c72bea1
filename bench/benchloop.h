#pragma once

#include "app/applicationcore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <functional>

// The event-loop helpers the interface benchmarks share.

// Keeps warnings and the benchmark's own lines, drops the program's debug chatter.
inline void dropDebug(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type != QtDebugMsg || (context.category && std::strcmp(context.category, "default") != 0))
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

// Serves the event loop until done() holds or the timeout passes.
inline bool serveUntil(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// Starts a background job and serves the event loop until the busy state has risen and fallen.
inline bool runJob(ApplicationCore* core, const std::function<void()>& call)
{
    bool rose = false;
    bool fell = false;
    const auto c = QObject::connect(core, &ApplicationCore::loadingChanged, core, [&](bool loading) {
        if (loading)
            rose = true;
        else if (rose)
            fell = true;
    }, Qt::QueuedConnection);
    call();
    const bool ok = serveUntil([&] { return fell; }, 60000);
    QObject::disconnect(c);
    return ok;
}
