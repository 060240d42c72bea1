// Builds the demo project that a first start opens: generated pictures, a tone and a text
// imported into a scratch archive, four library slides composed from them and a timeline of
// eight slides (rest and stimulus alternating, TR 2000 ms), exported as one .ekpx file. The
// build runs it and compiles the file into the program's resources.
//
//   vorelian_demoproject <ekpx file>

#include "app/applicationcore.h"
#include "app/qmlregistration.h"
#include "library/mediaarchive.h"
#include "library/slidelibrary.h"
#include "model/containerelement.h"
#include "model/generictaggableobject.h"
#include "model/slide.h"
#include "model/templateslide.h"
#include "model/textelement.h"
#include "project/currentproject.h"
#include "project/timeline.h"
#include "util/preferences.h"
#include "backgroundtask.h"

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrl>
#include <QtMath>

#include <cstdio>

namespace {

// The pictures and the thumbnails are painted by the same code, so that a thumbnail shows
// the slide as the run does.
enum class Picture { Checkerboard, Rings, Shapes };

// Everything scales with r, so the 640 pixel file and the smaller or larger square in a thumbnail
// look alike. The save and restore pair keeps pen, brush and render hint from leaking into the
// caller's painter, which addLibrarySlide goes on using for text.
void paintPicture(QPainter& p, Picture picture, const QRectF& r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    switch (picture) {
    case Picture::Checkerboard: {
        const int n = 8;
        const qreal w = r.width() / n;
        const qreal h = r.height() / n;
        // An even i + j is black, so the top left field is black; at 640 pixels each field
        // measures 80 by 80.
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                p.fillRect(QRectF(r.x() + i * w, r.y() + j * h, w, h), (i + j) % 2 ? Qt::white : Qt::black);
        break;
    }
    case Picture::Rings: {
        p.fillRect(r, QColor(0x20, 0x30, 0x60));
        const QPointF c = r.center();
        // From the largest disc to the smallest, as each one covers the middle of the one before.
        // Even k repeats the background colour, so the disc for k = 6 can't be seen and the
        // outermost visible ring comes from k = 5.
        for (int k = 6; k > 0; --k) {
            const qreal radius = qMin(r.width(), r.height()) / 2 * k / 6;
            p.setPen(Qt::NoPen);
            p.setBrush(k % 2 ? QColor(0xbe, 0xad, 0x08) : QColor(0x20, 0x30, 0x60));
            p.drawEllipse(c, radius, radius);
        }
        break;
    }
    case Picture::Shapes: {
        p.fillRect(r, QColor(0xf4, 0xf4, 0xf4));
        const qreal s = qMin(r.width(), r.height()) / 3;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xd0, 0x40, 0x40));
        p.drawEllipse(QRectF(r.x() + s * 0.2, r.y() + s * 0.3, s, s));
        p.setBrush(QColor(0x40, 0x70, 0xd0));
        p.drawRect(QRectF(r.center().x() - s / 2, r.bottom() - s * 1.3, s, s));
        p.setBrush(QColor(0x40, 0xa0, 0x50));
        // The apex lies 0.7 s from the right edge and the base reaches 0.5 s to either side, which
        // leaves a margin of 0.2 s, the same as the circle has on the left.
        const QPointF top(r.right() - s * 0.7, r.y() + s * 0.3);
        p.drawPolygon(QPolygonF({top, top + QPointF(s / 2, s), top + QPointF(-s / 2, s)}));
        break;
    }
    }
    p.restore();
}

bool savePicture(Picture picture, const QString& path)
{
    QImage image(640, 640, QImage::Format_RGB32);
    QPainter p(&image);
    paintPicture(p, picture, image.rect());
    p.end();
    // No format is passed, so Qt picks it from the suffix of the path.
    return image.save(path);
}

