/*
 * Tests the log record of a run element: its times, the deltas derived from them, its debug traces
 * and its registration with the log manager. The tests write to a record directly or through the
 * property system, then read back values, signals or messages. Records are either built on their
 * own or created along with a run copy of an element. Both kinds enter the manager's list on
 * construction and leave it on destruction, so the shared list has to return to its old length.
 */
#include "testmain.h"
#include "testsession.h"

#include "logs/logmanager.h"
#include "model/imageelement.h"
#include "model/infolog.h"
#include "model/slide.h"

#include <QMetaProperty>
#include <QPointer>
#include <QSignalSpy>

class TestInfoLog : public QObject
{
    Q_OBJECT

private slots:
    void delta_data();
    void delta();
    void repeatedValueEmits_data();
    void repeatedValueEmits();
    void endTimeTracesEveryCall();
    void restartTracesOverwrite();
    void referenceNameFollowsSource();
    void sourceTypeBySource();
    void registersWhileAlive();
    void extraDataComparesByValue();

private:
    TestSession m_session;
};

// A delta is end minus start, but only if the start is set (0 or more) and the end lies after it;
// otherwise it is -1. Thus 0 to 2000 gives 2000, an unset start with end 2000 gives -1 and not
// 2001, and 3000 to 3000 gives -1 and not 0.
void TestInfoLog::delta_data()
{
    QTest::addColumn<bool>("effective");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end");
    QTest::addColumn<qint64>("delta");

    for (bool effective : {false, true}) {
        const char* kind = effective ? "effective " : "";
        QTest::addRow("%sstart 0", kind) << effective << qint64(0) << qint64(2000) << qint64(2000);
        QTest::addRow("%sstart unset", kind) << effective << qint64(-1) << qint64(2000) << qint64(-1);
        QTest::addRow("%send 0", kind) << effective << qint64(-1) << qint64(0) << qint64(-1);
        QTest::addRow("%s1200 to 3200", kind) << effective << qint64(1200) << qint64(3200) << qint64(2000);
        QTest::addRow("%send before start", kind) << effective << qint64(3000) << qint64(2000) << qint64(-1);
        QTest::addRow("%send at start", kind) << effective << qint64(3000) << qint64(3000) << qint64(-1);
    }
}

void TestInfoLog::delta()
{
    QFETCH(bool, effective);
    QFETCH(qint64, start);
    QFETCH(qint64, end);
    QFETCH(qint64, delta);

    InfoLog record;
    if (effective) {
        record.setEffectiveStartTime(start);
        record.setEffectiveEndTime(end);
        QCOMPARE(record.effectiveDeltaTime(), delta);
        // The effective pair was written, not this one, so the plain delta has to stay -1: the two
        // kinds of times must not leak into each other.
        QCOMPARE(record.deltaTime(), qint64(-1));
    } else {
        record.setStartTime(start);
        record.setEndTime(end);
        QCOMPARE(record.deltaTime(), delta);
        QCOMPARE(record.effectiveDeltaTime(), qint64(-1));
    }
}

// Start times, deltas, source type and name emit once for two equal writes, because their setters
// compare first. The four end times emit both times, so a listener on them must expect signals
// without a new value.
void TestInfoLog::repeatedValueEmits_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("emissions");

    QTest::newRow("startTime") << QByteArray("startTime") << QVariant(qint64(5)) << 1;
    QTest::newRow("effectiveStartTime") << QByteArray("effectiveStartTime") << QVariant(qint64(5)) << 1;
    QTest::newRow("localStartTime") << QByteArray("localStartTime") << QVariant(qint64(5)) << 1;
    QTest::newRow("localEffectiveStartTime") << QByteArray("localEffectiveStartTime") << QVariant(qint64(5)) << 1;
    QTest::newRow("deltaTime") << QByteArray("deltaTime") << QVariant(qint64(5)) << 1;
    QTest::newRow("effectiveDeltaTime") << QByteArray("effectiveDeltaTime") << QVariant(qint64(5)) << 1;
    QTest::newRow("logSourceType") << QByteArray("logSourceType") << QVariant(1) << 1;
    QTest::newRow("referenceObjectName") << QByteArray("referenceObjectName") << QVariant(QStringLiteral("a")) << 1;
    QTest::newRow("endTime") << QByteArray("endTime") << QVariant(qint64(5)) << 2;
    QTest::newRow("effectiveEndTime") << QByteArray("effectiveEndTime") << QVariant(qint64(5)) << 2;
    QTest::newRow("localEndTime") << QByteArray("localEndTime") << QVariant(qint64(5)) << 2;
    QTest::newRow("localEffectiveEndTime") << QByteArray("localEffectiveEndTime") << QVariant(qint64(5)) << 2;
}

