// Runs the Qt Quick Test files tests/ui/tst_*.qml (CTest runs each with -input <file>).
// Every file's engine gets a real controller, started in an isolated home, as `appCore`, and
// its thumbnails under "timelineImageProvider", as the application's own engine does.

#include "interfacetest.h"
#include "testmain.h"

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QtQuickTest>

class QmlTestSetup : public QObject
{
    Q_OBJECT
public slots:
    void qmlEngineAvailable(QQmlEngine* engine)
    {
        ApplicationCore* core = ApplicationCore::instance();
        engine->rootContext()->setContextProperty(QStringLiteral("appCore"), core);
        engine->addImageProvider(QStringLiteral("timelineImageProvider"), core->newThumbnailProvider());
    }
};

// The macro QUICK_TEST_MAIN_WITH_SETUP would make a QGuiApplication; the interface needs a
// QApplication (widget file dialogs, charts), so the same steps are spelt out here.
int main(int argc, char** argv)
{
    vorelian_test::isolateHome();
    registerQmlTypes();
    QApplication app(argc, argv);
    vorelian_test::setApplicationIdentity();
    prepareInterface();
    if (!ApplicationCore::instance()->waitForInitialisation())
        qFatal("the controller's start-up did not finish");
    QmlTestSetup setup;
    QTEST_SET_MAIN_SOURCE_PATH
    const int result = quick_test_main_with_setup(argc, argv, "vorelian_qml", QUICK_TEST_SOURCE_DIR, &setup);
    delete ApplicationCore::instance();
    return result;
}

#include "qmltests.moc"