// Half a second of a 1 kHz tone, 16-bit mono at 44.1 kHz, with short ramps against clicks.
bool saveTone(const QString& path)
{
    const int rate = 44100;
    const int count = rate / 2;
    const int ramp = rate / 100;
    QByteArray samples;
    QDataStream pcm(&samples, QIODevice::WriteOnly);
    // WAV numbers are little-endian, while QDataStream writes big-endian by default. Both streams
    // need this setting.
    pcm.setByteOrder(QDataStream::LittleEndian);
    for (int i = 0; i < count; ++i) {
        // The distance to the nearer end divided by the ramp's 441 samples (10 ms), capped at 1:
        // the first and last samples get 0, sample 220 about 0.5, and sample 441 is the first at
        // full height.
        const qreal envelope = qMin<qreal>(1.0, qMin(i, count - 1 - i) / qreal(ramp));
        // A peak of 12000 stays well within the 32767 that a qint16 can hold.
        pcm << qint16(qRound(12000 * envelope * qSin(2 * M_PI * 1000 * i / rate)));
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    // The tags go out as raw bytes because operator<< would put a length before each string.
    out.writeRawData("RIFF", 4);
    // The RIFF size counts what follows it: 36 more header bytes and the samples. 22050 samples of
    // 2 bytes make 44100, so 44136 is written.
    out << quint32(36 + samples.size());
    out.writeRawData("WAVEfmt ", 8);
    // Length of the format block, 1 for PCM, one channel, samples per second, bytes per second
    // (88200), bytes per sample and bits per sample. A change to the sample format in the loop
    // above has to be repeated here.
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << quint32(samples.size());
    out.writeRawData(samples.constData(), samples.size());
    return out.status() == QDataStream::Ok;
}

constexpr int kTrDuration = 2000;

// The keyboard's 1 is a button of the response device that a first start selects.
const char* const kInstruction = "Keep your eyes on the screen.\nPress 1 whenever a picture appears.";

// Looks an item up by the exact file name it was imported under. The first match wins, objects of
// another type are skipped, and nullptr means that nothing matched, so callers have to check.
GenericTaggableObject* archived(const QList<QObject*>& items, const QString& originalName)
{
    for (QObject* o : items)
        if (auto* item = qobject_cast<GenericTaggableObject*>(o); item && item->originalFileName() == originalName)
            return item;
    return nullptr;
}

struct DemoSlide
{
    // Also the thumbnail's file name and the key by which exportTimeline finds the slide, so it
    // must be unique and fit for a file name.
    QString name;
    // When false, addLibrarySlide also puts the instruction text on the slide.
    bool stimulus;
    QList<Picture> pictures; // one after another in one centred container
    bool tone;
};

// The steps depend on each other: importMedia fills the archive, addLibrarySlide finds its media
// there by file name, and exportTimeline picks from the slides stored before. Each step returns
// false on failure after reporting through fail, which lets main chain them. The core is borrowed
// and has to outlive the builder.
class DemoBuilder
{
public:
    explicit DemoBuilder(ApplicationCore* core)
        : m_core(core)
    {
    }

    bool importMedia(const QString& folder)
    {
        const QString checkerboard = folder + QStringLiteral("/checkerboard.png");
        const QString rings = folder + QStringLiteral("/rings.png");
        const QString shapes = folder + QStringLiteral("/shapes.png");
        const QString tone = folder + QStringLiteral("/tone.wav");
        const QString text = folder + QStringLiteral("/instruction.txt");
        QFile instruction(text);
        if (!savePicture(Picture::Checkerboard, checkerboard) || !savePicture(Picture::Rings, rings)
            || !savePicture(Picture::Shapes, shapes) || !saveTone(tone)
            || !instruction.open(QIODevice::WriteOnly) || instruction.write(kInstruction) < 0)
            return fail("cannot write the demo's media");
        // Closing flushes the buffered text, which must be on disk before the archive is given the
        // file.
        instruction.close();
        if (!m_core->images()->importMedia({QUrl::fromLocalFile(checkerboard), QUrl::fromLocalFile(rings), QUrl::fromLocalFile(shapes)})
            || !m_core->sounds()->importMedia({QUrl::fromLocalFile(tone)}) || !m_core->texts()->importMedia({QUrl::fromLocalFile(text)}))
            return fail("the archive refused the demo's media");
        return true;
    }

    // Composes the library's temporary slide and paints a matching thumbnail beside it, then
    // stores the slide under d.name and saves the thumbnail. What is added to the slide has to be
    // painted here as well, or the two drift apart.
    bool addLibrarySlide(const DemoSlide& d)
    {
        auto* slide = m_core->library()->tempSlide();
        m_core->library()->editTemplateSlide();
        slide->setTemplateSlide(true);
        slide->setStimulus(d.stimulus);
        slide->setTrCount(2);
        slide->setBackGroundColor(QStringLiteral("#000000"));
        const QRect screen(QPoint(), m_core->preferences()->secondScreenGeoemtry().size());
        // Two thirds of the screen's height: 1920 by 1080 gives a square of 720 with its corner at
        // 600, 180.
        const int side = screen.height() * 2 / 3;
        const QRect centre(screen.width() / 2 - side / 2, screen.height() / 2 - side / 2, side, side);

        QImage thumbnail(screen.size(), QImage::Format_RGB32);
        thumbnail.fill(Qt::black);
        // Declared after the image, so that an early return destroys the painter first; a painter
        // must not outlive what it paints on.
        QPainter p(&thumbnail);
        ContainerElement* container = nullptr;
        for (Picture picture : d.pictures) {
            GenericTaggableObject* image = archived(m_core->images()->shownItems(), pictureFile(picture));
            if (!image)
                return fail("a demo picture is missing from the archive");
            // The first call passes a null container and each later one the container returned
            // before, so the slide "shapes" passes the container of its first picture along with
            // Rings.
            container = qobject_cast<ContainerElement*>(slide->addImage(image->sourcePath(), image->name(),
                image->originalFileName(), image->md5(), centre.x(), centre.y(), container));
            if (!container)
                return fail("the slide refused a picture");
        }
        if (container) {
            container->setWidth(centre.width());
            container->setHeight(centre.height());
            // Each picture of the container gets an equal share of the slide.
            container->setFixedTimes(true);
            // The thumbnail is a single still, so just the first picture is painted.
            paintPicture(p, d.pictures.first(), centre);
        }
        if (d.tone) {
            GenericTaggableObject* tone = archived(m_core->sounds()->shownItems(), QStringLiteral("tone.wav"));
            if (!tone || !slide->addAudio(tone->sourcePath(), tone->name(), tone->originalFileName(), tone->md5(), 20, 20))
                return fail("the slide refused the tone");
        }
        if (!d.stimulus) {
            GenericTaggableObject* text = archived(m_core->texts()->shownItems(), QStringLiteral("instruction.txt"));
            // Fixed size in pixels, centred: 1920 by 1080 puts the corner at 560, 440.
            const QRect box(screen.width() / 2 - 400, screen.height() / 2 - 100, 800, 200);
            // A text missing from the archive ends in the same null as a refused one, so one check
            // covers both.
            auto* textContainer = text ? qobject_cast<ContainerElement*>(slide->addText(
                                             text->sourcePath(), text->name(), text->originalFileName(), text->md5(), box.x(), box.y()))
                                       : nullptr;
            if (!textContainer)
                return fail("the slide refused the text");
            textContainer->setWidth(box.width());
            textContainer->setHeight(box.height());
            // Light on the black of the rest slides.
            qobject_cast<TextElement*>(textContainer->elementList().first())->setColorText(QStringLiteral("white"));
            p.setPen(Qt::white);
            // As the run draws it: a fifth of the box high (the element's pixelSizeP).
            QFont font(QStringLiteral("sans"));
            // 40 pixels for the box of 200. A size in points would depend on the image's
            // resolution.
            font.setPixelSize(box.height() / 5);
            p.setFont(font);
            p.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, QString::fromLatin1(kInstruction));
        }
        p.end();

        if (!vorelian_test::runTask(m_core, [&] { m_core->library()->acceptTempSlide(d.name); }))
            return fail("storing a library slide did not finish");
        // The thumbnail, as the slide editor grabs it.
        const QString path = m_core->preferences()->slideTemplatesThumbnailsPath() + QLatin1Char('/') + d.name + QStringLiteral(".jpg");
        // Fits the picture into 300 by 169 without distortion: a screen of 1024 by 768 gives 225
        // by 169.
        if (!thumbnail.scaled(300, 169, Qt::KeepAspectRatio, Qt::SmoothTransformation).save(path, "JPG"))
            return fail("cannot write a thumbnail");
        return true;
    }

    // order lists slide names and may repeat them; each entry adds one more slide from the same
    // library source.
    bool exportTimeline(const QStringList& order, const QString& target)
    {
        m_core->library()->editTemplateSlide();
        // The search below goes through templateSlides, so loading has to finish first.
        if (!vorelian_test::runTask(m_core, [&] { m_core->library()->asyncLoadTemplateSlides(); }))
            return fail("the library did not load");
        m_core->project()->newProject();
        m_core->timeline()->editCurrentProjectTRDuration(kTrDuration);
        for (const QString& name : order) {
            QString source;
            // The search doesn't stop at a match, so with two entries of one name the last would
            // be used.
            for (QObject* o : m_core->library()->templateSlides())
                if (auto* entry = qobject_cast<TemplateSlide*>(o); entry && entry->name() == name)
                    source = entry->sourcePath();
            if (source.isEmpty())
                return fail("a demo slide is missing from the library");
            m_core->timeline()->addSlideToTimeLine(source);
        }
        // The single calls above are not checked, so the count shows whether a slide was dropped:
        // eight names must give eight slides.
        if (m_core->timeline()->slides().size() != order.size())
            return fail("the timeline did not take every slide");
        // A file left from an earlier run would otherwise satisfy the exists check below.
        QFile::remove(target);
        if (!vorelian_test::runTask(m_core, [&] { m_core->project()->exportProject(target); }) || !QFile::exists(target))
            return fail("the export did not write the project");
        return true;
    }

private:
    // Has to match the names importMedia writes, since archived compares them. Without a default
    // case, the compiler can warn when Picture gains a value that is not handled here.
    static QString pictureFile(Picture picture)
    {
        switch (picture) {
        case Picture::Checkerboard:
            return QStringLiteral("checkerboard.png");
        case Picture::Rings:
            return QStringLiteral("rings.png");
        case Picture::Shapes:
            return QStringLiteral("shapes.png");
        }
        return QString();
    }

    bool fail(const char* why)
    {
        std::fprintf(stderr, "vorelian_demoproject: %s\n", why);
        return false;
    }

    ApplicationCore* m_core;
};

} // namespace

