#pragma once

#include <QQmlNetworkAccessManagerFactory>

class QQmlEngine;

// Slide documents come from other installations, and what they show (a rich text may name an
// image anywhere) must never be fetched from another host. Every engine that instantiates
// slide documents gets this factory: its network managers answer every request for anything
// but a local file, a resource or inline data with an error, without connecting.
class SlideNetworkAccessFactory : public QQmlNetworkAccessManagerFactory
{
public:
    QNetworkAccessManager* create(QObject* parent) override;

    // The factory is shared by all engines and lives as long as the process.
    static SlideNetworkAccessFactory* instance();
    // Gives engine the factory unless it has it already. Call before the engine loads anything
    // that might reach the network.
    static void install(QQmlEngine* engine);
};
