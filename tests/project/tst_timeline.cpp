/*
 * Drives the timeline through a complete application core. Library slides are stored once as
 * files, then the tests add, move, replace or remove copies of them by file path and check the
 * order, totals, saved flag and signals that follow. The core is restarted before each test, so
 * every test begins with an empty timeline and the same library. Expected durations are a slide's
 * TR count times the project's TR, 2000 unless a test edits it. The last tests treat the timeline
 * as an item model and check that rows and roles are announced as they change.
 */
#include "app/applicationcore.h"
#include "library/mediaarchive.h"
#include "library/slidelibrary.h"
#include "model/archiveimage.h"
#include "model/containerelement.h"
#include "project/currentproject.h"
#include "project/projecttestutil.h"
#include "project/timeline.h"
#include "slides/timelineimageprovider.h"
#include "util/preferences.h"
#include "messagecapture.h"
#include "testmain.h"

#include <QAbstractItemModelTester>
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
    void modelChangesRowByRow();
    void neighbourRolesFollowChanges();

private:
    QString path(const QString& libraryName) const;
    // Taken anew from restartCore() before each test, so slides, spies or models obtained from it
    // must not be kept from one test to the next.
    ApplicationCore* m_core = nullptr;
};

void TestTimeline::missingMediaNamedOnlyWhenThereAreAny()
{
    const QString line = QStringLiteral("The following media are missing");
    vorelian_test::MessageCapture messages;
    // alpha has no media, so the line must be absent altogether, not present with an empty list.
    m_core->timeline()->addSlideToTimeLine(path("alpha"));
    QCOMPARE(messages.containing(line), QStringList());
    // None of the mixed slide's media is in the archive.
    m_core->timeline()->addSlideToTimeLine(path("mixed"));
    const QStringList lines = messages.containing(line);
    // One line covers the whole slide, although four files are missing; the loop then looks for
    // each name in that single line.
    QCOMPARE(lines.size(), 1);
    for (const char* name : {"a.jpg", "b.jpg", "t.txt", "s.wav"})
        QVERIFY2(lines.first().contains(QLatin1String(name)), qPrintable(lines.first()));
}

QString TestTimeline::path(const QString& libraryName) const
{
    // An unknown name gives an empty path instead of a null dereference, so a misspelt name shows
    // up as a failed add in the calling test.
    TemplateSlide* entry = libraryEntry(m_core, libraryName);
    return entry ? entry->sourcePath() : QString();
}

void TestTimeline::initTestCase()
{
    m_core = ApplicationCore::instance();
    QVERIFY(m_core->waitForInitialisation());
    // Set only here and expected to survive the restarts: init() compares the TR with 2000 but
    // does not set it again.
    m_core->preferences()->setDefaultDuration(2000);

    // The TR counts 2, 3 and 5 differ, so one slide standing in for another changes the total
    // duration. The temporary QScopedPointer deletes the slide at the end of the statement, after
    // storeLibrarySlide() has returned.
    storeLibrarySlide(m_core, "alpha", QScopedPointer<Slide>(plainSlide(2)).data(), Qt::red);
    storeLibrarySlide(m_core, "beta", QScopedPointer<Slide>(plainSlide(3)).data(), Qt::green);
    // The false argument makes gamma a rest rather than a stimulus, which the rest count and the
    // neighbour roles depend on.
    storeLibrarySlide(m_core, "gamma", QScopedPointer<Slide>(plainSlide(5, false)).data(), Qt::blue);

    // Containers hold one kind each: two images in one, a text and an audio in others.
    Slide* mixed = plainSlide(1);
    // The container returned for the first image is passed to the second addImage() call, which
    // puts both images in it. The counts must then give two images, not one container.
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
    // Shows that the restarted core has read the library again; otherwise path() would return
    // empty strings and the tests would fail for a misleading reason.
    QVERIFY(libraryEntry(m_core, "alpha"));
    QCOMPARE(m_core->timeline()->currentProjectTRDuration(), 2000);
}

void TestTimeline::cleanupTestCase()
{
    delete ApplicationCore::instance();
}