void TestInfoLog::repeatedValueEmits()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    QFETCH(int, emissions);

    InfoLog record;
    const QMetaProperty meta = record.metaObject()->property(record.metaObject()->indexOfProperty(property));
    QVERIFY(meta.isValid() && meta.hasNotifySignal());
    // The leading 2 is what Qt's SIGNAL macro puts before a signature; a spy built from text needs
    // it to recognise a signal.
    QSignalSpy spy(&record, QByteArray("2" + meta.notifySignal().methodSignature()).constData());
    QVERIFY(meta.write(&record, value));
    QVERIFY(meta.write(&record, value));
    QCOMPARE(spy.count(), emissions);
    QCOMPARE(meta.read(&record), value);
}

void TestInfoLog::endTimeTracesEveryCall()
{
    InfoLog record;
    record.setReferenceObjectName(QStringLiteral("button"));
    // Each expected message is used up by one matching output, so listing it twice demands a trace
    // from the second call too, although the time stays 700.
    QTest::ignoreMessage(QtDebugMsg, "---------------------       [button] -- END TIME 700");
    QTest::ignoreMessage(QtDebugMsg, "---------------------       [button] -- END TIME 700");
    record.setEndTime(700);
    record.setEndTime(700);
}

void TestInfoLog::restartTracesOverwrite()
{
    InfoLog record;
    record.setReferenceObjectName(QStringLiteral("x"));
    QTest::ignoreMessage(QtDebugMsg, "---------------------       [x] -- START TIME 100");
    record.setStartTime(100);
    // Replacing a start time is allowed and the new value wins; the !! line is the sign in the
    // trace that an earlier start was overwritten.
    QTest::ignoreMessage(QtDebugMsg, "!!");
    QTest::ignoreMessage(QtDebugMsg, "---------------------       [x] -- START TIME 200");
    record.setStartTime(200);
    QCOMPARE(record.startTime(), qint64(200));
}

void TestInfoLog::referenceNameFollowsSource()
{
    ImageElement image(nullptr, true);
    image.setOriginalFileName(QStringLiteral("cat.png"));
    auto* record = qobject_cast<InfoLog*>(image.infoLog());
    QVERIFY(record);
    // The source has a file name, and that is what reads back instead of the name set by hand.
    // Only the record without a source returns the name it was given.
    record->setReferenceObjectName(QStringLiteral("other"));
    QCOMPARE(record->referenceObjectName(), QStringLiteral("cat.png"));

    InfoLog sourceless;
    sourceless.setReferenceObjectName(QStringLiteral("1"));
    QCOMPARE(sourceless.referenceObjectName(), QStringLiteral("1"));
}

void TestInfoLog::sourceTypeBySource()
{
    Slide slide;
    ImageElement image;
    // A record built on a source also takes it as its parent, and its type follows from the
    // source: 1 for a slide, 0 for an image, 2 for none.
    InfoLog forSlide(&slide);
    InfoLog forImage(&image);
    InfoLog forInput;
    QCOMPARE(forSlide.logSourceType(), 1);
    QCOMPARE(forImage.logSourceType(), 0);
    QCOMPARE(forInput.logSourceType(), 2);
    QCOMPARE(forSlide.parent(), &slide);
    QCOMPARE(forSlide.sourceElement(), &slide);
    // Records made here are children of stack objects: let them go first.
    forSlide.setParent(nullptr);
    forImage.setParent(nullptr);
}

void TestInfoLog::registersWhileAlive()
{
    LogManager* manager = LogManager::instance();
    // The manager is shared by the whole program, so counts are compared to this starting value
    // and not to 0.
    const int before = manager->logElements().count();

    QTest::ignoreMessage(QtDebugMsg, "REGISTER LOG INFO FOR ");
    auto* sourceless = new InfoLog;
    QCOMPARE(manager->logElements().count(), before + 1);
    QCOMPARE(manager->logElements().last(), sourceless);
    // The constructor has already registered the record; a second call must not list it twice.
    manager->registerInfoLog(sourceless);
    QCOMPARE(manager->logElements().count(), before + 1);
    delete sourceless;
    QCOMPARE(manager->logElements().count(), before);

    // A run copy's record registers under the media name and leaves with its element.
    ImageElement source;
    source.setOriginalFileName(QStringLiteral("dog.png"));
    // The message carries the media name, so the copy must have taken over the file name before
    // its record registers.
    QTest::ignoreMessage(QtDebugMsg, "REGISTER LOG INFO FOR dog.png");
    auto* copy = new ImageElement(source);
    InfoLog* record = copy->infoLog();
    QVERIFY(record);
    QCOMPARE(manager->logElements().count(), before + 1);
    QVERIFY(manager->logElements().contains(record));
    delete copy;
    QCOMPARE(manager->logElements().count(), before);
}

void TestInfoLog::extraDataComparesByValue()
{
    InfoLog record;
    QSignalSpy spy(&record, &InfoLog::extraDataChanged);
    record.setExtraData({{"device", "Box"}, {"friendlyName", "Left"}});
    record.setExtraData({{"friendlyName", "Left"}, {"device", "Box"}});
    QCOMPARE(spy.count(), 1);
}

VORELIAN_TEST_MAIN(TestInfoLog)
#include "tst_infolog.moc"
