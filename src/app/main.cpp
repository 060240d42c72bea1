#include "app/applicationcore.h"
#include "app/interfacestartup.h"
#include "app/qmlregistration.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>
#include <QQmlApplicationEngine>

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);

    registerQmlTypes();

    auto* app = new QApplication(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/icon.png")));
    QCoreApplication::setApplicationName(QStringLiteral("Vorelian"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orvik"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VORELIAN_VERSION));
    // Lets a Wayland desktop match the window to the installed entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("vorelian"));

    auto* parser = new QCommandLineParser();
    parser->addVersionOption();
    parser->setApplicationDescription(QStringLiteral("Vorelian Help"));
    parser->addHelpOption();
    parser->addPositionalArgument(QStringLiteral("source"),
                                  QCoreApplication::translate("main", "The Project file (*.kpx, *.ekpx)"), QString());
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

    delete core;
    delete engine;
    delete parser;
    delete app;
    return exitCode;
}
