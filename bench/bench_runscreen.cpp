// What a run's log says against what the screen showed and the speakers played, measured
// outside the program: the X Damage extension reports when the run window's pixels change
// (each slide is a solid colour of its own, so the colour read back names the slide), and a
// PulseAudio null sink's monitor gives the samples that reached the output. The engine's own
// figures (effective minus planned, from the records) are the baseline.
//
// Run it through scripts/bench-runscreen, which starts a virtual display and a PulseAudio
// server with a null sink of its own and points this program at them.
//
// Usage: bench_runscreen [slides (50)] [rounds (3)] [shortest ms (100)] [longest ms (500)]

#include "app/applicationcore.h"
#include "app/interfacestartup.h"
#include "app/qmlregistration.h"
#include "library/mediaarchive.h"
#include "library/slidelibrary.h"
#include "model/audioelement.h"
#include "model/containerelement.h"
#include "model/generictaggableobject.h"
#include "model/infolog.h"
#include "model/slide.h"
#include "model/templateslide.h"
#include "project/timeline.h"
#include "run/runcontrol.h"
#include "util/preferences.h"
#include "benchloop.h"
#include "isolatedhome.h"
#include "percentiles.h"
#include "soundfixture.h"

#include <QApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QThread>

#include <pulse/error.h>
#include <pulse/simple.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds on the monotonic clock, which Qt's elapsed timers and the X server's
// timestamps both read.
double monoMs(Clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(t.time_since_epoch()).count();
}

// Watches one X window with the Damage extension from a thread of its own and reads back the
// colour of one pixel after every change. Times are X server timestamps turned into
// monotonic milliseconds with an offset measured at the start.
class ScreenWatch
{
public:
    struct Change
    {
        double monoMs;
        quint32 pixel;
    };

    ~ScreenWatch() { stop(); }

    bool start(quint32 window, int x, int y)
    {
        m_conn = xcb_connect(nullptr, nullptr);
        if (!m_conn || xcb_connection_has_error(m_conn))
            return false;
        const xcb_query_extension_reply_t* ext = xcb_get_extension_data(m_conn, &xcb_damage_id);
        if (!ext || !ext->present)
            return false;
        m_damageEvent = ext->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(m_conn, xcb_damage_query_version(m_conn, 1, 1), nullptr));
        m_window = window;
        m_x = x;
        m_y = y;
        if (!calibrate())
            return false;
        m_damage = xcb_generate_id(m_conn);
        xcb_damage_create(m_conn, m_damage, m_window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        xcb_flush(m_conn);
        m_stop = false;
        m_thread = std::thread([this] { loop(); });
        return true;
    }

    void stop()
    {
        if (m_thread.joinable()) {
            m_stop = true;
            m_thread.join();
        }
        if (m_conn) {
            xcb_disconnect(m_conn);
            m_conn = nullptr;
        }
    }

    std::vector<Change> take()
    {
        std::lock_guard<std::mutex> l(m_lock);
        std::vector<Change> out;
        out.swap(m_changes);
        return out;
    }

    double offsetMs() const { return m_offsetMs; }
    double calibrationSpreadMs() const { return m_spreadMs; }

    quint32 pixelNow()
    {
        xcb_get_image_reply_t* r = xcb_get_image_reply(
            m_conn, xcb_get_image(m_conn, XCB_IMAGE_FORMAT_Z_PIXMAP, m_window, m_x, m_y, 1, 1, ~0u), nullptr);
        quint32 pixel = 0;
        if (r && xcb_get_image_data_length(r) >= 4)
            std::memcpy(&pixel, xcb_get_image_data(r), 4);
        free(r);
        return pixel & 0xffffff;
    }

private:
    // The server's clock against ours: a property change on a window of our own comes back
    // with the server's time; the best of a few tries, by the shortest round trip.
    bool calibrate()
    {
        const xcb_setup_t* setup = xcb_get_setup(m_conn);
        xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
        const xcb_window_t probe = xcb_generate_id(m_conn);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(m_conn, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &mask);
        double best = 1e9;
        for (int i = 0; i < 20; ++i) {
            const double before = monoMs(Clock::now());
            xcb_change_property(m_conn, XCB_PROP_MODE_REPLACE, probe, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 1, "x");
            xcb_flush(m_conn);
            xcb_generic_event_t* e = nullptr;
            while ((e = xcb_wait_for_event(m_conn))) {
                if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
                    break;
                free(e);
            }
            const double after = monoMs(Clock::now());
            if (!e)
                return false;
            const auto* p = reinterpret_cast<xcb_property_notify_event_t*>(e);
            const double mid = (before + after) / 2;
            if (after - before < best) {
                best = after - before;
                m_offsetMs = unwrap(p->time, mid) - mid;
            }
            free(e);
        }
        m_spreadMs = best;
        xcb_destroy_window(m_conn, probe);
        return true;
    }

