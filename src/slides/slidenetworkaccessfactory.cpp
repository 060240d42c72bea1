/*
 * Gives QML engines network managers that load only local files, resources and inline data. An
 * engine that received the shared factory through install calls create when it needs a manager,
 * and each manager sorts its requests by URL in createRequest, the one function that get, post and
 * the other operations all pass through.
 */
#include "slides/slidenetworkaccessfactory.h"

#include "util/logcategories.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QQmlEngine>
#include <QtDebug>

namespace {

class LocalOnlyNetworkAccessManager : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* outgoingData) override
    {
        const QString scheme = request.url().scheme();
        // QUrl keeps schemes in lower case, so these exact comparisons also match "DATA:" or
        // "QRC:".
        if (request.url().isLocalFile() || scheme == QLatin1String("qrc") || scheme == QLatin1String("data"))
            return QNetworkAccessManager::createRequest(op, request, outgoingData);
        qCDebug(logSlides).noquote() << QStringLiteral("Refused network request for ") + request.url().toDisplayString();
        // A request without a URL fails at once with an unknown protocol and opens no socket.
        return QNetworkAccessManager::createRequest(op, QNetworkRequest(QUrl()), outgoingData);
    }
};

} // namespace

// QML may call this from several threads, so it touches no shared state.
QNetworkAccessManager* SlideNetworkAccessFactory::create(QObject* parent)
{
    return new LocalOnlyNetworkAccessManager(parent);
}

SlideNetworkAccessFactory* SlideNetworkAccessFactory::instance()
{
    static SlideNetworkAccessFactory factory;
    return &factory;
}

void SlideNetworkAccessFactory::install(QQmlEngine* engine)
{
    if (engine && engine->networkAccessManagerFactory() != instance())
        engine->setNetworkAccessManagerFactory(instance());
}
