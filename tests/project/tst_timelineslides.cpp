/*
 * Tests the timeline on its own, with a test session, an image provider and a lookup function in
 * place of the application core. The slide files and one thumbnail are written once; each test
 * then gets a new timeline, whose lookup decides which of those files count as library slides. The
 * tests check what a slide takes from its library entry, and that each accepted edit is announced
 * before it is marked as an edit.
 */
#include "testmain.h"
#include "testsession.h"

#include "model/containerelement.h"
#include "model/slide.h"
#include "project/timeline.h"
#include "slides/timelineimageprovider.h"

#include <QImage>
#include <QRegularExpression>
#include <QSignalSpy>

// The timeline without the controller: what it takes from the library, and the order in which
// it announces its edits (the counts and the refusals are checked through the controller).
class TestTimelineSlides : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void slideNamedAfterLibraryEntry_data();
    void slideNamedAfterLibraryEntry();
    void editsAnnouncedThenMarkedEdited();

private:
    QString file(const QString& name);
    TestSession m_session;
    // Shared by all tests, unlike the timeline, which holds a pointer to it and is deleted in
    // cleanup() while this still exists.
    TimelineImageProvider m_images;
    Timeline* m_timeline = nullptr;
    QString m_thumbnail;
};

QString TestTimelineSlides::file(const QString& name)
{
    // The lookup compares whole paths with this string, so tests have to build their paths here
    // for a library slide to be recognised.
    return m_session.context().slideTemplatesFolder() + QLatin1Char('/') + name + QStringLiteral(".vql");
}

void TestTimelineSlides::initTestCase()
{
    // Takes over the slide: it is deleted once its file is written, so a caller must not use it
    // afterwards.
    auto store = [this](const QString& name, Slide* slide) {
        QVERIFY(m_session.slideCreator()->saveSlideFile(name, slide));
        delete slide;
    };
    auto plain = [](int trCount, bool stimulus) {
        auto* slide = new Slide();
        slide->setTrCount(trCount);
        slide->setStimulus(stimulus);
        slide->setBackgroundImage(QString());
        return slide;
    };
    store("alpha", plain(2, true));
    store("rest", plain(5, false));
    // Two images in one container, a text and an audio beside it.
    Slide* mixed = plain(1, true);
    auto* images = qobject_cast<ContainerElement*>(
        mixed->addImage("file:///a.jpg", QString(64, 'a') + ".jpg", "a.jpg", QString(32, 'a'), 0, 0));
    mixed->addImage("file:///b.jpg", QString(32, 'b') + ".jpg", "b.jpg", QString(32, 'b'), 0, 0, images);
    mixed->addText("file:///t.txt", QString(32, 'c') + ".txt", "t.txt", QString(32, 'c'), 400, 0);
    mixed->addAudio("file:///s.wav", QString(32, 'd') + ".wav", "s.wav", QString(32, 'd'), 0, 400);
    store("mixed", mixed);

    // One picture serves both library entries; the lookup hands out this path for alpha and mixed
    // alike.
    m_thumbnail = m_session.archiveFolder() + QStringLiteral("/alpha.png");
    QImage red(30, 17, QImage::Format_RGB32);
    red.fill(Qt::red);
    QVERIFY(red.save(m_thumbnail));
}

void TestTimelineSlides::init()
{
    m_session.context().setTrDuration(2000);
    m_timeline = new Timeline(&m_session.context(), m_session.slideCreator(), &m_images);
    // The library holds alpha and mixed; rest is a file of its folder it has not listed.
    m_timeline->setLibraryLookup([this](const QString& slideFile) -> std::optional<Timeline::LibraryEntry> {
        for (const QString& name : {QStringLiteral("alpha"), QStringLiteral("mixed")}) {
            if (slideFile == file(name))
                return Timeline::LibraryEntry{name, m_thumbnail};
        }
        // No entry does not mean no slide: the file is still loaded, but without a library name or
        // thumbnail.
        return std::nullopt;
    });
}

void TestTimelineSlides::cleanup()
{
    delete m_timeline;
    m_timeline = nullptr;
}

void TestTimelineSlides::slideNamedAfterLibraryEntry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("inLibrary");
    QTest::newRow("library slide") << "alpha" << true;
    QTest::newRow("file the library does not list") << "rest" << false;
}

void TestTimelineSlides::slideNamedAfterLibraryEntry()
{
    QFETCH(QString, name);
    QFETCH(bool, inLibrary);
    m_timeline->addSlideToTimeLine(file(name));
    QCOMPARE(m_timeline->slides().size(), 1);
    auto* slide = qobject_cast<Slide*>(m_timeline->slides().first().value<QObject*>());
    QVERIFY(slide);
    if (inLibrary) {
        QVERIFY2(QRegularExpression("^alpha_\\d+$").match(slide->name()).hasMatch(), qPrintable(slide->name()));
        QCOMPARE(slide->originalFileName(), name);
        QVERIFY(m_images.contains(slide->name()));
    } else {
        // The file name must not serve as a substitute for the missing library name, so neither
        // the slide's name nor originalFileName() may come from it.
        QVERIFY(!slide->name().startsWith(name + '_'));
        QVERIFY(slide->originalFileName().isEmpty());
        QVERIFY(slide->name().isEmpty() || !m_images.contains(slide->name()));
    }
}

void TestTimelineSlides::editsAnnouncedThenMarkedEdited()
{
    // Both signals write to one list, which records their order; two separate spies would give
    // only their counts.
    QStringList heard;
    connect(m_timeline, &Timeline::editSlidesChanged, this, [&] { heard << "changed"; });
    connect(m_timeline, &Timeline::edited, this, [&] { heard << "edited"; });
    // The five edits give alpha; alpha, rest; rest, alpha; mixed, alpha; and finally mixed alone.
    m_timeline->addSlideToTimeLine(file("alpha"));
    m_timeline->addSlideToTimeLine(file("rest"));
    m_timeline->moveSlide(0, 1);
    m_timeline->replaceSlide(0, file("mixed"));
    m_timeline->removeSlide(1);
    QStringList expected;
    // Two adds, a move, a replacement and a removal make five pairs. A replacement counts as one
    // edit, although it takes one slide out and puts another in.
    for (int edit = 0; edit < 5; ++edit)
        expected << "changed" << "edited";
    QCOMPARE(heard, expected);
    // Refused edits are neither announced nor marked.
    heard.clear();
    QTest::ignoreMessage(QtDebugMsg, "MOVE FROM 0 TO 0");
    m_timeline->moveSlide(0, 0);
    // Only mixed is left, so 3 is past the end.
    m_timeline->removeSlide(3);
    QVERIFY(heard.isEmpty());
    // Reading a project appends quietly; the reader announces once.
    auto* read = new Slide();
    m_timeline->appendSlide(read);
    QCOMPARE(m_timeline->slides().size(), 2);
    QVERIFY(heard.isEmpty());
    m_timeline->announceSlides();
    // The slide is announced without "edited", since reading a project must not mark it as
    // changed.
    QCOMPARE(heard, QStringList{"changed"});
    // mixed and the appended slide.
    QCOMPARE(m_timeline->currSlideCount(), 2);
}

VORELIAN_TEST_MAIN(TestTimelineSlides)
#include "tst_timelineslides.moc"