// Exits with 0 when the project was written, 1 when a step failed and 2 on wrong arguments.
int main(int argc, char* argv[])
{
    // The scratch archive, library and settings live in a folder of their own that goes
    // when the tool ends, never in the home of whoever builds.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    const QByteArray root = QDir::toNativeSeparators(home.path()).toLocal8Bit();
    // Set before the application and the core are created, because Qt derives its standard paths
    // from these variables.
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, root);
    QDir(home.path()).mkpath(QStringLiteral("runtime"));
    // Qt expects the runtime directory to be accessible to its owner alone.
    QFile::setPermissions(home.path() + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", root + "/runtime");
    // Lets the tool run on a machine without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");

    registerQmlTypes();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vorelian"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orvik"));
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: vorelian_demoproject <ekpx file>\n");
        return 2;
    }
    const QString target = QFileInfo(arguments.at(1)).absoluteFilePath();

    // The controller's trace of every step would bury the build's output; warnings stay.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        // The lambda has to stay without captures, since Qt takes a plain function pointer.
        // Messages from fail go straight to stderr and don't pass through here.
        if (type != QtDebugMsg && type != QtInfoMsg)
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    });

    ApplicationCore* core = ApplicationCore::instance();
    bool built = core->waitForInitialisation();
    if (built) {
        // Media windows take their length from the TR when they are placed.
        core->timeline()->editCurrentProjectTRDuration(kTrDuration);
        DemoBuilder demo(core);
        // Lives to the end of this block, so the source files remain in place until the export is
        // over.
        const QTemporaryDir media;
        // The chain runs from left to right and stops at the first failure, so the export starts
        // only once all four slides are stored.
        built = media.isValid() && demo.importMedia(media.path())
            && demo.addLibrarySlide({QStringLiteral("rest"), false, {}, false})
            && demo.addLibrarySlide({QStringLiteral("checkerboard"), true, {Picture::Checkerboard}, true})
            && demo.addLibrarySlide({QStringLiteral("rings"), true, {Picture::Rings}, false})
            && demo.addLibrarySlide({QStringLiteral("shapes"), true, {Picture::Shapes, Picture::Rings}, false})
            && demo.exportTimeline({QStringLiteral("rest"), QStringLiteral("checkerboard"), QStringLiteral("rest"),
                                    QStringLiteral("rings"), QStringLiteral("rest"), QStringLiteral("shapes"),
                                    QStringLiteral("rest"), QStringLiteral("checkerboard")},
                                   target);
    }
    // Deleted by hand while the application and the scratch folder still exist; both go when main
    // returns, the folder last because it was declared first.
    delete core;
    return built ? 0 : 1;
}
