// The serial trigger and button box against the clock of what wrote the bytes: a scanner that
// sends a pulse byte every TR and a box that presses and releases a button between pulses are
// played on one end of a pair of pseudo-terminals (socat), and a whole run of the application
// (offscreen) reads the other end. Each logged pulse and press is set against the moment its
// byte was written, on one clock after aligning both on the first pulse. The baseline is a
// bare reader of the same line, on its own thread, stamping each byte on the same millisecond
// clock as it returns from read(): what the pseudo-terminal and the clock cost by themselves.
//
// Usage: bench_serialtrigger [pulses (200)] [TR ms (50)]

#include "app/applicationcore.h"
#include "logs/logmanager.h"
#include "model/infolog.h"
#include "model/slide.h"
#include "project/timeline.h"
#include "run/runcontrol.h"
#include "run/runtimeengine.h"
#include "slides/slidecreator.h"
#include "util/preferences.h"
#include "benchloop.h"
#include "isolatedhome.h"
#include "percentiles.h"
#include "ptypair.h"

#include <QApplication>
#include <QElapsedTimer>

#include <poll.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

struct Written
{
    char byte;
    qint64 atMs; // on the writer's clock, ms since its start
};

// The script: a pulse every TR, and in every other TR a press a third of the way in and its
// release two thirds of the way.
std::vector<std::pair<char, double>> script(int pulses, int trMs)
{
    std::vector<std::pair<char, double>> bytes;
    for (int i = 0; i < pulses; ++i) {
        bytes.push_back({'5', double(i) * trMs});
        if (i % 2 == 1 && i + 1 < pulses) {
            bytes.push_back({'1', i * trMs + trMs / 3.0});
            bytes.push_back({'a', i * trMs + 2 * trMs / 3.0});
        }
    }
    return bytes;
}

// Writes the script on fd from a thread of its own; each byte's time is taken on clock as it
// goes out.
std::vector<Written> play(int fd, const std::vector<std::pair<char, double>>& bytes, const QElapsedTimer& clock)
{
    std::vector<Written> written;
    const qint64 startNs = clock.nsecsElapsed();
    for (const auto& [byte, atMs] : bytes) {
        const qint64 dueNs = startNs + qint64(atMs * 1e6);
        while (clock.nsecsElapsed() < dueNs)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        const qint64 at = clock.elapsed();
        if (::write(fd, &byte, 1) != 1)
            break;
        written.push_back({byte, at});
    }
    return written;
}

std::vector<qint64> timesOf(const std::vector<Written>& written, char byte)
{
    std::vector<qint64> times;
    for (const Written& w : written)
        if (w.byte == byte)
            times.push_back(w.atMs);
    return times;
}

// |logged - written| in ms, both counted from their first pulse.
std::vector<double> errors(const std::vector<qint64>& logged, qint64 loggedOrigin, const std::vector<qint64>& written,
                           qint64 writtenOrigin)
{
    std::vector<double> out;
    for (size_t i = 0; i < std::min(logged.size(), written.size()); ++i)
        out.push_back(std::fabs(double((logged[i] - loggedOrigin) - (written[i] - writtenOrigin))));
    return out;
}

void print(const char* what, size_t expected, const std::vector<double>& app, const std::vector<double>& bare)
{
    const Percentiles a(app);
    const Percentiles b(bare);
    std::printf("%-28s N=%-4zu of %-4zu p50 %4.1f ms  p99 %4.1f ms  max %4.1f ms | baseline p50 %4.1f p99 %4.1f max %4.1f"
                " | p99 ratio %.2f | target max <= 2 ms\n",
                what, app.size(), expected, a.at(0.5), a.at(0.99), a.max(), b.at(0.5), b.at(0.99), b.max(),
                b.at(0.99) > 0 ? a.at(0.99) / b.at(0.99) : a.at(0.99));
}

} // namespace

