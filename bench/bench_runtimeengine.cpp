// Timing of the run engine, headless: how late each slide switch comes and how far the run
// drifts over a run of equal slides, with slides that slip (each ends a length after the
// last switch) and slides kept in step (each ends at its planned time), at normal priority
// and with real-time scheduling where the system grants it, with the other core idle and
// busy; the engine thread's processor share while presenting, and the latency from the
// start key to the first slide. Switch times are taken on the engine thread as the slides
// change, not from the records (kept in step, those hold the plan). Every figure is printed
// beside a baseline measured in the same run: a bare loop on its own thread that polls the
// same millisecond clock with the same sleep-or-yield rule, and a bare mutex and wait
// condition hand-over for the start key.
//
// Usage: bench_runtimeengine [slides (300)] [slide ms (100)] [latency runs (30)]

#include "app/applicationcore.h"
#include "logs/logmanager.h"
#include "model/infolog.h"
#include "model/slide.h"
#include "project/timeline.h"
#include "run/realtimescheduling.h"
#include "run/runtimeengine.h"
#include "isolatedhome.h"
#include "percentiles.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMutex>
#include <QTemporaryDir>
#include <QThread>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#ifdef Q_OS_UNIX
#include <time.h>
#endif

namespace {

using Clock = std::chrono::steady_clock;

// Runs the event loop for about ms, so that queued and blocking calls are served.
void spin(int ms)
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, ms);
    QThread::msleep(ulong(ms));
}

double microsSince(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::micro>(to - from).count();
}

// Processor time of the calling thread in microseconds; -1 where not measured.
double threadCpuMicros()
{
#ifdef Q_OS_UNIX
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e6 + ts.tv_nsec / 1e3;
#else
    return -1;
#endif
}

struct Stats
{
    double p50 = 0;
    double p99 = 0;
    double max = 0;
};

Stats stats(std::vector<double> values)
{
    const Percentiles p(std::move(values));
    return {p.at(0.5), p.at(0.99), p.max()};
}

struct RunFigures
{
    std::vector<double> overrunMs; // lateness of each switch
    double driftMs = 0;            // end of the run against its planned end
    double cpuShare = 0;           // of one core, while presenting
};

// Keeps the other core busy for as long as it lives.
class Spinner
{
public:
    Spinner()
        : m_thread([this] {
            volatile unsigned long n = 0;
            while (!m_stop.load(std::memory_order_relaxed))
                n = n + 1;
        })
    {
    }
    ~Spinner()
    {
        m_stop.store(true);
        m_thread.join();
    }

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The same polling rule as the engine with nothing to present: a deadline every slideMs.
class BareLoop : public QThread
{
public:
    BareLoop(int slides, int slideMs)
        : m_slides(slides)
        , m_slideMs(slideMs)
    {
    }
    RunFigures figures;

protected:
    void run() override
    {
        QElapsedTimer clock;
        clock.start();
        const double cpuStart = threadCpuMicros();
        const auto wallStart = Clock::now();
        qint64 runStart = clock.elapsed();
        qint64 slideStart = runStart;
        int index = 0;
        QElapsedTimer pass;
        while (true) {
            const qint64 now = clock.elapsed();
            pass.start();
            if (now - slideStart >= m_slideMs) {
                figures.overrunMs.push_back(double(now - slideStart - m_slideMs));
                slideStart = now;
                if (++index == m_slides) {
                    figures.driftMs = double(now - runStart) - double(m_slides) * m_slideMs;
                    break;
                }
            }
            if (pass.elapsed() == 0)
                msleep(1);
            else
                yieldCurrentThread();
        }
        figures.cpuShare = (threadCpuMicros() - cpuStart) / microsSince(wallStart, Clock::now());
    }

private:
    int m_slides;
    int m_slideMs;
};

class Bench
{
public:
    Bench(int slides, int slideMs)
        : m_slideMs(slideMs)
    {
        m_core = ApplicationCore::instance();
        m_core->waitForInitialisation();
        Slide source;
        for (int i = 0; i < slides; ++i) {
            source.setOriginalFileName(QStringLiteral("slide%1").arg(i));
            m_slides.emplace_back(new Slide(source, true));
            m_list.append(QVariant::fromValue<QObject*>(m_slides.back().get()));
        }
    }

