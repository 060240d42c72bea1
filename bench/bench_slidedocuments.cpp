// What one slide file may cost: for documents at and beyond every bound of the reader (the
// largest slides it takes, and files built to make it spend time or memory), the time and
// the peak memory of loading the file, and for the slides it takes the time a view needs to
// create the slide and draw its first frame. The baseline, measured in the same run, is the
// same work for an ordinary slide (an image, a sound and a text). Each document is measured in
// a process of its own: times are the best of the rounds, memory the largest growth of the
// process's peak resident size during a load (Linux; elsewhere 0).
//
// Usage: bench_slidedocuments [rounds (3)] [scan]
//   scan: the view's time against the number of images, sounds and texts, and the length of texts.

#include "isolatedhome.h"
#include "testsession.h"
#include "app/qmlregistration.h"
#include "crypto/qelucryptoutilities.h"
#include "crypto/slidefilekey.h"
#include "model/containerelement.h"
#include "model/slide.h"
#include "model/textelement.h"
#include "slides/slidecreator.h"
#include "slides/slidedocument.h"
#include "slides/slidedocumentvalidator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QProcess>
#include <QQuickWindow>
#include <QScopedPointer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

void dropMessages(QtMsgType, const QMessageLogContext&, const QString&)
{
}

// The archive folders a document names, as the controller offers them.
class Folders : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString imagesArchivePath MEMBER m_path CONSTANT)
    Q_PROPERTY(QString tempImagesArchivePath MEMBER m_path CONSTANT)
    Q_PROPERTY(QString audioArchivePath MEMBER m_path CONSTANT)
    Q_PROPERTY(QString tempAudioArchivePath MEMBER m_path CONSTANT)
public:
    explicit Folders(const QString& path)
        : m_path(path)
    {
    }

private:
    QString m_path;
};

