/*
 * Checks the store that keeps slide thumbnails by id: pictures go in as encoded bytes, from a file
 * or as an image, and come out as a pixmap or image, with a black placeholder for an id that has
 * no decodable picture. Most tests fill a provider of their own and read it back through
 * requestPixmap or thumbnailImage. The two grabbed-image tests instead use the provider and the
 * temporary slide of the single ApplicationCore, so they wait for its initialisation and share its
 * state. That instance is deleted once, after the last test.
 */
#include "app/applicationcore.h"
#include "library/slidelibrary.h"
#include "model/slide.h"
#include "testmain.h"
#include "ui/thumbnailrelay.h"
#include "slides/timelineimageprovider.h"
#include "util/handoff.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

namespace {

// One flat colour lets a single pixel identify the picture later. The fill is needed because a new
// QImage starts with undefined pixels.
QImage picture(int w, int h, QColor colour)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// An image without pixels also counts as black, so a caller that expects a real picture has to
// check its size too.
bool isBlack(const QImage& image)
{
    // Brings every source format to the same opaque one before the pixels are compared.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if (QColor(rgb.pixel(x, y)) != QColor(Qt::black))
                return false;
    return true;
}

// Collects the warnings Qt prints while it lives.
class WarningCatcher
{
public:
    // The list is shared by all instances and emptied here, so a second catcher created while one
    // lives would wipe what the first has collected.
    WarningCatcher() { s_caught.clear(); m_previous = qInstallMessageHandler(&WarningCatcher::handle); }
    // Puts the earlier handler back even when a failed check leaves the test early.
    ~WarningCatcher() { qInstallMessageHandler(m_previous); }
    QStringList caught() const { return s_caught; }

private:
    // Qt takes a plain function as message handler, without an object to go with it, which is why
    // this and the list are static. Messages of other types are dropped while it is installed,
    // since nothing is passed on to the previous handler.
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        if (type == QtWarningMsg)
            s_caught.append(message);
    }
    static inline QStringList s_caught;
    QtMessageHandler m_previous = nullptr;
};

} // namespace

class TestTimelineImageProvider : public QObject
{
    Q_OBJECT
private slots:
    void cleanupTestCase();
    void placeholder_data();
    void placeholder();
    void storedPictureKeepsItsOwnSize();
    void relayServesTheStoreAndOutlivesIt();
    void fileUrlAndPlainPathLoadTheSamePicture();
    void unreadableSourcesGiveThePlaceholder_data();
    void unreadableSourcesGiveThePlaceholder();
    void replaceDropsTheOldId();
    void workersReadWhileTheGuiThreadWrites();
    void grabbedImageGetsAFreshId();
    void grabbedImageIgnoredWithoutName();
};

void TestTimelineImageProvider::cleanupTestCase()
{
    delete ApplicationCore::instance();
}

void TestTimelineImageProvider::placeholder_data()
{
    // Width and height are decided separately: a positive requested value is used, otherwise the
    // default of 100 by 50 fills in. So 300x0 gives 300x50, and -1x169 gives 100x169.
    QTest::addColumn<QSize>("requested");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("none") << QSize() << QSize(100, 50);
    QTest::newRow("library thumbnail") << QSize(300, 169) << QSize(300, 169);
    QTest::newRow("project file") << QSize(150, 50) << QSize(150, 50);
    QTest::newRow("width only") << QSize(300, 0) << QSize(300, 50);
    QTest::newRow("height only") << QSize(-1, 169) << QSize(100, 169);
}

void TestTimelineImageProvider::placeholder()
{
    QFETCH(QSize, requested);
    QFETCH(QSize, expected);
    TimelineImageProvider provider;
    QSize reported;
    const QPixmap pixmap = provider.requestPixmap("unknown", &reported, requested);
    // The reported size stays 100x50 whatever was requested, even where the pixmap itself has
    // another size.
    QCOMPARE(reported, QSize(100, 50));
    QCOMPARE(pixmap.size(), expected);
    QVERIFY(isBlack(pixmap.toImage()));
    QCOMPARE(provider.thumbnailImage("unknown", requested).size(), expected);
    // The size pointer is optional.
    QCOMPARE(provider.requestPixmap("unknown", nullptr, requested).size(), expected);
}