void TestTimeline::sameLibrarySlideTwiceGivesIndependentSlides()
{
    m_core->timeline()->addSlideToTimeLine(path("alpha"));
    m_core->timeline()->addSlideToTimeLine(path("alpha"));

    const QList<Slide*> slides = timeline(m_core);
    QCOMPARE(slides.size(), 2);
    QVERIFY(slides.at(0) && slides.at(1) && slides.at(0) != slides.at(1));
    // The timeline copy gets the library name plus an underscore and digits, which tells two
    // copies of one slide apart, while originalFileName() keeps the plain library name.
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
    QCOMPARE(m_core->timeline()->currSlideCount(), 2);

    // Changing one copy must leave the other at 2, the count stored with alpha; data shared
    // between the copies would show up here.
    slides.at(0)->setTrCount(7);
    QCOMPARE(slides.at(1)->trCount(), 2);
    QVERIFY(slides.at(0)->elementList().isEmpty());
}

void TestTimeline::unloadableFileChangesNothing()
{
    // Both spies are in place before the two refused calls, so their counts cover the missing file
    // and the missing position together.
    QSignalSpy changed(m_core->timeline(), &Timeline::editSlidesChanged);
    QSignalSpy failed(m_core, &ApplicationCore::operationFailed);
    m_core->timeline()->addSlideToTimeLine(m_core->preferences()->slideTemplatesPath() + "/missing.vql");
    // alpha itself can be loaded, but an empty timeline has no position 0. This refusal is silent:
    // the single operationFailed counted below comes from the missing file and names it.
    m_core->timeline()->replaceSlide(0, path("alpha"));
    QVERIFY(m_core->timeline()->slides().isEmpty());
    QCOMPARE(changed.count(), 0);
    QCOMPARE(m_core->project()->projectSaved(), true);
    QCOMPARE(failed.count(), 1);
    QVERIFY(failed.first().first().toString().contains("missing.vql"));
}

void TestTimeline::moveToSameIndexOnlyLogs()
{
    for (const char* name : {"alpha", "beta", "gamma"})
        m_core->timeline()->addSlideToTimeLine(path(name));
    // Adding slides leaves the project unsaved, so the flag is set back first; only then can a
    // wrong change by the move be seen. The spies come after this line so that they do not count
    // the preparation.
    m_core->project()->setProjectSaved(true);
    QSignalSpy changed(m_core->timeline(), &Timeline::editSlidesChanged);
    QSignalSpy saved(m_core->project(), &CurrentProject::projectSavedChanged);
    const QList<Slide*> before = timeline(m_core);
    // Has to come before the call. Qt Test also fails the test if the announced message never
    // arrives, so this checks that the line is logged.
    QTest::ignoreMessage(QtDebugMsg, "MOVE FROM 2 TO 2");
    m_core->timeline()->moveSlide(2, 2);
    QCOMPARE(timeline(m_core), before);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(saved.count(), 0);
    QCOMPARE(m_core->project()->projectSaved(), true);
}

void TestTimeline::moveReordersAndMarksUnsaved()
{
    for (const char* name : {"alpha", "beta", "gamma"})
        m_core->timeline()->addSlideToTimeLine(path(name));
    m_core->project()->setProjectSaved(true);
    const QList<Slide*> before = timeline(m_core);
    m_core->timeline()->moveSlide(0, 2);
    // The second argument is the slide's final index: moving 0 to 2 turns alpha, beta, gamma into
    // beta, gamma, alpha.
    QCOMPARE(timeline(m_core), (QList<Slide*>{before.at(1), before.at(2), before.at(0)}));
    QCOMPARE(m_core->project()->projectSaved(), false);
}

void TestTimeline::positionsOutsideTimelineRefused_data()
{
    // For a move, a is the source and b the target. For replace and remove, a is the position and
    // b is not used.
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    // The test puts two slides on the timeline, so 0 and 1 are valid and 2 is the first position
    // past the end.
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
    m_core->timeline()->addSlideToTimeLine(path("alpha"));
    m_core->timeline()->addSlideToTimeLine(path("beta"));
    m_core->project()->setProjectSaved(true);
    const QList<Slide*> before = timeline(m_core);
    QSignalSpy changed(m_core->timeline(), &Timeline::editSlidesChanged);
    // Any operation other than replace or move ends in removeSlide(), so a data row with a new
    // operation name needs a branch of its own.
    if (operation == "replace")
        m_core->timeline()->replaceSlide(a, path("gamma"));
    else if (operation == "move")
        m_core->timeline()->moveSlide(a, b);
    else
        m_core->timeline()->removeSlide(a);
    QCOMPARE(timeline(m_core), before);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(m_core->project()->projectSaved(), true);
}

