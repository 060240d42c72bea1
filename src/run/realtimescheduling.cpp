/*
 * Switches the calling thread to real-time scheduling and back. raise() saves the thread's
 * scheduling before changing it, and restore() puts the saved values back. Both act on whichever
 * thread calls them, so a pair belongs on one thread.
 */
#include "run/realtimescheduling.h"

#include <QtGlobal>

#if defined(Q_OS_WIN)
#include <windows.h>
#elif defined(Q_OS_UNIX)
#include <pthread.h>
#include <sched.h>
#include <cstring>
#endif

namespace {

// Above every ordinary thread, well below the kernel's interrupt threads (50 on Linux).
const int kFifoPriority = 10;

} // namespace

bool RealTimeScheduling::raise(QString* why)
{
    // A second call must not save again: it would take the raised values for the old ones, and
    // restore() would leave the thread raised.
    if (m_raised)
        return true;
#if defined(Q_OS_WIN)
    HANDLE self = GetCurrentThread();
    m_oldPriority = GetThreadPriority(self);
    if (!SetThreadPriority(self, THREAD_PRIORITY_TIME_CRITICAL)) {
        if (why)
            *why = QStringLiteral("SetThreadPriority failed with error %1").arg(GetLastError());
        return false;
    }
    m_raised = true;
    return true;
#elif defined(Q_OS_UNIX) && defined(SCHED_FIFO)
    sched_param old{};
    if (pthread_getschedparam(pthread_self(), &m_oldPolicy, &old) == 0)
        m_oldPriority = old.sched_priority;
    sched_param param{};
    // Held to the range the system allows; on Linux, 1 to 99, so 10 stays 10.
    param.sched_priority = qBound(sched_get_priority_min(SCHED_FIFO), kFifoPriority, sched_get_priority_max(SCHED_FIFO));
    // Returns the error number itself; errno is not set.
    const int error = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
    if (error != 0) {
        if (why)
            *why = QString::fromLocal8Bit(std::strerror(error));
        return false;
    }
    m_raised = true;
    return true;
#else
    if (why)
        *why = QStringLiteral("not available on this system");
    return false;
#endif
}

void RealTimeScheduling::restore()
{
    if (!m_raised)
        return;
    // With the flag cleared, a later raise() saves the scheduling afresh.
    m_raised = false;
#if defined(Q_OS_WIN)
    SetThreadPriority(GetCurrentThread(), m_oldPriority);
#elif defined(Q_OS_UNIX) && defined(SCHED_FIFO)
    sched_param param{};
    param.sched_priority = m_oldPriority;
    pthread_setschedparam(pthread_self(), m_oldPolicy, &param);
#endif
}
