/*
 * Checks how work is handed between threads. postToThreadOf queues work for the thread its owner
 * lives in, runOnThreadOf also waits until it has run, and runInPool gives back a PoolTask to wait
 * on. The tests cover order, owners that die first, and waiting in a full pool. Work for the
 * test's own thread runs only while that thread serves events.
 */
#include "testmain.h"
#include "util/handoff.h"

#include <QThread>
#include <QThreadPool>

#include <atomic>
#include <thread>
#include <vector>

class TestHandoff : public QObject
{
    Q_OBJECT
private slots:
    void workRunsOnTheOwnersThreadInOrder();
    void workOfADestroyedOwnerIsDropped();
    void poolWorkIsSeenByItsWaiter();
    void aWaiterRunsItsOwnPoolWorkWhenThePoolIsBusy();
};

namespace {

// Serves this thread's events until the worker has finished.
void serveUntilDone(std::thread& worker, const std::atomic<bool>& done)
{
    // The worker may be blocked in a call that this thread has to run, so joining at once would
    // deadlock. Events are served until done is set, for at most 30 seconds.
    QElapsedTimer timer;
    timer.start();
    while (!done && timer.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    worker.join();
}

} // namespace

void TestHandoff::workRunsOnTheOwnersThreadInOrder()
{
    QObject here;
    QThread other;
    other.start();
    QObject there;
    there.moveToThread(&other);

    std::vector<int> ranHere;
    std::vector<QThread*> threadsThere;
    int countedAtBarrier = -1;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        for (int i = 0; i < 200; ++i) {
            // The index is captured by value because the work may run after the loop has moved on.
            postToThreadOf(&here, [&ranHere, i] { ranHere.push_back(i); });
            // True for 0, 50, 100 and 150, hence the four entries expected in threadsThere.
            if (i % 50 == 0)
                runOnThreadOf(&there, [&] { threadsThere.push_back(QThread::currentThread()); });
        }
        // A blocking call comes after everything posted before it.
        runOnThreadOf(&here, [&] { countedAtBarrier = int(ranHere.size()); });
        done = true;
    });
    serveUntilDone(worker, done);

    QCOMPARE(countedAtBarrier, 200);
    for (int i = 0; i < 200; ++i)
        QCOMPARE(ranHere.at(size_t(i)), i);
    QCOMPARE(threadsThere, std::vector<QThread*>(4, &other));
    // Called on the owner's own thread, a blocking call runs at once and a post waits its turn.
    bool ranAtOnce = false;
    runOnThreadOf(&here, [&] { ranAtOnce = true; });
    QVERIFY(ranAtOnce);
    bool posted = false;
    postToThreadOf(&here, [&] { posted = true; });
    // No events have been served since the post, so the flag must still be false; QTRY_VERIFY then
    // serves them.
    QVERIFY(!posted);
    QTRY_VERIFY(posted);

    // A QThread must not be destroyed while it runs, so it is stopped before the locals go.
    other.quit();
    other.wait();
}

void TestHandoff::workOfADestroyedOwnerIsDropped()
{
    auto* owner = new QObject;
    QObject survivor;
    std::vector<QString> ran;
    std::thread worker([&] {
        postToThreadOf(owner, [&] { ran.push_back(QStringLiteral("gone")); });
        postToThreadOf(&survivor, [&] { ran.push_back(QStringLiteral("kept")); });
    });
    // After the join both posts are queued and neither has run, so the delete falls between
    // posting and running.
    worker.join();
    delete owner;
    QTRY_COMPARE(ran, std::vector<QString>{QStringLiteral("kept")});
}

void TestHandoff::poolWorkIsSeenByItsWaiter()
{
    std::vector<int> written;
    const PoolTask task = runInPool([&] {
        for (int i = 0; i < 1000; ++i)
            written.push_back(i);
    });
    task.wait(false);
    QVERIFY(task.isFinished());
    QCOMPARE(written.size(), size_t(1000));
    QVERIFY(PoolTask().isFinished());
}

void TestHandoff::aWaiterRunsItsOwnPoolWorkWhenThePoolIsBusy()
{
    QThreadPool* pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    QString inner;
    const PoolTask outer = runInPool([&] {
        // The only pool thread waits here for work queued behind itself.
        const PoolTask nested = runInPool([&] { inner = QStringLiteral("ran"); });
        // With one thread in the pool, nobody else can take the nested work; the wait ends only if
        // the waiter runs it itself.
        nested.wait(false);
    });
    outer.wait(true);
    QCOMPARE(inner, QStringLiteral("ran"));
    pool->waitForDone();
    // The pool is global, so its old limit is put back for whatever uses it next.
    pool->setMaxThreadCount(threads);
}

VORELIAN_TEST_MAIN(TestHandoff)
#include "tst_handoff.moc"
