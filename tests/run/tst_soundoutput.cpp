/*
 * Tests SoundMixer and decodeSound without an audio device: the test calls render itself and
 * passes the time at which the buffer's first sample is heard. A voice ties samples to an InfoLog;
 * request starts or stops it, render fills the buffer and applyStamps brings the effective times
 * to the record, so the records are read after applyStamps. The decoder tests write small files to
 * a temporary directory and check the stereo samples or the error that come back.
 */
#include "model/audioelement.h"
#include "model/infolog.h"
#include "run/sounddecoder.h"
#include "run/soundmixer.h"
#include "soundfixture.h"
#include "testmain.h"

#include <QTemporaryDir>


#include <algorithm>
#include <cmath>
#include <vector>

// The run's sounds: the output's clock (the time at which a buffer's first sample is heard,
// given to every render) is where a sound's effective times come from. The PortAudio stream
// only hands that time on; here the test plays the output.
class TestSoundOutput : public QObject
{
    Q_OBJECT

private slots:
    void stampsComeFromTheOutputClock_data();
    void stampsComeFromTheOutputClock();
    void samplesReachTheOutputWhole();
    void decodesToStereoAtTheOutputRate_data();
    void decodesToStereoAtTheOutputRate();
    void unreadableFileSaysWhy();
};

namespace {

// A sound of frames stereo frames, each sample holding its frame number / 1000.
SoundSamples ramp(int frames)
{
    auto samples = std::make_shared<std::vector<float>>();
    for (int i = 0; i < frames; ++i) {
        // Samples are interleaved, left then right, so frame i sits at indexes 2i and 2i + 1.
        samples->push_back(float(i) / 1000.0f);
        samples->push_back(float(i) / 1000.0f);
    }
    return samples;
}

} // namespace

void TestSoundOutput::stampsComeFromTheOutputClock_data()
{
    QTest::addColumn<int>("soundFrames");
    QTest::addColumn<bool>("stopAfterFirstBuffer");
    QTest::addColumn<qint64>("start");
    // The end is the first sample's time plus the frames played. 600 frames last 12.5 ms, so
    // 1000.4 + 12.5 = 1012.9 is logged as 1013; 480 frames last 10 ms, and 1010.4 is logged as
    // 1010.
    QTest::addColumn<qint64>("end");
    // 48 kHz, buffers of 480 frames (10 ms) heard at 1000.4 ms and 1010.4 ms of the run clock;
    // the planned start was 990 ms (local 90 ms).
    QTest::newRow("ends in the second buffer") << 600 << false << qint64(1000) << qint64(1013);
    QTest::newRow("ends with the first buffer") << 480 << false << qint64(1000) << qint64(1010);
    // 4800 frames would last 100 ms, but the stop is asked for after the first buffer, so the end
    // is where that buffer ended.
    QTest::newRow("cut by its element going") << 4800 << true << qint64(1000) << qint64(1010);
}

void TestSoundOutput::stampsComeFromTheOutputClock()
{
    QFETCH(int, soundFrames);
    QFETCH(bool, stopAfterFirstBuffer);
    QFETCH(qint64, start);
    QFETCH(qint64, end);

    AudioElement sound(nullptr, true);
    InfoLog* record = sound.infoLog();
    // Local time 90 is run time 990, an offset of 900, hence the local effective start expected
    // below: 1000 - 900 = 100.
    sound.updateTimes(90, 990);
    sound.setVisible(true);
    SoundMixer mixer(48000);
    const int voice = mixer.addVoice(ramp(soundFrames), record);
    QVERIFY(mixer.idle());

    std::vector<float> out(480 * 2);
    mixer.request(voice, true);
    QVERIFY(!mixer.idle());
    mixer.render(out.data(), 480, 1000.4);
    mixer.applyStamps();
    QCOMPARE(record->effectiveStartTime(), start);
    QCOMPARE(record->localEffectiveStartTime(), start - 900);
    // Only a sound longer than the first buffer must still be without an end here (-1). For
    // exactly 480 frames the test leaves open whether the end is already stamped.
    if (soundFrames > 480)
        QCOMPARE(record->effectiveEndTime(), qint64(-1));
    if (stopAfterFirstBuffer)
        mixer.request(voice, false);
    mixer.render(out.data(), 480, 1010.4);
    // A further buffer after the sound is over must not move its end.
    mixer.render(out.data(), 480, 1020.4);
    mixer.applyStamps();
    QCOMPARE(record->effectiveEndTime(), end);
    QCOMPARE(record->effectiveDeltaTime(), end - start);
    QVERIFY(mixer.idle());
    // The planned times stay the plan.
    QCOMPARE(record->startTime(), qint64(990));
}

