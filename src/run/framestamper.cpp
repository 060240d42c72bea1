#include "run/framestamper.h"

#include "model/genericobject.h"
#include "model/infolog.h"
#include "run/slideitems.h"
#include "util/handoff.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QThread>

#include <algorithm>
#include <cmath>

FrameStamper::FrameStamper(QObject* parent)
    : QObject(parent)
{
}

FrameStamper::~FrameStamper()
{
    // The render thread must not call into a stamper that is gone.
    for (const QPointer<QQuickWindow>& window : qAsConst(m_windows)) {
        if (window)
            disconnect(window, nullptr, this, nullptr);
    }
}

void FrameStamper::setClock(Clock clock)
{
    std::lock_guard<std::mutex> locker(m_lock);
    m_clock = std::move(clock);
}

void FrameStamper::attach(QQuickWindow* window)
{
    for (const QPointer<QQuickWindow>& known : qAsConst(m_windows)) {
        if (known == window)
            return;
    }
    m_windows.append(window);
    // Direct: both may come on the render thread, and the clock must be read right there.
    connect(window, &QQuickWindow::beforeSynchronizing, this, &FrameStamper::onBeforeSynchronizing,
            Qt::DirectConnection);
    connect(window, &QQuickWindow::frameSwapped, this, &FrameStamper::onFrameSwapped, Qt::DirectConnection);
    if (QScreen* screen = window->screen()) {
        if (screen->refreshRate() > 1) {
            std::lock_guard<std::mutex> locker(m_lock);
            m_refreshMs = 1000.0 / screen->refreshRate();
        }
    }
}

void FrameStamper::watchSlide(QQuickItem* root)
{
    if (!root || !root->window())
        return;
    attach(root->window());
    std::vector<Watched> watched;
    for (const PresentedItem& presented : presentedItems(root)) {
        // Only what keeps a record is stamped.
        if (presented.object->infoLog())
            watched.push_back({presented.item, root, presented.object, presented.item->isVisible()});
    }
    connect(root, &QObject::destroyed, this, &FrameStamper::dropRoot, Qt::UniqueConnection);
    std::lock_guard<std::mutex> locker(m_lock);
    m_watched.insert(m_watched.end(), watched.begin(), watched.end());
}

void FrameStamper::dropRoot(QObject* root)
{
    std::lock_guard<std::mutex> locker(m_lock);
    m_watched.erase(std::remove_if(m_watched.begin(), m_watched.end(),
                                   [root](const Watched& w) { return w.root == root; }),
                    m_watched.end());
}

void FrameStamper::reset()
{
    std::lock_guard<std::mutex> locker(m_lock);
    for (const Watched& w : m_watched)
        disconnect(w.root, &QObject::destroyed, this, &FrameStamper::dropRoot);
    m_watched.clear();
    m_pending.clear();
    m_stamps.clear();
    m_frames = 0;
    m_droppedFrames = 0;
}

void FrameStamper::onBeforeSynchronizing()
{
    std::lock_guard<std::mutex> locker(m_lock);
    for (Watched& w : m_watched) {
        const bool visible = w.item->isVisible();
        if (visible == w.synced)
            continue;
        w.synced = visible;
        // A change that a later one undoes before any frame shows it never reached the screen.
        auto earlier = std::find_if(m_pending.begin(), m_pending.end(),
                                    [&w](const Change& c) { return c.object == w.object; });
        if (earlier != m_pending.end())
            m_pending.erase(earlier);
        else
            m_pending.push_back({w.object, visible});
    }
}

void FrameStamper::onFrameSwapped()
{
    bool written = false;
    {
        std::lock_guard<std::mutex> locker(m_lock);
        const qint64 now = m_clock ? m_clock() : -1;
        if (now < 0) {
            // Frames before the first slide (or after the run) show nothing of it.
            m_pending.clear();
            return;
        }
        ++m_frames;
        written = !m_pending.empty();
        for (Change& change : m_pending)
            m_stamps.push_back({std::move(change), now, m_frames});
        m_pending.clear();
        m_swapped.notify_all();
    }
    if (!written)
        return;
    if (QThread::currentThread() == thread())
        writeStamps();
    else
        postToThreadOf(this, [this] { writeStamps(); });
}

void FrameStamper::writeStamps()
{
    std::vector<Stamp> stamps;
    double refreshMs = 0;
    {
        std::lock_guard<std::mutex> locker(m_lock);
        stamps.swap(m_stamps);
        refreshMs = m_refreshMs;
    }
    if (stamps.empty())
        return;
    // Per swap: the latest onset it showed, against its plan.
    qint64 lateness = 0;
    qint64 frame = stamps.front().frame;
    int dropped = 0;
    auto closeFrame = [&] {
        // One refresh after the switch is the soonest a frame can show it; each whole refresh
        // more is a frame the window missed.
        if (lateness > refreshMs)
            dropped += int(std::floor(double(lateness) / refreshMs));
        lateness = 0;
    };
    for (const Stamp& stamp : stamps) {
        if (stamp.frame != frame) {
            closeFrame();
            frame = stamp.frame;
        }
        InfoLog* record = stamp.change.object ? stamp.change.object->infoLog() : nullptr;
        if (!record)
            continue;
        if (stamp.change.visible) {
            // Shown again after an end (a repeated element) starts anew; otherwise the first
            // frame that showed it stays.
            if (record->effectiveStartTime() >= 0 && record->effectiveEndTime() < 0)
                continue;
            record->setEffectiveStartTime(stamp.time);
            record->setLocalEffectiveStartTime(record->localTimeAt(stamp.time));
            record->setEffectiveStartFrame(stamp.frame);
            record->setNeverShown(false);
            if (record->startTime() >= 0)
                lateness = std::max(lateness, stamp.time - record->startTime());
        } else if (record->effectiveStartTime() >= 0) {
            record->setEffectiveEndTime(stamp.time);
            record->setLocalEffectiveEndTime(record->localTimeAt(stamp.time));
        }
    }
    closeFrame();
    std::lock_guard<std::mutex> locker(m_lock);
    m_droppedFrames += dropped;
}

bool FrameStamper::settled() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    if (!m_pending.empty() || !m_stamps.empty())
        return false;
    // At the end of a run everything is hidden: settled once the screen shows that too.
    return std::none_of(m_watched.begin(), m_watched.end(), [](const Watched& w) { return w.synced; });
}

FrameFigures FrameStamper::finish()
{
    writeStamps();
    std::lock_guard<std::mutex> locker(m_lock);
    FrameFigures figures;
    figures.droppedFrames = m_droppedFrames;
    figures.refreshMs = m_refreshMs;
    return figures;
}

qint64 FrameStamper::frames() const
{
    std::lock_guard<std::mutex> locker(m_lock);
    return m_frames;
}

#include "moc_framestamper.cpp"
