/*
 * Keeps the thumbnail path of a library entry and tells listeners whenever it is set.
 */
#include "model/templateslide.h"

TemplateSlide::TemplateSlide(QObject* parent)
    : GenericTaggableObject(parent)
{
}

TemplateSlide::~TemplateSlide() = default;

void TemplateSlide::setThumbnailPath(QString thumbnailPath)
{
    m_thumbnailPath = thumbnailPath;
    emit thumbnailPathChanged(m_thumbnailPath);
}
