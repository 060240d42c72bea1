/*
 * Collects from the slide model which media files a slide uses. containerMedia() walks the
 * containers of a slide and elementMedia() reads each element's path, original name and checksum;
 * both the check for missing files and the snapshot for saving build on that list. The background
 * picture is handled apart, because the slide holds it as a bare file name that needs the images
 * folder in front.
 */
#include "project/slidemedia.h"

#include "model/audioelement.h"
#include "model/containerelement.h"
#include "model/imageelement.h"
#include "model/objecttype.h"
#include "model/slide.h"
#include "model/textelement.h"
#include "slides/timelineimageprovider.h"
#include "util/filenames.h"

#include <QFileInfo>

namespace {

// The element's medium, or false for elements that show none.
bool elementMedia(const GenericElement* element, ProjectMedia* medium)
{
    // The type value selects the static_cast, so an element must report the type of its real
    // class.
    switch (element->type()) {
    case ObjectType::Image:
        medium->kind = ProjectRecord::Image;
        medium->path = static_cast<const ImageElement*>(element)->image();
        break;
    case ObjectType::Audio:
        medium->kind = ProjectRecord::Audio;
        medium->path = static_cast<const AudioElement*>(element)->audio();
        break;
    case ObjectType::Text:
        medium->kind = ProjectRecord::Text;
        medium->path = static_cast<const TextElement*>(element)->textPath();
        break;
    default:
        return false;
    }
    medium->originalFileName = element->originalFileName();
    medium->md5 = element->md5();
    return true;
}

QList<ProjectMedia> containerMedia(const Slide& slide)
{
    QList<ProjectMedia> media;
    for (const GenericElement* top : slide.elementList()) {
        const auto* container = qobject_cast<const ContainerElement*>(top);
        // Both tests must hold: an element that derives from ContainerElement but reports another
        // type is skipped. Media placed directly on the slide are not collected.
        if (!container || top->type() != ObjectType::Container)
            continue;
        for (const GenericElement* element : container->elementList()) {
            ProjectMedia medium;
            if (elementMedia(element, &medium))
                media.append(medium);
        }
    }
    return media;
}

bool isResource(const QString& path)
{
    return path.startsWith(QLatin1String("qrc:"));
}

} // namespace

QStringList missingSlideMedia(const Slide& slide, const QString& imagesFolder)
{
    QStringList missing;
    // Duplicates are recognised by original name, not by path: two missing files that were both
    // called "face.png" give one entry.
    auto check = [&missing](const QString& path, const QString& name) {
        if (isResource(path) || QFileInfo::exists(localPathOf(path)) || missing.contains(name))
            return;
        missing.append(name);
    };
    // The resource test has to come before the folder is added, since a path that starts with the
    // folder no longer starts with "qrc:".
    if (!slide.backgroundImage().isEmpty() && !isResource(slide.backgroundImage()))
        check(imagesFolder + QLatin1Char('/') + slide.backgroundImage(), slide.backgroundImageOriginalFileName());
    for (const ProjectMedia& medium : containerMedia(slide))
        check(medium.path, medium.originalFileName);
    return missing;
}

ProjectSlideSnapshot projectSlideSnapshot(const Slide& slide, const QString& imagesFolder)
{
    ProjectSlideSnapshot snapshot;
    snapshot.name = slide.name();
    snapshot.originalFileName = slide.originalFileName();
    snapshot.qmlCode = slide.qmlCode();
    const QString background = slide.backgroundImage();
    // The list stays empty for a slide with no background or a resource one, and otherwise holds
    // one picture.
    if (!background.isEmpty() && !isResource(background)) {
        snapshot.background.append({ProjectRecord::Image, imagesFolder + QLatin1Char('/') + background,
                                    slide.backgroundImageOriginalFileName(), slide.backgroundImageMd5()});
    }
    snapshot.elements = containerMedia(slide);
    return snapshot;
}

ProjectSnapshot projectSnapshot(const QVariantList& timeline, const QString& projectName, int trTime,
                                const QString& imagesFolder)
{
    ProjectSnapshot snapshot;
    snapshot.projectName = projectName;
    snapshot.trTime = trTime;
    for (const QVariant& v : timeline) {
        // A variant that holds no Slide is passed over, so the snapshot can have fewer slides than
        // the list has entries.
        if (const auto* slide = qobject_cast<const Slide*>(v.value<QObject*>()))
            snapshot.slides.append(projectSlideSnapshot(*slide, imagesFolder));
    }
    return snapshot;
}

std::function<QByteArray(const QString&)> projectThumbnails(const TimelineImageProvider* provider)
{
    // The provider is captured as a plain pointer and must outlive the returned function.
    return [provider](const QString& slideName) {
        return TimelineImageProvider::encodePng(provider->thumbnailImage(slideName, QSize(150, 50)));
    };
}
