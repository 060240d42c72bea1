#include "model/imageelement.h"
#include "model/infolog.h"
#include "run/framestamper.h"
#include "emissionthreads.h"
#include "testmain.h"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThread>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

// The run window's frame stamps, in a real window: the model object of a document item
// ("model" on the root, "element" on a media block) is what the item shows.
class TestFrameStamper : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void onsetIsTheSwapOfTheFrameThatShowedIt();
    void itemShownAndHiddenBetweenFramesIsNeverStamped();
    void lateFrameCountsAsDropped();
    void framesBeforeTheRunClockStampNothing();
    void recordsAreWrittenOnlyOnTheGuiThread();

private:
    // The window's frames from now on: the run clock read on each swap, as the stamper reads it.
    void recordSwaps();
    bool waitForFrames(int count);
    void planStart(ImageElement* image, qint64 global, qint64 local);

    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<ImageElement> m_slide;   // stands for the slide: the root's model
    std::unique_ptr<ImageElement> m_element; // the media block's element
    QQuickItem* m_root = nullptr;
    QQuickItem* m_block = nullptr;
    std::unique_ptr<FrameStamper> m_stamper;
    QElapsedTimer m_clock;
    std::atomic<qint64> m_clockOffset{0};
    std::mutex m_lock;
    std::vector<qint64> m_swaps;
    std::atomic<int> m_slowFrameMs{0};
};

void TestFrameStamper::initTestCase()
{
    // A render thread, as the run window gets with a capable driver: the swap then comes off
    // the GUI thread, where the views and the log read the records.
    qputenv("QSG_RENDER_LOOP", "threaded");
}

void TestFrameStamper::init()
{
    m_slide = std::make_unique<ImageElement>(nullptr, true);
    m_element = std::make_unique<ImageElement>(nullptr, true);
    m_engine = std::make_unique<QQmlEngine>();
    m_engine->rootContext()->setContextProperty(QStringLiteral("slideModel"), m_slide.get());
    m_engine->rootContext()->setContextProperty(QStringLiteral("imageModel"), m_element.get());
    QQmlComponent component(m_engine.get());
    component.setData("import QtQuick 2.12\n"
                      "Rectangle { width: 200; height: 200; color: 'red'\n"
                      "  property var model: slideModel; visible: model.visible\n"
                      "  Rectangle { objectName: 'block'; width: 50; height: 50; color: 'blue'\n"
                      "    property var element: imageModel; visible: element.visible } }",
                      QUrl());
    m_root = qobject_cast<QQuickItem*>(component.create());
    QVERIFY2(m_root, qPrintable(component.errorString()));
    m_block = m_root->findChild<QQuickItem*>(QStringLiteral("block"));
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(200, 200);
    m_root->setParentItem(m_window->contentItem());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    m_clock.start();
    m_clockOffset = 0;
    m_stamper = std::make_unique<FrameStamper>();
    m_stamper->setClock([this] { return m_clock.elapsed() - m_clockOffset.load(); });
    m_stamper->watchSlide(m_root);
    recordSwaps();
}

void TestFrameStamper::cleanup()
{
    m_stamper.reset();
    delete m_root;
    m_root = nullptr;
    m_window.reset();
    m_engine.reset();
    m_slide.reset();
    m_element.reset();
    m_swaps.clear();
    m_slowFrameMs = 0;
}

void TestFrameStamper::recordSwaps()
{
    connect(m_window.get(), &QQuickWindow::beforeRendering, this, [this] {
        if (const int ms = m_slowFrameMs.exchange(0))
            QThread::msleep(ulong(ms));
    }, Qt::DirectConnection);
    connect(m_window.get(), &QQuickWindow::frameSwapped, this, [this] {
        std::lock_guard<std::mutex> locker(m_lock);
        m_swaps.push_back(m_clock.elapsed() - m_clockOffset.load());
    }, Qt::DirectConnection);
}

bool TestFrameStamper::waitForFrames(int count)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 5000) {
        {
            std::lock_guard<std::mutex> locker(m_lock);
            if (int(m_swaps.size()) >= count)
                return true;
        }
        m_window->update();
        QTest::qWait(5);
    }
    return false;
}

void TestFrameStamper::planStart(ImageElement* image, qint64 global, qint64 local)
{
    image->updateTimes(local, global);
    image->setVisible(true);
}

