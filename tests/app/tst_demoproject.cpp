#include "library/mediaarchive.h"
#include "library/slidelibrary.h"
#include "model/containerelement.h"
#include "model/generictaggableobject.h"
#include "model/slide.h"
#include "model/textelement.h"
#include "project/currentproject.h"
#include "project/timeline.h"
#include "run/runcontrol.h"
#include "run/runtimeengine.h"
#include "testmain.h"
#include "ui/interfacetest.h"
#include "util/preferences.h"

#include <QColor>
#include <QFile>

using vorelian_test::MainWindowHarness;

// The demo project of the resources: what a first start opens, and ? > Open Demo Project.
class TestDemoProject : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void opensFromTheMenuWithoutTouchingTheArchive();
    void playsWithTheStartKey();

private:
    bool openDemoFromMenu();

    bool m_firstStartBeforeController = false;
    ApplicationCore* m_core = nullptr;
    std::unique_ptr<MainWindowHarness> m_ui;
};

void TestDemoProject::initTestCase()
{
    // The start-up writes the settings' defaults; before it, the home has none.
    m_firstStartBeforeController = isFirstStart();
    prepareInterface();
    m_core = ApplicationCore::instance();
    QVERIFY(m_core->waitForInitialisation());
    QVERIFY(m_firstStartBeforeController);
    QVERIFY(!isFirstStart());
    QVERIFY(QFile::exists(QString::fromLatin1(CurrentProject::demoProjectPath)));
}

void TestDemoProject::cleanup()
{
    m_core->run()->stopAdministration();
    QVERIFY(vorelian_test::waitUntil([&] { return !m_core->run()->running(); }));
    m_ui.reset();
    m_core->project()->newProject();
}

bool TestDemoProject::openDemoFromMenu()
{
    m_ui = std::make_unique<MainWindowHarness>();
    if (!m_ui->load())
        return false;
    return m_ui->click(QStringLiteral("menuHelpTitle")) && m_ui->click(QStringLiteral("menuHelpDemo"))
        && vorelian_test::waitUntil([&] { return !m_core->loading() && m_core->timeline()->slides().size() == 8; }, 20000);
}

void TestDemoProject::opensFromTheMenuWithoutTouchingTheArchive()
{
    QVERIFY(openDemoFromMenu());

    QCOMPARE(m_core->timeline()->currentProjectTRDuration(), 2000);
    QVERIFY(m_core->project()->projectSaved());
    QVERIFY(m_core->project()->currentProjectIsExported());
    // No file of its own: a Save asks where to write.
    QCOMPARE(m_core->project()->currentProjectFile(), QString());
    QCOMPARE(m_ui->mainWindow()->title(), QStringLiteral("Vorelian"));

    // Rest and stimulus alternate, two TRs each.
    const QVariantList slides = m_core->timeline()->slides();
    int images = 0;
    int sounds = 0;
    int texts = 0;
    for (int i = 0; i < slides.size(); ++i) {
        auto* slide = qobject_cast<Slide*>(slides.at(i).value<QObject*>());
        QVERIFY(slide);
        QCOMPARE(slide->stimulus(), i % 2 == 1);
        QCOMPARE(slide->trCount(), 2);
        for (GenericElement* top : slide->elementList()) {
            auto* container = qobject_cast<ContainerElement*>(top);
            QVERIFY(container);
            for (GenericElement* element : container->elementList()) {
                images += element->type() == 0;
                sounds += element->type() == 2;
                texts += element->type() == 3;
                // Readable: the instruction stands out from its slide.
                if (auto* text = qobject_cast<TextElement*>(element))
                    QVERIFY2(QColor(text->colorText()) != QColor(slide->backGroundColor()), qPrintable(text->colorText()));
            }
        }
    }
    QCOMPARE(images, 5);
    QCOMPARE(sounds, 2);
    QCOMPARE(texts, 4);
    QCOMPARE(m_core->timeline()->currRestCount(), 4);
    QCOMPARE(m_core->timeline()->currTotalDuration(), 32000);

    // The media wait in the temporary archive; the user's archive and library stay empty.
    QCOMPARE(m_core->images()->tempItems().size(), 3);
    QCOMPARE(m_core->sounds()->tempItems().size(), 1);
    QCOMPARE(m_core->texts()->tempItems().size(), 1);
    QVERIFY(m_core->images()->shownItems().isEmpty());
    QVERIFY(m_core->sounds()->shownItems().isEmpty());
    QVERIFY(m_core->texts()->shownItems().isEmpty());
    QVERIFY(m_core->library()->templateSlides().isEmpty());
    for (QObject* o : m_core->images()->tempItems())
        QVERIFY(QFile::exists(qobject_cast<GenericTaggableObject*>(o)->sourcePath().remove(QStringLiteral("file://"))));
}

void TestDemoProject::playsWithTheStartKey()
{
    QVERIFY(openDemoFromMenu());
    QVERIFY(m_ui->click(QStringLiteral("playButton")));
    QVERIFY(vorelian_test::waitUntil([&] { return m_core->run()->engineWaiting(); }));
    // The run window, shown by Play on one screen, has the keys.
    auto* runWindow = qobject_cast<QWindow*>(m_ui->object(QStringLiteral("runtimeViewer")));
    QVERIFY(runWindow && runWindow->isVisible());
    QVERIFY(m_ui->keyClick(m_core->preferences()->waitKey(), {}, runWindow));
    QVERIFY(vorelian_test::waitUntil([&] { return !m_core->run()->engineWaiting(); }));
    RunTimeEngine* engine = m_core->run()->engine();
    // Past the rest slide to the checkerboard with its tone.
    QVERIFY(vorelian_test::waitUntil([&] { return engine->currentRuntimeIndex() == 1; }, 15000));
    const QVariantList copies = m_core->runtimeSlides();
    QCOMPARE(copies.size(), 8);
    QVERIFY(m_ui->click(QStringLiteral("stopButton")));
    QVERIFY(vorelian_test::waitUntil([&] { return !m_core->run()->running(); }, 10000));
}

VORELIAN_TEST_MAIN(TestDemoProject)
#include "tst_demoproject.moc"
