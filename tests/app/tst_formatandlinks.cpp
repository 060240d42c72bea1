/*
 * Tests two calls of ApplicationCore: formatting a time and handing on a URL. One core serves both
 * tests; initTestCase waits until it is initialised, and cleanupTestCase deletes it after the last
 * test.
 */
#include "app/applicationcore.h"
#include "testmain.h"
#include "ui/urlcatcher.h"

class TestFormatAndLinks : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void formatDateString_data();
    void formatDateString();
    void gotoAboutUrlUsesTheDesktopHandler();

private:
    ApplicationCore* m_core = nullptr;
};

void TestFormatAndLinks::initTestCase()
{
    m_core = ApplicationCore::instance();
    QVERIFY(m_core->waitForInitialisation());
}

void TestFormatAndLinks::cleanupTestCase()
{
    delete ApplicationCore::instance();
}

void TestFormatAndLinks::formatDateString_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("expected");
    QTest::newRow("minute and a half second") << qint64(61500) << "mm:ss.zzz" << "01:01.500";
    QTest::newRow("zero") << qint64(0) << "mm:ss.zzz" << "00:00.000";
    // 3605007 ms is one hour, 5 s and 7 ms; the format has no hour field, so 00:05.007 remains.
    QTest::newRow("modulo one hour") << qint64(3600000 + 5007) << "mm:ss.zzz" << "00:05.007";
    QTest::newRow("seconds only") << qint64(42000) << "ss" << "42";
}

void TestFormatAndLinks::formatDateString()
{
    QFETCH(qint64, ms);
    QFETCH(QString, format);
    QFETCH(QString, expected);
    // QML hands a script date over as local time.
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(ms, Qt::LocalTime);
    // A whole-hour offset moves only the hour, which no row prints. With an offset of 5:30, 19800
    // % 3600 is 1800, and the local clock would read 30 minutes at 0 ms.
    if (t.offsetFromUtc() % 3600 != 0)
        QSKIP("the local time zone is not a whole number of hours from UTC");
    QCOMPARE(m_core->formatDateString(t, format), expected);
}

void TestFormatAndLinks::gotoAboutUrlUsesTheDesktopHandler()
{
    vorelian_test::UrlCatcher catcher(QStringLiteral("vorelian-test"));
    const QUrl url("vorelian-test://about/licence");
    m_core->gotoAboutUrl(url);
    // Comparing the whole list also fails if the URL arrives twice.
    QCOMPARE(catcher.urls, QList<QUrl>{url});
}

VORELIAN_TEST_MAIN(TestFormatAndLinks)
#include "tst_formatandlinks.moc"
