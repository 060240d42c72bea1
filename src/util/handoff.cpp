#include "util/handoff.h"

#include <QCoreApplication>
#include <QMetaMethod>
#include <QObject>
#include <QPointer>
#include <QRunnable>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <unordered_map>

namespace {

// Told once the work handed over has run or was dropped.
struct Waiter
{
    std::mutex lock;
    std::condition_variable changed;
    bool done = false;

    void release()
    {
        const std::lock_guard<std::mutex> hold(lock);
        done = true;
        changed.notify_all();
    }
    void wait()
    {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait(hold, [this] { return done; });
    }
};

struct Handoff
{
    QPointer<QObject> owner;
    std::function<void()> work;
    std::shared_ptr<Waiter> waiter;
};

class Inbox;

// One lock for every queue: handoffs are few and short.
std::mutex queueLock;
// Told each time a piece of work on the pool has finished.
std::condition_variable poolTaskFinished;
// The inbox of each thread that was handed work; an inbox lives in its thread.
std::unordered_map<QThread*, Inbox*>& inboxes()
{
    static auto* map = new std::unordered_map<QThread*, Inbox*>;
    return *map;
}

// Receives a thread's wake-ups: each one runs the oldest piece of work waiting for the thread.
class Inbox : public QObject
{
    Q_OBJECT
public:
    explicit Inbox(QThread* thread)
        : m_thread(thread)
    {
        moveToThread(thread);
        // An ending thread deletes its inbox; a later handoff there makes a new one.
        connect(thread, &QThread::finished, this, &QObject::deleteLater);
    }

    ~Inbox() override
    {
        std::deque<Handoff> dropped;
        {
            const std::lock_guard<std::mutex> hold(queueLock);
            auto it = inboxes().find(m_thread);
            if (it != inboxes().end() && it->second == this)
                inboxes().erase(it);
            dropped.swap(m_queue);
        }
        for (Handoff& handoff : dropped) {
            handoff.work = nullptr;
            if (handoff.waiter)
                handoff.waiter->release();
        }
    }

    // Called with queueLock held.
    void enqueue(Handoff handoff)
    {
        m_queue.push_back(std::move(handoff));
        // Qt makes the event and its call; nothing of ours is in them.
        static const QMetaMethod wakeUp = staticMetaObject.method(staticMetaObject.indexOfMethod("runNext()"));
        wakeUp.invoke(this, Qt::QueuedConnection);
    }

    Q_INVOKABLE void runNext()
    {
        Handoff handoff;
        {
            const std::lock_guard<std::mutex> hold(queueLock);
            if (m_queue.empty())
                return;
            handoff = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // The owner lives in this thread, so it cannot go while its work runs.
        if (handoff.owner)
            handoff.work();
        // What the work captured goes before a waiting caller goes on.
        handoff.work = nullptr;
        if (handoff.waiter)
            handoff.waiter->release();
    }

private:
    QThread* m_thread;
    std::deque<Handoff> m_queue;
};

void handOver(QObject* owner, std::function<void()> work, std::shared_ptr<Waiter> waiter)
{
    QThread* thread = owner->thread();
    const std::lock_guard<std::mutex> hold(queueLock);
    Inbox*& inbox = inboxes()[thread];
    if (!inbox)
        inbox = new Inbox(thread);
    inbox->enqueue({owner, std::move(work), std::move(waiter)});
}

} // namespace

void runOnThreadOf(QObject* owner, const std::function<void()>& f)
{
    if (QThread::currentThread() == owner->thread()) {
        f();
        return;
    }
    auto waiter = std::make_shared<Waiter>();
    handOver(owner, f, waiter);
    waiter->wait();
}

void postToThreadOf(QObject* owner, std::function<void()> f)
{
    handOver(owner, std::move(f), nullptr);
}

struct PoolTask::State
{
    std::function<void()> work;
    bool started = false;
    bool finished = false;
};

namespace {

std::deque<std::shared_ptr<PoolTask::State>>& poolQueue()
{
    static auto* queue = new std::deque<std::shared_ptr<PoolTask::State>>;
    return *queue;
}

void runPoolTask(const std::shared_ptr<PoolTask::State>& task)
{
    task->work();
    task->work = nullptr;
    const std::lock_guard<std::mutex> hold(queueLock);
    task->finished = true;
    poolTaskFinished.notify_all();
}

void runNextPoolTask()
{
    std::shared_ptr<PoolTask::State> task;
    {
        const std::lock_guard<std::mutex> hold(queueLock);
        // A waiter may have taken the work over: its runnable finds nothing.
        if (poolQueue().empty())
            return;
        task = poolQueue().front();
        poolQueue().pop_front();
        task->started = true;
    }
    runPoolTask(task);
}

} // namespace

bool PoolTask::isFinished() const
{
    if (!m_state)
        return true;
    const std::lock_guard<std::mutex> hold(queueLock);
    return m_state->finished;
}

void PoolTask::wait(bool serveEvents) const
{
    if (!m_state)
        return;
    if (!serveEvents) {
        std::unique_lock<std::mutex> hold(queueLock);
        // Work no pool thread has taken yet runs here, so that a waiter on the pool (which has
        // few threads) never waits for a thread that only it could free.
        if (!m_state->started) {
            auto& queue = poolQueue();
            queue.erase(std::find(queue.begin(), queue.end(), m_state));
            m_state->started = true;
            hold.unlock();
            runPoolTask(m_state);
            return;
        }
        poolTaskFinished.wait(hold, [this] { return m_state->finished; });
        return;
    }
    while (!isFinished()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}

PoolTask runInPool(std::function<void()> f)
{
    PoolTask task;
    task.m_state = std::make_shared<PoolTask::State>();
    task.m_state->work = std::move(f);
    {
        const std::lock_guard<std::mutex> hold(queueLock);
        poolQueue().push_back(task.m_state);
    }
    // The runnable is Qt's own and knows nothing of the work: it takes the oldest piece.
    QThreadPool::globalInstance()->start(QRunnable::create(&runNextPoolTask));
    return task;
}

#include "handoff.moc"
