#include "app/applicationcore.h"
#include "model/archiveimage.h"
#include "model/containerelement.h"
#include "messagecapture.h"
#include "project/projecttestutil.h"
#include "testmain.h"
#include "slides/timelineimageprovider.h"

#include <QPointer>
#include <QRegularExpression>

#include <limits>

using namespace project_test;

class TestTimeline : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void sameLibrarySlideTwiceGivesIndependentSlides();
    void missingMediaNamedOnlyWhenThereAreAny();
    void unloadableFileChangesNothing();
    void moveToSameIndexOnlyLogs();
    void moveReordersAndMarksUnsaved();
    void positionsOutsideTimelineRefused_data();
    void positionsOutsideTimelineRefused();
    void replaceKeepsPositionWithoutAddedSlide();
    void removingLastSlideMarksSaved();
    void totalFollowsTr();
    void longSlidesDoNotOverflow();
    void elementsCountedByKind();
    void restSlidesCountedByStimulus();
    void editedTimelineSlideWrittenBack();
    void clearDeletesSharedArchiveItemOnce();

private:
    QString path(const QString& libraryName) const;
    ApplicationCore* m_core = nullptr;
};

void TestTimeline::missingMediaNamedOnlyWhenThereAreAny()
{
    const QString line = QStringLiteral("The following media are missing");
    vorelian_test::MessageCapture messages;
    m_core->addSlideToTimeLine(path("alpha"));
    QCOMPARE(messages.containing(line), QStringList());
    // None of the mixed slide's media is in the archive.
    m_core->addSlideToTimeLine(path("mixed"));
    const QStringList lines = messages.containing(line);
    QCOMPARE(lines.size(), 1);
    for (const char* name : {"a.jpg", "b.jpg", "t.txt", "s.wav"})
        QVERIFY2(lines.first().contains(QLatin1String(name)), qPrintable(lines.first()));
}

QString TestTimeline::path(const QString& libraryName) const
{
    TemplateSlide* entry = libraryEntry(m_core, libraryName);
    return entry ? entry->sourcePath() : QString();
}

void TestTimeline::initTestCase()
{
    m_core = ApplicationCore::instance();
    QVERIFY(m_core->waitForInitialisation());
    m_core->preferences()->setDefaultDuration(2000);

    storeLibrarySlide(m_core, "alpha", QScopedPointer<Slide>(plainSlide(2)).data(), Qt::red);
    storeLibrarySlide(m_core, "beta", QScopedPointer<Slide>(plainSlide(3)).data(), Qt::green);
    storeLibrarySlide(m_core, "gamma", QScopedPointer<Slide>(plainSlide(5, false)).data(), Qt::blue);

    // Containers hold one kind each: two images in one, a text and an audio in others.
    Slide* mixed = plainSlide(1);
    auto* images = qobject_cast<ContainerElement*>(
        mixed->addImage("file:///a.jpg", QString(64, 'a') + ".jpg", "a.jpg", QString(32, 'a'), 0, 0));
    mixed->addImage("file:///b.jpg", QString(32, 'b') + ".jpg", "b.jpg", QString(32, 'b'), 0, 0, images);
    mixed->addText("file:///t.txt", QString(32, 'c') + ".txt", "t.txt", QString(32, 'c'), 400, 0);
    mixed->addAudio("file:///s.wav", QString(32, 'd') + ".wav", "s.wav", QString(32, 'd'), 0, 400);
    storeLibrarySlide(m_core, "mixed", mixed, Qt::white);
    delete mixed;
}

void TestTimeline::init()
{
    m_core = restartCore();
    QVERIFY(libraryEntry(m_core, "alpha"));
    QCOMPARE(m_core->currentProjectTRDuration(), 2000);
}

void TestTimeline::cleanupTestCase()
{
    delete ApplicationCore::instance();
}

