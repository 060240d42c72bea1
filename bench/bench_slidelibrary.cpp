// Loading the slide library: a library of generated slide files (a few containers and several
// tags each) is loaded with loadTemplateSlides on a pool thread, as at start-up, while the GUI
// thread serves the entry creation. The time per slide is printed beside a baseline measured
// in the same run: reading and deciphering the same files. A breakdown line shows the tag
// reading alone (read, decipher, check and parse each document). The start-up line restarts
// the controller and times its background initialisation (the busy overlay's time at every
// start), with and without the library. The last line loads a library of 100,000 distinct tags
// beside the same baseline: the tag index is built in linear time.
//
// Usage: bench_slidelibrary [slides (500)] [rounds (3)]

#include "app/applicationcore.h"
#include "library/librarytags.h"
#include "library/slidelibrary.h"
#include "library/templatetagreader.h"
#include "model/slide.h"
#include "slides/slidecreator.h"
#include "util/preferences.h"
#include "isolatedhome.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtConcurrent>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <functional>

namespace {

// The load logs a few lines per slide; the terminal's speed is not what is measured.
void dropMessages(QtMsgType, const QMessageLogContext&, const QString&)
{
}

struct Timing
{
    double wallMs = 0;
    double cpuMs = 0;
};

// Runs job on the global pool while this thread sits in its event loop, as the GUI thread
// does, serving the job's blocking calls; wall and process CPU milliseconds.
Timing timeOnPool(const std::function<void()>& job)
{
    QElapsedTimer timer;
    const std::clock_t cpuStart = std::clock();
    timer.start();
    QEventLoop loop;
    QFutureWatcher<void> watcher;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run(QThreadPool::globalInstance(), job));
    loop.exec();
    return {timer.nsecsElapsed() / 1e6, double(std::clock() - cpuStart) * 1000.0 / CLOCKS_PER_SEC};
}

Timing bestOf(int rounds, const std::function<Timing()>& measure)
{
    Timing best{1e300, 1e300};
    for (int i = 0; i < rounds; ++i) {
        const Timing t = measure();
        best.wallMs = std::min(best.wallMs, t.wallMs);
        best.cpuMs = std::min(best.cpuMs, t.cpuMs);
    }
    return best;
}

// The baseline: reading and deciphering the slide files, on the pool as the load runs.
Timing readAndDecipher(int rounds, const QStringList& paths)
{
    return bestOf(rounds, [&] {
        return timeOnPool([&] {
            QString document;
            for (const QString& path : paths)
                SlideCreator::readSlideFileDocument(path, &document);
        });
    });
}

// Deletes the controller and starts a new one with this thread in its event loop, as the
// application does at start; the milliseconds until its busy overlay would go down.
double restart(ApplicationCore** core)
{
    delete *core;
    QElapsedTimer timer;
    timer.start();
    QEventLoop loop;
    double busyMs = -1;
    auto done = [&] {
        if (busyMs < 0)
            busyMs = timer.nsecsElapsed() / 1e6;
        loop.quit();
    };
    *core = ApplicationCore::instance();
    QObject::connect(*core, &ApplicationCore::loadingChanged, &loop, [&](bool busy) {
        if (!busy)
            done();
    });
    // Only for a start-up over before the connection was made.
    QTimer fallback;
    QObject::connect(&fallback, &QTimer::timeout, &loop, [&] {
        if ((*core)->waitForInitialisation(0))
            done();
    });
    fallback.start(200);
    loop.exec();
    (*core)->waitForInitialisation(600000);
    return busyMs;
}

void writeLibrary(ApplicationCore* core, int count)
{
    const QStringList pool = {"Faces", "Houses", "Objects", "Animals", "Tools", "Scenes",
                              "Words", "Pseudowords", "Happy", "Sad", "Neutral", "Control"};
    const QString md5 = QStringLiteral("0123456789abcdef0123456789abcdef");
    for (int i = 0; i < count; ++i) {
        Slide slide;
        QStringList tags{QStringLiteral("All")};
        for (int t = 0; t < 4; ++t)
            tags.append(pool.at((i + t * 5) % pool.size()));
        slide.setTags(tags);
        slide.addImage(QStringLiteral("face.png"), md5 + QStringLiteral(".png"), QStringLiteral("face.png"), md5, 10, 10);
        slide.addImage(QStringLiteral("house.jpg"), md5 + QStringLiteral(".jpg"), QStringLiteral("house.jpg"), md5, 600, 10);
        slide.addText(QStringLiteral("cue.txt"), md5 + QStringLiteral(".txt"), QStringLiteral("cue.txt"), md5, 300, 400);
        core->slideCreator()->saveSlideFile(QStringLiteral("slide %1").arg(i, 4, 10, QLatin1Char('0')), &slide);
    }
}

} // namespace

