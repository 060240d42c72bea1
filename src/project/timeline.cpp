/*
 * Holds the slides of the project as a flat list model and owns them. Every insertion goes through
 * insertSlide(), which hooks up the slide and tells the views; edits then emit
 * editSlidesChanged(), which makes onEditSlideChanged() recount the totals before other listeners
 * run, and edited() last. Loading a project uses appendSlide() and announceSlides() instead, which
 * do not emit edited(). A slide is taken out of m_slides and its row closed before it is deleted,
 * so that the model does not hand out a dead pointer.
 */
#include "project/timeline.h"

#include "model/containerelement.h"
#include "model/objecttype.h"
#include "model/slide.h"
#include "project/slidemedia.h"
#include "slides/slidecreator.h"
#include "slides/timelineimageprovider.h"
#include "util/filenames.h"
#include "util/sessioncontext.h"
#include "util/logcategories.h"

#include <QDebug>
#include <QQmlEngine>

#include <limits>
#include <utility>

namespace {

// Null when the variant holds no object or one that is not a Slide.
Slide* slideOf(const QVariant& v)
{
    return qobject_cast<Slide*>(v.value<QObject*>());
}

} // namespace

Timeline::Timeline(SessionContext* context, SlideCreator* slideCreator, TimelineImageProvider* images, QObject* parent)
    : QAbstractListModel(parent)
    , m_context(context)
    , m_slideCreator(slideCreator)
    , m_images(images)
{
    // First, so that the counts are current when others hear of the change.
    connect(this, &Timeline::editSlidesChanged, this, &Timeline::onEditSlideChanged);
}

Timeline::~Timeline()
{
    // No view is told: they go before the parts.
    const QVariantList slides = std::exchange(m_slides, {});
    // The member list is already empty here, so whatever reacts to a dying slide finds no slides
    // in the timeline.
    for (const QVariant& v : slides)
        delete slideOf(v);
}

int Timeline::currentProjectTRDuration() const
{
    return m_context->trDuration();
}

int Timeline::rowCount(const QModelIndex& parent) const
{
    // A flat list: just the invisible root has rows, and a row has no children.
    return parent.isValid() ? 0 : m_slides.size();
}

QVariant Timeline::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const int row = index.row();
    // A position outside the list counts as no stimulus, so the first row has none before it and
    // the last none after it.
    auto stimulusAt = [this](int pos) {
        const Slide* slide = pos >= 0 && pos < m_slides.size() ? slideOf(m_slides.at(pos)) : nullptr;
        return slide && slide->stimulus();
    };
    switch (role) {
    case Qt::DisplayRole:
        if (const Slide* slide = slideOf(m_slides.at(row)))
            return slide->name();
        return QVariant();
    case SlideRole:
        return m_slides.at(row);
    case StimulusBeforeRole:
        return stimulusAt(row - 1);
    case StimulusAfterRole:
        return stimulusAt(row + 1);
    default:
        return QVariant();
    }
}

QHash<int, QByteArray> Timeline::roleNames() const
{
    return {
        {Qt::DisplayRole, "display"},
        {SlideRole, "slide"},
        {StimulusBeforeRole, "stimulusBefore"},
        {StimulusAfterRole, "stimulusAfter"},
    };
}

QObject* Timeline::slideAt(int pos) const
{
    return pos >= 0 && pos < m_slides.size() ? slideOf(m_slides.at(pos)) : nullptr;
}

// Announces the rows around pos, whose before and after roles depend on it. In a list of five, pos
// 2 covers rows 1 to 3 and pos 0 covers rows 0 and 1. In an empty list last is -1 and nothing is
// sent, so callers may pass a position just outside the list.
void Timeline::neighboursChanged(int pos)
{
    const int first = qMax(0, pos - 1);
    const int last = qMin(m_slides.size() - 1, pos + 1);
    if (first <= last)
        emit dataChanged(index(first), index(last), {StimulusBeforeRole, StimulusAfterRole});
}

// The caller must pass a pos from 0 to the current count; it is not checked here. Neither
// editSlidesChanged() nor edited() is emitted, which leaves callers free to group several
// insertions.
void Timeline::insertSlide(int pos, Slide* slide)
{
    // The timeline owns it: handed to a script (slideAt), a slide without parent would be
    // taken for the script's own and collected while still listed here.
    QQmlEngine::setObjectOwnership(slide, QQmlEngine::CppOwnership);
    beginInsertRows(QModelIndex(), pos, pos);
    m_slides.insert(pos, QVariant::fromValue(slide));
    endInsertRows();
    // The row is looked up when the signal arrives, because a position stored now would be wrong
    // after a move or removal. The connection ends with the slide.
    connect(slide, &Slide::stimulusChanged, this, [this, slide] {
        neighboursChanged(m_slides.indexOf(QVariant::fromValue(slide)));
    });
    neighboursChanged(pos);
    emit countChanged(m_slides.size());
}

