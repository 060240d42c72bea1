#pragma once

#include <QQuickImageProvider>

#include <memory>

class TimelineImageProvider;

// What a QML engine is given (and owns) to serve "image://timelineImageProvider/<slide name>":
// it forwards to the controller's thumbnail store, which stays with the controller. Should the
// store go first (the controller is deleted before the engine at exit), the placeholder of a
// store without pictures is served.
class ThumbnailRelay : public QQuickImageProvider
{
public:
    explicit ThumbnailRelay(std::weak_ptr<TimelineImageProvider> store);

    QPixmap requestPixmap(const QString& id, QSize* size, const QSize& requestedSize) override;

private:
    std::weak_ptr<TimelineImageProvider> m_store;
};
