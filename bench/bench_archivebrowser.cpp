// Opening the Images tab on a large photo archive. 1,000 generated 4000 x 3000 JPEGs are
// imported, the main window is loaded offscreen as start-up loads it, and the tab is shown.
// Measured: the time from showing the tab until every tile of the first visible page has its
// picture, beside a baseline measured in the same run on the same files (decoding them at
// tile size with QImageReader::setScaledSize in one loop); and the growth of the process's
// peak resident memory from just before the tab is shown until its first page is complete.
//
// Usage: bench_archivebrowser [files (1000)] [width (4000)] [height (3000)]

#include "isolatedhome.h"
#include "library/mediaarchive.h"
#include "testmain.h"
#include "ui/interfacetest.h"

#include <QBuffer>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

#include <cstdio>

namespace {

// The picture area of an image tile, as the browser shows it.
const QSize kTilePicture(100, 100);
const int kCellWidth = 120;
const int kCellHeight = 140;

// A photograph's worth of JPEG: smooth colour, shapes and a grainy texture, so that the file
// is neither trivial to decode nor random noise. A few variants, each file made unique by a
// comment segment of its own (the pixels, hence the decoding work, stay those of a photo).
QByteArray photoJpeg(int width, int height, int variant)
{
    QRandomGenerator random(20200429 + variant);
    QImage picture(width, height, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, width, height);
    sky.setColorAt(0, QColor::fromHsv((variant * 70) % 360, 160, 230));
    sky.setColorAt(1, QColor::fromHsv((variant * 70 + 150) % 360, 200, 90));
    painter.fillRect(picture.rect(), sky);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 60; ++i) {
        painter.setBrush(QColor::fromHsv(int(random.bounded(360)), 180, 200, 140));
        const int size = int(random.bounded(width / 4)) + width / 40;
        painter.drawEllipse(int(random.bounded(width)), int(random.bounded(height)), size, size);
    }
    QImage grain(width / 3, height / 3, QImage::Format_ARGB32);
    for (int y = 0; y < grain.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grain.scanLine(y));
        for (int x = 0; x < grain.width(); ++x) {
            const int v = int(random.bounded(256));
            line[x] = qRgba(v, v, v, 48);
        }
    }
    painter.drawImage(picture.rect(), grain);
    painter.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "JPG", 85))
        qFatal("cannot encode a JPEG");
    return jpeg;
}

// The same JPEG with a comment segment right after its start marker.
QByteArray withComment(const QByteArray& jpeg, const QByteArray& comment)
{
    const int length = comment.size() + 2;
    QByteArray segment("\xFF\xFE", 2);
    segment.append(char(length >> 8)).append(char(length & 0xFF)).append(comment);
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// Kilobytes of a field of /proc/self/status ("VmHWM", "VmRSS"); -1 where there is none.
qint64 statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field)) + 1).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Starts a new peak-memory measurement: the kernel resets the high-water mark to the current
// resident size.
bool resetPeakMemory()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

// Decodes files at tile size, as fast as one loop can: what showing them must cost at least.
double decodeAtTileSizeMs(const QStringList& files)
{
    QElapsedTimer timer;
    timer.start();
    for (const QString& file : files) {
        QImageReader reader(file);
        reader.setScaledSize(reader.size().scaled(kTilePicture, Qt::KeepAspectRatio));
        if (reader.read().isNull())
            qFatal("cannot decode %s", qPrintable(file));
    }
    return timer.nsecsElapsed() / 1e6;
}

// The tiles of the grid's first visible page and whether each has its picture.
struct FirstPage
{
    int expected = 0;
    int ready = 0;
};

