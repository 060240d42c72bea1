/*
 * Checks the two calculations behind the window layout, using plain rectangles so that no real
 * monitors are needed. computeScreenLayout picks the main and second geometry from the screen
 * list, the primary index and the second-screen setting; parseEditSize reads a stored "WxH" text.
 */
#include "util/screenlayout.h"
#include "testmain.h"

class TestScreenLayout : public QObject
{
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void editSize_data();
    void editSize();
};

void TestScreenLayout::layout_data()
{
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<int>("primary");
    QTest::addColumn<bool>("expand");
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QRect>("second");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("switchOff");

    const QRect hd(0, 0, 1920, 1080);
    const QRect right(1920, 0, 1280, 1024);
    const QRect left(-1024, 0, 1024, 768);

    // Without a second screen the run window is the edit size centred on the main screen: (1920 -
    // 1024) / 2 = 448 and (1080 - 600) / 2 = 240.
    QTest::newRow("one screen, no second-screen run")
        << QList<QRect>{hd} << 0 << false << hd << QRect(448, 240, 1024, 600) << 1 << false;
    QTest::newRow("one screen asking for a second screen switches the setting off")
        << QList<QRect>{hd} << 0 << true << hd << QRect(448, 240, 1024, 600) << 1 << true;
    QTest::newRow("two screens without the setting stay on the primary")
        << QList<QRect>{hd, right} << 0 << false << hd << QRect(448, 240, 1024, 600) << 1 << false;
    QTest::newRow("two screens")
        << QList<QRect>{hd, right} << 0 << true << hd << right << 2 << false;
    // The primary is given by its index, here 1, and not by its place at the head of the list.
    QTest::newRow("primary listed second")
        << QList<QRect>{right, hd} << 1 << true << hd << right << 2 << false;
    QTest::newRow("three screens: the last non-primary wins")
        << QList<QRect>{left, hd, right} << 1 << true << hd << right << 3 << false;
    // The screen starts at x = 1920, yet that offset is not added: (1280 - 1024) / 2 = 128 and
    // (1024 - 600) / 2 = 212.
    QTest::newRow("centred in the screen's own coordinates")
        << QList<QRect>{right} << 0 << false << right << QRect(128, 212, 1024, 600) << 1 << false;
}

void TestScreenLayout::layout()
{
    QFETCH(QList<QRect>, screens);
    QFETCH(int, primary);
    QFETCH(bool, expand);
    const ScreenLayout l = computeScreenLayout(screens, primary, expand, QRect(0, 0, 1024, 600));
    // QTEST fetches the expected value by column name, so these strings must match those in
    // layout_data.
    QTEST(l.mainScreenGeometry, "main");
    QTEST(l.secondScreenGeoemtry, "second");
    QTEST(l.screenCount, "count");
    QTEST(l.switchOffSecondScreen, "switchOff");
}

void TestScreenLayout::editSize_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QRect>("size");
    QTest::newRow("normal") << "1024x600" << QRect(0, 0, 1024, 600);
    // Without an "x" the text cannot be split, and the size falls back to 1366 by 768.
    QTest::newRow("no separator") << "1024*600" << QRect(0, 0, 1366, 768);
    QTest::newRow("empty") << "" << QRect(0, 0, 1366, 768);
    // Here the split works, so there is no fallback, and each part that is not a number counts as
    // 0.
    QTest::newRow("non-numeric parts") << "axb" << QRect(0, 0, 0, 0);
}

void TestScreenLayout::editSize()
{
    QFETCH(QString, stored);
    QTEST(parseEditSize(stored), "size");
}

VORELIAN_TEST_MAIN(TestScreenLayout)
#include "tst_screenlayout.moc"
