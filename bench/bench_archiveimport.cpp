// Import of images into the media archive and the reload of the archive at start-up.
// 300 generated files of about 1 MB (about 300 MB in all) are imported with importImages;
// the throughput is printed beside a baseline measured in the same run on the same files:
// `md5sum` over all files plus `cp` of all files into a scratch folder. The reload time is
// the image archive load of the next start (from its first step to its change signal),
// beside reading the index file and checking the 300 stored files without creating items.
// The files are JPEGs whose coded data is random, so that the import's check of each file's
// structure walks as much data as it does in a photograph; the check is also timed on its
// own, as a share of the import.
//
// Usage: bench_archiveimport [files (300)] [kilobytes per file (1000)]

#include "app/applicationcore.h"
#include "library/archiveindex.h"
#include "library/mediaarchive.h"
#include "library/mediacheck.h"
#include "model/multiselection.h"
#include "isolatedhome.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QUrl>

#include <cstdio>

namespace {

// Runs a real event loop until the start-up job is done, so that the job's blocking calls
// into the GUI thread are served at once (as in the application) rather than polled.
ApplicationCore* startCore()
{
    ApplicationCore* core = ApplicationCore::instance();
    QEventLoop loop;
    QObject::connect(core, &ApplicationCore::loadingChanged, &loop, [&loop](bool loading) {
        if (!loading)
            loop.quit();
    });
    // The job cannot finish before this loop runs: it needs the GUI thread from its first step.
    loop.exec();
    if (!core->waitForInitialisation(120000))
        qFatal("initialisation did not finish");
    return core;
}

// Runs a tool over the files and returns its wall time in milliseconds, or -1 on failure.
double runTool(const QString& program, const QStringList& args)
{
    QElapsedTimer timer;
    timer.start();
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, args);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return -1;
    return timer.nsecsElapsed() / 1e6;
}

// A JPEG of about size bytes: the headers of a small real one, then random coded data (a
// 0xFF byte stuffed with a zero, as a coder writes it), then the end marker.
QByteArray jpegOfSize(int size, QRandomGenerator* random)
{
    static const QByteArray headers = [] {
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "JPG");
        const int scan = bytes.indexOf("\xFF\xDA");
        const int length = (quint8(bytes[scan + 2]) << 8) | quint8(bytes[scan + 3]);
        return bytes.left(scan + 2 + length);
    }();
    QByteArray data(size, Qt::Uninitialized);
    random->fillRange(reinterpret_cast<quint32*>(data.data()), size / 4);
    QByteArray jpeg = headers;
    jpeg.reserve(size + size / 128 + headers.size() + 2);
    for (const char c : qAsConst(data)) {
        jpeg.append(c);
        if (quint8(c) == 0xFF)
            jpeg.append('\0');
    }
    return jpeg + QByteArray("\xFF\xD9", 2);
}

double baselineMs(const QStringList& files, const QString& copyFolder)
{
    QDir(copyFolder).removeRecursively();
    QDir().mkpath(copyFolder);
    const double hash = runTool(QStringLiteral("md5sum"), files);
    const double copy = runTool(QStringLiteral("cp"), files + QStringList{copyFolder});
    QDir(copyFolder).removeRecursively();
    return hash < 0 || copy < 0 ? -1 : hash + copy;
}

} // namespace

int main(int argc, char** argv)
{
    vorelian_test::isolateHome();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vorelian"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orvik"));
    const int count = argc > 1 ? QString(argv[1]).toInt() : 300;
    const int kilobytes = argc > 2 ? QString(argv[2]).toInt() : 1000;

    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/vorelian-bench-files-XXXXXX"));
    QStringList files;
    QList<QUrl> urls;
    qint64 totalBytes = 0;
    QRandomGenerator random(20200429);
    for (int i = 0; i < count; ++i) {
        // Sizes vary a little around the mean, as photographs do.
        const QByteArray content =
            jpegOfSize(kilobytes * 1000 + int(random.bounded(kilobytes * 200)) - kilobytes * 100, &random);
        const int size = content.size();
        const QString path = scratch.filePath(QStringLiteral("picture_%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != size)
            qFatal("cannot write %s", qPrintable(path));
        files.append(path);
        urls.append(QUrl::fromLocalFile(path));
        totalBytes += size;
    }
    const double megabytes = totalBytes / 1e6;

    // The content check alone, over the files as the import reads them.
    QElapsedTimer checkTimer;
    checkTimer.start();
    for (const QString& path : qAsConst(files)) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly) || !mediacheck::problem(MediaKind::Image, f.readAll()).isEmpty())
            qFatal("%s is not taken as an image", qPrintable(path));
    }
    const double checkMs = checkTimer.nsecsElapsed() / 1e6;

    ApplicationCore* core = startCore();
    const QString copyFolder = scratch.filePath(QStringLiteral("baseline-copy"));

    // Baseline before and after the import; the faster one is the yardstick.
    const double baselineBefore = baselineMs(files, copyFolder);
    QElapsedTimer timer;
    timer.start();
    core->images()->importMedia(urls);
    const double importMs = timer.nsecsElapsed() / 1e6;
    const double baselineAfter = baselineMs(files, copyFolder);
    const double baseline = qMin(baselineBefore, baselineAfter);
    const int imported = core->images()->shownItems().size();
    if (imported != count)
        qFatal("imported %d of %d files", imported, count);

    std::printf("import: %d files, %.1f MB: %.0f ms, %.1f MB/s; baseline md5sum+cp %.0f ms, %.1f MB/s; "
                "ratio %.2f of baseline\n",
                count, megabytes, importMs, megabytes / (importMs / 1000), baseline,
                megabytes / (baseline / 1000), baseline / importMs);
    std::printf("content check (reading and checking each file, alone): %d files: %.0f ms, %.2f of the import's time\n",
                count, checkMs, checkMs / importMs);

    // Reload at the next start: from the load's first step to its change signal.
    const QString imagesFolder = core->imagesArchivePath();
    delete core;
    core = ApplicationCore::instance();
    QElapsedTimer clock;
    clock.start();
    qint64 loadStart = -1;
    qint64 loadEnd = -1;
    // Each load empties the multi-selection first; the image load is the last to do so
    // before the image list is announced.
    QObject::connect(core->selection(), &MultiSelection::itemsChanged, [&] {
        if (loadEnd < 0)
            loadStart = clock.nsecsElapsed();
    });
    QObject::connect(core->images(), &MediaArchive::itemsChanged, [&] {
        if (loadEnd < 0)
            loadEnd = clock.nsecsElapsed();
    });
    core = startCore();
    const double reloadMs = (loadEnd - loadStart) / 1e6;
    const int reloaded = core->images()->shownItems().size();

    timer.restart();
    int present = 0;
    for (const ArchiveIndexEntry& entry : readArchiveIndex(imagesFolder + QStringLiteral("/imageArchive.ini")))
        present += QFileInfo::exists(imagesFolder + QLatin1Char('/') + entry.storedName) ? 1 : 0;
    const double indexMs = timer.nsecsElapsed() / 1e6;

    std::printf("reload: %d items: %.1f ms; baseline index read and file checks (%d files, no items) %.1f ms; "
                "ratio %.2f\n",
                reloaded, reloadMs, present, indexMs, reloadMs / indexMs);

    delete core;
    QDir(imagesFolder).removeRecursively();
    return reloaded == count ? 0 : 1;
}
