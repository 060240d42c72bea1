#pragma once

#include <functional>
#include <memory>

class QObject;

// Work handed from one thread to another. The work waits in a queue guarded by a standard mutex;
// Qt's event (or the pool's runnable) only wakes the receiving thread to take the next piece and
// carries nothing itself. So each handoff is ordered by a lock the thread sanitizer sees: Debian's
// Qt is not built with it, and the locks of Qt's own queues are invisible to it.

// Runs f on the thread owner lives in and waits for it; runs it directly when already there.
// Workers (project open and import, archive and library loads) change a part's state this way,
// so that the interface never reads a member while a worker writes it. When owner is destroyed
// before f's turn, f is dropped and the caller goes on.
void runOnThreadOf(QObject* owner, const std::function<void()>& f);

// Queues f to run later on the thread owner lives in, also when called there. What is posted to
// one thread runs in the order posted, among that thread's other posted events as they came;
// f is dropped when owner is destroyed before its turn.
void postToThreadOf(QObject* owner, std::function<void()> f);

// A piece of work handed to the global thread pool by runInPool. A default one has finished.
class PoolTask
{
public:
    bool isFinished() const;
    // Returns once the work has run; what it wrote is then seen here. With serveEvents the
    // caller's events are served meanwhile (the work may be calling back into this thread);
    // without, work no pool thread has started yet runs in the caller.
    void wait(bool serveEvents) const;

    struct State;

private:
    friend PoolTask runInPool(std::function<void()> f);
    std::shared_ptr<State> m_state;
};

// Runs f on a thread of the global pool.
PoolTask runInPool(std::function<void()> f);