void TestTimeline::sameLibrarySlideTwiceGivesIndependentSlides()
{
    m_core->addSlideToTimeLine(path("alpha"));
    m_core->addSlideToTimeLine(path("alpha"));

    const QList<Slide*> slides = timeline(m_core);
    QCOMPARE(slides.size(), 2);
    QVERIFY(slides.at(0) && slides.at(1) && slides.at(0) != slides.at(1));
    const QRegularExpression named("^alpha_\\d+$");
    for (Slide* s : slides) {
        QVERIFY2(named.match(s->name()).hasMatch(), qPrintable(s->name()));
        QCOMPARE(s->originalFileName(), QStringLiteral("alpha"));
        QCOMPARE(s->templateSlide(), false);
        // The library thumbnail (red) is registered under the slide's own name.
        const QImage thumbnail = m_core->timelineImageProvider()->thumbnailImage(s->name());
        QCOMPARE(thumbnail.size(), QSize(30, 17));
        QVERIFY(qRed(thumbnail.pixel(5, 5)) > 200);
    }
    QCOMPARE(m_core->project()->projectSaved(), false);
    QCOMPARE(m_core->currSlideCount(), 2);

    slides.at(0)->setTrCount(7);
    QCOMPARE(slides.at(1)->trCount(), 2);
    QVERIFY(slides.at(0)->elementList().isEmpty());
}

void TestTimeline::unloadableFileChangesNothing()
{
    QSignalSpy changed(m_core, &ApplicationCore::editSlidesChanged);
    QSignalSpy failed(m_core, &ApplicationCore::operationFailed);
    m_core->addSlideToTimeLine(m_core->preferences()->slideTemplatesPath() + "/missing.vql");
    m_core->replaceSlide(0, path("alpha"));
    QVERIFY(m_core->editingSlides().isEmpty());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(m_core->project()->projectSaved(), true);
    QCOMPARE(failed.count(), 1);
    QVERIFY(failed.first().first().toString().contains("missing.vql"));
}

void TestTimeline::moveToSameIndexOnlyLogs()
{
    for (const char* name : {"alpha", "beta", "gamma"})
        m_core->addSlideToTimeLine(path(name));
    m_core->project()->setProjectSaved(true);
    QSignalSpy changed(m_core, &ApplicationCore::editSlidesChanged);
    QSignalSpy saved(m_core->project(), &CurrentProject::projectSavedChanged);
    const QList<Slide*> before = timeline(m_core);
    QTest::ignoreMessage(QtDebugMsg, "MOVE FROM 2 TO 2");
    m_core->moveSlide(2, 2);
    QCOMPARE(timeline(m_core), before);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(saved.count(), 0);
    QCOMPARE(m_core->project()->projectSaved(), true);
}

void TestTimeline::moveReordersAndMarksUnsaved()
{
    for (const char* name : {"alpha", "beta", "gamma"})
        m_core->addSlideToTimeLine(path(name));
    m_core->project()->setProjectSaved(true);
    const QList<Slide*> before = timeline(m_core);
    m_core->moveSlide(0, 2);
    QCOMPARE(timeline(m_core), (QList<Slide*>{before.at(1), before.at(2), before.at(0)}));
    QCOMPARE(m_core->project()->projectSaved(), false);
}

void TestTimeline::positionsOutsideTimelineRefused_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::newRow("replace past end") << "replace" << 2 << 0;
    QTest::newRow("replace negative") << "replace" << -1 << 0;
    QTest::newRow("move from past end") << "move" << 2 << 0;
    QTest::newRow("move to past end") << "move" << 0 << 5;
    QTest::newRow("move negative") << "move" << -1 << 1;
    QTest::newRow("remove past end") << "remove" << 2 << 0;
    QTest::newRow("remove negative") << "remove" << -1 << 0;
}

void TestTimeline::positionsOutsideTimelineRefused()
{
    QFETCH(QString, operation);
    QFETCH(int, a);
    QFETCH(int, b);
    m_core->addSlideToTimeLine(path("alpha"));
    m_core->addSlideToTimeLine(path("beta"));
    m_core->project()->setProjectSaved(true);
    const QList<Slide*> before = timeline(m_core);
    QSignalSpy changed(m_core, &ApplicationCore::editSlidesChanged);
    if (operation == "replace")
        m_core->replaceSlide(a, path("gamma"));
    else if (operation == "move")
        m_core->moveSlide(a, b);
    else
        m_core->removeSlide(a);
    QCOMPARE(timeline(m_core), before);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(m_core->project()->projectSaved(), true);
}