// Returns a slide that is not in the list yet, so the caller has to insert it or delete it. On
// failure it emits failed() and returns null, with the timeline untouched.
Slide* Timeline::loadTimelineSlide(const QString& slideTemplate)
{
    Slide* slide = m_slideCreator->loadSlideFile(slideTemplate);
    if (!slide) {
        emit failed(QStringLiteral("Cannot open the slide file %1.").arg(localPathOf(slideTemplate)));
        return nullptr;
    }
    // The lookup is optional, and a template it does not know keeps the names from its file.
    if (const std::optional<LibraryEntry> entry = m_libraryLookup ? m_libraryLookup(slideTemplate) : std::nullopt) {
        // The random suffix tells apart slides made from one library entry. The name is set before
        // the picture is added, since the picture is stored under it.
        slide->setName(QStringLiteral("%1_%2").arg(entry->name).arg(qrand()));
        slide->setOriginalFileName(entry->name);
        m_images->addFromFile(slide->name(), entry->thumbnailPath);
    }
    reportMissingMedia(slide);
    return slide;
}

// Missing media are just logged; the slide is used all the same.
void Timeline::reportMissingMedia(Slide* slide) const
{
    const QStringList missing = missingSlideMedia(*slide, m_context->folders().imagesArchive);
    if (!missing.isEmpty())
        qCDebug(logProject).noquote() << QStringLiteral("The following media are missing ") + missing.join(QStringLiteral(", "));
}

void Timeline::addSlideToTimeLine(const QString& slideTemplate)
{
    Slide* slide = loadTimelineSlide(slideTemplate);
    if (!slide)
        return;
    insertSlide(m_slides.size(), slide);
    // Sent after the row is in place, so the recount and other listeners see the finished list.
    emit editSlidesChanged(m_slides);
    emit edited();
}

void Timeline::replaceSlide(int pos, const QString& slideTemplate)
{
    if (pos < 0 || pos >= m_slides.size()) {
        qCDebug(logProject) << "REPLACE SLIDE: no slide at" << pos;
        return;
    }
    // Loaded before anything is removed, so a template that cannot be opened leaves the old slide
    // where it was.
    Slide* slide = loadTimelineSlide(slideTemplate);
    if (!slide)
        return;
    // An editor working on the old slide holds it through a guard. The row goes with its
    // slide, so that no view is left with a block of a deleted slide.
    beginRemoveRows(QModelIndex(), pos, pos);
    // Out of the list first, deleted after endRemoveRows(): views may still ask for data while the
    // row is being removed.
    Slide* old = slideOf(m_slides.takeAt(pos));
    endRemoveRows();
    delete old;
    insertSlide(pos, slide);
    emit editSlidesChanged(m_slides);
    emit edited();
}

void Timeline::moveSlide(int from, int to)
{
    qCDebug(logProject).nospace() << "MOVE FROM " << from << " TO " << to;
    if (from == to)
        return;
    if (from < 0 || from >= m_slides.size() || to < 0 || to >= m_slides.size())
        return;
    // Qt wants the row in front of which the slide lands, counted before the move. Moving 1 to 3
    // therefore passes 4, while moving 3 to 1 passes 1. QList::move() takes the final index
    // instead.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    m_slides.move(from, to);
    endMoveRows();
    // Just the slides next to the two ends get new neighbours; those further inside the moved
    // range keep theirs.
    neighboursChanged(from);
    neighboursChanged(to);
    emit editSlidesChanged(m_slides);
    emit edited();
}

void Timeline::removeSlide(int pos)
{
    if (pos < 0 || pos >= m_slides.size()) {
        qCDebug(logProject) << "REMOVE SLIDE: no slide at" << pos;
        return;
    }
    beginRemoveRows(QModelIndex(), pos, pos);
    Slide* slide = slideOf(m_slides.takeAt(pos));
    endRemoveRows();
    delete slide;
    // The slides on both sides of the gap now adjoin. After removing row 2 of five, the two calls
    // cover rows 0 to 2 and 1 to 3.
    neighboursChanged(pos - 1);
    neighboursChanged(pos);
    emit countChanged(m_slides.size());
    emit editSlidesChanged(m_slides);
    emit edited();
}

void Timeline::refreshTimeline()
{
    // The TR is held in the context, not in the slides, so each slide's duration is announced from
    // here. The totals are then recounted directly, without editSlidesChanged(), because the list
    // itself is the same.
    for (const QVariant& v : qAsConst(m_slides)) {
        if (Slide* slide = slideOf(v))
            emit slide->durationChanged();
    }
    onEditSlideChanged(m_slides);
}

