#include "app/applicationcore.h"
#include "app/interfacestartup.h"
#include "app/qmlregistration.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QQmlApplicationEngine>

namespace {

void setIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("Vorelian"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orvik"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VORELIAN_VERSION));
}

void describeCommandLine(QCommandLineParser* parser)
{
    parser->addVersionOption();
    parser->setApplicationDescription(QStringLiteral("Vorelian Help"));
    parser->addHelpOption();
    parser->addPositionalArgument(QStringLiteral("source"),
                                  QCoreApplication::translate("main", "The Project file (*.kpx, *.ekpx)"), QString());
}

// True when the command line asks only for text (help, version) or is wrong: the parser
// answers and ends the process, which then must not need a display.
bool answersOnTerminal(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    QCommandLineParser parser;
    describeCommandLine(&parser);
    return !parser.parse(arguments) || parser.isSet(QStringLiteral("help"))
        || parser.isSet(QStringLiteral("help-all")) || parser.isSet(QStringLiteral("version"));
}

} // namespace

int main(int argc, char* argv[])
{
    setIdentity();
    if (answersOnTerminal(argc, argv)) {
        QCoreApplication app(argc, argv);
        QCommandLineParser parser;
        describeCommandLine(&parser);
        parser.process(app);
        return 0;
    }

    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);

    registerQmlTypes();

    auto* app = new QApplication(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/icon.png")));
    // Lets a Wayland desktop match the window to the installed entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("vorelian"));

    auto* parser = new QCommandLineParser();
    describeCommandLine(parser);
    parser->process(*app);

    prepareInterface();
    const bool firstStart = isFirstStart();

    ApplicationCore* core = ApplicationCore::instance();

    auto* engine = new QQmlApplicationEngine();
    int exitCode = -1;
    if (loadMainInterface(engine, core)) {
        openStartProject(core, parser->positionalArguments(), firstStart);
        exitCode = app->exec();
    }

    endInterface(engine, core);
    delete parser;
    delete app;
    return exitCode;
}
