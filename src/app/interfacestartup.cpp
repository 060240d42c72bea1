#include "app/interfacestartup.h"

#include "app/applicationcore.h"
#include "project/currentproject.h"
#include "slides/slidenetworkaccessfactory.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMediaPlayer>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickImageProvider>
#include <QQuickWindow>
#include <QSettings>

void prepareInterface()
{
    // Without a display there is no OpenGL context; Qt Quick then draws in software.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        QQuickWindow::setSceneGraphBackend(QSGRendererInterface::Software);

    // Every media player hangs an object on one global parent of the multimedia library, which
    // belongs to the thread of the first player made. Made here, that is the GUI thread, where
    // the run and preview views make theirs; made by a pool thread reading a slide with a
    // sound, every player of the views would warn and leave its object without a parent.
    QMediaPlayer warmUp;
    Q_UNUSED(warmUp)
}

bool isFirstStart()
{
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Orvik"), QStringLiteral("Vorelian"));
    return settings.allKeys().isEmpty();
}

void openStartProject(ApplicationCore* core, const QStringList& arguments, bool firstStart)
{
    if (!arguments.isEmpty()) {
        const QFileInfo project(arguments.first());
        if (project.exists() && (project.suffix() == QLatin1String("kpx") || project.suffix() == QLatin1String("ekpx")))
            core->project()->openProject(arguments.first());
    } else if (firstStart) {
        // Something to preview and run at once, without filling the user's archive.
        core->project()->openDemoProject();
    }
}

bool loadMainInterface(QQmlApplicationEngine* engine, ApplicationCore* core)
{
    // The windows instantiate slide documents, which must not reach the network.
    SlideNetworkAccessFactory::install(engine);
    engine->rootContext()->setContextProperty(QStringLiteral("appCore"), core);
    engine->addImageProvider(QStringLiteral("timelineImageProvider"), core->newThumbnailProvider());
    engine->load(QUrl(QStringLiteral("qrc:/main.qml")));
    return !engine->rootObjects().isEmpty();
}

void endInterface(QQmlApplicationEngine* engine, ApplicationCore* core)
{
    // The windows first: their bindings read the controller's parts and the working slide,
    // and would each fail as a script error when those went before them.
    delete engine;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete core;
}