    // X timestamps are milliseconds modulo 2^32: placed next to the monotonic time near.
    static double unwrap(quint32 serverMs, double near)
    {
        const double span = 4294967296.0;
        double t = serverMs + std::floor(near / span) * span;
        if (t - near > span / 2)
            t -= span;
        else if (near - t > span / 2)
            t += span;
        return t;
    }

    void loop()
    {
        pollfd fd{xcb_get_file_descriptor(m_conn), POLLIN, 0};
        while (!m_stop) {
            xcb_generic_event_t* e = xcb_poll_for_event(m_conn);
            if (!e) {
                poll(&fd, 1, 20);
                continue;
            }
            if ((e->response_type & 0x7f) == m_damageEvent) {
                const auto* d = reinterpret_cast<xcb_damage_notify_event_t*>(e);
                const double server = unwrap(d->timestamp, monoMs(Clock::now()) + m_offsetMs);
                xcb_damage_subtract(m_conn, m_damage, XCB_NONE, XCB_NONE);
                const quint32 pixel = pixelNow();
                std::lock_guard<std::mutex> l(m_lock);
                m_changes.push_back({server - m_offsetMs, pixel});
            }
            free(e);
        }
    }

    xcb_connection_t* m_conn = nullptr;
    quint8 m_damageEvent = 0;
    xcb_window_t m_window = 0;
    xcb_damage_damage_t m_damage = 0;
    int m_x = 0;
    int m_y = 0;
    double m_offsetMs = 0;
    double m_spreadMs = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::mutex m_lock;
    std::vector<Change> m_changes;
};

// Records the null sink's monitor in 1 ms pieces and notes the monotonic time of every sound
// onset (the first sample above a threshold after at least 30 ms of silence).
class SoundWatch
{
public:
    ~SoundWatch() { stop(); }

    bool start(const char* monitor)
    {
        pa_sample_spec format{PA_SAMPLE_S16LE, 44100, 2};
        pa_buffer_attr attr;
        attr.maxlength = uint32_t(-1);
        attr.fragsize = pa_usec_to_bytes(1000, &format);
        attr.tlength = attr.prebuf = attr.minreq = uint32_t(-1);
        int error = 0;
        m_pa = pa_simple_new(nullptr, "bench_runscreen", PA_STREAM_RECORD, monitor, "monitor", &format, nullptr, &attr,
                             &error);
        if (!m_pa) {
            std::fprintf(stderr, "no PulseAudio monitor %s: %s\n", monitor, pa_strerror(error));
            return false;
        }
        m_stop = false;
        m_thread = std::thread([this] { loop(); });
        return true;
    }

    void stop()
    {
        if (m_thread.joinable()) {
            m_stop = true;
            m_thread.join();
        }
        if (m_pa) {
            pa_simple_free(m_pa);
            m_pa = nullptr;
        }
    }

    // The loudest sample since the last call.
    int takePeak() { return m_peak.exchange(0); }

    std::vector<double> take()
    {
        std::lock_guard<std::mutex> l(m_lock);
        std::vector<double> out;
        out.swap(m_onsets);
        return out;
    }

private:
    void loop()
    {
        const int frames = 44;
        std::vector<qint16> buffer(size_t(frames) * 2);
        int silentFrames = 100000;
        while (!m_stop) {
            int error = 0;
            if (pa_simple_read(m_pa, buffer.data(), buffer.size() * sizeof(qint16), &error) < 0)
                return;
            const double now = monoMs(Clock::now());
            const double latencyMs = double(pa_simple_get_latency(m_pa, &error)) / 1000.0;
            const double endMs = now - latencyMs;
            for (int i = 0; i < frames; ++i) {
                m_peak = std::max(m_peak.load(), std::abs(int(buffer[size_t(i) * 2])));
                const bool loud = std::abs(int(buffer[size_t(i) * 2])) > 1000;
                if (loud && silentFrames > 44100 * 30 / 1000) {
                    std::lock_guard<std::mutex> l(m_lock);
                    m_onsets.push_back(endMs - double(frames - i) * 1000.0 / 44100.0);
                }
                silentFrames = loud ? 0 : silentFrames + 1;
            }
        }
    }

