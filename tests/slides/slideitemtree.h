/*
 * Walks the objects below a root item once and sorts each by class, parent and object name:
 * background picture, gradient, inner text or player of an element, or the item of a container or
 * element. The kinds are compared with the slide and counted on the way. The walk alone finds only
 * objects that don't belong, so the counts are then set against what the slide holds to find
 * missing ones. An objectName equal to a model id is what links the two sides. Mismatches are
 * gathered and joined at the end, so one run reports them together.
 */
#pragma once

// The item tree a view created for a slide, held against the slide: every object of the tree
// must stand for something the slide holds, and show it as the slide says (geometry, z order,
// sources, texts, visibility). What differs comes back as text, empty when nothing does.

#include "model/audioelement.h"
#include "model/containerelement.h"
#include "model/imageelement.h"
#include "model/objecttype.h"
#include "model/slide.h"
#include "model/textelement.h"

#include <QColor>
#include <QFont>
#include <QQmlContext>
#include <QQuickItem>
#include <QRect>
#include <QStringList>
#include <QUrl>

#include <cmath>

namespace slideitemtree {

inline QString describe(const QObject* o)
{
    return QStringLiteral("%1 \"%2\"").arg(QLatin1String(o->metaObject()->className()), o->objectName());
}

// Tests by meta-object name, which lets compare recognise types whose headers are not included
// here. Subclasses match too, so a type that QML derives for a declared object is still found.
inline bool isA(const QObject* o, const char* className)
{
    return o->inherits(className);
}

// The elements of a container by id, and the containers of a slide by id.
inline const GenericElement* modelObject(const Slide* slide, const QString& id, const GenericElement** container)
{
    // Returns the first match, testing a container's own id before those of its elements.
    // container tells the two apart: null for a container, the enclosing box for an element. When
    // nothing matches it keeps its old value, so the caller has to set it beforehand.
    for (const GenericElement* top : slide->elementList()) {
        const auto* box = qobject_cast<const ContainerElement*>(top);
        if (!box)
            continue;
        if (box->id() == id) {
            *container = nullptr;
            return box;
        }
        for (const GenericElement* element : box->elementList()) {
            if (element->id() == id) {
                *container = box;
                return element;
            }
        }
    }
    return nullptr;
}

inline QString archiveSource(const QString& folder, const QString& name)
{
    return QStringLiteral("file:///") + folder + QLatin1Char('/') + name;
}

// screen: the presentation screen the document was written for; imagesFolder: where the
// slide's background pictures are.
inline QString compare(const QQuickItem* root, const Slide* slide, const QRect& screen, const QString& imagesFolder)
{
    QStringList problems;
    auto expect = [&](bool ok, const QString& what) {
        if (!ok)
            problems.append(what);
    };
    // Scaled geometry is floating point, so a difference below a hundredth of a unit counts as
    // rounding.
    auto near = [](qreal a, qreal b) { return std::abs(a - b) < 0.01; };
    const qreal width = root->width();
    const qreal height = root->height();
    int shown = 0;
    int backgrounds = 0;
    int gradients = 0;
    int parts = 0; // the text of each text element, the player of each audio element

    // The search is recursive and follows QObject parents, not visual ones. It leaves out the root
    // itself, which is checked after the loop.
    for (const QObject* o : root->findChildren<QObject*>()) {
        // The context binding the document to its slide lives with the tree.
        if (qobject_cast<const QQmlContext*>(o))
            continue;
        const QObject* parent = o->parent();
        // A player's own parts.
        if (parent && (isA(parent, "QDeclarativeAudio") || (parent->parent() && isA(parent->parent(), "QDeclarativeAudio"))))
            continue;
        if (isA(o, "QQuickGradient") && parent == root) {
            ++gradients;
            continue;
        }
        if (isA(o, "QQuickGradientStop") && parent && isA(parent, "QQuickGradient") && parent->parent() == root)
            continue;
        // The empty name is what sets the background apart from an image element placed directly
        // on the root: that one carries an id and goes on to the model lookup below.
        if (isA(o, "QQuickImage") && parent == root && o->objectName().isEmpty()) {
            ++backgrounds;
            const QString image = slide->backgroundImage();
            const QUrl want(image.startsWith(QLatin1String("qrc:")) ? image : archiveSource(imagesFolder, image));
            expect(o->property("source").toUrl() == want,
                   QStringLiteral("background shows %1, not %2").arg(o->property("source").toString(), want.toString()));
            // isVisible gives the effective state, which is false under a hidden parent, so the
            // root's own state has to be part of the expected value.
            expect(static_cast<const QQuickItem*>(o)->isVisible() == (root->isVisible() && slide->useBackgoundImage()),
                   QStringLiteral("background visibility"));
            expect(o->property("fillMode").toInt() == slide->backgroundImageFillMode(), QStringLiteral("background fill mode"));
            continue;
        }
        const GenericElement* container = nullptr;
        const GenericElement* model = modelObject(slide, o->objectName(), &container);
        const GenericElement* owner = parent ? modelObject(slide, parent->objectName(), &container) : nullptr;
        if (isA(o, "QQuickText") && owner && owner->type() == ObjectType::Text) {
            ++parts;
            const auto* text = static_cast<const TextElement*>(owner);
            const auto* item = static_cast<const QQuickItem*>(o);
            expect(item->property("text").toString() == text->textSource(), QStringLiteral("%1 shows another text").arg(text->id()));
            const QFont font = item->property("font").value<QFont>();
            expect(font.bold() == text->isBold(), QStringLiteral("%1 bold").arg(text->id()));
            // An element without a family accepts whatever font the item ended up with. The colour
            // is treated alike: it is compared only when the model's string parses as one.
            expect(font.family() == text->fontFamily() || text->fontFamily().isEmpty(), QStringLiteral("%1 font").arg(text->id()));
            expect(item->property("wrapMode").toInt() == text->wrapMode(), QStringLiteral("%1 wrap mode").arg(text->id()));
            if (QColor::isValidColor(text->colorText()))
                expect(item->property("color").value<QColor>() == QColor(text->colorText()),
                       QStringLiteral("%1 colour").arg(text->id()));
            expect(item->isVisible() == static_cast<const QQuickItem*>(parent)->isVisible(),
                   QStringLiteral("%1 visibility of its text").arg(text->id()));
            continue;
        }
        if (isA(o, "QDeclarativeAudio") && owner && owner->type() == ObjectType::Audio) {
            ++parts;
            const auto* audio = static_cast<const AudioElement*>(owner);
            expect(o->property("source").toUrl() == QUrl(audio->audio()),
                   QStringLiteral("%1 plays %2").arg(audio->id(), o->property("source").toString()));
            continue;
        }
        // The lookup of the parent wrote to container as well. For an element in a box it matched
        // the box and set container to null, so without this second lookup the element would be
        // taken for a container and cast to one.
        container = nullptr;
        model = modelObject(slide, o->objectName(), &container);
        const auto* item = qobject_cast<const QQuickItem*>(o);
        if (!model || !item) {
            problems.append(QStringLiteral("%1 under %2 stands for nothing the slide holds")
                                .arg(describe(o), parent ? describe(parent) : QStringLiteral("nothing")));
            continue;
        }
        ++shown;
        if (!container) {
            const auto* box = static_cast<const ContainerElement*>(model);
            expect(parent == root, QStringLiteral("%1 is not on the slide").arg(model->id()));
            // Model geometry is in screen units and is scaled to the size of the root, each axis
            // by itself. With a 1920x1080 screen and a 960x540 root, a box at x 200 with width 400
            // is expected at x 100 with width 200. The sides of screen are divisors and must not
            // be zero.
            const QRectF want(box->x() * width / screen.width(), box->y() * height / screen.height(),
                              box->width() * width / screen.width(), box->height() * height / screen.height());
            expect(near(item->x(), want.x()) && near(item->y(), want.y()) && near(item->width(), want.width())
                       && near(item->height(), want.height()),
                   QStringLiteral("%1 at %2,%3 %4x%5").arg(model->id()).arg(item->x()).arg(item->y()).arg(item->width()).arg(item->height()));
            expect(near(item->z(), box->z()), QStringLiteral("%1 at z %2, not %3").arg(model->id()).arg(item->z()).arg(box->z()));
            expect(item->isVisible() == (root->isVisible() && model->visible()), QStringLiteral("%1 visibility").arg(model->id()));
            continue;
        }
        expect(parent && parent->objectName() == container->id(), QStringLiteral("%1 is not in its container").arg(model->id()));
        const bool inView = parent && static_cast<const QQuickItem*>(parent)->isVisible() && model->visible();
        switch (model->type()) {
        case ObjectType::Image:
            expect(item->property("source").toUrl() == QUrl(static_cast<const ImageElement*>(model)->image()),
                   QStringLiteral("%1 shows %2").arg(model->id(), item->property("source").toString()));
            expect(item->property("fillMode").toInt() == static_cast<const ImageElement*>(model)->fillMode(),
                   QStringLiteral("%1 fill mode").arg(model->id()));
            expect(item->isVisible() == inView, QStringLiteral("%1 visibility").arg(model->id()));
            break;
        // The item of an audio element stays hidden whatever the model says. The model's
        // visibility shows in playAudio instead, which must be true exactly when a drawn element
        // would be visible.
        case ObjectType::Audio:
            expect(!item->isVisible(), QStringLiteral("%1 is drawn").arg(model->id()));
            expect(item->property("playAudio").toBool() == inView, QStringLiteral("%1 playing").arg(model->id()));
            break;
        default:
            expect(item->isVisible() == inView, QStringLiteral("%1 visibility").arg(model->id()));
            break;
        }
    }

    // Counts what the tree should have produced. A box with an image, a text and an audio element
    // adds 4 to held, for itself and its elements, and 2 to heldParts, for the inner text and the
    // player.
    int held = 0;
    int heldParts = 0;
    for (const GenericElement* top : slide->elementList()) {
        const auto* box = qobject_cast<const ContainerElement*>(top);
        if (!box)
            continue;
        held += 1 + box->elementList().size();
        for (const GenericElement* element : box->elementList())
            heldParts += element->type() == ObjectType::Text || element->type() == ObjectType::Audio ? 1 : 0;
    }
    expect(shown == held, QStringLiteral("%1 items for %2 objects of the slide").arg(shown).arg(held));
    expect(parts == heldParts, QStringLiteral("%1 texts and players for %2 text and audio elements").arg(parts).arg(heldParts));
    expect(backgrounds == 1, QStringLiteral("%1 background pictures").arg(backgrounds));
    expect(gradients == 1, QStringLiteral("%1 gradients").arg(gradients));
    expect(root->isVisible() == slide->visible(), QStringLiteral("slide visibility"));
    // The root's colour is compared only for background type 0 with a colour string that parses;
    // otherwise it is left unchecked.
    if (slide->backgroundType() == 0 && QColor::isValidColor(slide->backGroundColor()))
        expect(root->property("color").value<QColor>() == QColor(slide->backGroundColor()), QStringLiteral("background colour"));
    return problems.join(QStringLiteral("; "));
}

} // namespace slideitemtree
