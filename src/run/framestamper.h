#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

class GenericObject;
class InfoLog;
class QQuickItem;
class QQuickWindow;

// What the frames of a run told, for the end-of-run report.
struct FrameFigures
{
    // Frames the window came late by: for each frame that showed an onset more than one
    // refresh after it was due, the whole refreshes it missed.
    int droppedFrames = 0;
    // The refresh interval the lateness was held to (ms).
    double refreshMs = 0;
};

// Stamps the effective times of a run at the frame that shows them. The run window's slide
// items are watched; when the scene graph synchronises a frame, the items whose visibility
// changed since the last frame are noted, and when that frame is swapped their records get
// the run clock read there. With vertical sync the swap returns at the refresh, so the stamp
// lies within one refresh of the light. An item shown and hidden between two frames was
// never on screen and is never stamped.
//
// watch() and reset() run on the GUI thread; the window's synchronisation and swap may run on
// its render thread, hence the lock. The swap only notes its clock reading as a value; the
// records, which the views and the log read on the GUI thread, are written there alone.
class FrameStamper : public QObject
{
    Q_OBJECT

public:
    // The run clock in ms, negative while no run presents.
    using Clock = std::function<qint64()>;

    explicit FrameStamper(QObject* parent = nullptr);
    ~FrameStamper() override;

    void setClock(Clock clock);

    // Watches the items of one slide document shown in its window (presentedItems: the slide,
    // its containers and media, sounds excepted) whose objects keep a record. Items that go
    // are dropped.
    void watchSlide(QQuickItem* root);
    // Forgets every item and note and starts counting frames from 0: a new run.
    void reset();

    // No visibility change is waiting for its frame, nor a swap's stamp for its record. Any
    // thread.
    bool settled() const;
    // After the run, on the GUI thread: writes the stamps not written yet and gives the run's
    // figures. (Marking what never reached the screen is the run control's, which knows every
    // run copy, shown by an item or not.)
    FrameFigures finish();

    // Frames swapped since the last reset.
    qint64 frames() const;

private:
    struct Watched
    {
        QQuickItem* item = nullptr;
        QQuickItem* root = nullptr;
        GenericObject* object = nullptr;
        bool synced = false; // visibility in the last synchronised frame
    };
    struct Change
    {
        // Taken while the GUI thread is blocked in the synchronisation, so the object is alive
        // then; a copy deleted before its stamp is written is skipped.
        QPointer<GenericObject> object;
        bool visible = false;
    };
    // A change as the frame that showed it was swapped: what the record is to get.
    struct Stamp
    {
        Change change;
        qint64 time = -1;
        qint64 frame = -1;
    };

    void attach(QQuickWindow* window);
    void dropRoot(QObject* root);
    // Render thread (or GUI thread without one), GUI thread blocked.
    void onBeforeSynchronizing();
    // Render thread (or GUI thread), right after the swap.
    void onFrameSwapped();
    // GUI thread: writes the stamps the swaps noted into their records.
    void writeStamps();

    Clock m_clock;
    mutable std::mutex m_lock;
    std::condition_variable m_swapped;
    QList<QPointer<QQuickWindow>> m_windows;
    std::vector<Watched> m_watched;
    std::vector<Change> m_pending;
    std::vector<Stamp> m_stamps;
    qint64 m_frames = 0;
    int m_droppedFrames = 0;
    double m_refreshMs = 1000.0 / 60.0;
};
