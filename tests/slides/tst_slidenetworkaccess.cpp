// Slide documents never reach the network: neither a request of the engine nor the image a
// rich text in a text element names.
#include "slidefixtures.h"
#include "slides/slidecreator.h"
#include "slides/slidenetworkaccessfactory.h"
#include "testmain.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScopedPointer>
#include <QSignalSpy>
#include <QTcpServer>

using namespace slidefixtures;

namespace {

// The generated document with every element kind, its text showing a remote picture.
QString documentShowingRemoteImage(quint16 port)
{
    QString document = readData(QStringLiteral("all_kinds.qml"));
    const int at = document.indexOf(QStringLiteral("property string textSource: "));
    const int end = document.indexOf(QLatin1Char('\n'), at);
    return document.replace(at, end - at,
                            QStringLiteral("property string textSource: \"<img src='http://127.0.0.1:%1/x.png'>\"").arg(port));
}

} // namespace

class TestSlideNetworkAccess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        presentOn();
        QVERIFY(m_server.listen(QHostAddress::LocalHost));
    }

    void cleanup()
    {
        while (QTcpSocket* socket = m_server.nextPendingConnection())
            delete socket;
    }

    void remoteRequestsAreRefused()
    {
        QQmlEngine engine;
        SlideNetworkAccessFactory::install(&engine);
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("^Refused network request for http://127.0.0.1"));
        QScopedPointer<QNetworkReply> reply(engine.networkAccessManager()->get(
            QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/x.png").arg(m_server.serverPort())))));
        QSignalSpy finished(reply.data(), &QNetworkReply::finished);
        QVERIFY(reply->isFinished() || finished.wait(5000));
        QVERIFY(reply->error() != QNetworkReply::NoError);
        QVERIFY(!m_server.hasPendingConnections());
    }

    void richTextImageStaysLocal()
    {
        const QString document = documentShowingRemoteImage(m_server.serverPort());

        // Without the factory an engine fetches the picture: the server hears from it.
        {
            QQmlEngine plain;
            plain.setOutputWarningsToStandardError(false);
            QQmlComponent component(&plain);
            component.setData(document.toUtf8(), QUrl());
            QScopedPointer<QObject> root(component.create());
            QVERIFY(root);
            QTRY_VERIFY_WITH_TIMEOUT(m_server.hasPendingConnections(), 10000);
        }
        cleanup();

        // Read into a slide and shown as views show slides, it never asks.
        QScopedPointer<Slide> slide(session()->slideCreator()->slideFromDocument(document, false));
        QVERIFY(slide);
        QQmlEngine engine;
        engine.setOutputWarningsToStandardError(false);
        QScopedPointer<QObject> root(session()->slideCreator()->createSlideItem(&engine, slide.data()));
        QVERIFY(root);
        QTest::qWait(1500);
        QVERIFY(!m_server.hasPendingConnections());
    }

private:
    QTcpServer m_server;
};

VORELIAN_TEST_MAIN(TestSlideNetworkAccess)
#include "tst_slidenetworkaccess.moc"
