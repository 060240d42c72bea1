// Starts the interface as the application does, optionally opens a project or builds a demo
// one, clicks the items named with --click in order (or types what they name), and writes a
// PNG of every shown window into the output folder. Run it through scripts/screenshot, which
// provides the display (Xvfb).

#include "backgroundtask.h"
#include "library/mediaarchive.h"
#include "library/slidelibrary.h"
#include "model/containerelement.h"
#include "model/generictaggableobject.h"
#include "model/slide.h"
#include "model/templateslide.h"
#include "project/currentproject.h"
#include "project/timeline.h"
#include "testmain.h"
#include "ui/interfacetest.h"
#include "util/preferences.h"

#include <QCommandLineParser>
#include <QDir>
#include <QIcon>
#include <QKeySequence>
#include <QPainter>
#include <QRegularExpression>

namespace {

// A picture with a big label, so that each slide is told apart at a glance.
QImage demoPicture(const QColor& colour, const QString& label, const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QPainter p(&image);
    p.setPen(QPen(Qt::white, size.height() / 40));
    // The drawing scales with the height alone: 480 gives a pen of 12, a circle of 300 and a font
    // of 60 points, while a thumbnail 169 high gives 4, 105 and 21.
    const int d = size.height() * 5 / 8;
    p.drawEllipse((size.width() - d) / 2, (size.height() - d) / 2, d, d);
    p.setFont(QFont(QStringLiteral("sans"), size.height() / 8, QFont::Bold));
    p.drawText(image.rect(), Qt::AlignCenter, label);
    return image;
}

// Fills the (fresh) home with three pictures, library slides "faces", "houses", "tools"
// (one picture each) and "rest" (none), with thumbnails, and a timeline of twelve slides
// at a TR of 2000 ms: what an experimenter builds in the interface.
bool buildDemoProject(ApplicationCore* core)
{
    // The loops below pair names[i], colours[i] and shownItems().at(i) by index, so the lists must
    // keep one order and one length, and the archive must show the pictures in that order too.
    const QStringList names{QStringLiteral("faces"), QStringLiteral("houses"), QStringLiteral("tools")};
    const QList<QColor> colours{QColor(0xd0, 0x40, 0x40), QColor(0x40, 0x70, 0xd0), QColor(0x40, 0xa0, 0x50)};
    // The folder and its PNG files are deleted when this function returns, so the slides take
    // their paths from the archive's items and not from here.
    QTemporaryDir pictures;
    QList<QUrl> urls;
    for (int i = 0; i < names.size(); ++i) {
        const QString path = pictures.filePath(names[i] + QStringLiteral(".png"));
        if (!demoPicture(colours[i], QStringLiteral("S%1").arg(i + 1), QSize(640, 480)).save(path))
            return false;
        urls << QUrl::fromLocalFile(path);
    }
    // The exact count protects at(i) below. It also makes the build fail in a home whose archive
    // already shows other pictures.
    if (!core->images()->importMedia(urls) || core->images()->shownItems().size() != names.size())
        return false;

    // Fetched once and refilled on each pass, which relies on the library keeping the same temp
    // slide object throughout.
    auto* temp = core->library()->tempSlide();
    const QRect screen = core->preferences()->secondScreenGeoemtry();
    // Runs one step past the names: indexes 0 to 2 make the picture slides of 2 TRs, and index 3
    // makes "rest", which has 3 TRs, no image and no stimulus flag.
    for (int i = 0; i <= names.size(); ++i) {
        const bool rest = i == names.size();
        core->library()->editTemplateSlide();
        temp->setTemplateSlide(true);
        temp->setStimulus(!rest);
        temp->setTrCount(rest ? 3 : 2);
        if (!rest) {
            auto* item = qobject_cast<GenericTaggableObject*>(core->images()->shownItems().at(i));
            auto* container = qobject_cast<ContainerElement*>(
                temp->addImage(item->sourcePath(), item->name(), item->originalFileName(), item->md5(), 0, 0));
            // A sixth of the screen is left free on each side. On 1920 x 1080 the image sits at
            // 320, 180 and measures 1280 x 720. Only the screen's size is used, so its offset on
            // the desktop does not shift the image.
            container->setX(screen.width() / 6);
            container->setY(screen.height() / 6);
            container->setWidth(screen.width() * 2 / 3);
            container->setHeight(screen.height() * 2 / 3);
        }
        const QString name = rest ? QStringLiteral("rest") : names[i];
        // A false result ends the build here, before the next pass refills the temp slide.
        if (!vorelian_test::runTask(core, [&] { core->library()->acceptTempSlide(name); }))
            return false;
        // The thumbnail, as the slide editor grabs it.
        const QImage thumbnail = rest ? demoPicture(Qt::black, QStringLiteral("+"), QSize(300, 169))
                                      : demoPicture(colours[i], QStringLiteral("S%1").arg(i + 1), QSize(300, 169));
        // The file is named after the slide, in the folder the preferences give, so the name must
        // match the one passed to acceptTempSlide(). It is written before the templates are loaded
        // below.
        thumbnail.save(core->preferences()->slideTemplatesThumbnailsPath() + QLatin1Char('/') + name + QStringLiteral(".jpg"), "JPG");
    }
    core->library()->editTemplateSlide();
    if (!vorelian_test::runTask(core, [&] { core->library()->asyncLoadTemplateSlides(); }))
        return false;
    // Looks a slide up by name in the list loaded just above, so it must not be called before that
    // load. The first match wins, and an unknown name gives an empty string.
    auto path = [&](const QString& name) {
        for (QObject* o : core->library()->templateSlides())
            if (auto* entry = qobject_cast<TemplateSlide*>(o); entry && entry->name() == name)
                return entry->sourcePath();
        return QString();
    };
    core->project()->newProject();
    core->timeline()->editCurrentProjectTRDuration(2000);
    // Five rests of 3 TRs and seven picture slides of 2 make 29 TRs, or 58 s at 2000 ms. The count
    // checked in the return statement must change along with this list.
    for (const char* name : {"rest", "faces", "houses", "rest", "tools", "faces", "rest", "houses", "tools", "rest",
                             "faces", "rest"})
        core->timeline()->addSlideToTimeLine(path(QLatin1String(name)));
    return core->timeline()->slides().size() == 12;
}

// A file name for a window: its objectName, else its title.
QString windowFileName(const QObject* window, const QString& title, int index)
{
    QString name = window->objectName();
    if (name.isEmpty())
        name = title;
    // Each run of other characters becomes a single dash, so "Save as: new" turns into
    // "Save-as-new". The index serves only a window that has neither an objectName nor a title.
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]+")), QStringLiteral("-"));
    if (name.isEmpty())
        name = QStringLiteral("window%1").arg(index);
    return name + QStringLiteral(".png");
}