    pa_simple* m_pa = nullptr;
    std::atomic<int> m_peak{0};
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::mutex m_lock;
    std::vector<double> m_onsets;
};

// The slide colours, each one distinct from the others and from the window's own background:
// within any 48 slides in a row no colour comes twice, so the colour read back names the slide
// even when frames skip several short ones.
const std::vector<QColor>& palette()
{
    static const std::vector<QColor> colours = [] {
        std::vector<QColor> made;
        for (int i = 0; i < 48; ++i)
            made.push_back(QColor::fromHsv(i * 15 % 360, i < 24 ? 220 : 140, 230));
        return made;
    }();
    return colours;
}
// Library slides that also carry the tone: every fourth slide of the run sounds.
bool sounds(int paletteIndex)
{
    return paletteIndex % 4 == 2;
}

quint32 rgb(const QColor& c)
{
    return quint32(c.rgb()) & 0xffffff;
}

struct Figures
{
    std::vector<double> visual;        // effective minus on screen, switches 2..n
    std::vector<double> firstVisual;   // the same for each run's first slide
    std::vector<double> interval;      // on-screen interval minus planned length
    std::vector<double> engineVisual;  // effective minus planned (the engine's own view)
    std::vector<double> engineInterval; // effective interval minus planned length
    std::vector<double> sound;         // effective minus first sample at the sink
    std::vector<double> engineSound;   // effective minus planned start of the sound
    int slides = 0;
    int onScreen = 0;
    int stampedNotOnScreen = 0;
    int onScreenNotStamped = 0;
    int notShownMarked = 0;
    int sounds = 0;
    int soundsHeard = 0;
    int soundsStamped = 0;
};

class Bench
{
public:
    Bench(int slides, int shortestMs, int longestMs)
        : m_core(ApplicationCore::instance())
        , m_slides(slides)
        , m_shortestMs(shortestMs)
        , m_longestMs(longestMs)
    {
    }

    bool prepare()
    {
        if (!m_core->waitForInitialisation())
            return false;
        const QString tone = QDir::temp().filePath(QStringLiteral("vorelian-bench-tone.wav"));
        QFile f(tone);
        if (!f.open(QIODevice::WriteOnly) || f.write(vorelian_test::toneWav(80)) < 0)
            return false;
        f.close();
        m_core->sounds()->importMedia({QUrl::fromLocalFile(tone)});
        QFile::remove(tone);
        if (m_core->sounds()->shownItems().isEmpty())
            return false;
        auto* sound = qobject_cast<GenericTaggableObject*>(m_core->sounds()->shownItems().first());

        // Lengths are TR counts: a TR of the shortest slide's granularity.
        m_core->timeline()->editCurrentProjectTRDuration(m_shortestMs);
        auto* temp = m_core->library()->tempSlide();
        for (size_t i = 0; i < palette().size(); ++i) {
            m_core->library()->editTemplateSlide();
            temp->setTemplateSlide(true);
            temp->setStimulus(true);
            temp->setTrCount(1);
            temp->setBackgroundType(0);
            temp->setUseBackgoundImage(false);
            temp->setBackGroundColor(palette()[i].name());
            if (sounds(int(i)))
                temp->addAudio(sound->sourcePath(), sound->name(), sound->originalFileName(), sound->md5(), 10, 10);
            if (!runJob(m_core, [&] { m_core->library()->acceptTempSlide(QStringLiteral("colour%1").arg(i)); }))
                return false;
        }
        m_core->library()->editTemplateSlide();
        QMap<QString, QString> byName;
        for (QObject* o : m_core->library()->templateSlides()) {
            auto* t = qobject_cast<TemplateSlide*>(o);
            byName.insert(t->originalFileName().isEmpty() ? t->name() : t->originalFileName(), t->sourcePath());
        }
        m_paths = byName;
        return fillTimeline(m_slides);
    }

