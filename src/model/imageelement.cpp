/*
 * Builds picture elements for editing or for a run and signals changes to their image, name and
 * fill mode. The two constructors differ in where the identity comes from: a fresh element sets
 * its own type and random id, a copy relies on its base.
 */
#include "model/imageelement.h"

#include "model/objecttype.h"

ImageElement::ImageElement(QObject* parent, bool runtimeElement)
    : GenericElement(parent, runtimeElement)
{
    setType(ObjectType::Image);
    setId(QStringLiteral("imageElement_%1").arg(randomId()));
    if (runtimeElement)
        createInfoLog();
}

ImageElement::ImageElement(const ImageElement& other, bool runtimeElement)
    : GenericElement(other, runtimeElement)
    , m_fillMode(other.m_fillMode)
    , m_name(other.m_name)
    , m_image(other.m_image)
{
    // Only what a run presents is logged.
    if (runtimeElement)
        createInfoLog();
}

ImageElement::~ImageElement() = default;

void ImageElement::addImage(QString source, int slideDuration, int containerStart)
{
    Q_UNUSED(containerStart)
    m_image = source;
    // Set before imageChanged goes out, so a slot that reacts to the new picture already finds its
    // duration.
    setDuration(slideDuration);
    emit imageChanged(m_image);
}

void ImageElement::setVisible(bool visible)
{
    setMediaVisible(visible);
}

void ImageElement::setFillMode(int fillMode)
{
    if (m_fillMode == fillMode)
        return;
    m_fillMode = fillMode;
    emit fillModeChanged(m_fillMode);
}

void ImageElement::setName(QString name)
{
    if (m_name == name)
        return;
    m_name = name;
    emit nameChanged(m_name);
}

void ImageElement::setImage(QString image)
{
    // Unlike addImage, the same source again is not announced.
    if (m_image == image)
        return;
    m_image = image;
    emit imageChanged(m_image);
}
