#pragma once

#include <QByteArray>
#include <QImage>
#include <QMap>
#include <mutex>
#include <QPixmap>
#include <QSize>
#include <QString>

// The store of slide thumbnails, which QML shows as "image://timelineImageProvider/<slide name>"
// through a ThumbnailRelay per engine. The map holds encoded bytes (PNG, or as read from a
// project file) keyed by slide name.
//
// QML asks on the GUI thread, but project writing and the import of exported projects read
// thumbnails on pool threads while the GUI thread may still add some, so the map is guarded
// by a mutex of its own. Only the map access is locked; decoding happens outside the lock.
// Worker threads should prefer thumbnailImage(), which never touches QPixmap.
class TimelineImageProvider
{
public:
    TimelineImageProvider();
    ~TimelineImageProvider();

    // Reports 100 x 50 through size; returns the stored picture at its own size, or a black
    // placeholder of the requested size (100 x 50 where none is requested).
    QPixmap requestPixmap(const QString& id, QSize* size, const QSize& requestedSize);

    // The same rule as requestPixmap, as a QImage that any thread may use.
    QImage thumbnailImage(const QString& id, const QSize& requestedSize = QSize()) const;

    // Loads the file (plain path or "file:///" URL) and stores it as PNG; an unreadable file
    // stores empty bytes, so the id resolves to the placeholder.
    void addFromFile(const QString& id, const QString& pathOrUrl);
    void insertBytes(const QString& id, const QByteArray& bytes);
    // Drops the old id's entry and stores image as PNG under newId.
    void replaceWithImage(const QString& oldId, const QString& newId, const QImage& image);

    bool contains(const QString& id) const;
    // The stored bytes as they are (empty when unknown).
    QByteArray bytes(const QString& id) const;

    static QByteArray encodePng(const QImage& image);

private:
    mutable std::mutex m_lock;
    QMap<QString, QByteArray> m_images;
};
