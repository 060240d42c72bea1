#pragma once

#include <QString>

// Real-time scheduling of the calling thread, the one platform-specific corner of the run:
// Linux SCHED_FIFO at a modest priority, Windows' time-critical thread priority. Nothing
// elsewhere.
class RealTimeScheduling
{
public:
    // Asks for real-time scheduling of the calling thread; false, with the reason in why,
    // where the system refuses it.
    bool raise(QString* why);
    // Back to the scheduling the thread had before raise(); nothing when it was refused.
    void restore();
    bool raised() const { return m_raised; }

private:
    bool m_raised = false;
    int m_oldPolicy = 0;
    int m_oldPriority = 0;
};