    // The timeline anew: count slides cycling through the colours, of 1 to longest/shortest TRs.
    bool fillTimeline(int count)
    {
        while (!m_core->timeline()->slides().isEmpty())
            m_core->timeline()->removeSlide(m_core->timeline()->slides().size() - 1);
        QRandomGenerator random(29);
        const int steps = qMax(1, m_longestMs / m_shortestMs);
        for (int i = 0; i < count; ++i) {
            const QString name = QStringLiteral("colour%1").arg(i % int(palette().size()));
            QString path;
            path = m_paths.value(name);
            if (path.isEmpty())
                return false;
            m_core->timeline()->addSlideToTimeLine(path);
            auto* added = qobject_cast<Slide*>(m_core->timeline()->slides().last().value<QObject*>());
            added->setTrCount(1 + int(random.bounded(steps)));
        }
        return m_core->timeline()->slides().size() == count;
    }

    // From Play to the run waiting for its trigger with the timeline prepared, and how much
    // more memory the process holds then than before Play.
    bool measurePreparation(double* ms, double* growthMb)
    {
        serveUntil([] { return false; }, 500);
        const double before = residentMb();
        QElapsedTimer took;
        took.start();
        m_core->run()->startAdministration(false);
        if (!serveUntil([&] { return m_core->run()->engineWaiting(); }, 120000))
            return false;
        *ms = double(took.nsecsElapsed()) / 1e6;
        *growthMb = residentMb() - before;
        m_core->run()->stopAdministration();
        return serveUntil([&] { return !m_core->run()->running(); }, 30000);
    }