void TestFrameStamper::onsetIsTheSwapOfTheFrameThatShowedIt()
{
    // The frame that shows the slide takes 80 ms to draw: the onset is its swap, not the
    // moment the item became visible.
    m_slowFrameMs = 80;
    const qint64 shownAt = m_clock.elapsed();
    planStart(m_slide.get(), shownAt, 0);
    InfoLog* record = m_slide->infoLog();
    QCOMPARE(record->effectiveStartTime(), qint64(-1));
    QTRY_VERIFY(record->effectiveStartTime() >= 0);

    const qint64 frame = record->effectiveStartFrame();
    QVERIFY(frame >= 1);
    qint64 swap = -1;
    {
        std::lock_guard<std::mutex> locker(m_lock);
        QVERIFY(frame <= qint64(m_swaps.size()));
        swap = m_swaps.at(size_t(frame - 1));
    }
    // The stamper reads the clock first on the same swap.
    QVERIFY2(swap - record->effectiveStartTime() >= 0 && swap - record->effectiveStartTime() <= 1,
             qPrintable(QStringLiteral("effective %1, swap %2").arg(record->effectiveStartTime()).arg(swap)));
    QVERIFY(record->effectiveStartTime() - shownAt >= 80);
    QCOMPARE(record->localEffectiveStartTime(), record->effectiveStartTime() - shownAt);
    QVERIFY(!record->neverShown());
    QVERIFY(!m_stamper->settled());

    // Hidden: the frame that shows it gone ends it.
    m_slide->updateTimes(500, shownAt + 500);
    m_slide->setVisible(false);
    QTRY_VERIFY(record->effectiveEndTime() >= record->effectiveStartTime());
    QVERIFY(m_stamper->settled());
}

void TestFrameStamper::itemShownAndHiddenBetweenFramesIsNeverStamped()
{
    planStart(m_slide.get(), 0, 0);
    QTRY_VERIFY(m_slide->infoLog()->effectiveStartTime() >= 0);
    std::size_t before = 0;
    {
        std::lock_guard<std::mutex> locker(m_lock);
        before = m_swaps.size();
    }
    // Due and gone again before the window drew its next frame.
    planStart(m_element.get(), 20, 20);
    m_element->setVisible(false);
    QVERIFY(waitForFrames(int(before) + 3));
    InfoLog* record = m_element->infoLog();
    QCOMPARE(record->startTime(), qint64(20));
    QCOMPARE(record->effectiveStartTime(), qint64(-1));
    QCOMPARE(record->effectiveStartFrame(), qint64(-1));
    QVERIFY(m_stamper->settled() == false); // the slide still shows
}

void TestFrameStamper::lateFrameCountsAsDropped()
{
    // Due 100 ms before the frame that showed it: six refreshes late at 60 Hz.
    QTest::qWait(120);
    planStart(m_slide.get(), m_clock.elapsed() - 100, 0);
    QTRY_VERIFY(m_slide->infoLog()->effectiveStartTime() >= 0);
    const FrameFigures figures = m_stamper->finish();
    QVERIFY2(figures.droppedFrames >= 5, qPrintable(QString::number(figures.droppedFrames)));
    QVERIFY(figures.refreshMs > 0);

    m_stamper->reset();
    QCOMPARE(m_stamper->finish().droppedFrames, 0);
    QCOMPARE(m_stamper->frames(), qint64(0));
}

void TestFrameStamper::framesBeforeTheRunClockStampNothing()
{
    // No run presents yet: whatever shows before the first slide is not the run.
    m_clockOffset = m_clock.elapsed() + 100000;
    planStart(m_slide.get(), 0, 0);
    QVERIFY(waitForFrames(3));
    QCOMPARE(m_slide->infoLog()->effectiveStartTime(), qint64(-1));
    QCOMPARE(m_stamper->frames(), qint64(0));
}

void TestFrameStamper::recordsAreWrittenOnlyOnTheGuiThread()
{
    std::atomic<int> swapsElsewhere{0};
    connect(m_window.get(), &QQuickWindow::frameSwapped, this, [&swapsElsewhere] {
        if (QThread::currentThread() != qApp->thread())
            ++swapsElsewhere;
    }, Qt::DirectConnection);
    vorelian_test::EmissionThreads threads;
    for (ImageElement* image : {m_slide.get(), m_element.get()}) {
        InfoLog* record = image->infoLog();
        threads.watch(record, &InfoLog::effectiveStartTimeChanged, this);
        threads.watch(record, &InfoLog::effectiveEndTimeChanged, this);
        threads.watch(record, &InfoLog::effectiveStartFrameChanged, this);
    }
    planStart(m_slide.get(), m_clock.elapsed(), 0);
    planStart(m_element.get(), m_clock.elapsed(), 0);
    QTRY_VERIFY(m_element->infoLog()->effectiveStartTime() >= 0);
    m_element->setVisible(false);
    m_slide->setVisible(false);
    QTRY_VERIFY(m_slide->infoLog()->effectiveEndTime() >= 0 && m_element->infoLog()->effectiveEndTime() >= 0);
    QTRY_VERIFY(m_stamper->settled());

    QVERIFY(swapsElsewhere.load() > 0);
    QVERIFY(threads.heard.load() >= 6);
    QCOMPARE(threads.elsewhere.load(), 0);
}

VORELIAN_TEST_MAIN(TestFrameStamper)

#include "tst_framestamper.moc"
