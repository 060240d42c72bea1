/*
 * Keeps thumbnails as encoded bytes by id and decodes them anew on each request. Pictures come in
 * through insertBytes, addFromFile or replaceWithImage, and requestPixmap gets them back through
 * thumbnailImage and bytes. Empty or undecodable bytes end in the black placeholder.
 */
#include "slides/timelineimageprovider.h"

#include "util/filenames.h"

#include <QBuffer>
#include <QColor>
#include <mutex>

namespace {

const QSize kReportedSize(100, 50);

} // namespace

TimelineImageProvider::TimelineImageProvider() = default;

TimelineImageProvider::~TimelineImageProvider() = default;

QPixmap TimelineImageProvider::requestPixmap(const QString& id, QSize* size, const QSize& requestedSize)
{
    if (size)
        *size = kReportedSize;
    return QPixmap::fromImage(thumbnailImage(id, requestedSize));
}

QImage TimelineImageProvider::thumbnailImage(const QString& id, const QSize& requestedSize) const
{
    const QByteArray data = bytes(id);
    if (!data.isEmpty()) {
        QImage image;
        if (image.loadFromData(data))
            return image;
    }
    // Each side falls back on its own: a request for 200 x 0 gives 200 x 50, and the default
    // QSize(), which is -1 x -1, gives 100 x 50.
    const int w = requestedSize.width() > 0 ? requestedSize.width() : kReportedSize.width();
    const int h = requestedSize.height() > 0 ? requestedSize.height() : kReportedSize.height();
    QImage placeholder(w, h, QImage::Format_RGB32);
    placeholder.fill(Qt::black);
    return placeholder;
}

void TimelineImageProvider::addFromFile(const QString& id, const QString& pathOrUrl)
{
    const QString path = localPathOf(pathOrUrl);
    // No path (a library slide without a thumbnail file) is no fault: the placeholder, quietly.
    QImage image;
    const QByteArray data = !path.isEmpty() && image.load(path) ? encodePng(image) : QByteArray();
    // Empty bytes are stored too, so after a failed load contains(id) is true and an earlier
    // picture under that id is gone.
    insertBytes(id, data);
}

void TimelineImageProvider::insertBytes(const QString& id, const QByteArray& bytes)
{
    const std::lock_guard locker(m_lock);
    m_images.insert(id, bytes);
}

void TimelineImageProvider::replaceWithImage(const QString& oldId, const QString& newId, const QImage& image)
{
    const QByteArray data = encodePng(image);
    // Removal and insertion share one lock, so no reader finds both ids missing in between. With
    // equal ids the new picture stays, as it is inserted last.
    const std::lock_guard locker(m_lock);
    m_images.remove(oldId);
    m_images.insert(newId, data);
}

bool TimelineImageProvider::contains(const QString& id) const
{
    const std::lock_guard locker(m_lock);
    return m_images.contains(id);
}

QByteArray TimelineImageProvider::bytes(const QString& id) const
{
    const std::lock_guard locker(m_lock);
    // The copy shares its data with the map's entry, so it is cheap to take under the lock and
    // keeps its content when the entry is replaced later.
    return m_images.value(id);
}

QByteArray TimelineImageProvider::encodePng(const QImage& image)
{
    QByteArray data;
    if (image.isNull())
        return data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data;
}