    static double residentMb()
    {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
        }
        return 0;
    }

    bool loadView()
    {
        registerQmlTypes();
        m_engine = new QQmlApplicationEngine();
        if (!loadMainInterface(m_engine, m_core))
            return false;
        for (QObject* root : m_engine->rootObjects())
            if (QObject* viewer = root->findChild<QObject*>(QStringLiteral("runtimeViewer")))
                m_runWindow = qobject_cast<QQuickWindow*>(viewer);
        if (!m_runWindow)
            return false;
        m_runWindow->setProperty("visible", true);
        serveUntil([] { return false; }, 1000);
        // Left of the middle: clear of the corner square and of the sound's element.
        if (!m_screen.start(quint32(m_runWindow->winId()), m_runWindow->width() / 10, m_runWindow->height() / 2))
            return false;
        std::printf("  X server clock minus monotonic clock: %.1f ms (round trip %.2f ms)\n", m_screen.offsetMs(),
                    m_screen.calibrationSpreadMs());
        return m_sound.start(qgetenv("BENCH_MONITOR").isEmpty() ? "bench_sink.monitor"
                                                                 : qgetenv("BENCH_MONITOR").constData());
    }

    void run(Figures* figures)
    {
        m_core->run()->startAdministration(false);
        struct Planned
        {
            Slide* slide;
            InfoLog* record;
            quint32 colour;
            QList<InfoLog*> soundRecords;
        };
        std::vector<Planned> plan;
        std::atomic<double> runStartMono{0};
        QObject scope;
        for (const QVariant& v : m_core->runtimeSlides()) {
            auto* copy = qobject_cast<Slide*>(v.value<QObject*>());
            const int index = int(plan.size());
            Planned p{copy, copy->infoLog(), rgb(palette()[size_t(index) % palette().size()]), {}};
            for (GenericElement* container : copy->elementList()) {
                auto* c = qobject_cast<ContainerElement*>(container);
                for (GenericElement* element : c ? c->elementList() : QList<GenericElement*>())
                    if (qobject_cast<AudioElement*>(element))
                        p.soundRecords.append(element->infoLog());
            }
            plan.push_back(p);
        }
        // The run clock's zero: the first slide is made visible on the engine thread right
        // before the engine reads its start.
        QObject::connect(plan.front().slide, &Slide::visibleChanged, &scope, [&](bool visible) {
            if (visible && runStartMono.load() == 0)
                runStartMono.store(monoMs(Clock::now()));
        }, Qt::DirectConnection);

        serveUntil([&] { return m_core->run()->engineWaiting(); }, 30000);
        serveUntil([] { return false; }, 1000);
        m_screen.take();
        m_sound.take();
        m_core->run()->keyPressed(m_core->preferences()->waitKey());
        serveUntil([&] { return !m_core->run()->running(); }, 600000);
        serveUntil([] { return false; }, 500);
        const std::vector<ScreenWatch::Change> changes = m_screen.take();
        const std::vector<double> onsets = m_sound.take();
        std::printf("  round: %zu screen changes, %zu sound onsets, loudest sample %d\n", changes.size(), onsets.size(),
                    m_sound.takePeak());
        const double zero = runStartMono.load();
        if (qEnvironmentVariableIsSet("BENCH_VERBOSE"))
            for (double o : onsets)
                std::printf("    onset at %.1f\n", o - zero);

        // Each slide's first frame on screen: the first change to its colour before its
        // successor's colour shows.
        std::vector<double> onScreen(plan.size(), -1);
        size_t at = 0;
        for (size_t k = 0; k < plan.size(); ++k) {
            const quint32 next = k + 1 < plan.size() ? plan[k + 1].colour : 0xffffffffu;
            for (size_t j = at; j < changes.size(); ++j) {
                if (changes[j].pixel == next)
                    break;
                if (changes[j].pixel == plan[k].colour) {
                    onScreen[k] = changes[j].monoMs - zero;
                    at = j + 1;
                    break;
                }
            }
        }
        if (qEnvironmentVariableIsSet("BENCH_VERBOSE")) {
            for (size_t k = 0; k < plan.size(); ++k)
                if (onScreen[k] < 0)
                    std::printf("    slide %zu (#%06x) not seen\n", k, plan[k].colour);
            for (size_t j = 0; j < changes.size() && j < 12; ++j)
                std::printf("    change at %.1f to #%06x\n", changes[j].monoMs - zero, changes[j].pixel);
            for (size_t k = 0; k < 6; ++k)
                std::printf("    slide %zu planned %lld effective %lld\n", k, static_cast<long long>(plan[k].record->startTime()),
                            static_cast<long long>(plan[k].record->effectiveStartTime()));
            QSet<quint32> seen;
            for (const ScreenWatch::Change& c : changes)
                seen.insert(c.pixel);
            for (quint32 p : seen)
                std::printf("    seen #%06x\n", p);
        }
        for (size_t k = 0; k < plan.size(); ++k) {
            InfoLog* r = plan[k].record;
            ++figures->slides;
            const bool stamped = r->effectiveStartTime() >= 0;
            if (r->property("neverShown").toBool())
                ++figures->notShownMarked;
            if (onScreen[k] >= 0) {
                ++figures->onScreen;
                if (!stamped)
                    ++figures->onScreenNotStamped;
            } else if (stamped) {
                ++figures->stampedNotOnScreen;
            }
            if (stamped && onScreen[k] >= 0)
                (k == 0 ? figures->firstVisual : figures->visual).push_back(double(r->effectiveStartTime()) - onScreen[k]);
            if (stamped && r->startTime() >= 0)
                figures->engineVisual.push_back(double(r->effectiveStartTime() - r->startTime()));
            const double planned = plan[k].slide->duration();
            if (k + 1 < plan.size() && onScreen[k] >= 0 && onScreen[k + 1] >= 0)
                figures->interval.push_back(onScreen[k + 1] - onScreen[k] - planned);
            if (r->effectiveDeltaTime() >= 0)
                figures->engineInterval.push_back(double(r->effectiveDeltaTime()) - planned);

            for (InfoLog* s : plan[k].soundRecords) {
                ++figures->sounds;
                if (s->effectiveStartTime() >= 0) {
                    ++figures->soundsStamped;
                    if (s->startTime() >= 0)
                        figures->engineSound.push_back(double(s->effectiveStartTime() - s->startTime()));
                }
                // The first onset from just before the planned start to half a second after
                // it; a tone heard later than that, or not at all, counts as missing.
                double heard = -1;
                for (double o : onsets) {
                    const double t = o - zero;
                    if (t >= s->startTime() - 50 && t <= s->startTime() + 500) {
                        heard = t;
                        break;
                    }
                }
                if (qEnvironmentVariableIsSet("BENCH_VERBOSE"))
                    std::printf("    sound of slide %zu: planned %lld, effective %lld, heard %.1f\n", k,
                                static_cast<long long>(s->startTime()), static_cast<long long>(s->effectiveStartTime()), heard);
                if (heard < 0)
                    continue;
                ++figures->soundsHeard;
                if (s->effectiveStartTime() >= 0)
                    figures->sound.push_back(double(s->effectiveStartTime()) - heard);
            }
        }
    }

    void close()
    {
        m_screen.stop();
        m_sound.stop();
        delete m_engine;
        m_engine = nullptr;
        m_runWindow = nullptr;
    }

