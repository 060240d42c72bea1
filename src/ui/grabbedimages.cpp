#include "app/applicationcore.h"

#include "model/slide.h"
#include "ui/timelineimageprovider.h"

#include <QImage>
#include <QVariant>

// Thumbnails grabbed from the slide editor's canvas.

void ApplicationCore::getGrabbedImage(QObject* i)
{
    if (!i || !m_tempSlide || m_tempSlide->name().isEmpty())
        return;
    // QQuickItemGrabResult exposes its picture as the "image" property.
    const QImage image = i->property("image").value<QImage>();
    const QString oldId = m_tempSlide->name();
    // A fresh id changes the timeline block's image URL, so QML fetches the new picture
    // instead of its cached one; an id already in use would show someone else's picture.
    QString newId;
    do {
        newId = QString::number(qrand());
    } while (newId == oldId || m_imageProvider->contains(newId));
    m_imageProvider->replaceWithImage(oldId, newId, image);
    m_tempSlide->setName(newId);
}