    RunFigures presentRun(const RunOptions& options)
    {
        m_core->timeline()->editCurrentProjectTRDuration(m_slideMs);
        RunTimeEngine engine;
        double cpuStart = 0;
        RunFigures figures;
        const size_t count = m_slides.size();
        std::vector<Clock::time_point> shown(count);
        Clock::time_point ended;
        // Direct connections: these run on the engine thread as the slides change, so they
        // time the switches and measure that thread.
        for (size_t i = 0; i < count; ++i) {
            Slide* slide = m_slides[i].get();
            QObject::connect(slide, &Slide::visibleChanged, slide, [&, i, count](bool visible) {
                if (visible) {
                    shown[i] = Clock::now();
                    if (i == 0)
                        cpuStart = threadCpuMicros();
                } else if (i + 1 == count) {
                    ended = Clock::now();
                    figures.cpuShare = (threadCpuMicros() - cpuStart) / microsSince(shown[0], ended);
                }
            }, Qt::DirectConnection);
        }

        engine.startRun(m_list, false, 0, -1, options);
        while (!engine.isFinished())
            spin(20);
        for (const auto& slide : m_slides)
            QObject::disconnect(slide.get(), &Slide::visibleChanged, slide.get(), nullptr);

        // Slipping, a switch is due a slide length after the previous one; in step, at its
        // planned time from the first.
        const double length = m_slideMs;
        for (size_t i = 0; i < count; ++i) {
            const Clock::time_point next = i + 1 < count ? shown[i + 1] : ended;
            const double due = options.keepInStep ? length * double(i + 1) : microsSince(shown[0], shown[i]) / 1000.0 + length;
            figures.overrunMs.push_back(microsSince(shown[0], next) / 1000.0 - due);
        }
        figures.driftMs = microsSince(shown[0], ended) / 1000.0 - length * double(count);
        return figures;
    }