void TestSoundOutput::samplesReachTheOutputWhole()
{
    SoundMixer mixer(48000);
    AudioElement sound(nullptr, true);
    const int voice = mixer.addVoice(ramp(700), sound.infoLog());
    // Asked for and taken back before the output rendered: never played, never stamped.
    mixer.request(voice, true);
    mixer.request(voice, false);
    // Filled with ones, so that the zeros checked below prove render wrote silence and did not
    // just leave the buffer alone.
    std::vector<float> out(512 * 2, 1.0f);
    mixer.render(out.data(), 512, 50);
    mixer.applyStamps();
    QCOMPARE(sound.infoLog()->effectiveStartTime(), qint64(-1));
    QVERIFY(std::all_of(out.begin(), out.end(), [](float v) { return v == 0.0f; }));

    mixer.request(voice, true);
    std::vector<float> heard;
    for (int buffer = 0; buffer < 2; ++buffer) {
        mixer.render(out.data(), 512, 100 + buffer * 10.0);
        heard.insert(heard.end(), out.begin(), out.end());
    }
    // 700 frames take one whole buffer of 512 and 188 frames of the next, so a gap or a repeat at
    // the seam would show from frame 512 on.
    for (int i = 0; i < 700; ++i)
        QCOMPARE(heard.at(size_t(i) * 2 + 1), float(i) / 1000.0f);
    QCOMPARE(heard.at(700 * 2), 0.0f);
}

void TestSoundOutput::decodesToStereoAtTheOutputRate_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("outputRate");
    QTest::newRow("stereo at the output's rate") << 2 << 48000 << 48000;
    QTest::newRow("mono, doubled") << 1 << 48000 << 48000;
    QTest::newRow("44.1 kHz to 48 kHz") << 2 << 44100 << 48000;
    QTest::newRow("48 kHz to 44.1 kHz") << 1 << 48000 << 44100;
}

void TestSoundOutput::decodesToStereoAtTheOutputRate()
{
    QFETCH(int, channels);
    QFETCH(int, rate);
    QFETCH(int, outputRate);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tone.wav"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(vorelian_test::toneWav(100, channels, rate));
    file.close();

    QString error;
    const SoundSamples samples = decodeSound(path, outputRate, &error);
    QVERIFY2(samples, qPrintable(error));
    const qint64 frames = qint64(samples->size() / 2);
    // The expected length is a tenth of a second at the output rate, 4800 or 4410 frames, with two
    // frames of leeway for resampling.
    QVERIFY2(qAbs(frames - outputRate / 10) <= 2, qPrintable(QString::number(frames)));
    // The tone's amplitude survives, in both channels alike.
    float peak = 0;
    for (size_t i = 0; i < samples->size(); i += 2) {
        QCOMPARE((*samples)[i], (*samples)[i + 1]);
        peak = std::max(peak, std::abs((*samples)[i]));
    }
    QVERIFY2(peak > 0.45f && peak < 0.5f, qPrintable(QString::number(double(peak))));
}

void TestSoundOutput::unreadableFileSaysWhy()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("not-a-sound.mp3"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("no sound in here");
    file.close();
    QString error;
    QVERIFY(!decodeSound(path, 48000, &error));
    QVERIFY(!error.isEmpty());
    // The error text is not checked again, since the string already holds the first failure's
    // message.
    QVERIFY(!decodeSound(dir.filePath(QStringLiteral("missing.wav")), 48000, &error));
}

VORELIAN_TEST_MAIN(TestSoundOutput)

#include "tst_soundoutput.moc"