int main(int argc, char** argv)
{
    vorelian_test::isolateHome();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vorelian"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orvik"));
    const QStringList args = app.arguments();
    const int pulses = args.size() > 1 ? args.at(1).toInt() : 200;
    const int trMs = args.size() > 2 ? args.at(2).toInt() : 50;
    qInstallMessageHandler(dropDebug);
    if (!PtyPair::socatPresent()) {
        std::fprintf(stderr, "socat is missing: scripts/install-deps --test installs it\n");
        return 1;
    }
    PtyPair pty;
    if (!pty.start() || !pty.openWriter(pty.b())) {
        std::fprintf(stderr, "no pseudo-terminals from socat\n");
        return 1;
    }
    const auto bytes = script(pulses, trMs);
    std::printf("serial trigger and button box: %d pulses every %d ms on a pseudo-terminal, %u hardware threads\n",
                pulses, trMs, std::thread::hardware_concurrency());
    std::fflush(stdout);

    // The application: a run of one-TR slides released and paced by the pulses.
    ApplicationCore* core = ApplicationCore::instance();
    core->waitForInitialisation();
    {
        auto* slide = new Slide();
        slide->setTrCount(1);
        core->slideCreator()->saveSlideFile(QStringLiteral("plain"), slide);
        delete slide;
    }
    core->timeline()->editCurrentProjectTRDuration(trMs);
    for (int i = 0; i < pulses; ++i)
        core->timeline()->addSlideToTimeLine(core->preferences()->slideTemplatesPath() + QStringLiteral("/plain.vql"));
    const QVariantMap port{{"port", pty.a()}, {"baudRate", 115200}, {"dataBits", 8}, {"parity", "none"}, {"stopBits", "1"}};
    QVariantMap trigger = port;
    trigger.insert("enabled", true);
    trigger.insert("pulse", "5");
    core->preferences()->setSerialTrigger(trigger);
    core->run()->addUserInputDevice(QStringLiteral("Box"), {QStringLiteral("1@@-@@Left@@-@@a")}, port);
    core->run()->setCurrentUserDevice(QStringLiteral("Box"));

    core->run()->startAdministration(false);
    if (!QTest::qWaitFor([core] { return core->run()->engineWaiting(); }, 10000)) {
        std::fprintf(stderr, "the run never waited for the trigger\n");
        return 1;
    }
    QElapsedTimer writerClock;
    writerClock.start();
    std::vector<Written> written;
    std::thread writer([&] { written = play(pty.writerFd(), bytes, writerClock); });
    const bool ended =
        QTest::qWaitFor([core] { return !core->run()->running() && !core->run()->engine()->isRunning(); }, pulses * trMs + 30000);
    writer.join();
    if (!ended) {
        std::fprintf(stderr, "the run did not end\n");
        return 1;
    }

    std::vector<qint64> pulseTimes;
    for (const ScannerPulse& p : core->logManager()->pulses())
        pulseTimes.push_back(p.time);
    std::vector<qint64> pressTimes;
    std::vector<qint64> releaseTimes;
    for (InfoLog* record : core->logManager()->logElements()) {
        if (record->logSourceType() != 2)
            continue;
        pressTimes.push_back(record->extraData().value("runPressMsec").toLongLong());
        releaseTimes.push_back(record->extraData().value("runReleaseMsec").toLongLong());
    }
    std::sort(pressTimes.begin(), pressTimes.end());
    std::sort(releaseTimes.begin(), releaseTimes.end());
    const std::vector<qint64> wPulses = timesOf(written, '5');
    const std::vector<qint64> wPresses = timesOf(written, '1');
    const std::vector<qint64> wReleases = timesOf(written, 'a');
    const qint64 origin = pulseTimes.empty() ? 0 : pulseTimes.front();
    const qint64 wOrigin = wPulses.empty() ? 0 : wPulses.front();
    const std::vector<double> appPulses = errors(pulseTimes, origin, wPulses, wOrigin);
    const std::vector<double> appPresses = errors(pressTimes, origin, wPresses, wOrigin);
    const std::vector<double> appReleases = errors(releaseTimes, origin, wReleases, wOrigin);
    delete ApplicationCore::instance();

    // The baseline: a bare reader of the same line.
    const int fd = ::open(pty.a().toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    std::vector<std::pair<char, qint64>> read;
    std::atomic<bool> done{false};
    QElapsedTimer clock;
    clock.start();
    std::thread reader([&] {
        pollfd p{fd, POLLIN, 0};
        while (!done.load()) {
            if (::poll(&p, 1, 50) <= 0)
                continue;
            const qint64 at = clock.elapsed();
            char buffer[64];
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            for (ssize_t i = 0; i < n; ++i)
                read.push_back({buffer[i], at});
        }
    });
    const std::vector<Written> bareWritten = play(pty.writerFd(), bytes, clock);
    QThread::msleep(200);
    done.store(true);
    reader.join();
    ::close(fd);
    auto readTimes = [&read](char byte) {
        std::vector<qint64> times;
        for (const auto& [b, at] : read)
            if (b == byte)
                times.push_back(at);
        return times;
    };
    const std::vector<qint64> bPulses = readTimes('5');
    const qint64 bOrigin = bPulses.empty() ? 0 : bPulses.front();
    const qint64 bwOrigin = timesOf(bareWritten, '5').front();
    const std::vector<double> barePulses = errors(bPulses, bOrigin, timesOf(bareWritten, '5'), bwOrigin);
    const std::vector<double> barePresses = errors(readTimes('1'), bOrigin, timesOf(bareWritten, '1'), bwOrigin);
    const std::vector<double> bareReleases = errors(readTimes('a'), bOrigin, timesOf(bareWritten, 'a'), bwOrigin);

    print("pulse time vs written", wPulses.size(), appPulses, barePulses);
    print("press time vs written", wPresses.size(), appPresses, barePresses);
    print("release time vs written", wReleases.size(), appReleases, bareReleases);
    return 0;
}
