#pragma once

#include <QAbstractListModel>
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
// slide durations are counted in it. A list model whose rows are the slides, changed row by row
// so that a view makes only the block that changed; every change of the slides is also
// announced through editSlidesChanged, which recounts. GUI thread.
class Timeline : public QAbstractListModel
{
    Q_OBJECT

    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int currTotalDuration READ currTotalDuration NOTIFY currTotalDurationChanged)
    Q_PROPERTY(int currRestCount READ currRestCount NOTIFY currRestCountChanged)
    Q_PROPERTY(int currImagesCount READ currImagesCount NOTIFY currImagesCountChanged)
    Q_PROPERTY(int currAudioCount READ currAudioCount NOTIFY currAudioCountChanged)
    Q_PROPERTY(int currTextCount READ currTextCount NOTIFY currTextCountChanged)
    Q_PROPERTY(int currSlideCount READ currSlideCount NOTIFY currSlideCountChanged)
    Q_PROPERTY(int currElementsCount READ currElementsCount NOTIFY currElementsCountChanged)
    Q_PROPERTY(int currentProjectTRDuration READ currentProjectTRDuration NOTIFY currentProjectTRDurationChanged)

public:
    enum Role {
        // The Slide of the row.
        SlideRole = Qt::UserRole + 1,
        // Whether the neighbouring slides are stimuli (false where there is none): a block
        // draws its line bending towards theirs.
        StimulusBeforeRole,
        StimulusAfterRole,
    };
    Q_ENUM(Role)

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

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QVariantList& slides() const { return m_slides; }
    int count() const { return m_slides.size(); }
    // The slide at pos, null outside the timeline.
    Q_INVOKABLE QObject* slideAt(int pos) const;
    int currTotalDuration() const { return m_currTotalDuration; }
    int currRestCount() const { return m_currRestCount; }
    int currImagesCount() const { return m_currImagesCount; }
    int currAudioCount() const { return m_currAudioCount; }
    int currTextCount() const { return m_currTextCount; }
    int currSlideCount() const { return m_currSlideCount; }
    int currElementsCount() const { return m_currElementsCount; }
    int currentProjectTRDuration() const;

    // The user's edits; each ends with editSlidesChanged and then edited.
    Q_INVOKABLE void addSlideToTimeLine(const QString& slideTemplate);
    Q_INVOKABLE void replaceSlide(int pos, const QString& slideTemplate);
    Q_INVOKABLE void moveSlide(int from, int to);
    Q_INVOKABLE void removeSlide(int pos);
    // Has every slide announce its duration again (the TR changed) and recounts.
    Q_INVOKABLE void refreshTimeline();
    // The user's change of the project's TR: a change the project must save (edited).
    Q_INVOKABLE void editCurrentProjectTRDuration(int currentProjectTRDuration);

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
    void countChanged(int count);
    // The user changed the slides: the project needs saving.
    void edited();
    void failed(QString message);

private:
    // A new timeline slide from a library slide file, named "%1_%2" after its library entry
    // and given the entry's thumbnail; null when the file does not load.
    Slide* loadTimelineSlide(const QString& slideTemplate);
    // Inserts slide at pos as a new row, watching its stimulus for the neighbours' rows.
    void insertSlide(int pos, Slide* slide);
    // Tells the rows around pos (and pos itself) that their neighbours changed.
    void neighboursChanged(int pos);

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