// "name@fx,fy": the scene point of that item at those fractions of its size (its centre
// without them).
bool itemPoint(const vorelian_test::MainWindowHarness& ui, const QString& where, QQuickItem** item, QPoint* point)
{
    const QStringList parts = where.split(QLatin1Char('@'));
    QPointF fraction(0.5, 0.5);
    if (parts.size() == 2) {
        const QStringList f = parts.at(1).split(QLatin1Char(','));
        if (f.size() != 2)
            return false;
        fraction = QPointF(f.at(0).toDouble(), f.at(1).toDouble());
    }
    *item = ui.item(parts.first());
    if (!*item)
        return false;
    *point = (*item)->mapToScene(QPointF((*item)->width() * fraction.x(), (*item)->height() * fraction.y())).toPoint();
    return true;
}

// "from>to", each end "name" or "name@fx,fy": presses there, moves in steps as a hand does and
// lets go on the other end.
bool dragItem(const vorelian_test::MainWindowHarness& ui, const QString& step)
{
    const QStringList ends = step.split(QLatin1Char('>'));
    QQuickItem* source = nullptr;
    QQuickItem* onto = nullptr;
    QPoint from;
    QPoint to;
    // The order of the tests matters: the windows are compared only once both items have been
    // found. Both ends must share a window because the points are scene coordinates and all mouse
    // events go to that one window.
    if (ends.size() != 2 || !itemPoint(ui, ends.at(0), &source, &from) || !itemPoint(ui, ends.at(1), &onto, &to)
        || source->window() != onto->window())
        return false;
    QWindow* window = source->window();
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    // Several moves are sent because drag handling starts only after the pointer has travelled
    // some distance from the press. A drag of 120 pixels advances 10 at a time, and the twelfth
    // move lands exactly on the end point.
    for (int i = 1; i <= 12; ++i) {
        QTest::mouseMove(window, from + (to - from) * i / 12);
        QCoreApplication::processEvents();
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, to);
    QCoreApplication::processEvents();
    return true;
}

} // namespace

