#include "testmain.h"
#include "testsession.h"

#include "model/containerelement.h"
#include "model/slide.h"

#include <QLoggingCategory>
#include <atomic>
#include <thread>

// A run copy ticked by an engine thread while the GUI thread reads it and writes the
// effective stamps, as during a presentation. Meant for ThreadSanitizer builds too.
class TestRunThreads : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void tickFromEngineThread();

private:
    TestSession m_session;
};

void TestRunThreads::initTestCase()
{
    m_session.context().setTrDuration(1000);
    // The stamps trace every change; keep the run's output short.
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
}

void TestRunThreads::cleanupTestCase()
{
    QLoggingCategory::setFilterRules(QString());
}

void TestRunThreads::tickFromEngineThread()
{
    Slide editing;
    editing.setTrCount(2);
    QObject* images = editing.addImage("a.png", "a", "a.png", "a", 0, 0);
    editing.addImage("b.png", "b", "b.png", "b", 0, 0, qobject_cast<ContainerElement*>(images));
    auto* sound = qobject_cast<ContainerElement*>(editing.addAudio("s.mp3", "s", "s.mp3", "s", 0, 0));
    sound->setDuration(1000);

    Slide slide(editing, true);
    QList<GenericElement*> media;
    for (GenericElement* container : slide.elementList())
        media << qobject_cast<ContainerElement*>(container)->elementList();
    QCOMPARE(media.count(), 3);

    std::atomic<bool> done{false};
    // The engine starts ticking once the reader is reading: a quick engine could otherwise end
    // its 2000 ticks before the reader's first look.
    std::atomic<bool> reading{false};
    // A plain thread: its join is a synchronisation ThreadSanitizer can see.
    std::thread engine([&] {
        while (!reading.load())
            std::this_thread::yield();
        slide.updateRuntime(0, 500);
        slide.setRunning(true);
        slide.setVisible(true);
        for (qint64 local = 1; local <= 2000; ++local)
            slide.updateRuntime(local, local + 500);
        slide.setRunning(false);
        slide.setVisible(false);
        done.store(true);
    });

    // Checks inside the loop only record a failure: returning early would leave the thread
    // running. A record's three times are separate values, so only each on its own is checked.
    qint64 lastProgress = 0;
    int reads = 0;
    bool consistent = true;
    while (!done.load()) {
        const qint64 progress = slide.runningProgress();
        consistent &= progress >= lastProgress || progress == 0;
        lastProgress = progress;
        consistent &= slide.currentMsec() <= 2000;
        consistent &= slide.duration() == 2000;
        for (GenericElement* container : slide.elementList())
            consistent &= container->localTime() <= 2000;
        for (GenericElement* element : media) {
            // What the presenting QML item does when it follows visible.
            element->setEffectiveVisible(element->visible());
            const InfoLog* record = element->infoLog();
            consistent &= record->startTime() <= 2500 && record->endTime() <= 2500;
        }
        ++reads;
        reading.store(true);
    }
    engine.join();
    QVERIFY(consistent);
    QVERIFY(reads > 0);

    QVERIFY(!slide.visible());
    QCOMPARE(slide.currentMsec(), 2000);
    const InfoLog* record = slide.infoLog();
    QCOMPARE(record->startTime(), qint64(500));
    QCOMPARE(record->endTime(), qint64(2500));
    QCOMPARE(record->deltaTime(), qint64(2000));
    // Image a: 0..1000; image b: 1000..2000; sound: 0..1000 (its container closes at 1000).
    QCOMPARE(media.at(0)->infoLog()->startTime(), qint64(500));
    QCOMPARE(media.at(0)->infoLog()->endTime(), qint64(1501));
    QCOMPARE(media.at(1)->infoLog()->startTime(), qint64(1500));
    QCOMPARE(media.at(1)->infoLog()->endTime(), qint64(2500));
    QCOMPARE(media.at(2)->infoLog()->startTime(), qint64(500));
}

VORELIAN_TEST_MAIN(TestRunThreads)
#include "tst_runthreads.moc"
