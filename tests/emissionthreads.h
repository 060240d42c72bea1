#pragma once

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <atomic>

namespace vorelian_test {

// Counts the emissions of the signals it watches, and those made off the GUI thread: what the
// views read must change only there.
struct EmissionThreads
{
    std::atomic<int> heard{0};
    std::atomic<int> elsewhere{0};

    template <typename Sender, typename Signal>
    void watch(const Sender* sender, Signal signal, QObject* context)
    {
        QObject::connect(sender, signal, context, [this] {
            ++heard;
            if (QThread::currentThread() != qApp->thread())
                ++elsewhere;
        }, Qt::DirectConnection);
    }
};

} // namespace vorelian_test
