#pragma once

#include <QQuickImageProvider>

// Serves slide thumbnails to QML under "image://timelineImageProvider/<slide name>".
class TimelineImageProvider : public QQuickImageProvider
{
public:
    TimelineImageProvider();
};
