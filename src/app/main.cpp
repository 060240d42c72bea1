#include "app/applicationcore.h"
#include "app/qmlregistration.h"
#include "ui/timelineimageprovider.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling);

    registerQmlTypes();

    auto* app = new QApplication(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/icon.png")));
    QCoreApplication::setApplicationName(QStringLiteral("Vorelian"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orvik"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.202004.2959"));

    auto* parser = new QCommandLineParser();
    parser->addVersionOption();
    parser->setApplicationDescription(QStringLiteral("Vorelian Help"));
    parser->addHelpOption();
    parser->addPositionalArgument(QStringLiteral("source"),
                                  QCoreApplication::translate("main", "The Project file (*.kpx, *.ekpx)"), QString());
    parser->process(*app);

    // Without a display there is no OpenGL context; Qt Quick then draws in software.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);

    ApplicationCore* core = ApplicationCore::instance();

    auto* engine = new QQmlApplicationEngine();
    engine->rootContext()->setContextProperty(QStringLiteral("appCore"), core);
    engine->addImageProvider(QStringLiteral("timelineImageProvider"), core->releaseTimelineImageProvider());
    engine->load(QUrl(QStringLiteral("qrc:/main.qml")));

    int exitCode = -1;
    if (!engine->rootObjects().isEmpty()) {
        const QStringList arguments = parser->positionalArguments();
        if (!arguments.isEmpty()) {
            const QFileInfo project(arguments.first());
            if (project.exists() && (project.suffix() == QLatin1String("kpx") || project.suffix() == QLatin1String("ekpx")))
                core->openProject(arguments.first());
        }
        exitCode = app->exec();
    }

    delete core;
    delete engine;
    delete parser;
    delete app;
    return exitCode;
}