void TestTimeline::replaceKeepsPositionWithoutAddedSlide()
{
    m_core->timeline()->addSlideToTimeLine(path("alpha"));
    m_core->timeline()->addSlideToTimeLine(path("beta"));
    m_core->project()->setProjectSaved(true);
    // A QPointer becomes null when its object is destroyed. As no event loop runs between the call
    // and the check, the old slide has to be deleted within replaceSlide() itself.
    QPointer<Slide> replaced = timeline(m_core).at(0);
    m_core->timeline()->replaceSlide(0, path("gamma"));
    QVERIFY(replaced.isNull());
    const QList<Slide*> slides = timeline(m_core);
    QCOMPARE(slides.size(), 2);
    QCOMPARE(slides.at(0)->originalFileName(), QStringLiteral("gamma"));
    QVERIFY(slides.at(0)->name().startsWith("gamma_"));
    QCOMPARE(slides.at(1)->originalFileName(), QStringLiteral("beta"));
    QCOMPARE(m_core->project()->projectSaved(), false);
    // gamma's 5 TRs take the place of alpha's 2 next to beta's 3, which gives 8 × 2000 = 16000.
    QCOMPARE(m_core->timeline()->currTotalDuration(), (5 + 3) * 2000);
}

void TestTimeline::removingLastSlideMarksSaved()
{
    m_core->timeline()->addSlideToTimeLine(path("alpha"));
    m_core->timeline()->addSlideToTimeLine(path("beta"));
    QPointer<Slide> first = timeline(m_core).at(0);
    m_core->timeline()->removeSlide(0);
    QVERIFY(first.isNull());
    // One slide is left, so the removal counts as an unsaved change. Removing the last one then
    // turns the flag back to saved, because an empty timeline has nothing to save.
    QCOMPARE(m_core->project()->projectSaved(), false);
    m_core->timeline()->removeSlide(0);
    QVERIFY(m_core->timeline()->slides().isEmpty());
    QCOMPARE(m_core->project()->projectSaved(), true);
    QCOMPARE(m_core->timeline()->currSlideCount(), 0);
    QCOMPARE(m_core->timeline()->currTotalDuration(), 0);
}

void TestTimeline::totalFollowsTr()
{
    for (const char* name : {"alpha", "beta", "gamma"})
        m_core->timeline()->addSlideToTimeLine(path(name));
    // (2 + 3 + 5) TRs × 2000 = 20000; halving the TR to 1000 below must halve this to 10000.
    QCOMPARE(m_core->timeline()->currTotalDuration(), 20000);
    QCOMPARE(m_core->timeline()->currSlideCount(), 3);

    // QSignalSpy cannot be copied, so the list holds shared pointers to one spy for each slide.
    QList<QSharedPointer<QSignalSpy>> durations;
    for (Slide* s : timeline(m_core))
        durations.append(QSharedPointer<QSignalSpy>::create(s, &Slide::durationChanged));
    QSignalSpy total(m_core->timeline(), &Timeline::currTotalDurationChanged);
    QSignalSpy tr(m_core->timeline(), &Timeline::currentProjectTRDurationChanged);
    m_core->timeline()->editCurrentProjectTRDuration(1000);
    QCOMPARE(m_core->timeline()->currTotalDuration(), 10000);
    // Three slides change their duration, yet the total is announced once, after the whole edit
    // rather than slide by slide.
    QCOMPARE(total.count(), 1);
    QCOMPARE(tr.count(), 1);
    for (const auto& spy : durations)
        QCOMPARE(spy->count(), 1);
    QCOMPARE(timeline(m_core).at(2)->duration(), 5000);

    // Setting the TR it already has must emit nothing, so the counts stay at 1 from the first
    // edit.
    m_core->timeline()->editCurrentProjectTRDuration(1000);
    QCOMPARE(tr.count(), 1);
    QCOMPARE(durations.first()->count(), 1);
}

