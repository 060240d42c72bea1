/*
 * Passes an engine's image requests on to a thumbnail store that it does not keep alive between
 * calls.
 */
#include "ui/thumbnailrelay.h"

#include "slides/timelineimageprovider.h"

ThumbnailRelay::ThumbnailRelay(std::weak_ptr<TimelineImageProvider> store)
    : QQuickImageProvider(QQuickImageProvider::Pixmap)
    , m_store(std::move(store))
{
}

QPixmap ThumbnailRelay::requestPixmap(const QString& id, QSize* size, const QSize& requestedSize)
{
    // The locked pointer holds the store until the call returns, even if its owner lets go
    // meanwhile.
    if (const std::shared_ptr<TimelineImageProvider> store = m_store.lock())
        return store->requestPixmap(id, size, requestedSize);
    return TimelineImageProvider().requestPixmap(id, size, requestedSize);
}