void TestTimeline::replaceKeepsPositionWithoutAddedSlide()
{
    m_core->addSlideToTimeLine(path("alpha"));
    m_core->addSlideToTimeLine(path("beta"));
    m_core->project()->setProjectSaved(true);
    QPointer<Slide> replaced = timeline(m_core).at(0);
    m_core->replaceSlide(0, path("gamma"));
    QVERIFY(replaced.isNull());
    const QList<Slide*> slides = timeline(m_core);
    QCOMPARE(slides.size(), 2);
    QCOMPARE(slides.at(0)->originalFileName(), QStringLiteral("gamma"));
    QVERIFY(slides.at(0)->name().startsWith("gamma_"));
    QCOMPARE(slides.at(1)->originalFileName(), QStringLiteral("beta"));
    QCOMPARE(m_core->project()->projectSaved(), false);
    QCOMPARE(m_core->currTotalDuration(), (5 + 3) * 2000);
}

void TestTimeline::removingLastSlideMarksSaved()
{
    m_core->addSlideToTimeLine(path("alpha"));
    m_core->addSlideToTimeLine(path("beta"));
    QPointer<Slide> first = timeline(m_core).at(0);
    m_core->removeSlide(0);
    QVERIFY(first.isNull());
    QCOMPARE(m_core->project()->projectSaved(), false);
    m_core->removeSlide(0);
    QVERIFY(m_core->editingSlides().isEmpty());
    QCOMPARE(m_core->project()->projectSaved(), true);
    QCOMPARE(m_core->currSlideCount(), 0);
    QCOMPARE(m_core->currTotalDuration(), 0);
}

void TestTimeline::totalFollowsTr()
{
    for (const char* name : {"alpha", "beta", "gamma"})
        m_core->addSlideToTimeLine(path(name));
    QCOMPARE(m_core->currTotalDuration(), 20000);
    QCOMPARE(m_core->currSlideCount(), 3);

    QList<QSharedPointer<QSignalSpy>> durations;
    for (Slide* s : timeline(m_core))
        durations.append(QSharedPointer<QSignalSpy>::create(s, &Slide::durationChanged));
    QSignalSpy total(m_core, &ApplicationCore::currTotalDurationChanged);
    QSignalSpy tr(m_core, &ApplicationCore::currentProjectTRDurationChanged);
    m_core->setCurrentProjectTRDuration(1000);
    QCOMPARE(m_core->currTotalDuration(), 10000);
    QCOMPARE(total.count(), 1);
    QCOMPARE(tr.count(), 1);
    for (const auto& spy : durations)
        QCOMPARE(spy->count(), 1);
    QCOMPARE(timeline(m_core).at(2)->duration(), 5000);

    m_core->setCurrentProjectTRDuration(1000);
    QCOMPARE(tr.count(), 1);
    QCOMPARE(durations.first()->count(), 1);
}

void TestTimeline::longSlidesDoNotOverflow()
{
    const int most = std::numeric_limits<int>::max();
    m_core->addSlideToTimeLine(path("alpha"));
    m_core->addSlideToTimeLine(path("beta"));
    m_core->setCurrentProjectTRDuration(50000);
    // Each slide fits in an int, their sum does not.
    for (Slide* s : timeline(m_core))
        s->setTrCount(30000);
    m_core->refreshTimeline();
    QCOMPARE(timeline(m_core).at(0)->duration(), 1500000000);
    QCOMPARE(m_core->currTotalDuration(), most);
    // A TR count from a hostile document: the product itself goes past an int.
    timeline(m_core).at(0)->setTrCount(most);
    m_core->refreshTimeline();
    QCOMPARE(timeline(m_core).at(0)->duration(), most);
    QCOMPARE(m_core->currTotalDuration(), most);
}