void TestTimeline::longSlidesDoNotOverflow()
{
    const int most = std::numeric_limits<int>::max();
    m_core->timeline()->addSlideToTimeLine(path("alpha"));
    m_core->timeline()->addSlideToTimeLine(path("beta"));
    // With 30000 TRs each, a slide lasts 30000 × 50000 = 1500000000, below the int limit of
    // 2147483647, while two of them make 3000000000, above it.
    m_core->timeline()->editCurrentProjectTRDuration(50000);
    // Each slide fits in an int, their sum does not.
    for (Slide* s : timeline(m_core))
        s->setTrCount(30000);
    m_core->timeline()->refreshTimeline();
    QCOMPARE(timeline(m_core).at(0)->duration(), 1500000000);
    // The total stops at the largest int instead of wrapping round to a negative number.
    QCOMPARE(m_core->timeline()->currTotalDuration(), most);
    // A TR count from a hostile document: the product itself goes past an int.
    timeline(m_core).at(0)->setTrCount(most);
    m_core->timeline()->refreshTimeline();
    // Here the limit applies to the slide's own duration, before any sum is made; the total, with
    // the second slide added, has to stay at the same limit.
    QCOMPARE(timeline(m_core).at(0)->duration(), most);
    QCOMPARE(m_core->timeline()->currTotalDuration(), most);
}

void TestTimeline::elementsCountedByKind()
{
    m_core->timeline()->addSlideToTimeLine(path("mixed"));
    m_core->timeline()->addSlideToTimeLine(path("alpha"));
    QCOMPARE(m_core->timeline()->currImagesCount(), 2);
    QCOMPARE(m_core->timeline()->currTextCount(), 1);
    QCOMPARE(m_core->timeline()->currAudioCount(), 1);
    // 2 images + 1 text + 1 audio = 4; alpha has no elements and adds nothing.
    QCOMPARE(m_core->timeline()->currElementsCount(), 4);
    QCOMPARE(m_core->timeline()->currRestCount(), 0);

    QSignalSpy images(m_core->timeline(), &Timeline::currImagesCountChanged);
    m_core->timeline()->removeSlide(0);
    QCOMPARE(m_core->timeline()->currImagesCount(), 0);
    QCOMPARE(m_core->timeline()->currElementsCount(), 0);
    // Two images go with the slide, but the count is announced once, carrying the new value 0 and
    // not the difference.
    QCOMPARE(images.count(), 1);
    QCOMPARE(images.first().first().toInt(), 0);
}

void TestTimeline::restSlidesCountedByStimulus()
{
    m_core->timeline()->addSlideToTimeLine(path("gamma"));
    m_core->timeline()->addSlideToTimeLine(path("alpha"));
    m_core->timeline()->addSlideToTimeLine(path("gamma"));
    QCOMPARE(m_core->timeline()->currRestCount(), 2);
    QSignalSpy rest(m_core->timeline(), &Timeline::currRestCountChanged);
    // The higher index goes first, so the first gamma is still at 0 for the next call. The rest
    // count falls 2, 1, 0, hence two signals.
    m_core->timeline()->removeSlide(2);
    m_core->timeline()->removeSlide(0);
    QCOMPARE(m_core->timeline()->currRestCount(), 0);
    QCOMPARE(rest.count(), 2);
    QCOMPARE(rest.last().first().toInt(), 0);
}