// A size in kB from the process's status (Linux): VmHWM, the peak resident size since the
// last reset, or VmRSS, the resident size now.
qint64 statusKb(const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

QString md5Name(int i, const char* suffix)
{
    return QStringLiteral("%1%2").arg(i, 32, 16, QLatin1Char('0')) + QLatin1String(suffix);
}

// Adds containers each holding perContainer elements of one kind (0 image, 2 audio, 3 text) to
// slide; texts show text. Returns slide.
Slide* addContainers(Slide* slide, int containers, int perContainer, int kind, const QString& text = QString())
{
    for (int c = 0; c < containers; ++c) {
        ContainerElement* box = nullptr;
        for (int e = 0; e < perContainer; ++e) {
            const int n = c * perContainer + e;
            QObject* added = nullptr;
            if (kind == 0)
                added = slide->addImage(QString(), md5Name(n, ".png"), QStringLiteral("p.png"), md5Name(n, ""), c, c, box);
            else if (kind == 2)
                added = slide->addAudio(QString(), md5Name(n, ".wav"), QStringLiteral("s.wav"), md5Name(n, ""), c, c, box);
            else
                added = slide->addText(QString(), md5Name(n, ".txt"), QStringLiteral("t.txt"), md5Name(n, ""), c, c, box);
            box = qobject_cast<ContainerElement*>(added);
            if (kind == 3)
                qobject_cast<TextElement*>(box->elementList().last())->setTextSource(text);
        }
    }
    return slide;
}

Slide* slideOf(int containers, int perContainer, int kind, const QString& text = QString())
{
    auto* slide = new Slide();
    slide->setTrCount(2);
    return addContainers(slide, containers, perContainer, kind, text);
}

QString generated(SlideCreator* creator, Slide* slide)
{
    const QString document = creator->writeSlideDocument(slide);
    delete slide;
    return document;
}

// The ordinary document with line put after the root's id.
QString withRootLine(const QString& document, const QString& line)
{
    const QString anchor = QStringLiteral("id: slideMainContainer\n");
    QString result = document;
    return result.insert(result.indexOf(anchor) + anchor.size(), line + QLatin1Char('\n'));
}

// n list items of a few characters each, in place of the tags.
QString withTags(const QString& document, int n, const QString& item)
{
    QString list;
    list.reserve(n * (item.size() + 1));
    for (int i = 0; i < n; ++i) {
        list += item;
        list += QLatin1Char(',');
    }
    list.chop(1);
    QString result = document;
    return result.replace(QStringLiteral("\t\t\"All\"\n"), list + QLatin1Char('\n'));
}

struct Measured
{
    bool read = false;
    double readMs = 0;
    double peakMb = 0;
    double viewMs = -1;
};

class Bench
{
public:
    Bench()
        : m_folders(m_session.context().folders().imagesArchive)
    {
        m_engine.rootContext()->setContextProperty(QStringLiteral("appCore"), &m_folders);
        m_window.resize(1920, 1080);
        m_window.show();
    }

    SlideCreator* creator() { return m_session.slideCreator(); }

    // The time a view needs to create the slide and draw it, best of rounds.
    double view(Slide* slide, int rounds)
    {
        double best = 1e300;
        for (int i = 0; i < rounds; ++i)
            best = std::min(best, viewMs(slide));
        return best;
    }

    Measured measure(const QString& document, int rounds)
    {
        const QString path = m_session.context().slideTemplatesFolder() + QStringLiteral("/bench.vql");
        QFile file(path);
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write("vorelian\n" + QeluCryptoUtilities::instance()->simpleCryptString(document, kSlideFileKey).toLatin1());
        file.close();
        Measured best;
        best.readMs = 1e300;
        best.peakMb = 0;
        for (int round = 0; round < rounds; ++round) {
            const qint64 before = statusKb("VmRSS");
            resetPeak();
            QElapsedTimer timer;
            timer.start();
            QScopedPointer<Slide> slide(creator()->loadSlideFile(path));
            const double readMs = timer.nsecsElapsed() / 1e6;
            best.read = bool(slide);
            best.readMs = std::min(best.readMs, readMs);
            best.peakMb = std::max(best.peakMb, (statusKb("VmHWM") - before) / 1024.0);
            if (slide) {
                const double view = viewMs(slide.data());
                best.viewMs = best.viewMs < 0 ? view : std::min(best.viewMs, view);
            }
        }
        return best;
    }

private:
    // Creates the slide as a view does, everything in it visible, and draws one frame.
    double viewMs(Slide* slide)
    {
        slide->setVisible(true);
        for (GenericElement* top : slide->elementList()) {
            top->setVisible(true);
            for (GenericElement* element : qobject_cast<ContainerElement*>(top)->elementList())
                element->setVisible(true);
        }
        QElapsedTimer timer;
        timer.start();
        QScopedPointer<QQuickItem> item(creator()->createSlideItem(&m_engine, slide));
        if (!item)
            return -1;
        item->setParentItem(m_window.contentItem());
        m_window.grabWindow();
        const double ms = timer.nsecsElapsed() / 1e6;
        item.reset();
        m_engine.clearComponentCache();
        return ms;
    }

    TestSession m_session;
    Folders m_folders;
    QQmlEngine m_engine;
    QQuickWindow m_window;
};


// The documents measured: the largest of each kind that the reader takes, and files built to
// cost time or memory. Each is made in the process that measures it.
const char* const kCases[] = {
    "an ordinary slide (the baseline)",
    "250 images in 25 containers",
    "50 sounds in 5 containers",
    "110 texts of 5,000 characters",
    "110 texts of 5,000 line breaks",
    "50 sounds and 90 texts of 5,000 characters",
    "10,000 tags",
    "3,200 tags of 5,000 characters (16 MiB)",
    "2,500 objects of 64 declarations",
    "a binding of 990,000 tokens",
    "16 MiB of comments",
    "a 16 MiB string in a binding",
    "10,001 tags (refused)",
    "8 million tags (refused)",
    "a text of 15 million characters (refused)",
};

QString caseDocument(int index, SlideCreator* creator)
{
    auto* ordinary = new Slide();
    ordinary->addImage(QString(), md5Name(1, ".png"), QStringLiteral("p.png"), md5Name(1, ""), 0, 0);
    ordinary->addAudio(QString(), md5Name(2, ".wav"), QStringLiteral("s.wav"), md5Name(2, ""), 400, 0);
    ordinary->addText(QString(), md5Name(3, ".txt"), QStringLiteral("t.txt"), md5Name(3, ""), 0, 400);
    const QString base = generated(creator, ordinary);
    const int maxString = SlideDocument::kMaxStringLength;
    const int almostAll = SlideDocumentValidator::kMaxDocumentLength - 64 * 1024;
    // Words, so that texts wrap into lines.
    const QString words = QStringLiteral("word ").repeated(maxString / 5);
    switch (index) {
    case 1:
        return generated(creator, slideOf(25, 10, 0));
    case 2:
        return generated(creator, slideOf(5, 10, 2));
    case 3:
        return generated(creator, slideOf(11, 10, 3, words));
    case 4:
        return generated(creator, slideOf(11, 10, 3, QString(maxString, QLatin1Char('\n'))));
    case 5:
        return generated(creator, addContainers(slideOf(9, 10, 3, words), 5, 10, 2));
    case 6:
        return withTags(base, SlideDocumentValidator::kMaxListItems, QStringLiteral("\"tag\""));
    case 7:
        return withTags(base, 3200, QLatin1Char('"') + QString(maxString, QLatin1Char('t')) + QLatin1Char('"'));
    case 8: {
        QString declarations;
        for (int d = 0; d < SlideDocumentValidator::kMaxDeclarationsPerObject; ++d)
            declarations += QStringLiteral(" property int a%1: 1;").arg(d);
        return withRootLine(base, (QStringLiteral("\tItem {") + declarations + QStringLiteral(" }\n")).repeated(2500));
    }
    case 9:
        return withRootLine(base, QStringLiteral("\tproperty var playAudio: 1")
                                      + QStringLiteral("+1").repeated(SlideDocumentValidator::kMaxTokens / 2 - 5000));
    case 10:
        return withRootLine(base, QStringLiteral("\t/*") + QString(almostAll, QLatin1Char(' ')) + QStringLiteral("*/"));
    case 11:
        return withRootLine(base, QStringLiteral("\tproperty var playAudio: \"") + QString(almostAll, QLatin1Char('z'))
                                      + QStringLiteral("\" + 1"));
    case 12:
        return withTags(base, SlideDocumentValidator::kMaxListItems + 1, QStringLiteral("\"tag\""));
    case 13:
        return withTags(base, almostAll / 2, QStringLiteral("0"));
    case 14:
        return generated(creator, slideOf(1, 1, 3, QString(15000000, QLatin1Char('y'))));
    default:
        return base;
    }
}

// Measures one case in this process and prints it: "read ms, peak MB, view ms" (view -1 when
// the reader refused the file).
int measureCase(int index, int rounds)
{
    Bench bench;
    const QString document = caseDocument(index, bench.creator());
    const Measured m = bench.measure(document, rounds);
    std::printf("%.3f %.1f %.1f %.2f\n", m.readMs, m.peakMb, m.read ? m.viewMs : -1.0,
                document.toUtf8().size() / 1048576.0);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    vorelian_test::isolateHome();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int rounds = args.size() > 1 && args.at(1) != QLatin1String("scan") ? args.at(1).toInt() : 3;
    qInstallMessageHandler(dropMessages);
    registerQmlTypes();
    if (args.size() > 3 && args.at(2) == QLatin1String("case"))
        return measureCase(args.at(3).toInt(), rounds);

    if (args.contains(QLatin1String("scan"))) {
        Bench bench;
        // The view's time against the number of elements of one kind.
        for (int kind : {0, 2, 3}) {
            for (int n : {50, 100, 200, 300, 400, 600, 800}) {
                Slide* slide = slideOf(n / 10, 10, kind, QStringLiteral("A short text"));
                const bool taken = SlideDocumentValidator::check(bench.creator()->writeSlideDocument(slide));
                const double ms = bench.view(slide, rounds);
                std::printf("%d %s:%s view %.0f ms\n", n, kind == 0 ? "images" : kind == 2 ? "sounds" : "texts",
                            taken ? "" : " (beyond the limits)", ms);
                std::fflush(stdout);
                delete slide;
            }
        }
        // The view's time against the length of the texts of 110 text elements.
        for (int length : {1000, 2000, 5000, 10000, 20000}) {
            Slide* slide = slideOf(11, 10, 3, QStringLiteral("word ").repeated(length / 5));
            std::printf("110 texts of %d characters: view %.0f ms\n", length, bench.view(slide, rounds));
            std::fflush(stdout);
            delete slide;
        }
        return 0;
    }

    // Each case in a process of its own, so that its peak memory is its own.
    double baseRead = 0;
    double baseView = 0;
    for (int index = 0; index < int(sizeof(kCases) / sizeof(kCases[0])); ++index) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::number(rounds), QStringLiteral("case"), QString::number(index)});
        child.waitForFinished(-1);
        const QStringList figures = QString::fromLatin1(child.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
        if (figures.size() != 4) {
            std::printf("%s: no figures (exit %d)\n", kCases[index], child.exitCode());
            continue;
        }
        const double readMs = figures.at(0).toDouble();
        const double peakMb = figures.at(1).toDouble();
        const double viewMs = figures.at(2).toDouble();
        if (index == 0) {
            baseRead = readMs;
            baseView = viewMs;
        }
        std::printf("%s, %.1f MiB: %s in %.1f ms (%.0fx the baseline's %.2f ms), peak +%.0f MB", kCases[index],
                    figures.at(3).toDouble(), viewMs < 0 ? "refused" : "read", readMs, readMs / baseRead, baseRead, peakMb);
        if (viewMs >= 0)
            std::printf("; view built and drawn in %.0f ms (%.1fx the baseline's %.0f ms)", viewMs, viewMs / baseView, baseView);
        std::printf("\n");
        std::fflush(stdout);
    }
    return 0;
}

#include "bench_slidedocuments.moc"
