#include "app/applicationcore.h"

#include "library/slidelibrary.h"
#include "model/slide.h"
#include "slides/timelineimageprovider.h"

#include <QImage>
#include <QVariant>

// Thumbnails grabbed from the slide editor's canvas.

void ApplicationCore::getGrabbedImage(QObject* i)
{
    Slide* working = m_library->tempSlide();
    if (!i || !working || working->name().isEmpty())
        return;
    // QQuickItemGrabResult exposes its picture as the "image" property.
    const QImage image = i->property("image").value<QImage>();
    const QString oldId = working->name();
    // A fresh id changes the timeline block's image URL, so QML fetches the new picture
    // instead of its cached one; an id already in use would show someone else's picture.
    QString newId;
    do {
        newId = QString::number(qrand());
    } while (newId == oldId || m_imageProvider->contains(newId));
    m_imageProvider->replaceWithImage(oldId, newId, image);
    working->setName(newId);
}