// Unlike the test programs' main, this one does not isolate the home: it works on the one it is
// started with. A step that cannot be carried out ends the run with exit code 1, while a failed
// demo build or an unwritable output aborts through qFatal.
int main(int argc, char* argv[])
{
    // Qt reads this attribute while the application object is constructed, so it has to be set
    // before.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);
    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/icon.png")));
    vorelian_test::setApplicationIdentity();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a PNG of each window of Vorelian."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("project"), QStringLiteral("Project file to open first."), QStringLiteral("[project]"));
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Folder for the PNG files."), QStringLiteral("dir"),
                                 QStringLiteral("."));
    const QCommandLineOption click(QStringLiteral("click"),
                                   QStringLiteral("Item to click before the pictures (repeatable; objectName:right for a right click, "
                                                  "objectName:ctrl or objectName:shift with that key held; "
                                                  "keys:text types text into the window with the focus, "
                                                  "key:Ctrl+A presses one key with its modifiers there; "
                                                  "wait:ms lets that long pass, for a preview to end; "
                                                  "drag:from@fx,fy>to@fx,fy drags with the mouse from that "
                                                  "fraction of one item to that of another (centres without @); "
                                                  "file:path accepts the file dialog shown with that file, the first "
                                                  "match when its name holds a wildcard)."),
                                   QStringLiteral("objectName"));
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Build a demo library and timeline first (in a fresh home)."));
    const QCommandLineOption settle(QStringLiteral("wait"), QStringLiteral("Milliseconds to wait before the pictures."),
                                    QStringLiteral("ms"), QStringLiteral("800"));
    parser.addOption(out);
    parser.addOption(click);
    parser.addOption(demo);
    parser.addOption(settle);
    // Ends the process by itself on --help or an unknown option, so the code below sees only a
    // valid command line.
    parser.process(app);
    const QStringList arguments = parser.positionalArguments();
    const QString outDir = parser.value(out);
    if (!QDir().mkpath(outDir))
        qFatal("cannot create %s", qPrintable(outDir));

    prepareInterface();
    // As the application starts: a fresh home opens the demo project.
    const bool firstStart = isFirstStart() && !parser.isSet(demo);
    vorelian_test::MainWindowHarness ui;
    if (!ui.load())
        return 1;
    // A relative path is resolved against the current directory. Positional arguments after the
    // first are ignored.
    const QStringList projects = arguments.isEmpty() ? QStringList() : QStringList{QFileInfo(arguments.first()).absoluteFilePath()};
    // Failure here only warns, and the run goes on to the clicks and pictures with whatever is
    // open by then.
    if ((!projects.isEmpty() || firstStart)
        && !vorelian_test::runTask(ui.core(), [&] { openStartProject(ui.core(), projects, firstStart); }))
        qWarning() << "opening" << projects << "did not finish";
    if (parser.isSet(demo) && !buildDemoProject(ui.core()))
        qFatal("the demo project could not be built");
    // Steps run in command-line order. The prefixed forms are tested before the split at colons
    // further down, so their text may itself contain colons. "keys:" does not fall into the "key:"
    // branch, since its fourth character differs.
    for (QString name : parser.values(click)) {
        if (name.startsWith(QLatin1String("key:"))) {
            const QKeySequence key = QKeySequence::fromString(name.mid(int(qstrlen("key:"))));
            QTest::qWait(300);
            QWindow* focused = QGuiApplication::focusWindow();
            if (key.isEmpty() || !focused)
                return 1;
            // The first entry holds key and modifiers in one value, which the mask separates:
            // "Ctrl+A" becomes Key_A with ControlModifier. Further chords of a sequence are not
            // sent.
            QTest::keyClick(focused, Qt::Key(key[0] & ~Qt::KeyboardModifierMask),
                            Qt::KeyboardModifiers(key[0] & Qt::KeyboardModifierMask));
            continue;
        }
        if (name.startsWith(QLatin1String("wait:"))) {
            QTest::qWait(name.mid(int(qstrlen("wait:"))).toInt());
            continue;
        }
        if (name.startsWith(QLatin1String("drag:"))) {
            if (!dragItem(ui, name.mid(int(qstrlen("drag:")))))
                return 1;
            continue;
        }
        if (name.startsWith(QLatin1String("file:"))) {
            const QFileInfo wanted(name.mid(int(qstrlen("file:"))));
            // The file name acts as a wildcard filter and the matches are sorted by name, so
            // "run*.txt" with run1.txt and run2.txt picks run1.txt. Without a match the path is
            // passed on as given, which lets a save dialog name a new file.
            const QStringList matches = wanted.dir().entryList({wanted.fileName()}, QDir::Files, QDir::Name);
            const QString file = matches.isEmpty() ? wanted.filePath() : wanted.dir().filePath(matches.first());
            if (!ui.chooseFile(file))
                return 1;
            continue;
        }
        if (name.startsWith(QLatin1String("keys:"))) {
            // What the click before started (a run waiting for its trigger) settles first.
            QTest::qWait(300);
            QWindow* focused = QGuiApplication::focusWindow();
            if (!focused)
                return 1;
            // All characters go to the window that had the focus at the start, even if one of them
            // opens another. Only Latin-1 characters can be typed this way.
            for (const QChar c : name.mid(int(qstrlen("keys:"))))
                QTest::keyClick(focused, c.toLatin1());
            continue;
        }
        Qt::MouseButton button = Qt::LeftButton;
        Qt::KeyboardModifiers modifiers;
        // Suffixes combine: "slide:right:ctrl" is a right click on "slide" with Ctrl held. Unknown
        // suffixes are ignored.
        const QStringList parts = name.split(QLatin1Char(':'));
        name = parts.first();
        for (const QString& part : parts.mid(1)) {
            if (part == QLatin1String("right"))
                button = Qt::RightButton;
            else if (part == QLatin1String("ctrl"))
                modifiers |= Qt::ControlModifier;
            else if (part == QLatin1String("shift"))
                modifiers |= Qt::ShiftModifier;
        }
        // click() waits for the item to be shown, so a step may directly follow the one that opens
        // its menu or dialog.
        if (!ui.click(name, button, modifiers))
            return 1;
    }
    QTest::qWait(parser.value(settle).toInt());

    // Shared by both loops, so that fallback names such as "window3" stay distinct between Quick
    // windows and widgets. Skipped windows use up no number.
    int index = 0;
    // This list also holds the native windows behind widgets. The cast drops them here, and the
    // widget loop below takes their pictures.
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (!quick || !quick->isVisible())
            continue;
        const QString path = QDir(outDir).filePath(windowFileName(quick, quick->title(), ++index));
        if (!quick->grabWindow().save(path))
            qFatal("cannot write %s", qPrintable(path));
        printf("%s\n", qPrintable(path));
    }
    // Covers the windows that are not Qt Quick, such as the widget file dialog, which would
    // otherwise be absent from the pictures.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->isVisible())
            continue;
        const QString path = QDir(outDir).filePath(windowFileName(widget, widget->windowTitle(), ++index));
        if (!widget->grab().save(path))
            qFatal("cannot write %s", qPrintable(path));
        printf("%s\n", qPrintable(path));
    }
    return 0;
}