FirstPage firstPage(vorelian_test::MainWindowHarness& ui, int itemCount)
{
    FirstPage page;
    QQuickItem* grid = ui.item(QStringLiteral("imageArchive_grid"));
    const int columns = qMax(1, int(grid->width()) / kCellWidth);
    const int rows = (int(grid->height()) + kCellHeight - 1) / kCellHeight;
    page.expected = qMin(itemCount, columns * rows);
    auto* content = grid->property("contentItem").value<QQuickItem*>();
    for (QQuickItem* tile : content->childItems()) {
        const QString name = tile->objectName();
        if (!name.startsWith(QLatin1String("imageArchive_tile_")))
            continue;
        if (name.midRef(int(qstrlen("imageArchive_tile_"))).toInt() >= page.expected)
            continue;
        QObject* picture = vorelian_test::findNamed(tile, name + QStringLiteral("_picture"));
        if (picture && picture->property("status").toInt() == 1)
            ++page.ready;
    }
    return page;
}

} // namespace

int main(int argc, char** argv)
{
    vorelian_test::isolateHome();
    QApplication app(argc, argv);
    vorelian_test::setApplicationIdentity();
    const int count = argc > 1 ? QString(argv[1]).toInt() : 1000;
    const int width = argc > 2 ? QString(argv[2]).toInt() : 4000;
    const int height = argc > 3 ? QString(argv[3]).toInt() : 3000;

    QTemporaryDir scratch(QDir::tempPath() + QStringLiteral("/vorelian-bench-photos-XXXXXX"));
    QList<QByteArray> variants;
    for (int v = 0; v < 4; ++v)
        variants.append(photoJpeg(width, height, v));
    QList<QUrl> urls;
    qint64 bytes = 0;
    for (int i = 0; i < count; ++i) {
        const QByteArray jpeg = withComment(variants[i % variants.size()], "picture " + QByteArray::number(i));
        const QString path = scratch.filePath(QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0')));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size())
            qFatal("cannot write %s", qPrintable(path));
        urls.append(QUrl::fromLocalFile(path));
        bytes += jpeg.size();
    }

    prepareInterface();
    auto harness = std::make_unique<vorelian_test::MainWindowHarness>();
    vorelian_test::MainWindowHarness& ui = *harness;
    ApplicationCore* core = ApplicationCore::instance();
    if (!core->waitForInitialisation())
        qFatal("the controller's start-up did not finish");
    core->images()->importMedia(urls);
    scratch.remove();
    const QList<QObject*> images = core->images()->shownItems();
    if (images.size() != count)
        qFatal("imported %d of %d files", int(images.size()), count);
    if (!ui.load())
        qFatal("the main window did not load");

    QStringList pageFiles;
    const FirstPage hidden = firstPage(ui, count);
    for (int i = 0; i < hidden.expected; ++i)
        pageFiles.append(QUrl(images[i]->property("sourcePath").toString()).toLocalFile());
    const double baselineBefore = decodeAtTileSizeMs(pageFiles);

    const bool peakKnown = resetPeakMemory();
    const qint64 residentBefore = statusKb("VmRSS");
    QElapsedTimer timer;
    timer.start();
    ui.object(QStringLiteral("browserTabs"))->setProperty("currentIndex", 1);
    FirstPage shown;
    while ((shown = firstPage(ui, count)).ready < shown.expected || shown.expected == 0) {

        if (timer.elapsed() > 120000)
            qFatal("the first page did not complete: %d of %d tiles", shown.ready, shown.expected);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    const double showMs = timer.nsecsElapsed() / 1e6;
    const qint64 peakAfter = statusKb("VmHWM");

    const double baseline = qMin(baselineBefore, decodeAtTileSizeMs(pageFiles));
    std::printf("first page of the Images tab: %d tiles of %dx%d JPEGs (%d in the archive, %.0f MB): %.0f ms; "
                "baseline QImageReader decode at tile size of the same %d files: %.0f ms; ratio %.2f (target <= 3)\n",
                shown.expected, width, height, count, bytes / 1e6, showMs, shown.expected, baseline, showMs / baseline);
    if (peakKnown && residentBefore >= 0 && peakAfter >= 0)
        std::printf("peak resident memory growth while the tab opens: %.1f MB (target < 300 MB)\n",
                    (peakAfter - residentBefore) / 1024.0);
    else
        std::printf("peak resident memory growth: not measurable on this system\n");

    const QString imagesFolder = core->imagesArchivePath();
    harness.reset();
    delete core;
    QDir(imagesFolder).removeRecursively();
    return 0;
}