int main(int argc, char** argv)
{
    vorelian_test::isolateHome();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vorelian"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orvik"));
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 500;
    const int rounds = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 3;
    qInstallMessageHandler(dropMessages);

    ApplicationCore* core = ApplicationCore::instance();
    if (!core->waitForInitialisation(60000)) {
        std::fprintf(stderr, "start-up did not finish\n");
        return 1;
    }
    double emptyStartup = 1e300;
    for (int i = 0; i < rounds; ++i)
        emptyStartup = std::min(emptyStartup, restart(&core));
    writeLibrary(core, count);
    double libraryStartup = 1e300;
    for (int i = 0; i < rounds; ++i)
        libraryStartup = std::min(libraryStartup, restart(&core));
    QStringList paths;
    for (const QFileInfo& file : QDir(core->preferences()->slideTemplatesPath()).entryInfoList({QStringLiteral("*.vql")}, QDir::Files))
        paths.append(file.absoluteFilePath());

    const Timing baseline = readAndDecipher(rounds, paths);
    const Timing load = bestOf(rounds, [&] { return timeOnPool([core] { core->library()->loadTemplateSlides(); }); });
    const Timing tagReading = bestOf(rounds, [&] {
        return timeOnPool([&] {
            QVariantList tags;
            for (const QString& path : qAsConst(paths))
                TemplateTagReader::readTags(path, &tags);
        });
    });

    const bool complete = core->library()->templateSlides().size() == paths.size() && core->tags()->avaialableSlideTags().size() == 12;
    const double n = paths.size();
    auto line = [&](const char* what, int count, const Timing& t) {
        const double wall = t.wallMs / count;
        const double cpu = t.cpuMs / count;
        std::printf("%s, N=%d: %.3f ms/slide wall, %.3f ms/slide CPU; baseline read+decipher: %.3f ms/slide wall, "
                    "%.3f CPU; ratio %.2f wall, %.2f CPU\n",
                    what, count, wall, cpu, baseline.wallMs / n, baseline.cpuMs / n, wall / (baseline.wallMs / n),
                    cpu / (baseline.cpuMs / n));
    };
    line("library load (loadTemplateSlides on a pool thread; target < 0.3 ms/slide and within 3x)", int(n), load);
    line("tag reading alone", int(n), tagReading);
    std::printf("start-up busy time with the library of N=%d: %.0f ms; without a library: %.0f ms\n", int(n),
                libraryStartup, emptyStartup);
    std::printf("entries and tags %s\n", complete ? "complete" : "INCOMPLETE");

    // The tag index of a library of many distinct tags: ten slides of 10,000 tags each.
    for (const QString& path : qAsConst(paths))
        QFile::remove(path);
    paths.clear();
    for (int i = 0; i < 10; ++i) {
        Slide slide;
        QStringList tags;
        for (int t = 0; t < 10000; ++t)
            tags.append(QStringLiteral("tag %1 %2").arg(i).arg(t));
        slide.setTags(tags);
        const QString name = QStringLiteral("tagged %1").arg(i);
        core->slideCreator()->saveSlideFile(name, &slide);
        paths.append(core->preferences()->slideTemplatesPath() + QLatin1Char('/') + name + QStringLiteral(".vql"));
    }
    const Timing tagBaseline = readAndDecipher(rounds, paths);
    const Timing tagLoad = bestOf(rounds, [&] { return timeOnPool([core] { core->library()->loadTemplateSlides(); }); });
    const bool allTags = core->tags()->avaialableSlideTags().size() == 100000;
    std::printf("library of 10 slides with 100,000 distinct tags: load %.0f ms wall; baseline read+decipher %.0f ms; "
                "ratio %.1f; tags %s\n",
                tagLoad.wallMs, tagBaseline.wallMs, tagLoad.wallMs / tagBaseline.wallMs, allTags ? "complete" : "INCOMPLETE");
    delete core;
    return complete && allTags ? 0 : 1;
}
