// Timing of a run shown in the run window: what the log calls "effective" against what the
// engine planned, and how soon after each effective stamp a frame reached the screen.
//
// The timeline holds slides of one image container each, started by the trigger key. With
// the view, the real main window is loaded and its run window shown, as Play does with one
// screen; the effective stamps come from the run window's slide items. The baseline is the
// same run without a view: the engine alone, with a bare receiver on the GUI thread that
// stamps each visibility change as it arrives (the least any view could add).
//
// Needs a display: run it under Xvfb, for example
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_runwindow
//
// Usage: bench_runwindow [slides (100)] [slide ms (200)] [rounds (2)]

#include "benchloop.h"
#include "isolatedhome.h"
#include "percentiles.h"
#include "app/applicationcore.h"
#include "app/interfacestartup.h"
#include "app/qmlregistration.h"
#include "model/containerelement.h"
#include "model/generictaggableobject.h"
#include "model/infolog.h"
#include "model/slide.h"
#include "model/templateslide.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMutex>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Stats
{
    double p50 = 0;
    double p95 = 0;
    double max = 0;
};

Stats stats(std::vector<double> values)
{
    const Percentiles p(std::move(values));
    return {p.at(0.5), p.at(0.95), p.max()};
}

// What one run left: effective minus planned start of every slide and element (ms, from
// the records), and the moments at which effective starts were stamped and frames swapped.
struct RunFigures
{
    std::vector<double> slideLag;
    std::vector<double> elementLag;
    std::vector<double> frameAfterStamp;
    int missing = 0;
};

class Bench
{
public:
    Bench(int slides, int slideMs)
        : m_core(ApplicationCore::instance())
        , m_slides(slides)
        , m_slideMs(slideMs)
    {
    }

