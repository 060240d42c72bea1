/*
 * Passes slide and image additions straight to the parts that own them, and maps a media kind to
 * its archive, which is how the tag editing finds where to store.
 */
#include "app/applicationcore.h"

#include "library/mediaarchive.h"
#include "library/slidelibrary.h"
#include "model/archiveaudio.h"
#include "model/archiveimage.h"
#include "model/archivetext.h"
#include "model/slide.h"
#include "model/templateslide.h"

// The controller's slide library and media archive names, forwarded to the SlideLibrary and MediaArchive parts.

// ---- Slide library --------------------------------------------------------------------------

TemplateSlide* ApplicationCore::addTemplateSlide(QString templateSlide)
{
    return m_library->addTemplateSlide(templateSlide);
}

// ---- Media archive ----------------------------------------------------------------------------

MediaArchive* ApplicationCore::mediaArchive(MediaKind kind) const
{
    // Text breaks out to the final return, so a value outside the enumeration also yields the text
    // archive and the function cannot end without a result.
    switch (kind) {
    case MediaKind::Image:
        return m_images;
    case MediaKind::Audio:
        return m_audio;
    case MediaKind::Text:
        break;
    }
    return m_texts;
}

ArchiveImage* ApplicationCore::addImageToTempArchive(QString imagePath)
{
    // static_cast checks nothing at run time, so what the image archive returns here has to be an
    // ArchiveImage.
    return static_cast<ArchiveImage*>(m_images->addTempItem(imagePath));
}