void TestTimeline::editedTimelineSlideWrittenBack()
{
    m_core->timeline()->addSlideToTimeLine(path("alpha"));
    m_core->timeline()->addSlideToTimeLine(path("beta"));
    m_core->project()->setProjectSaved(true);
    Slide* second = timeline(m_core).at(1);
    const QString name = second->name();
    // Editing works on the library's temporary slide; the change to 4 TRs reaches the timeline
    // only through acceptTempSlide().
    m_core->library()->editTimelineSlide(second);
    auto* temp = m_core->library()->tempSlide();
    QCOMPARE(temp->templateSlide(), false);
    QCOMPARE(temp->trCount(), 3);
    temp->setTrCount(4);
    m_core->library()->acceptTempSlide();
    // The edit is written into the existing slide object. Replacing the object would break
    // pointers to it, and its name has to stay as well.
    QCOMPARE(timeline(m_core).at(1), second);
    QCOMPARE(second->trCount(), 4);
    QCOMPARE(second->name(), name);
    // Still linked to the library slide it came from, as the project file records it.
    QCOMPARE(second->originalFileName(), QStringLiteral("beta"));
    QCOMPARE(second->templateSlide(), false);
    QCOMPARE(m_core->timeline()->currTotalDuration(), (2 + 4) * 2000);
    QCOMPARE(m_core->project()->projectSaved(), false);
}

void TestTimeline::clearDeletesSharedArchiveItemOnce()
{
    QTemporaryDir source;
    const QString picture = writeFile(source.path() + "/p.png", pngFile("picture"));
    m_core->images()->importMedia({QUrl::fromLocalFile(picture)});
    QCOMPARE(m_core->images()->shownItems().size(), 1);
    // Tracked by QPointer so that the checks after clear() can tell a deleted item from one merely
    // dropped from a list.
    QPointer<QObject> stored = m_core->images()->shownItems().first();
    // The same content in the temporary folder finds the main item; other content is new.
    const QString same = writeFile(m_core->tempImagesArchivePath() + "/same.png", pngFile("picture"));
    const QString other = writeFile(m_core->tempImagesArchivePath() + "/other.png", pngFile("other"));
    // Items are matched by content, not file name: same.png yields the very object imported from
    // p.png. clear() must therefore delete that object only once, though it was reached in two
    // ways.
    QCOMPARE(m_core->images()->addTempItem(same), stored.data());
    QPointer<QObject> tempOnly = m_core->images()->addTempItem(other);
    QVERIFY(tempOnly && tempOnly != stored);
    m_core->timeline()->addSlideToTimeLine(path("alpha"));
    QPointer<Slide> slide = timeline(m_core).first();

    QSignalSpy tempImages(m_core->images(), &MediaArchive::tempItemsChanged);
    m_core->clear();
    QVERIFY(stored.isNull());
    QVERIFY(tempOnly.isNull());
    QVERIFY(slide.isNull());
    QVERIFY(m_core->images()->shownItems().isEmpty());
    QVERIFY(m_core->images()->tempItems().isEmpty());
    // The loaded list is emptied, not the library on disk: init() finds alpha again after the next
    // restart.
    QVERIFY(m_core->library()->templateSlides().isEmpty());
    QVERIFY(m_core->timeline()->slides().isEmpty());
    QCOMPARE(tempImages.count(), 1);
}

// The slides the model's rows give, in order.
static QList<Slide*> rowsOf(Timeline* model)
{
    // Reads through index() and data() as a view would, so comparing the result with timeline()
    // checks the model against the slide list itself.
    QList<Slide*> slides;
    for (int row = 0; row < model->rowCount(); ++row)
        slides.append(model->index(row).data(Timeline::SlideRole).value<Slide*>());
    return slides;
}

