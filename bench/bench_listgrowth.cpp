// What one more item costs the views of a long list. The main window is loaded offscreen as
// start-up loads it, with the Images tab shown, so that the timeline and the image archive
// browser are live. Measured on the GUI thread: (a) adding one slide to a timeline of 500
// slides, (b) importing one picture into an archive of 1,000 pictures, each from the call until
// the event loop has served what the change queued and the window has drawn the next frame.
// The baseline is the same operation in the same run on an empty timeline and archive, so the
// ratio tells what the list's length adds. Each added item is taken away again (untimed).
//
// Usage: bench_listgrowth [slides (500)] [pictures (1000)] [repeats (20)]

#include "backgroundtask.h"
#include "benchloop.h"
#include "imagefixture.h"
#include "isolatedhome.h"
#include "library/mediaarchive.h"
#include "library/slidelibrary.h"
#include "model/slide.h"
#include "model/templateslide.h"
#include "percentiles.h"
#include "project/timeline.h"
#include "testmain.h"
#include "ui/interfacetest.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

QTemporaryDir* g_files = nullptr;
int g_pictureSeed = 0;

// A picture file of its own content, as a URL for the import.
QUrl newPicture()
{
    const QString path = g_files->filePath(QStringLiteral("picture_%1.png").arg(g_pictureSeed));
    QFile file(path);
    const QByteArray bytes = vorelian_test::pngFile("bench " + QByteArray::number(g_pictureSeed++));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return QUrl::fromLocalFile(path);
}

// Milliseconds from call until what it queued is served and the window has drawn a frame
// after it; negative when no frame came within the timeout.
double timeToFrame(QQuickWindow* window, const std::function<void()>& call)
{
    bool drawn = false;
    const auto c = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { drawn = true; },
                                    Qt::DirectConnection);
    QElapsedTimer timer;
    timer.start();
    call();
    window->update();
    while (!drawn && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    const double ms = timer.nsecsElapsed() / 1e6;
    QObject::disconnect(c);
    return drawn ? ms : -1;
}

struct Sample
{
    std::vector<double> slide;
    std::vector<double> picture;
};

// Loads the window with what the controller holds now and times the two operations.
Sample measure(ApplicationCore* core, const QString& librarySlide, int repeats)
{
    vorelian_test::MainWindowHarness ui;
    if (!ui.load())
        qFatal("the main window did not load");
    ui.object(QStringLiteral("browserTabs"))->setProperty("currentIndex", 1);
    QQuickWindow* window = ui.mainWindow();
    serveUntil([] { return false; }, 300);

    Sample sample;
    for (int i = 0; i < repeats; ++i) {
        const double ms = timeToFrame(window, [&] { core->timeline()->addSlideToTimeLine(librarySlide); });
        if (ms < 0)
            qFatal("no frame after adding a slide");
        sample.slide.push_back(ms);
        core->timeline()->removeSlide(core->timeline()->slides().size() - 1);
        QCoreApplication::processEvents();
    }
    for (int i = 0; i < repeats; ++i) {
        const QUrl picture = newPicture();
        const double ms = timeToFrame(window, [&] { core->images()->importMedia({picture}); });
        if (ms < 0)
            qFatal("no frame after importing a picture");
        sample.picture.push_back(ms);
        core->images()->deleteItem(core->images()->shownItems().last());
        QCoreApplication::processEvents();
    }
    return sample;
}

void report(const char* what, const std::vector<double>& grown, const std::vector<double>& empty)
{
    const Percentiles g(grown);
    const Percentiles e(empty);
    std::printf("%s: N=%zu p50 %.2f ms p95 %.2f ms; baseline (empty list) p50 %.2f ms p95 %.2f ms; "
                "ratio p50 %.2f p95 %.2f\n",
                what, grown.size(), g.at(0.5), g.at(0.95), e.at(0.5), e.at(0.95), g.at(0.5) / e.at(0.5),
                g.at(0.95) / e.at(0.95));
}

} // namespace

int main(int argc, char** argv)
{
    vorelian_test::isolateHome();
    QApplication app(argc, argv);
    vorelian_test::setApplicationIdentity();
    qInstallMessageHandler(dropDebug);
    const int slides = argc > 1 ? QString(argv[1]).toInt() : 500;
    const int pictures = argc > 2 ? QString(argv[2]).toInt() : 1000;
    const int repeats = argc > 3 ? QString(argv[3]).toInt() : 20;

    QTemporaryDir files(QDir::tempPath() + QStringLiteral("/vorelian-bench-growth-XXXXXX"));
    g_files = &files;

    prepareInterface();
    ApplicationCore* core = ApplicationCore::instance();
    if (!core->waitForInitialisation())
        qFatal("the controller's start-up did not finish");
    if (!vorelian_test::runTask(core, [&] { core->library()->acceptTempSlide(QStringLiteral("block")); }))
        qFatal("the library slide was not stored");
    const QString librarySlide = qobject_cast<TemplateSlide*>(core->library()->templateSlides().first())->sourcePath();

    const Sample empty = measure(core, librarySlide, repeats);

    // The long lists are made while no window shows them.
    for (int i = 0; i < slides; ++i)
        core->timeline()->addSlideToTimeLine(librarySlide);
    QList<QUrl> urls;
    for (int i = 0; i < pictures; ++i)
        urls.append(newPicture());
    core->images()->importMedia(urls);
    if (core->timeline()->slides().size() != slides || core->images()->shownItems().size() != pictures)
        qFatal("the lists were not filled: %d slides, %d pictures", int(core->timeline()->slides().size()),
               int(core->images()->shownItems().size()));
    const Sample grown = measure(core, librarySlide, repeats);

    char what[128];
    std::snprintf(what, sizeof what, "add one slide to a timeline of %d", slides);
    report(what, grown.slide, empty.slide);
    std::snprintf(what, sizeof what, "import one picture into an archive of %d", pictures);
    report(what, grown.picture, empty.picture);

    const QString imagesFolder = core->imagesArchivePath();
    core->clear();
    delete core;
    QDir(imagesFolder).removeRecursively();
    return 0;
}
