#pragma once

#include "project/projectfilewriter.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

class Slide;
class TimelineImageProvider;

// The media a timeline slide refers to, read without the controller.

// originalFileName of every medium of slide whose file no longer exists, each name once: the
// background picture (a file name inside imagesFolder) and the media elements inside the
// containers. Resource media never count as missing.
QStringList missingSlideMedia(const Slide& slide, const QString& imagesFolder);

// What a project file needs of slide: names, code, background picture and element media.
ProjectSlideSnapshot projectSlideSnapshot(const Slide& slide, const QString& imagesFolder);

// The whole timeline (variants holding slides) as a project file needs it.
ProjectSnapshot projectSnapshot(const QVariantList& timeline, const QString& projectName, int trTime,
                                const QString& imagesFolder);

// The thumbnails of a project file: the provider's picture of a slide name for a requested
// size of 150 x 50, as PNG. Safe on any thread.
std::function<QByteArray(const QString&)> projectThumbnails(const TimelineImageProvider* provider);