    bool prepare()
    {
        if (!m_core->waitForInitialisation())
            return false;
        const QString picture = QDir::temp().filePath(QStringLiteral("vorelian-bench-runwindow.png"));
        QImage image(640, 480, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        if (!image.save(picture))
            return false;
        m_core->importImages({QUrl::fromLocalFile(picture)});
        QFile::remove(picture);
        if (m_core->archiveImages().isEmpty())
            return false;

        // A TR as long as a slide: each slide lasts one TR.
        m_core->setCurrentProjectTRDuration(m_slideMs);
        auto* temp = qobject_cast<Slide*>(m_core->tempSlide());
        m_core->editTemplateSlide();
        temp->setTemplateSlide(true);
        temp->setStimulus(true);
        temp->setTrCount(1);
        auto* item = qobject_cast<GenericTaggableObject*>(m_core->archiveImages().first());
        temp->addImage(item->sourcePath(), item->name(), item->originalFileName(), item->md5(), 100, 100);
        if (!runJob(m_core, [&] { m_core->acceptTempSlide(QStringLiteral("picture")); }))
            return false;
        m_core->editTemplateSlide();
        if (m_core->templateSlides().isEmpty())
            return false;
        const QString path = qobject_cast<TemplateSlide*>(m_core->templateSlides().first())->sourcePath();
        for (int i = 0; i < m_slides; ++i)
            m_core->addSlideToTimeLine(path);
        return m_core->editingSlides().size() == m_slides;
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
        return m_runWindow != nullptr;
    }

    // One run to its end: with the view when it is loaded, else with the bare receiver.
    RunFigures run()
    {
        RunFigures figures;
        QMutex lock;
        std::vector<Clock::time_point> stamps;
        std::vector<Clock::time_point> frames;
        QObject scope;
        if (m_runWindow) {
            // Emitted on the render thread where rendering has its own thread.
            QObject::connect(m_runWindow, &QQuickWindow::frameSwapped, &scope, [&] {
                QMutexLocker locker(&lock);
                frames.push_back(Clock::now());
            }, Qt::DirectConnection);
            // Through the QML property, as Play shows it: the window's QML side keeps its own
            // visibility, and a QWindow::show() behind its back is undone.
            m_runWindow->setProperty("visible", true);
        }
        m_core->startAdministration(false);

        // The records of the run copies and of their elements, and where their visibility goes.
        std::vector<InfoLog*> slideRecords;
        std::vector<InfoLog*> elementRecords;
        for (const QVariant& v : m_core->runtimeSlides()) {
            auto* copy = qobject_cast<Slide*>(v.value<QObject*>());
            slideRecords.push_back(copy->infoLog());
            watch(copy, copy->infoLog(), &Slide::visibleChanged, &scope, &lock, &stamps);
            for (GenericElement* container : copy->elementList()) {
                auto* c = qobject_cast<ContainerElement*>(container);
                for (GenericElement* element : c ? c->elementList() : QList<GenericElement*>()) {
                    elementRecords.push_back(element->infoLog());
                    watch(element, element->infoLog(), &GenericElement::visibleChanged, &scope, &lock, &stamps);
                }
            }
        }

        serveUntil([&] { return m_core->engineWaiting(); }, 10000);
        // The operator starts, the scanner's trigger comes a moment later.
        serveUntil([] { return false; }, 1000);
        m_core->keyPressed(m_core->waitKey());
        serveUntil([&] { return !m_core->running(); }, m_slides * m_slideMs + 30000);
        // Frames still on their way for the last stamps.
        serveUntil([] { return false; }, 200);

        const auto lagOf = [&](const std::vector<InfoLog*>& records, std::vector<double>* out) {
            for (InfoLog* r : records) {
                if (r->startTime() < 0 || r->effectiveStartTime() < 0)
                    ++figures.missing;
                else
                    out->push_back(double(r->effectiveStartTime() - r->startTime()));
            }
        };
        lagOf(slideRecords, &figures.slideLag);
        lagOf(elementRecords, &figures.elementLag);
        // Hidden only once the render thread no longer reports: hiding waits for that thread.
        if (m_runWindow) {
            QObject::disconnect(m_runWindow, nullptr, &scope, nullptr);
            m_runWindow->setProperty("visible", false);
        }
        QMutexLocker locker(&lock);
        std::sort(frames.begin(), frames.end());
        for (const Clock::time_point& stamp : stamps) {
            const auto next = std::lower_bound(frames.begin(), frames.end(), stamp);
            if (next != frames.end())
                figures.frameAfterStamp.push_back(std::chrono::duration<double, std::milli>(*next - stamp).count());
        }
        return figures;
    }

    void close()
    {
        delete m_engine;
        m_engine = nullptr;
        m_runWindow = nullptr;
    }

private:
    // Records when an effective start is stamped. Without the view, the bare receiver also
    // does the stamping, on the GUI thread, as the view's items would.
    template <typename T>
    void watch(T* object, InfoLog* record, void (T::*visibleChanged)(bool), QObject* scope, QMutex* lock,
               std::vector<Clock::time_point>* stamps)
    {
        QObject::connect(record, &InfoLog::effectiveStartTimeChanged, scope, [=] {
            QMutexLocker locker(lock);
            stamps->push_back(Clock::now());
        }, Qt::DirectConnection);
        if (!m_runWindow)
            QObject::connect(object, visibleChanged, scope, [=](bool visible) { object->setEffectiveVisible(visible); },
                             Qt::QueuedConnection);
    }

    ApplicationCore* m_core;
    int m_slides;
    int m_slideMs;
    QQmlApplicationEngine* m_engine = nullptr;
    QQuickWindow* m_runWindow = nullptr;
};

void printStats(const char* what, size_t n, const Stats& s, const Stats& base, const char* target)
{
    std::printf("  %-44s N=%-4zu p50 %5.1f  p95 %5.1f  max %5.1f ms   baseline p50 %5.1f  p95 %5.1f  max %5.1f ms   target %s\n",
                what, n, s.p50, s.p95, s.max, base.p50, base.p95, base.max, target);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "bench_runwindow needs a display; run it under xvfb-run.\n");
        return 2;
    }
    // A real window system and its OpenGL: what the scanner room's screen gets.
    qputenv("QT_QPA_PLATFORM", "xcb");
    const bool backendChosen = !qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND");
    vorelian_test::isolateHome();
    if (!backendChosen)
        qunsetenv("QT_QUICK_BACKEND");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vorelian"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orvik"));
    qInstallMessageHandler(dropDebug);
    const QStringList args = app.arguments();
    const int slides = args.size() > 1 ? args.at(1).toInt() : 100;
    const int slideMs = args.size() > 2 ? args.at(2).toInt() : 200;
    const int rounds = args.size() > 3 ? args.at(3).toInt() : 2;

    prepareInterface();
    Bench bench(slides, slideMs);
    if (!bench.prepare()) {
        std::fprintf(stderr, "could not prepare the timeline\n");
        return 1;
    }
    QFile loadAverage(QStringLiteral("/proc/loadavg"));
    const QByteArray load = loadAverage.open(QIODevice::ReadOnly) ? loadAverage.readLine().trimmed() : QByteArray("-");
    std::printf("run window timing: %d slides of %d ms with one image each, %d rounds, load average %s\n", slides,
                slideMs, rounds, load.constData());
    std::fflush(stdout);

    // The baseline first: the view, once loaded, stays for the rest of the process.
    RunFigures base;
    for (int round = 0; round < rounds; ++round) {
        const RunFigures b = bench.run();
        base.slideLag.insert(base.slideLag.end(), b.slideLag.begin(), b.slideLag.end());
        base.elementLag.insert(base.elementLag.end(), b.elementLag.begin(), b.elementLag.end());
        base.missing += b.missing;
    }
    if (!bench.loadView()) {
        std::fprintf(stderr, "the main window did not load\n");
        return 1;
    }
    RunFigures view;
    for (int round = 0; round < rounds; ++round) {
        const RunFigures v = bench.run();
        view.slideLag.insert(view.slideLag.end(), v.slideLag.begin(), v.slideLag.end());
        view.elementLag.insert(view.elementLag.end(), v.elementLag.begin(), v.elementLag.end());
        view.frameAfterStamp.insert(view.frameAfterStamp.end(), v.frameAfterStamp.begin(), v.frameAfterStamp.end());
        view.missing += v.missing;
    }
    bench.close();

    printStats("slides: effective minus planned start", view.slideLag.size(), stats(view.slideLag),
               stats(base.slideLag), "p95 <= 2, max <= 17");
    printStats("elements: effective minus planned start", view.elementLag.size(), stats(view.elementLag),
               stats(base.elementLag), "p95 <= 2, max <= 17");
    const Stats frames = stats(view.frameAfterStamp);
    std::printf("  %-44s N=%-4zu p50 %5.1f  p95 %5.1f  max %5.1f ms   (no baseline: no view)\n",
                "frame swapped after an effective stamp", view.frameAfterStamp.size(), frames.p50, frames.p95, frames.max);
    // A slide or element whose effective start is unset was never shown: its visibility came
    // and went while the GUI thread was held up for longer than it lasted.
    std::printf("  records never shown (no effective start): view %d, baseline %d\n", view.missing, base.missing);
    delete ApplicationCore::instance();
    return 0;
}
