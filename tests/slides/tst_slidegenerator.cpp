/*
 * Checks the document text that the slide creator writes for a slide. The output is compared with
 * stored documents, searched for objects that must not appear, produced by several threads at
 * once, and passed to the document validator for a large slide. Tests that write a document first
 * call presentOn(), with a screen size where it matters. The stored documents also serve as input
 * for the reader tests, so a change of format touches both sides.
 */
#include "slidefixtures.h"
#include "slides/slidecreator.h"
#include "slides/slidedocumentvalidator.h"
#include "testmain.h"
#include "util/handoff.h"

#include <QScopedPointer>
#include <functional>

using namespace slidefixtures;

// Lets a test data column hold the function that makes the slide. The macro has to stand at global
// scope, outside any namespace.
Q_DECLARE_METATYPE(std::function<Slide*()>)

class TestSlideGenerator : public QObject
{
    Q_OBJECT

private slots:
    void matchesExpectedDocument_data()
    {
        QTest::addColumn<std::function<Slide*()>>("make");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("expected");
        // The maker is wrapped explicitly because a value streamed into a row must have exactly
        // the type of its column; a bare function would not match.
        QTest::newRow("no containers") << std::function<Slide*()>(noContainers) << 1920 << 1080 << QStringLiteral("no_containers.qml");
        QTest::newRow("every element kind") << std::function<Slide*()>(allKinds) << 1920 << 1080 << QStringLiteral("all_kinds.qml");
        QTest::newRow("empty container") << std::function<Slide*()>(emptyContainer) << 800 << 600 << QStringLiteral("empty_container.qml");
    }