void TestTimeline::elementsCountedByKind()
{
    m_core->addSlideToTimeLine(path("mixed"));
    m_core->addSlideToTimeLine(path("alpha"));
    QCOMPARE(m_core->currImagesCount(), 2);
    QCOMPARE(m_core->currTextCount(), 1);
    QCOMPARE(m_core->currAudioCount(), 1);
    QCOMPARE(m_core->currElementsCount(), 4);
    QCOMPARE(m_core->currRestCount(), 0);

    QSignalSpy images(m_core, &ApplicationCore::currImagesCountChanged);
    m_core->removeSlide(0);
    QCOMPARE(m_core->currImagesCount(), 0);
    QCOMPARE(m_core->currElementsCount(), 0);
    QCOMPARE(images.count(), 1);
    QCOMPARE(images.first().first().toInt(), 0);
}

void TestTimeline::restSlidesCountedByStimulus()
{
    m_core->addSlideToTimeLine(path("gamma"));
    m_core->addSlideToTimeLine(path("alpha"));
    m_core->addSlideToTimeLine(path("gamma"));
    QCOMPARE(m_core->currRestCount(), 2);
    QSignalSpy rest(m_core, &ApplicationCore::currRestCountChanged);
    m_core->removeSlide(2);
    m_core->removeSlide(0);
    QCOMPARE(m_core->currRestCount(), 0);
    QCOMPARE(rest.count(), 2);
    QCOMPARE(rest.last().first().toInt(), 0);
}

void TestTimeline::editedTimelineSlideWrittenBack()
{
    m_core->addSlideToTimeLine(path("alpha"));
    m_core->addSlideToTimeLine(path("beta"));
    m_core->project()->setProjectSaved(true);
    Slide* second = timeline(m_core).at(1);
    const QString name = second->name();
    m_core->editTimelineSlide(second);
    auto* temp = qobject_cast<Slide*>(m_core->tempSlide());
    QCOMPARE(temp->templateSlide(), false);
    QCOMPARE(temp->trCount(), 3);
    temp->setTrCount(4);
    m_core->acceptTempSlide();
    QCOMPARE(timeline(m_core).at(1), second);
    QCOMPARE(second->trCount(), 4);
    QCOMPARE(second->name(), name);
    // Still linked to the library slide it came from, as the project file records it.
    QCOMPARE(second->originalFileName(), QStringLiteral("beta"));
    QCOMPARE(second->templateSlide(), false);
    QCOMPARE(m_core->currTotalDuration(), (2 + 4) * 2000);
    QCOMPARE(m_core->project()->projectSaved(), false);
}

void TestTimeline::clearDeletesSharedArchiveItemOnce()
{
    QTemporaryDir source;
    const QString picture = writeFile(source.path() + "/p.png", pngFile("picture"));
    m_core->importImages({QUrl::fromLocalFile(picture)});
    QCOMPARE(m_core->archiveImages().size(), 1);
    QPointer<QObject> stored = m_core->archiveImages().first();
    // The same content in the temporary folder finds the main item; other content is new.
    const QString same = writeFile(m_core->tempImagesArchivePath() + "/same.png", pngFile("picture"));
    const QString other = writeFile(m_core->tempImagesArchivePath() + "/other.png", pngFile("other"));
    QCOMPARE(m_core->addImageToTempArchive(same), stored.data());
    QPointer<QObject> tempOnly = m_core->addImageToTempArchive(other);
    QVERIFY(tempOnly && tempOnly != stored);
    m_core->addSlideToTimeLine(path("alpha"));
    QPointer<Slide> slide = timeline(m_core).first();

    QSignalSpy tempImages(m_core, &ApplicationCore::tempArchiveImagesChanged);
    m_core->clear();
    QVERIFY(stored.isNull());
    QVERIFY(tempOnly.isNull());
    QVERIFY(slide.isNull());
    QVERIFY(m_core->archiveImages().isEmpty());
    QVERIFY(m_core->tempArchiveImages().isEmpty());
    QVERIFY(m_core->templateSlides().isEmpty());
    QVERIFY(m_core->editingSlides().isEmpty());
    QCOMPARE(tempImages.count(), 1);
}

VORELIAN_TEST_MAIN(TestTimeline)
#include "tst_timeline.moc"
