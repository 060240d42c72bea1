/*
 * Feeds byte arrays built in memory to mediacheck::problem() and compares the reason it returns,
 * where an empty string means the content is accepted. The helpers build pictures and sounds, and
 * the rows cut them at chosen points, so that content of the wrong sort is told from content that
 * merely ends too early.
 */
#include "imagefixture.h"
#include "library/mediacheck.h"
#include "soundfixture.h"
#include "testmain.h"

#include <QBuffer>
#include <QImage>

// What the archive takes as media, told from the files' content.
class TestMediaCheck : public QObject
{
    Q_OBJECT
private slots:
    void problem_data();
    void problem();
};

namespace {

// At the default size the red and green values stay below 256: 63 * 4 = 252 and 47 * 5 = 235. The
// format must be named, as a buffer has no file suffix to take it from.
QByteArray encoded(const char* format, const QSize& size = QSize(64, 48))
{
    QImage picture(size, QImage::Format_RGB32);
    // Not one colour: the coded data of a JPEG then runs long enough to be cut.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

// MPEG 1 layer III frames at 128 kbit/s and 44.1 kHz: 417 bytes each.
QByteArray mp3Frames(int count)
{
    // The length is 144 * 128000 / 44100, rounded down. Four header bytes are set and the rest
    // stays zero; repeating the array puts each next header exactly where the previous frame ends.
    QByteArray frame(417, '\0');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char(0x90);
    frame[3] = char(0x64);
    return frame.repeated(count);
}

// The length 10 is passed because the literal contains zero bytes, at which a plain C string would
// end. Its last byte, 0x14, is 20 and must match the number of x bytes that follow.
QByteArray id3Tag()
{
    // Version 2.3, no flags, 20 bytes of frames (sync-safe size).
    return QByteArray("ID3\x03\x00\x00\x00\x00\x00\x14", 10) + QByteArray(20, 'x');
}

} // namespace

void TestMediaCheck::problem_data()
{
    // The kind travels as an int and is cast back in problem(), so Qt's meta-type system need not
    // know the enum.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("problem");
    const int image = int(MediaKind::Image);
    const int audio = int(MediaKind::Audio);
    const int text = int(MediaKind::Text);
    const QByteArray jpeg = encoded("JPG");
    const QByteArray png = vorelian_test::pngFile("p");
    const QByteArray bmp = encoded("BMP");
    const QByteArray wav = vorelian_test::wavFile();

    QTest::newRow("jpeg") << image << jpeg << "";
    // A check that looked only at the last bytes would wrongly call this one truncated.
    QTest::newRow("jpeg with bytes after its end") << image << jpeg + QByteArray(16, '\0') << "";
    QTest::newRow("jpeg cut in its coded data") << image << jpeg.left(jpeg.size() - 40) << "truncated";
    QTest::newRow("jpeg cut to its headers") << image << jpeg.left(700) << "truncated";
    QTest::newRow("png") << image << png << "";
    // A PNG's closing IEND chunk is 12 bytes long: length, type and checksum, with no data.
    QTest::newRow("png cut") << image << png.left(png.size() - 12) << "truncated";
    QTest::newRow("bmp") << image << bmp << "";
    QTest::newRow("bmp cut") << image << bmp.left(bmp.size() / 2) << "truncated";
    QTest::newRow("another picture format") << image << encoded("PPM") << "";
    QTest::newRow("text named as a picture") << image << QByteArray("just some text\n") << "not an image";
    // With no bytes at all there is nothing to recognise, so this is not a case of truncation.
    QTest::newRow("empty picture") << image << QByteArray() << "not an image";

    QTest::newRow("wav") << audio << wav << "";
    QTest::newRow("wav cut in its samples") << audio << wav.left(wav.size() - 100) << "truncated";
    QTest::newRow("wav cut before its data") << audio << wav.left(30) << "truncated";
    QTest::newRow("mp3") << audio << mp3Frames(3) << "";
    QTest::newRow("mp3 with a tag") << audio << id3Tag() + mp3Frames(2) << "";
    // One whole frame is enough; no second header is needed to confirm it.
    QTest::newRow("one mp3 frame") << audio << mp3Frames(1) << "";
    QTest::newRow("text named as a sound") << audio << QByteArray("not a sound at all\n") << "unsupported sound";
    // The same bytes pass as a picture above, so the verdict depends on the kind asked for.
    QTest::newRow("picture named as a sound") << audio << png << "unsupported sound";

    QTest::newRow("text") << text << QByteArray("Look at the cross.\n") << "";
    QTest::newRow("utf-8 text") << text << QStringLiteral("Schau aufs Kreuz – 十字").toUtf8() << "";
    QTest::newRow("binary named as a text") << text << png << "not a text";
}

void TestMediaCheck::problem()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, content);
    QFETCH(QString, problem);
    QCOMPARE(mediacheck::problem(MediaKind(kind), content), problem);
}

VORELIAN_TEST_MAIN(TestMediaCheck)
#include "tst_mediacheck.moc"
