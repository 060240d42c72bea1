#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

class SessionContext;
class Slide;
class SlideCreator;
class TimelineImageProvider;

// The timeline of the project: its slides in running order (which it owns), the counts and
// the total shown under it, and the project's TR, which it keeps in the session context since
// slide durations are counted in it. Every change of the slides is announced through
// editSlidesChanged, which also recounts. GUI thread.
class Timeline : public QObject
{
    Q_OBJECT

public:
    // What the slide library knows of one of its slide files.
    struct LibraryEntry
    {
        QString name;
        QString thumbnailPath;
    };
    // The library entry of a slide file, none when the library does not hold it.
    using LibraryLookup = std::function<std::optional<LibraryEntry>(const QString& slideFile)>;

    Timeline(SessionContext* context, SlideCreator* slideCreator, TimelineImageProvider* images,
             QObject* parent = nullptr);
    ~Timeline() override;

    void setLibraryLookup(LibraryLookup lookup) { m_libraryLookup = std::move(lookup); }

    const QVariantList& slides() const { return m_slides; }
    int currTotalDuration() const { return m_currTotalDuration; }
    int currRestCount() const { return m_currRestCount; }
    int currImagesCount() const { return m_currImagesCount; }
    int currAudioCount() const { return m_currAudioCount; }
    int currTextCount() const { return m_currTextCount; }
    int currSlideCount() const { return m_currSlideCount; }
    int currElementsCount() const { return m_currElementsCount; }
    int currentProjectTRDuration() const;

    // The user's edits; each ends with editSlidesChanged and then edited.
    void addSlideToTimeLine(const QString& slideTemplate);
    void replaceSlide(int pos, const QString& slideTemplate);
    void moveSlide(int from, int to);
    void removeSlide(int pos);
    // Has every slide announce its duration again (the TR changed) and recounts.
    void refreshTimeline();

    // Appends a slide read from a project (taking it) and announces its code; the reader
    // announces the whole timeline once it is complete.
    void appendSlide(Slide* slide);
    // Deletes every slide and announces the empty timeline.
    void clear();
    // The same in two steps, for a caller that has more to empty in between.
    void deleteSlides();
    void announceSlides();
    // Debug line naming the media of slide whose files are gone.
    void reportMissingMedia(Slide* slide) const;

    void setCurrentProjectTRDuration(int currentProjectTRDuration);
    void setCurrTotalDuration(int currTotalDuration);
    void setCurrRestCount(int currRestCount);
    void setCurrImagesCount(int currImagesCount);
    void setCurrAudioCount(int currAudioCount);
    void setCurrTextCount(int currTextCount);
    void setCurrSlideCount(int currSlideCount);
    void setCurrElementsCount(int currElementsCount);
    // Recounts slides, rests, elements by kind and the total duration of editingSlides.
    void onEditSlideChanged(const QVariantList& editingSlides);

signals:
    void editSlidesChanged(QVariantList editingSlides);
    void currTotalDurationChanged(int currTotalDuration);
    void currRestCountChanged(int currRestCount);
    void currImagesCountChanged(int currImagesCount);
    void currAudioCountChanged(int currAudioCount);
    void currTextCountChanged(int currTextCount);
    void currSlideCountChanged(int currSlideCount);
    void currElementsCountChanged(int currElementsCount);
    void currentProjectTRDurationChanged(int currentProjectTRDuration);
    // The user changed the slides: the project needs saving.
    void edited();
    void failed(QString message);

private:
    // A new timeline slide from a library slide file, named "%1_%2" after its library entry
    // and given the entry's thumbnail; null when the file does not load.
    Slide* loadTimelineSlide(const QString& slideTemplate);

    SessionContext* m_context = nullptr;
    SlideCreator* m_slideCreator = nullptr;
    TimelineImageProvider* m_images = nullptr;
    LibraryLookup m_libraryLookup;
    QVariantList m_slides;
    int m_currTotalDuration = 0;
    int m_currRestCount = 0;
    int m_currImagesCount = 0;
    int m_currAudioCount = 0;
    int m_currTextCount = 0;
    int m_currSlideCount = 0;
    int m_currElementsCount = 0;
};