    void matchesExpectedDocument()
    {
        QFETCH(std::function<Slide*()>, make);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, expected);
        // Set before the slide is made and written, as the expected document belongs to the size
        // in its row.
        presentOn(width, height);
        QScopedPointer<Slide> slide(make());
        const QString document = session()->slideCreator()->writeSlideDocument(slide.data());
        const QString want = readData(expected);
        // Keeps two empty texts from passing as a match.
        QVERIFY(!want.isEmpty());
        if (document != want) {
            const QStringList got = document.split(QLatin1Char('\n'));
            const QStringList exp = want.split(QLatin1Char('\n'));
            for (int i = 0; i < qMax(got.size(), exp.size()); ++i) {
                const QString g = got.value(i, QStringLiteral("<none>"));
                const QString e = exp.value(i, QStringLiteral("<none>"));
                // The line number goes in first, then both texts in one pass, so a percent sign
                // inside a document line is not taken for a place marker.
                QVERIFY2(g == e, qPrintable(QStringLiteral("line %1:\n got  [%2]\n want [%3]").arg(i + 1).arg(g, e)));
            }
        }
        QCOMPARE(document.toUtf8(), want.toUtf8());
    }

    void nonMediaObjectsWriteNoBlock()
    {
        presentOn();
        QScopedPointer<Slide> slide(noContainers());
        // A container nested in a container has a type code (5) the format has no block for;
        // it still becomes the subtype.
        ContainerElement* outer = container(slide.data(), 31, 0, 0, 10, 10, 10, 0, 100, false);
        auto* inner = withId(new ContainerElement(slide.data()), "containerElement", 32);
        outer->addElement(inner);
        QCOMPARE(outer->elementList().size(), 1);
        // A top-level object that is not a container is skipped.
        auto* stray = withId(new ImageElement(slide.data()), "imageElement", 33);
        QQmlListProperty<GenericElement> list = slide->elements();
        list.append(&list, stray);
        // The outer container and the stray image are both in the slide, so their treatment below
        // is the work of the writer and not of a refused insertion.
        QCOMPARE(slide->elementList().size(), 2);

        const QString document = session()->slideCreator()->writeSlideDocument(slide.data());
        // The subtype line is followed directly by the closing braces of the container and the
        // root, so no block for the nested container or the stray image can stand between or after
        // them.
        QVERIFY(document.contains(QStringLiteral("\t\tproperty variant durationTime: 100\n\t\tproperty bool randomImages: false\n"
                                                 "\t\tproperty bool fixedTimes: false\n\t\tproperty int subType: 5\n\t}\n}\n")));
        QVERIFY(!document.contains(QStringLiteral("containerElement_32")));
        QVERIFY(!document.contains(QStringLiteral("imageElement_33")));
    }

    void concurrentGenerationsStayWhole()
    {
        presentOn();
        QScopedPointer<Slide> slide(allKinds());
        const QString want = readData(QStringLiteral("all_kinds.qml"));
        SlideCreator* creator = session()->slideCreator();
        // The generator keeps its buffers in members; its lock must keep callers apart.
        QList<PoolTask> runs;
        // One flag for each task, written by that task alone and read here only after waiting for
        // it, so the flags need no lock.
        bool whole[4] = {true, true, true, true};
        for (int t = 0; t < 4; ++t) {
            runs.append(runInPool([creator, &slide, &want, t, &whole]() {
                for (int i = 0; i < 25 && whole[t]; ++i) {
                    // Tasks 1 and 3 save and then also write in each round, into a file of their
                    // own; tasks 0 and 2 only write. Saving and writing thus overlap, and a task
                    // stops at its first wrong result.
                    if (t % 2 && !creator->saveSlideFile(QStringLiteral("concurrent%1").arg(t), slide.data()))
                        whole[t] = false;
                    else if (creator->writeSlideDocument(slide.data()) != want)
                        whole[t] = false;
                }
            }));
        }
        for (int t = 0; t < 4; ++t) {
            runs.at(t).wait(false);
            QVERIFY(whole[t]);
        }
    }

    void escapesStringValues_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << QStringLiteral("abc") << QStringLiteral("abc");
        QTest::newRow("quote") << QStringLiteral("a\"b") << QStringLiteral("a\\\"b");
        QTest::newRow("backslash") << QStringLiteral("a\\b") << QStringLiteral("a\\\\b");
        QTest::newRow("line ends") << QStringLiteral("a\nb\rc") << QStringLiteral("a\\nb\\rc");
        // The value is two characters, a backslash and an n. The backslash must be doubled, or
        // reading would turn the pair into a line end.
        QTest::newRow("backslash before n") << QStringLiteral("\\n") << QStringLiteral("\\\\n");
        // Script counts this character as a line end, so it is written as an escape, while the tab
        // in the next row stays as it is.
        QTest::newRow("line separator") << QString(QChar(0x2028)) << QStringLiteral("\\u2028");
        QTest::newRow("other characters unchanged") << QStringLiteral("ä\t'{}") << QStringLiteral("ä\t'{}");
    }

    void escapesStringValues()
    {
        QFETCH(QString, value);
        QFETCH(QString, written);
        QCOMPARE(SlideCreator::escapeString(value), written);
    }

    // The document check bounds what a slide may hold; a big slide, far beyond the usual few
    // containers (180 images, 30 texts and 10 sounds), still passes.
    void bigSlidePassesTheCheck()
    {
        presentOn();
        Slide slide;
        slide.setTrCount(600);
        const QString md5(32, QLatin1Char('a'));
        // The member pointer lets one loop serve images, texts and sounds, whose add methods share
        // a signature.
        auto containers = [&](int count, int elements, QObject* (Slide::*add)(QString, QString, QString, QString, int, int,
                                                                             ContainerElement*),
                              const QString& suffix) {
            for (int c = 0; c < count; ++c) {
                // Called without a container, the add method returns a new one that already counts
                // its first element. The inner loop therefore starts at 1: 1 + 17 makes 18 images,
                // and ten such containers make 180.
                auto* container = qobject_cast<ContainerElement*>(
                    (slide.*add)(QStringLiteral("file:///x") + suffix, md5 + suffix, QStringLiteral("x") + suffix, md5, c, c, nullptr));
                for (int e = 1; e < elements; ++e)
                    (slide.*add)(QStringLiteral("file:///x") + suffix, md5 + suffix, QStringLiteral("x") + suffix, md5, 0, 0, container);
            }
        };
        containers(10, 18, &Slide::addImage, QStringLiteral(".jpg"));
        containers(3, 10, &Slide::addText, QStringLiteral(".txt"));
        containers(2, 5, &Slide::addAudio, QStringLiteral(".wav"));
        const QString document = session()->slideCreator()->writeSlideDocument(&slide);
        QString token;
        QString limit;
        int line = 0;
        // If the check refuses the slide, the message shows the token, line and limit it stopped
        // at.
        QVERIFY2(SlideDocumentValidator::check(document, &token, &line, nullptr, &limit),
                 qPrintable(QStringLiteral("refused \"%1\" at line %2 %3").arg(token).arg(line).arg(limit)));
    }
};

VORELIAN_TEST_MAIN(TestSlideGenerator)
#include "tst_slidegenerator.moc"
