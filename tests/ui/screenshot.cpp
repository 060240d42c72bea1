// Starts the interface as the application does, optionally opens a project, clicks the
// items named with --click in order, and writes a PNG of every shown window into the output
// folder. Run it through scripts/screenshot, which provides the display (Xvfb).

#include "backgroundtask.h"
#include "testmain.h"
#include "ui/interfacetest.h"

#include <QCommandLineParser>
#include <QDir>
#include <QIcon>
#include <QRegularExpression>

namespace {

// A file name for a window: its objectName, else its title.
QString windowFileName(const QObject* window, const QString& title, int index)
{
    QString name = window->objectName();
    if (name.isEmpty())
        name = title;
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]+")), QStringLiteral("-"));
    if (name.isEmpty())
        name = QStringLiteral("window%1").arg(index);
    return name + QStringLiteral(".png");
}

} // namespace

int main(int argc, char* argv[])
{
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
                                                  "keys:text types text into the window with the focus)."),
                                   QStringLiteral("objectName"));
    const QCommandLineOption settle(QStringLiteral("wait"), QStringLiteral("Milliseconds to wait before the pictures."),
                                    QStringLiteral("ms"), QStringLiteral("800"));
    parser.addOption(out);
    parser.addOption(click);
    parser.addOption(settle);
    parser.process(app);
    const QStringList arguments = parser.positionalArguments();
    const QString outDir = parser.value(out);
    if (!QDir().mkpath(outDir))
        qFatal("cannot create %s", qPrintable(outDir));

    prepareInterface();
    vorelian_test::MainWindowHarness ui;
    if (!ui.load())
        return 1;
    if (!arguments.isEmpty()) {
        const QString project = QFileInfo(arguments.first()).absoluteFilePath();
        if (!vorelian_test::runTask(ui.core(), [&] { ui.core()->openProject(project); }))
            qWarning() << "opening" << project << "did not finish";
    }
    for (QString name : parser.values(click)) {
        if (name.startsWith(QLatin1String("keys:"))) {
            // What the click before started (a run waiting for its trigger) settles first.
            QTest::qWait(300);
            QWindow* focused = QGuiApplication::focusWindow();
            if (!focused)
                return 1;
            for (const QChar c : name.mid(int(qstrlen("keys:"))))
                QTest::keyClick(focused, c.toLatin1());
            continue;
        }
        Qt::MouseButton button = Qt::LeftButton;
        Qt::KeyboardModifiers modifiers;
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
        if (!ui.click(name, button, modifiers))
            return 1;
    }
    QTest::qWait(parser.value(settle).toInt());

    int index = 0;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        auto* quick = qobject_cast<QQuickWindow*>(window);
        if (!quick || !quick->isVisible())
            continue;
        const QString path = QDir(outDir).filePath(windowFileName(quick, quick->title(), ++index));
        if (!quick->grabWindow().save(path))
            qFatal("cannot write %s", qPrintable(path));
        printf("%s\n", qPrintable(path));
    }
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