void TestTimeline::modelChangesRowByRow()
{
    Timeline* model = m_core->timeline();
    // Checks the model's consistency on every change it signals and reports faults as test
    // failures, so it has to exist before the first edit.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy moved(model, &QAbstractItemModel::rowsMoved);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);
    QSignalSpy count(model, &Timeline::countChanged);

    for (const char* name : {"alpha", "beta", "gamma"})
        model->addSlideToTimeLine(path(name));
    QCOMPARE(inserted.count(), 3);
    // Argument 1 of rowsInserted is the first new row: the third slide lands in row 2.
    QCOMPARE(inserted.last().at(1).toInt(), 2);
    QCOMPARE(rowsOf(model), timeline(m_core));
    QCOMPARE(model->property("count").toInt(), 3);
    QCOMPARE(count.count(), 3);
    const QList<Slide*> before = timeline(m_core);

    // Forward and back: the destination row counts the moved row on its way (Qt's rule).
    model->moveSlide(0, 2);
    QCOMPARE(moved.count(), 1);
    // rowsMoved carries the source parent, first row, last row, destination parent and destination
    // row, so 1 is where the row came from and 4 where it goes.
    QCOMPARE(moved.last().at(1).toInt(), 0);
    QCOMPARE(moved.last().at(4).toInt(), 3);
    QCOMPARE(rowsOf(model), (QList<Slide*>{before.at(1), before.at(2), before.at(0)}));
    model->moveSlide(2, 0);
    QCOMPARE(moved.last().at(4).toInt(), 0);
    QCOMPARE(rowsOf(model), before);

    // A replacement is announced as a removal and an insertion at the same row, not as changed
    // data.
    model->replaceSlide(1, path("gamma"));
    QCOMPARE(removed.count(), 1);
    QCOMPARE(removed.last().at(1).toInt(), 1);
    QCOMPARE(inserted.last().at(1).toInt(), 1);
    QCOMPARE(rowsOf(model), timeline(m_core));
    QCOMPARE(rowsOf(model).at(1)->originalFileName(), QStringLiteral("gamma"));

    model->removeSlide(0);
    QCOMPARE(removed.last().at(1).toInt(), 0);
    QCOMPARE(rowsOf(model), timeline(m_core));
    QCOMPARE(model->slideAt(0), timeline(m_core).at(0));
    // Two slides are left, in rows 0 and 1, so 2 is past the end and gives null.
    QCOMPARE(model->slideAt(2), nullptr);

    m_core->clear();
    QCOMPARE(model->rowCount(), 0);
    QCOMPARE(model->property("count").toInt(), 0);
    // Covers the whole test, clear() included: the model empties without a reset.
    QCOMPARE(reset.count(), 0);
}

void TestTimeline::neighbourRolesFollowChanges()
{
    // gamma is a rest, alpha and beta are stimuli.
    Timeline* model = m_core->timeline();
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (const char* name : {"alpha", "gamma", "beta"})
        model->addSlideToTimeLine(path(name));
    auto roles = [model](int role) {
        QList<bool> values;
        for (int row = 0; row < model->rowCount(); ++row)
            values.append(model->index(row).data(role).toBool());
        return values;
    };
    // Row 1, the rest, has a stimulus on either side. Row 0 has nothing before it and a rest after
    // it; row 2 has a rest before it and nothing after it.
    QCOMPARE(roles(Timeline::StimulusBeforeRole), (QList<bool>{false, true, false}));
    QCOMPARE(roles(Timeline::StimulusAfterRole), (QList<bool>{false, true, false}));

    // A view holds on to the rows it has: every row whose value changed is announced.
    QSet<int> announced;
    connect(model, &QAbstractItemModel::dataChanged, this, [&](const QModelIndex& from, const QModelIndex& to) {
        for (int row = from.row(); row <= to.row(); ++row)
            announced.insert(row);
    });
    // With the rest gone, alpha and beta become neighbours. Both remaining rows change a role, so
    // both must be announced, beta under its new row 1.
    model->removeSlide(1);
    QCOMPARE(roles(Timeline::StimulusBeforeRole), (QList<bool>{false, true}));
    QCOMPARE(roles(Timeline::StimulusAfterRole), (QList<bool>{true, false}));
    QVERIFY(announced.contains(0) && announced.contains(1));

    announced.clear();
    // Changed on the slide itself, not through the timeline; the row before it must still be
    // announced, because its following neighbour is no longer a stimulus.
    timeline(m_core).at(1)->setStimulus(false);
    QCOMPARE(roles(Timeline::StimulusAfterRole), (QList<bool>{false, false}));
    QVERIFY(announced.contains(0));

    announced.clear();
    // Appending changes a role of the former last row, so an insertion alone is not enough: row 1
    // needs a dataChanged of its own.
    model->addSlideToTimeLine(path("alpha"));
    QCOMPARE(roles(Timeline::StimulusAfterRole), (QList<bool>{false, true, false}));
    QVERIFY(announced.contains(1));
}

VORELIAN_TEST_MAIN(TestTimeline)
#include "tst_timeline.moc"