void TestTimelineImageProvider::storedPictureKeepsItsOwnSize()
{
    TimelineImageProvider provider;
    provider.insertBytes("slide_1", TimelineImageProvider::encodePng(picture(40, 30, Qt::red)));
    QSize reported;
    const QImage image = provider.requestPixmap("slide_1", &reported, QSize(300, 169)).toImage();
    QCOMPARE(reported, QSize(100, 50));
    // The requested size shapes the placeholder only. A stored 40x30 picture comes back unscaled
    // although 300x169 was asked for.
    QCOMPARE(image.size(), QSize(40, 30));
    QCOMPARE(QColor(image.pixel(5, 5)), QColor(Qt::red));
}

void TestTimelineImageProvider::relayServesTheStoreAndOutlivesIt()
{
    auto store = std::make_shared<TimelineImageProvider>();
    store->insertBytes("slide_1", TimelineImageProvider::encodePng(picture(40, 30, Qt::red)));
    ThumbnailRelay relay(store);
    QSize reported;
    QCOMPARE(relay.requestPixmap("slide_1", &reported, QSize()).size(), QSize(40, 30));
    QCOMPARE(reported, QSize(100, 50));
    // As at exit, where the controller goes before the engine that owns the relay.
    store.reset();
    // The reset dropped the test's only reference to the store. A relay that kept the store alive
    // would still return the red 40x30 picture here, so the black 300x169 one shows that it does
    // not own it.
    const QPixmap placeholder = relay.requestPixmap("slide_1", &reported, QSize(300, 169));
    QCOMPARE(placeholder.size(), QSize(300, 169));
    QVERIFY(isBlack(placeholder.toImage()));
}

void TestTimelineImageProvider::fileUrlAndPlainPathLoadTheSamePicture()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("thumb.jpg");
    QVERIFY(picture(64, 36, Qt::blue).save(path, "JPG"));
    TimelineImageProvider provider;
    provider.addFromFile("url", "file:///" + path);
    provider.addFromFile("plain", path);
    const QImage fromUrl = provider.thumbnailImage("url");
    QCOMPARE(fromUrl.size(), QSize(64, 36));
    // JPEG is lossy, so the two loaded pictures are compared with each other and not with the
    // original blue.
    QCOMPARE(fromUrl, provider.thumbnailImage("plain"));
    // Stored re-encoded as PNG.
    QVERIFY(provider.bytes("plain").startsWith("\x89PNG"));
}

void TestTimelineImageProvider::unreadableSourcesGiveThePlaceholder_data()
{
    QTest::addColumn<bool>("fromFile");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("named");
    QTest::newRow("missing file") << true << QByteArray() << true;
    QTest::newRow("file that is no picture") << true << QByteArray("not a picture") << true;
    // A library slide without a thumbnail file has no thumbnail path.
    QTest::newRow("no path") << true << QByteArray() << false;
    // Starts like a PNG file but holds no picture, so looking at the first bytes alone would not
    // be enough to reject it.
    QTest::newRow("undecodable bytes") << false << QByteArray("\x89PNG broken") << true;
    QTest::newRow("empty bytes") << false << QByteArray() << true;
}

