/*
 * Checks, row by row, which timeline slides an import stores and under what base name, as pairs of
 * list index and name.
 */
#include "library/slidenames.h"
#include "testmain.h"

using Plan = QList<QPair<int, QString>>;
// Lets QtTest carry the type in a data column. The alias is needed because the comma inside QPair
// would split the macro's argument.
Q_DECLARE_METATYPE(Plan)

class TestSlideNames : public QObject
{
    Q_OBJECT
private slots:
    void importPlan_data();
    void importPlan();
};

void TestSlideNames::importPlan_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<Plan>("plan");
    QTest::newRow("cut at the first dot") << QStringList{"my.slide", "a.b.c"} << Plan{{0, "my"}, {1, "a"}};
    QTest::newRow("each original name once") << QStringList{"Faces", "Houses", "Faces"} << Plan{{0, "Faces"}, {1, "Houses"}};
    // Different names that cut to the same base are both stored; the later file wins.
    QTest::newRow("same base") << QStringList{"my.one", "my.two"} << Plan{{0, "my"}, {1, "my"}};
    // Skipped names do not shift the others: "ok" keeps index 2.
    QTest::newRow("no file name") << QStringList{"", ".hidden", "ok"} << Plan{{2, "ok"}};
    QTest::newRow("folders dropped") << QStringList{"../../outside"} << Plan{{0, "outside"}};
}

void TestSlideNames::importPlan()
{
    QFETCH(QStringList, names);
    QFETCH(Plan, plan);
    QCOMPARE(timelineImportPlan(names, "/library/Slides"), plan);
}

VORELIAN_TEST_MAIN(TestSlideNames)
#include "tst_slidenames.moc"
