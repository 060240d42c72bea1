/*
 * Declares an image provider of the pixmap kind, which QML asks through requestPixmap.
 */
#include "ui/timelineimageprovider.h"

TimelineImageProvider::TimelineImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Pixmap)
{
}