void TestTimelineImageProvider::unreadableSourcesGiveThePlaceholder()
{
    QFETCH(bool, fromFile);
    QFETCH(QByteArray, content);
    QFETCH(bool, named);
    QTemporaryDir dir;
    TimelineImageProvider provider;
    // The id starts with a valid red picture, so a failed load that left the old entry in place
    // would show up below as a red 10x10 pixmap.
    provider.insertBytes("id", TimelineImageProvider::encodePng(picture(10, 10, Qt::red)));
    const WarningCatcher warnings;
    if (fromFile) {
        const QString path = named ? dir.filePath("thumb.png") : QString();
        // With empty content no file is created, which is what makes the "missing file" row
        // missing. Otherwise the QFile closes at the end of this block and its data is on disk
        // before addFromFile reads it.
        if (!content.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        provider.addFromFile("id", path);
        // A failed load still leaves an entry: the id is known, but its bytes are empty.
        QVERIFY(provider.bytes("id").isEmpty());
    } else {
        provider.insertBytes("id", content);
    }
    QVERIFY(provider.contains("id"));
    // Quietly: a slide without thumbnail is ordinary.
    QCOMPARE(warnings.caught(), QStringList());
    const QPixmap pixmap = provider.requestPixmap("id", nullptr, QSize(300, 169));
    QCOMPARE(pixmap.size(), QSize(300, 169));
    QVERIFY(isBlack(pixmap.toImage()));
}

void TestTimelineImageProvider::replaceDropsTheOldId()
{
    TimelineImageProvider provider;
    provider.insertBytes("old", TimelineImageProvider::encodePng(picture(10, 10, Qt::red)));
    provider.replaceWithImage("old", "new", picture(20, 10, Qt::green));
    QVERIFY(!provider.contains("old"));
    // Asking for the removed id without a size gives the default placeholder, not the old 10x10
    // picture.
    QCOMPARE(provider.thumbnailImage("old").size(), QSize(100, 50));
    const QImage image = provider.thumbnailImage("new");
    QCOMPARE(image.size(), QSize(20, 10));
    QCOMPARE(QColor(image.pixel(1, 1)), QColor(Qt::green));
}

void TestTimelineImageProvider::workersReadWhileTheGuiThreadWrites()
{
    TimelineImageProvider provider;
    const QByteArray png = TimelineImageProvider::encodePng(picture(8, 8, Qt::red));
    std::atomic<bool> stop{false};
    // A plain int is enough: only the worker changes it, and this thread reads it after the wait.
    // The stop flag is used by both threads at once and so is atomic.
    int wrong = 0;
    // The lambda refers to locals of this function, so the task has to be finished before the
    // function returns.
    const PoolTask reader = runInPool([&] {
        while (!stop) {
            for (int i = 0; i < 20; ++i) {
                // A QImage may be used outside the GUI thread, unlike a QPixmap, so the worker
                // reads through thumbnailImage.
                const QSize size = provider.thumbnailImage(QString::number(i), QSize(300, 169)).size();
                // An id holds either the 8x8 picture or nothing decodable, which gives the 300x169
                // placeholder. Ids not yet inserted give the placeholder too, so the worker may
                // start before the first write.
                if (size != QSize(8, 8) && size != QSize(300, 169))
                    ++wrong;
            }
        }
    });
    // Even rounds store empty bytes and odd rounds the PNG, so each id keeps switching between the
    // two allowed results while it is read.
    for (int round = 0; round < 200; ++round)
        for (int i = 0; i < 20; ++i)
            provider.insertBytes(QString::number(i), round % 2 ? png : QByteArray());
    stop = true;
    reader.wait(false);
    QCOMPARE(wrong, 0);
}

void TestTimelineImageProvider::grabbedImageGetsAFreshId()
{
    ApplicationCore* core = ApplicationCore::instance();
    QVERIFY(core->waitForInitialisation());
    TimelineImageProvider* provider = core->timelineImageProvider();
    auto* slide = core->library()->tempSlide();
    QVERIFY(slide);
    // The slide's name serves as the id of its thumbnail, so the picture is stored under the same
    // text.
    slide->setName("1234");
    provider->insertBytes("1234", TimelineImageProvider::encodePng(picture(10, 10, Qt::red)));

    // Stands in for the QQuickItemGrabResult, which offers its picture as "image".
    QObject grab;
    // QObject declares no "image" property, so this creates a dynamic one, which can be read by
    // name like a declared one.
    grab.setProperty("image", picture(30, 20, Qt::yellow));
    core->library()->getGrabbedImage(&grab);

    const QString newId = slide->name();
    QVERIFY(newId != "1234");
    bool number = false;
    // toInt returns 0 for text that is not a number, so the flag is needed as well. It stands on
    // the right of && because the call has to set it first.
    QVERIFY(newId.toInt(&number) >= 0 && number);
    QVERIFY(!provider->contains("1234"));
    QVERIFY(isBlack(provider->thumbnailImage("1234")));
    const QImage image = provider->thumbnailImage(newId);
    QCOMPARE(image.size(), QSize(30, 20));
    QCOMPARE(QColor(image.pixel(2, 2)), QColor(Qt::yellow));
}

void TestTimelineImageProvider::grabbedImageIgnoredWithoutName()
{
    ApplicationCore* core = ApplicationCore::instance();
    QVERIFY(core->waitForInitialisation());
    auto* slide = core->library()->tempSlide();
    // The temporary slide belongs to the shared core and may still carry the name from an earlier
    // test, so it is cleared explicitly.
    slide->setName(QString());
    QObject grab;
    grab.setProperty("image", picture(30, 20, Qt::yellow));
    core->library()->getGrabbedImage(&grab);
    QVERIFY(slide->name().isEmpty());
    // Without a name there is no id to replace: the slide must stay unnamed, and the picture must
    // not end up under the empty id.
    QVERIFY(!core->timelineImageProvider()->contains(QString()));
}

VORELIAN_TEST_MAIN(TestTimelineImageProvider)
#include "tst_timelineimageprovider.moc"