    // Start key to first slide, over runs of one short slide.
    std::vector<double> startLatencies(int runs)
    {
        m_core->timeline()->editCurrentProjectTRDuration(5);
        std::vector<double> latencies;
        Slide* slide = m_slides.front().get();
        const QVariantList one{m_list.front()};
        for (int i = 0; i < runs; ++i) {
            RunTimeEngine engine;
            Clock::time_point shown;
            QObject::connect(slide, &Slide::visibleChanged, slide, [&](bool visible) {
                if (visible)
                    shown = Clock::now();
            }, Qt::DirectConnection);
            engine.startRun(one, false, 0, Qt::Key_Space);
            while (!engine.waiting())
                spin(1);
            // Let the engine settle into its wait.
            QThread::msleep(20);
            const Clock::time_point pressed = Clock::now();
            engine.checkStartKey(Qt::Key_Space);
            while (!engine.isFinished())
                spin(2);
            QObject::disconnect(slide, &Slide::visibleChanged, slide, nullptr);
            latencies.push_back(microsSince(pressed, shown) / 1000.0);
        }
        return latencies;
    }

private:
    ApplicationCore* m_core = nullptr;
    int m_slideMs;
    std::vector<std::unique_ptr<Slide>> m_slides;
    QVariantList m_list;
};

// A waiting thread woken by another through a mutex and a wait condition.
std::vector<double> bareWakeLatencies(int runs)
{
    std::vector<double> latencies;
    for (int i = 0; i < runs; ++i) {
        QMutex lock;
        QWaitCondition condition;
        bool released = false;
        std::atomic<bool> waiting{false};
        Clock::time_point woke;
        std::thread waiter([&] {
            QMutexLocker locker(&lock);
            waiting.store(true);
            while (!released)
                condition.wait(&lock);
            woke = Clock::now();
        });
        while (!waiting.load())
            QThread::msleep(1);
        QThread::msleep(20);
        const Clock::time_point pressed = Clock::now();
        {
            QMutexLocker locker(&lock);
            released = true;
            condition.wakeAll();
        }
        waiter.join();
        latencies.push_back(microsSince(pressed, woke) / 1000.0);
    }
    return latencies;
}

RunFigures bareRun(int slides, int slideMs)
{
    BareLoop loop(slides, slideMs);
    loop.start(QThread::HighPriority);
    loop.wait();
    return loop.figures;
}

double ratio(double value, double baseline)
{
    return baseline > 0 ? value / baseline : (value > 0 ? qInf() : 1.0);
}

void printStats(const char* what, size_t n, const Stats& s, const Stats& base, const char* target)
{
    std::printf("%-40s N=%-4zu p50 %6.2f ms  p99 %6.2f ms  max %6.2f ms | baseline p50 %5.2f p99 %5.2f max %5.2f | "
                "ratio p99 %.2f max %.2f | target %s\n",
                what, n, s.p50, s.p99, s.max, base.p50, base.p99, base.max,
                ratio(s.p99, base.p99), ratio(s.max, base.max), target);
}

void printRun(const char* mode, const RunFigures& engine, const RunFigures& bare, const char* overrunTarget,
              const char* driftTarget)
{
    const Stats s = stats(engine.overrunMs);
    const Stats b = stats(bare.overrunMs);
    const std::string what = std::string(mode) + ": switch lateness";
    printStats(what.c_str(), engine.overrunMs.size(), s, b, overrunTarget);
    std::printf("%-40s N=%-4zu %8.1f ms | baseline %5.0f ms (bare loop, slipping) | target %s\n",
                (std::string(mode) + ": drift over the run").c_str(), engine.overrunMs.size(), engine.driftMs,
                bare.driftMs, driftTarget);
    std::printf("%-40s N=1    %7.2f %% of a core | baseline %5.2f %% | ratio %.2f | target < 10 %%\n",
                (std::string(mode) + ": engine thread CPU").c_str(), engine.cpuShare * 100, bare.cpuShare * 100,
                ratio(engine.cpuShare, bare.cpuShare));
}

// Whether the system grants this process real-time scheduling, asked on a thread of its own.
bool realTimeGranted()
{
    bool granted = false;
    std::thread probe([&] {
        RealTimeScheduling scheduling;
        granted = scheduling.raise(nullptr);
        scheduling.restore();
    });
    probe.join();
    return granted;
}

void dropDebug(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // The engine's per-record debug lines would measure the terminal, not the engine.
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

} // namespace

int main(int argc, char** argv)
{
    vorelian_test::isolateHome();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vorelian"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orvik"));
    const QStringList args = app.arguments();
    const int slides = args.size() > 1 ? args.at(1).toInt() : 300;
    const int slideMs = args.size() > 2 ? args.at(2).toInt() : 100;
    const int latencyRuns = args.size() > 3 ? args.at(3).toInt() : 30;
    qInstallMessageHandler(dropDebug);

    std::printf("run engine timing: %d slides of %d ms, %u hardware threads\n", slides, slideMs,
                std::thread::hardware_concurrency());
    std::fflush(stdout);
    Bench bench(slides, slideMs);

    const bool realTime = realTimeGranted();
    std::printf("real-time scheduling %s\n", realTime ? "granted" : "refused: the real-time rows run at normal priority");
    RunOptions slip;
    RunOptions inStep;
    inStep.keepInStep = true;
    RunOptions slipRealTime = slip;
    slipRealTime.realTime = true;
    RunOptions inStepRealTime = inStep;
    inStepRealTime.realTime = true;
    {
        const RunFigures bare = bareRun(slides, slideMs);
        std::printf("--- other core idle\n");
        printRun("slipping", bench.presentRun(slip), bare, "p99 <= 1 ms, max <= 3 ms", "-");
        printRun("in step", bench.presentRun(inStep), bare, "p99 <= 1 ms, max <= 3 ms", "<= 1 ms");
        std::fflush(stdout);
    }
    {
        Spinner busy;
        const RunFigures bare = bareRun(slides, slideMs);
        std::printf("--- other core busy (one spinning thread)\n");
        printRun("slipping", bench.presentRun(slip), bare, "-", "-");
        printRun("in step", bench.presentRun(inStep), bare, "-", "<= 1 ms");
        printRun("slipping, real-time", bench.presentRun(slipRealTime), bare, "max <= 3 ms", "-");
        printRun("in step, real-time", bench.presentRun(inStepRealTime), bare, "max <= 3 ms", "<= 1 ms");
        std::fflush(stdout);
    }
    {
        const std::vector<double> engine = bench.startLatencies(latencyRuns);
        const std::vector<double> bare = bareWakeLatencies(latencyRuns);
        printStats("start key to first slide", engine.size(), stats(engine), stats(bare), "< 2 ms");
    }
    delete ApplicationCore::instance();
    return 0;
}