private:
    ApplicationCore* m_core;
    int m_slides;
    int m_shortestMs;
    int m_longestMs;
    QQmlApplicationEngine* m_engine = nullptr;
    QQuickWindow* m_runWindow = nullptr;
    ScreenWatch m_screen;
    SoundWatch m_sound;
    QMap<QString, QString> m_paths; // library slide files by name
};

void printLine(const char* what, std::vector<double> values, const char* target)
{
    std::vector<double> magnitudes;
    for (double v : values)
        magnitudes.push_back(std::fabs(v));
    const Percentiles p(values);
    const Percentiles m(magnitudes);
    std::printf("  %-50s N=%-4zu p50 %7.1f  p95 %7.1f  min %7.1f  max %7.1f   |x| p95 %6.1f max %6.1f ms   %s\n", what,
                values.size(), p.at(0.5), p.at(0.95), p.at(0.0001), p.max(), m.at(0.95), m.max(), target);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariableIsEmpty("PULSE_SERVER")) {
        std::fprintf(stderr, "bench_runscreen needs a display and a PulseAudio server: run it through scripts/bench-runscreen.\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    const bool backendChosen = !qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND");
    vorelian_test::isolateHome();
    if (!backendChosen)
        qunsetenv("QT_QUICK_BACKEND");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vorelian"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orvik"));
    qInstallMessageHandler(dropDebug);
    QStringList args = app.arguments();
    // --prepare N: Play to waiting and the memory it takes, for a timeline of N slides (run
    // it for a few N, each in a process of its own).
    const bool prepareOnly = args.size() > 2 && args.at(1) == QStringLiteral("--prepare");
    if (prepareOnly)
        args = QStringList{args.first(), args.at(2)};
    const int slides = args.size() > 1 ? args.at(1).toInt() : 50;
    const int rounds = args.size() > 2 ? args.at(2).toInt() : 3;
    const int shortest = args.size() > 3 ? args.at(3).toInt() : 100;
    const int longest = args.size() > 4 ? args.at(4).toInt() : 500;

    prepareInterface();
    Bench bench(slides, shortest, longest);
    if (!bench.prepare()) {
        std::fprintf(stderr, "could not prepare the timeline\n");
        return 1;
    }
    QFile loadAverage(QStringLiteral("/proc/loadavg"));
    const QByteArray load = loadAverage.open(QIODevice::ReadOnly) ? loadAverage.readLine().trimmed() : QByteArray("-");
    std::printf("run against screen and sink: %d slides of %d to %d ms (every fourth with an 80 ms tone), %d rounds, load average %s\n",
                slides, shortest, longest, rounds, load.constData());
    if (!bench.loadView()) {
        std::fprintf(stderr, "the run window or the watchers did not start\n");
        return 1;
    }
    if (prepareOnly) {
        double ms = 0;
        double mb = 0;
        const bool ok = bench.measurePreparation(&ms, &mb);
        if (ok)
            std::printf("  Play to waiting for the trigger, %d slides: %.1f ms, memory %+.1f MB\n", slides, ms, mb);
        bench.close();
        delete ApplicationCore::instance();
        return ok ? 0 : 1;
    }
    Figures f;
    for (int round = 0; round < rounds; ++round)
        bench.run(&f);
    bench.close();
    loadAverage.seek(0);
    std::printf("  load average at the end %s\n", loadAverage.readLine().trimmed().constData());

    printLine("visual: effective - on screen (switches 2..n)", f.visual, "target |x| p95 <= 2, max <= 17");
    printLine("visual: effective - on screen, first slide", f.firstVisual, "target |x| max <= 17");
    printLine("on-screen interval - planned length", f.interval, "reported");
    printLine("sound: effective - first sample at the sink", f.sound, "target |x| p95 <= 5");
    printLine("baseline, engine: visual effective - planned", f.engineVisual, "");
    printLine("baseline, engine: effective interval - planned", f.engineInterval, "");
    printLine("baseline, engine: sound effective - planned", f.engineSound, "");
    std::printf("  slides %d: on screen %d, on screen without an effective stamp %d, stamped but never on screen %d, marked never shown %d\n",
                f.slides, f.onScreen, f.onScreenNotStamped, f.stampedNotOnScreen, f.notShownMarked);
    std::printf("  sounds %d: reached the sink %d, stamped %d (target: none missing)\n", f.sounds, f.soundsHeard,
                f.soundsStamped);
    delete ApplicationCore::instance();
    return 0;
}
