// Opening and saving a project of many slides, headless. Every slide has three containers
// (an image, a sound and a text) and a thumbnail. Opening reads each slide's document into a
// slide; the baseline, measured in the same run on the same file, reads the records and the XML
// and deciphers every slide's code without reading it. Saving is set beside the same
// baseline and beside a second one that only ciphers the codes and writes the bytes.
//
// Usage: bench_project [slides (200)] [rounds (3)]

#include "app/applicationcore.h"
#include "crypto/qelucryptoutilities.h"
#include "crypto/slidefilekey.h"
#include "model/slide.h"
#include "project/currentproject.h"
#include "project/projectrecordreader.h"
#include "project/projectrecordwriter.h"
#include "project/projectxml.h"
#include "project/timeline.h"
#include "slides/slidecreator.h"
#include "slides/timelineimageprovider.h"
#include "backgroundtask.h"
#include "isolatedhome.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The bound document of a slide with one image, one audio and one text container.
QString slideCode(ApplicationCore* core)
{
    Slide slide;
    slide.setTrCount(2);
    const QString md5(32, QLatin1Char('a'));
    slide.addImage(QStringLiteral("file:///x.jpg"), md5 + QStringLiteral(".jpg"), QStringLiteral("x.jpg"), md5, 0, 0);
    slide.addAudio(QStringLiteral("file:///x.wav"), md5 + QStringLiteral(".wav"), QStringLiteral("x.wav"), md5, 400, 0);
    slide.addText(QStringLiteral("file:///x.txt"), md5 + QStringLiteral(".txt"), QStringLiteral("x.txt"), md5, 0, 400);
    const QString document = core->slideCreator()->writeSlideDocument(&slide);
    Slide* bound = core->slideCreator()->slideFromDocument(document, false);
    const QString code = bound ? bound->qmlCode() : QString();
    delete bound;
    return code;
}

QByteArray projectBytes(const QString& code, int slides)
{
    QImage thumbnail(150, 50, QImage::Format_RGB32);
    thumbnail.fill(Qt::darkCyan);
    const QByteArray png = TimelineImageProvider::encodePng(thumbnail);
    QList<ProjectXmlSlide> entries;
    for (int i = 0; i < slides; ++i) {
        const QString ciphered = QeluCryptoUtilities::instance()->simpleCryptString(code, kSlideFileKey);
        entries.append({QStringLiteral("bench_%1").arg(i), QStringLiteral("bench"), ciphered});
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ProjectRecordWriter writer(&buffer);
    writer.writeKind(false);
    writer.writeProject(ProjectXml::write(QStringLiteral("bench"), 2000, entries));
    for (const ProjectXmlSlide& entry : entries)
        writer.writeThumbnail(entry.name, png);
    return bytes;
}

// Reads the file's records and XML and deciphers every code; returns the deciphered bytes.
qint64 readAndDecipher(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    ProjectRecordReader reader(&file);
    ProjectRecord record;
    QByteArray xml;
    while (reader.next(&record)) {
        if (record.kind == ProjectRecord::Project)
            xml = record.payload;
    }
    qint64 total = 0;
    const ProjectXmlContent content = ProjectXml::read(ProjectRecordReader::decodeText(xml));
    for (const ProjectXmlSlide& slide : content.slides)
        total += QeluCryptoUtilities::instance()->simpleDeCryptString(slide.code, kSlideFileKey).size();
    return total;
}

// Ciphers the codes and writes the bytes, the least a save has to do.
void cipherAndWrite(const QString& code, int slides, const QString& path)
{
    QList<ProjectXmlSlide> entries;
    for (int i = 0; i < slides; ++i)
        entries.append({QStringLiteral("bench_%1").arg(i), QStringLiteral("bench"),
                        QeluCryptoUtilities::instance()->simpleCryptString(code, kSlideFileKey)});
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(ProjectXml::write(QStringLiteral("bench"), 2000, entries));
}

void dropDebug(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // Per-slide debug lines would measure the terminal, not the project code.
    if (type != QtDebugMsg)
        std::fprintf(stderr, "%s\n", qPrintable(text));
}

void print(const char* what, int n, double perSlide, double baseline, const char* target)
{
    std::printf("%-34s N=%-4d %8.3f ms/slide | baseline %7.3f ms/slide | ratio %6.1f%s%s\n", what, n, perSlide,
                baseline, baseline > 0 ? perSlide / baseline : 0.0, target ? " | target " : "", target ? target : "");
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir* home = vorelian_test::isolateHome();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vorelian"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orvik"));
    const QStringList args = app.arguments();
    const int slides = args.size() > 1 ? args.at(1).toInt() : 200;
    const int rounds = args.size() > 2 ? qMax(1, args.at(2).toInt()) : 3;
    qInstallMessageHandler(dropDebug);

    ApplicationCore* core = ApplicationCore::instance();
    core->waitForInitialisation();
    const QString code = slideCode(core);
    if (code.isEmpty()) {
        std::fprintf(stderr, "the slide document could not be read\n");
        return 1;
    }
    const QString source = home->path() + QStringLiteral("/bench.kpx");
    QFile file(source);
    if (!file.open(QIODevice::WriteOnly) || file.write(projectBytes(code, slides)) < 0)
        return 1;
    file.close();
    std::printf("project open and save: %d slides of three containers and one thumbnail, %d rounds, file %lld KiB\n",
                slides, rounds, QFileInfo(source).size() / 1024);

    std::vector<double> open, save, baseline, cipherWrite, stall, openTotal;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        const qint64 deciphered = readAndDecipher(source);
        baseline.push_back(t.nsecsElapsed() / 1e6 / slides);
        if (deciphered <= 0)
            return 1;

        // The longest the GUI thread stays away from its event loop while the project opens:
        // a timer that fires at every turn of the loop measures the gaps between turns.
        QElapsedTimer sinceTurn;
        qint64 longestGap = 0;
        QTimer turn;
        turn.setInterval(0);
        QObject::connect(&turn, &QTimer::timeout, [&] {
            longestGap = qMax(longestGap, sinceTurn.nsecsElapsed());
            sinceTurn.restart();
        });
        t.restart();
        sinceTurn.start();
        turn.start();
        if (!vorelian_test::runTask(core, [&] { core->project()->openProject(source); }, 600000) || core->timeline()->slides().size() != slides) {
            std::fprintf(stderr, "opening failed: %d slides\n", int(core->timeline()->slides().size()));
            return 1;
        }
        turn.stop();
        openTotal.push_back(t.nsecsElapsed() / 1e6);
        open.push_back(openTotal.back() / slides);
        stall.push_back(longestGap / 1e6);

        t.restart();
        core->project()->saveProject(home->path() + QStringLiteral("/saved.kpx"));
        save.push_back(t.nsecsElapsed() / 1e6 / slides);

        t.restart();
        cipherAndWrite(code, slides, home->path() + QStringLiteral("/plain.xml"));
        cipherWrite.push_back(t.nsecsElapsed() / 1e6 / slides);
    }
    print("open (read, slides, thumbnails)", slides, median(open), median(baseline), "< 0.5 ms/slide and within 5x");
    std::printf("%-34s N=%-4d %8.1f ms       | whole open %7.1f ms       | ratio %6.3f\n",
                "open: longest event-loop stall", slides, median(stall), median(openTotal),
                median(openTotal) > 0 ? median(stall) / median(openTotal) : 0.0);
    print("save (XML, cipher, PNG thumbnails)", slides, median(save), median(baseline), nullptr);
    print("save vs cipher-and-write only", slides, median(save), median(cipherWrite), nullptr);
    std::fflush(stdout);
    delete core;
    return 0;
}