// For filling the timeline slide by slide: the totals stay as they were until announceSlides() is
// called after the last one.
void Timeline::appendSlide(Slide* slide)
{
    insertSlide(m_slides.size(), slide);
}

void Timeline::clear()
{
    deleteSlides();
    // Sent even when the timeline was already empty, so the totals are recounted in that case too.
    announceSlides();
}

void Timeline::announceSlides()
{
    emit editSlidesChanged(m_slides);
}

void Timeline::deleteSlides()
{
    if (m_slides.isEmpty())
        return;
    beginRemoveRows(QModelIndex(), 0, m_slides.size() - 1);
    // The list is copied and emptied while the rows are being removed, and the slides are deleted
    // once the views have let go of them.
    const QVariantList slides = m_slides;
    m_slides.clear();
    endRemoveRows();
    for (const QVariant& v : slides)
        delete slideOf(v);
    emit countChanged(0);
}

void Timeline::setCurrentProjectTRDuration(int value)
{
    if (m_context->trDuration() == value)
        return;
    // Stored before the refresh, so whatever reacts to the duration signals already reads the new
    // TR.
    m_context->setTrDuration(value);
    refreshTimeline();
    emit currentProjectTRDurationChanged(value);
}

// The variant for a change made by the user: it adds edited(), which setCurrentProjectTRDuration()
// leaves out. An unchanged value emits nothing.
void Timeline::editCurrentProjectTRDuration(int value)
{
    if (m_context->trDuration() == value)
        return;
    setCurrentProjectTRDuration(value);
    emit edited();
}

void Timeline::onEditSlideChanged(const QVariantList& editingSlides)
{
    int rest = 0;
    int images = 0;
    int audio = 0;
    int texts = 0;
    // Summed in 64 bits; the total shown stays within an int.
    qint64 total = 0;
    // Containers and other types fall to the default and are not counted themselves. A container
    // with two pictures and a text adds 2 images and 1 text, so 3 elements.
    auto count = [&](const GenericElement* element) {
        switch (element->type()) {
        case ObjectType::Image:
            ++images;
            break;
        case ObjectType::Audio:
            ++audio;
            break;
        case ObjectType::Text:
            ++texts;
            break;
        default:
            break;
        }
    };
    for (const QVariant& v : qAsConst(editingSlides)) {
        Slide* slide = slideOf(v);
        if (!slide)
            continue;
        if (!slide->stimulus())
            ++rest;
        for (const GenericElement* element : slide->elementList()) {
            count(element);
            // Looks one level deep: a container inside a container is not opened.
            if (const auto* container = qobject_cast<const ContainerElement*>(element)) {
                for (const GenericElement* inner : container->elementList())
                    count(inner);
            }
        }
        total += slide->duration();
    }
    setCurrRestCount(rest);
    setCurrImagesCount(images);
    setCurrAudioCount(audio);
    setCurrTextCount(texts);
    setCurrElementsCount(images + audio + texts);
    // A sum beyond the range of int is held at its limit instead of wrapping: 3000000000 becomes
    // 2147483647.
    setCurrTotalDuration(int(qBound<qint64>(std::numeric_limits<int>::min(), total, std::numeric_limits<int>::max())));
    setCurrSlideCount(editingSlides.size());
}

void Timeline::setCurrTotalDuration(int value)
{
    // Announced on every call: the total is recounted whenever the timeline changes.
    m_currTotalDuration = value;
    emit currTotalDurationChanged(m_currTotalDuration);
}

void Timeline::setCurrRestCount(int value)
{
    // This and the other count setters emit just on a real change, so bindings are not run again
    // at every recount.
    if (m_currRestCount == value)
        return;
    m_currRestCount = value;
    emit currRestCountChanged(m_currRestCount);
}

void Timeline::setCurrImagesCount(int value)
{
    if (m_currImagesCount == value)
        return;
    m_currImagesCount = value;
    emit currImagesCountChanged(m_currImagesCount);
}

void Timeline::setCurrAudioCount(int value)
{
    if (m_currAudioCount == value)
        return;
    m_currAudioCount = value;
    emit currAudioCountChanged(m_currAudioCount);
}

void Timeline::setCurrTextCount(int value)
{
    if (m_currTextCount == value)
        return;
    m_currTextCount = value;
    emit currTextCountChanged(m_currTextCount);
}

void Timeline::setCurrSlideCount(int value)
{
    if (m_currSlideCount == value)
        return;
    m_currSlideCount = value;
    emit currSlideCountChanged(m_currSlideCount);
}

void Timeline::setCurrElementsCount(int value)
{
    if (m_currElementsCount == value)
        return;
    m_currElementsCount = value;
    emit currElementsCountChanged(m_currElementsCount);
}
