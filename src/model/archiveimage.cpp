/*
 * Passes the parent to GenericTaggableObject and adds no state here.
 */
#include "model/archiveimage.h"

ArchiveImage::ArchiveImage(QObject* parent)
    : GenericTaggableObject(parent)
{
}

ArchiveImage::~ArchiveImage() = default;
