/*
 * Drives the slide editor with simulated mouse and keyboard input and checks the result in the
 * model, on the canvas, in stored files and in a run. Each test gets a fresh main window and a new
 * project, while the application core, its archives and its settings are shared by all of them. A
 * test opens a slide, which the library then offers as the working slide tempSlide(), changes it
 * by input or directly in the model, and presses OK. A library slide then goes through the name
 * dialog, while a timeline slide is written back to its place. Stored rectangles are in
 * presentation pixels of 1920 x 1080 and have to be scaled to the canvas.
 */
#include "backgroundtask.h"
#include "library/mediaarchive.h"
#include "library/slidelibrary.h"
#include "model/containerelement.h"
#include "model/imageelement.h"
#include "model/multiselection.h"
#include "model/slide.h"
#include "model/templateslide.h"
#include "project/currentproject.h"
#include "project/timeline.h"
#include "run/runcontrol.h"
#include "run/runtimeengine.h"
#include "slides/slidecreator.h"
#include "slides/timelineimageprovider.h"
#include "testmain.h"
#include "ui/interfacetest.h"
#include "util/preferences.h"

#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>

using vorelian_test::MainWindowHarness;

// The slide editor in the real main window: opened as the library and the timeline open it,
// composed, and accepted through its buttons and name dialog.
class TestSlideEditor : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void newLibrarySlideGetsNameAndThumbnail();
    void mediaDraggedFromTheArchives();
    void existingNameAsksFirst();
    void timelineSlideGoesBackToItsPlace();
    void badNumberDisablesOk();
    void exportedProjectAsksBeforeEditing_data();
    void exportedProjectAsksBeforeEditing();
    void canvasPlacesContainersAsTheRun();

private:
    // Fetched from the library at each use, so no test holds on to a working slide from an earlier
    // edit.
    Slide* tempSlide() const { return m_core->library()->tempSlide(); }
    // Calls a function of the main window as the library or the timeline does.
    void callMainWindow(const char* function, QObject* slide);
    // A container of the picture at a stored rectangle of the working slide.
    ContainerElement* addPicture(int picture, const QRect& stored);
    // Returns null when no library slide has that name, which the waiting loops use as "not stored
    // yet".
    TemplateSlide* librarySlide(const QString& name) const;
    // red.png, green.png, blue.png of the image archive.
    QObject* picture(int index) const;
    // The canvas names each container's view after the container's randomId().
    QQuickItem* viewOf(ContainerElement* container) const;
    void typeInto(const QString& field, const QString& text);
    // The canvas point that shows a stored (presentation) point.
    QPoint canvasPoint(const QPointF& stored) const;
    // Drags tile index of the editor's browser onto the window point to, with the mouse.
    void dragTile(const QString& browser, int index, const QPoint& to);
    // Presses at from, moves in steps to to and lets go, as a hand does.
    static void mouseDrag(QWindow* window, const QPoint& from, const QPoint& to);
    // Tiles are numbered by position in shownItems(), so the number has to be asked for again
    // whenever the archive may have changed.
    int tileOf(QObject* item) const { return m_core->images()->shownItems().indexOf(item); }
    // Composes a slide of one container, stores it in the library under name and returns it.
    TemplateSlide* storedSlide(const QString& name);

    ApplicationCore* m_core = nullptr;
    // Rebuilt for each test, whereas m_core and what it holds live on.
    std::unique_ptr<MainWindowHarness> m_ui;
};

void TestSlideEditor::initTestCase()
{
    prepareInterface();
    m_core = ApplicationCore::instance();
    QVERIFY(m_core->waitForInitialisation());
    // One screen: the presentation is the editing size.
    m_core->preferences()->setEditingDefaultSize(QRect(0, 0, 1920, 1080));
    // The helpers and expected values below have 1920 and 1080 written in, so stop here if the
    // presentation has another size.
    QCOMPARE(m_core->preferences()->secondScreenGeoemtry().size(), QSize(1920, 1080));
    const QString data = QStringLiteral(VORELIAN_TEST_DATA);
    m_core->images()->importMedia({QUrl::fromLocalFile(data + QStringLiteral("/red.png")),
                          QUrl::fromLocalFile(data + QStringLiteral("/green.png")),
                          QUrl::fromLocalFile(data + QStringLiteral("/blue.png"))});
    QCOMPARE(m_core->images()->shownItems().size(), 3);
    // The one text the tests create; mediaDraggedFromTheArchives() drags it as tile 0 of the text
    // archive.
    QVERIFY(m_core->texts()->createText(QStringLiteral("note"), QStringLiteral("Look here")));
    for (int i = 0; i < 3; ++i)
        QVERIFY(picture(i));
}

QObject* TestSlideEditor::picture(int index) const
{
    // Looked up each time: importing an exported project's media reloads the archive.
    static const char* const names[] = {"red.png", "green.png", "blue.png"};
    for (QObject* item : m_core->images()->shownItems())
        if (item->property("originalFileName").toString() == QLatin1String(names[index]))
            return item;
    // Reached when the archive shows no such picture; initTestCase() checks that all three are
    // there.
    return nullptr;
}

void TestSlideEditor::init()
{
    // A new project at 1 s TR: nothing unsaved.
    m_core->preferences()->setDefaultDuration(1000);
    m_core->project()->newProject();
    m_ui = std::make_unique<MainWindowHarness>();
    QVERIFY(m_ui->load());
}

void TestSlideEditor::cleanup()
{
    m_core->run()->stopAdministration();
    // A run has to be over before the window goes, as stopping may take a few turns of the event
    // loop.
    QVERIFY(vorelian_test::waitUntil([&] { return !m_core->run()->running(); }));
    m_ui.reset();
    // The flag sits in the shared project, and the Cancel row of
    // exportedProjectAsksBeforeEditing() leaves it set.
    m_core->project()->setCurrentProjectIsExported(false);
}

void TestSlideEditor::callMainWindow(const char* function, QObject* slide)
{
    // QML functions take their untyped parameters as QVariant, so the slide is wrapped in one. A
    // null slide asks for a new, empty one.
    QVERIFY(QMetaObject::invokeMethod(m_ui->mainWindow(), function, Q_ARG(QVariant, QVariant::fromValue(slide))));
    QCoreApplication::processEvents();
}

ContainerElement* TestSlideEditor::addPicture(int picture, const QRect& stored)
{
    // The parameter hides the method of the same name, hence this->.
    QObject* item = this->picture(picture);
    auto* container = qobject_cast<ContainerElement*>(tempSlide()->addImage(
        item->property("sourcePath").toString(), item->property("name").toString(),
        item->property("originalFileName").toString(), item->property("md5").toString(), stored.x(), stored.y()));
    // addImage() is given only the position, so the size is set afterwards. This changes the model
    // directly; callers that need the canvas to follow invoke the editor's initFromModel.
    container->setWidth(stored.width());
    container->setHeight(stored.height());
    return container;
}

TemplateSlide* TestSlideEditor::librarySlide(const QString& name) const
{
    for (QObject* o : m_core->library()->templateSlides())
        if (auto* entry = qobject_cast<TemplateSlide*>(o); entry && entry->name() == name)
            return entry;
    return nullptr;
}

QQuickItem* TestSlideEditor::viewOf(ContainerElement* container) const
{
    return m_ui->item(QString::number(container->randomId()));
}

void TestSlideEditor::typeInto(const QString& field, const QString& text)
{
    QVERIFY(m_ui->replaceText(field, text));
    // Read back because a field may refuse or change what is typed. A failure here returns from
    // this helper only: the test is marked as failed, but its caller goes on.
    QCOMPARE(m_ui->object(field)->property("text").toString(), text);
}

QPoint TestSlideEditor::canvasPoint(const QPointF& stored) const
{
    QQuickItem* canvas = m_ui->item(QStringLiteral("slideCanvas"));
    // On a canvas 960 wide, a stored x of 200 becomes 100, and mapToScene() then adds the canvas's
    // place in the window. Rounding to whole window pixels is why a drop can miss its stored point
    // by a little.
    return canvas->mapToScene(QPointF(stored.x() * canvas->width() / 1920, stored.y() * canvas->height() / 1080)).toPoint();
}

void TestSlideEditor::dragTile(const QString& browser, int index, const QPoint& to)
{
    // The browsers name their tiles by index, for example editorImageArchive_tile_0_body.
    QQuickItem* tile = m_ui->item(browser + QStringLiteral("_tile_%1_body").arg(index));
    QVERIFY2(tile && tile->isVisible(), qPrintable(browser + QStringLiteral(" has no tile %1").arg(index)));
    mouseDrag(tile->window(), tile->mapToScene(QPointF(tile->width() / 2, tile->height() / 2)).toPoint(), to);
}

void TestSlideEditor::mouseDrag(QWindow* window, const QPoint& from, const QPoint& to)
{
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    // One jump could be missed as a drag, so the way is cut into twelve moves, and each is
    // processed before the next. From (0, 0) to (120, 60) the pointer advances by (10, 5); the
    // twelfth move lands exactly on the target.
    for (int step = 1; step <= 12; ++step) {
        QTest::mouseMove(window, from + (to - from) * step / 12);
        QCoreApplication::processEvents();
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, to);
    QCoreApplication::processEvents();
}

TemplateSlide* TestSlideEditor::storedSlide(const QString& name)
{
    // The name must be new to the library. A known one brings up the question tested in
    // existingNameAsksFirst(), which nothing here answers.
    callMainWindow("editLibrarySlide", nullptr);
    addPicture(0, QRect(200, 100, 320, 240));
    // The picture went into the model behind the editor's back, so the editor has to read the
    // slide again before OK.
    QMetaObject::invokeMethod(m_ui->object(QStringLiteral("slideEditor")), "initFromModel");
    if (!m_ui->click(QStringLiteral("slideEditor_Ok")) || !m_ui->waitShown(QStringLiteral("slideNameField")))
        return nullptr;
    typeInto(QStringLiteral("slideNameField"), name);
    m_ui->keyClick(Qt::Key_Return, {}, m_ui->item(QStringLiteral("slideNameField"))->window());
    // The entry alone is not enough: the core may still be loading. If the wait runs out, the
    // lookup below decides between an entry and null.
    vorelian_test::waitUntil([&] { return librarySlide(name) != nullptr && !m_core->loading(); }, 10000);
    return librarySlide(name);
}

void TestSlideEditor::newLibrarySlideGetsNameAndThumbnail()
{
    QVERIFY(m_ui->click(QStringLiteral("slideOrganizer_addNewSlide")));
    QVERIFY(m_ui->waitShown(QStringLiteral("slideCanvas")));
    QCOMPARE(m_ui->mainWindow()->property("title").toString(), QStringLiteral("Vorelian"));
    // A template slide is what makes OK ask for a name; timeline slides are not templates.
    QVERIFY(tempSlide()->templateSlide());
    QVERIFY(tempSlide()->elementList().isEmpty());

    // The red picture, dragged from the editor's archive to where (200, 100) of the
    // presentation shows.
    QVERIFY(m_ui->waitShown(QStringLiteral("editorImageArchive")));
    // The drop point becomes the container's top left corner, not its centre.
    dragTile(QStringLiteral("editorImageArchive"), tileOf(picture(0)), canvasPoint(QPointF(200, 100)));
    QCOMPARE(tempSlide()->elementList().size(), 1);
    auto* container = qobject_cast<ContainerElement*>(tempSlide()->elementList().first());
    // Within the presentation pixels one canvas pixel covers.
    QVERIFY2(qAbs(container->x() - 200) <= 4 && qAbs(container->y() - 100) <= 4,
             qPrintable(QStringLiteral("%1, %2").arg(container->x()).arg(container->y())));
    // The size a container has after the drop, with no resizing by the test.
    QCOMPARE(QSize(container->width(), container->height()), QSize(320, 240));
    QQuickItem* view = viewOf(container);
    QVERIFY(view);
    // Selected: its frame shows on the canvas, but not in the thumbnail.
    QVERIFY(m_ui->click(QString::number(container->randomId())));
    QVERIFY(container->selected());
    QVERIFY(m_ui->isShown(QStringLiteral("containerFrame")));

    QVERIFY(m_ui->click(QStringLiteral("slideEditor_Ok")));
    QVERIFY(m_ui->waitShown(QStringLiteral("slideNameField")));
    // An empty name keeps the dialog open.
    m_ui->keyClick(Qt::Key_Return, {}, m_ui->item(QStringLiteral("slideNameField"))->window());
    // That nothing happens can't be waited for, so the dialog gets a moment in which it could
    // wrongly close.
    QTest::qWait(100);
    QVERIFY(m_ui->isShown(QStringLiteral("slideNameField")));
    QVERIFY(!QFile::exists(m_core->preferences()->slideTemplatesPath() + QStringLiteral("/faces.vql")));

    typeInto(QStringLiteral("slideNameField"), QStringLiteral("faces"));
    QVERIFY(m_ui->click(QStringLiteral("slideNameDialog_Ok")));
    // The file is written and the library updated after the click returns, so wait for the entry
    // and for loading to end.
    QVERIFY(vorelian_test::waitUntil([&] { return librarySlide(QStringLiteral("faces")) != nullptr && !m_core->loading(); }, 10000));
    QVERIFY(!m_ui->isShown(QStringLiteral("slideNameField")));
    QVERIFY(!m_ui->isShown(QStringLiteral("slideCanvas")));

    TemplateSlide* entry = librarySlide(QStringLiteral("faces"));
    QVERIFY(!entry->thumbnailPath().isEmpty());
    const QImage thumbnail(m_core->preferences()->slideTemplatesThumbnailsPath() + QStringLiteral("/faces.jpg"));
    // The slide's shape at 300 wide: 1080 * 300 / 1920 is 168.75, rounded to 169.
    QCOMPARE(thumbnail.size(), QSize(300, 169));
    // The picture fills its container: at the container's left edge, where the selection
    // frame was, the thumbnail shows the picture.
    const QColor edge = thumbnail.pixelColor(qRound(container->x() * 300.0 / 1920) + 1,
                                             qRound((container->y() + 120) * 169.0 / 1080));
    // With the container at (200, 100) the pixel is (32, 34): 31.25 rounds to 31, plus 1 to be
    // inside the edge, and 220 * 169 / 1080 is about 34.4. The limits are loose because JPEG
    // doesn't keep colours exactly.
    QVERIFY2(edge.red() > 150 && edge.green() < 100, qPrintable(edge.name()));
}

void TestSlideEditor::mediaDraggedFromTheArchives()
{
    QVERIFY(m_ui->click(QStringLiteral("slideOrganizer_addNewSlide")));
    QVERIFY(m_ui->waitShown(QStringLiteral("editorImageArchive")));
    const QString images = QStringLiteral("editorImageArchive");

    // Blue, then red selected: dragging one of them drops both, in selection order, into one
    // container.
    QVERIFY(m_ui->click(images + QStringLiteral("_tile_%1_body").arg(tileOf(picture(2)))));
    QVERIFY(m_ui->click(images + QStringLiteral("_tile_%1_body").arg(tileOf(picture(0))), Qt::LeftButton,
                        Qt::ControlModifier));
    // The browser's clicks end up in the core's shared selection, which the drag takes its items
    // from.
    QCOMPARE(m_core->selection()->items().size(), 2);
    dragTile(images, tileOf(picture(0)), canvasPoint(QPointF(400, 300)));
    QCOMPARE(tempSlide()->elementList().size(), 1);
    auto* pictures = qobject_cast<ContainerElement*>(tempSlide()->elementList().first());
    // Lists the original file names in element order, so the comparisons check the order as well
    // as the content.
    auto names = [](ContainerElement* c) {
        QStringList list;
        for (GenericElement* e : c->elementList())
            list.append(e->property("originalFileName").toString());
        return list;
    };
    QCOMPARE(names(pictures), QStringList({"blue.png", "red.png"}));

    // Green, dropped on a cell of that container, joins it.
    const QPoint onPictures = canvasPoint(QPointF(pictures->x() + pictures->width() / 4, pictures->y() + pictures->height() / 2));
    dragTile(images, tileOf(picture(1)), onPictures);
    QCOMPARE(tempSlide()->elementList().size(), 1);
    QCOMPARE(names(pictures), QStringList({"blue.png", "red.png", "green.png"}));

    // A text dropped on the pictures gets a container of its own there.
    QVERIFY(m_ui->click(QStringLiteral("editorTabText")));
    QVERIFY(m_ui->waitShown(QStringLiteral("editorTextArchive_tile_0_body")));
    dragTile(QStringLiteral("editorTextArchive"), 0, onPictures);
    QCOMPARE(tempSlide()->elementList().size(), 2);
    auto* texts = qobject_cast<ContainerElement*>(tempSlide()->elementList().at(1));
    QCOMPARE(texts->subType(), 3);
    // The text didn't join the pictures: they are still three.
    QCOMPARE(names(pictures).size(), 3);
    QVERIFY(viewOf(texts));

    // Reordering by dragging a cell onto another: the first picture goes last.
    QQuickItem* pictureView = viewOf(pictures);
    // Searched below this view only, since cells are named by position and another container may
    // have a cell_0 too.
    QQuickItem* first = qobject_cast<QQuickItem*>(vorelian_test::findNamed(pictureView, QStringLiteral("cell_0")));
    QQuickItem* last = qobject_cast<QQuickItem*>(vorelian_test::findNamed(pictureView, QStringLiteral("cell_2")));
    QVERIFY(first && last);
    QWindow* window = pictureView->window();
    // The text container lies over the pictures' middle: lift the pictures first.
    pictures->setZ(texts->z() + 1);
    // From the centre of the first cell to the centre of the third. Blue, red, green becomes red,
    // green, blue: the others move up and keep their order.
    const QPoint from = first->mapToScene(QPointF(first->width() / 2, first->height() / 2)).toPoint();
    const QPoint to = last->mapToScene(QPointF(last->width() / 2, last->height() / 2)).toPoint();
    mouseDrag(window, from, to);
    QCOMPARE(names(pictures), QStringList({"red.png", "green.png", "blue.png"}));
    QCOMPARE(tempSlide()->elementList().size(), 2);

    // The editor's browsers edit media tags in the main window's tag editor.
    QVERIFY(m_ui->click(QStringLiteral("editorTabImages")));
    QVERIFY(m_ui->click(images + QStringLiteral("_tile_%1_body").arg(tileOf(picture(1)))));
    QVERIFY(m_ui->click(images + QStringLiteral("_editTag")));
    QVERIFY(m_ui->waitShown(QStringLiteral("tagEditor_available")));
    QObject* tagEditor = m_ui->object(QStringLiteral("tagEditor"));
    QCOMPARE(tagEditor->property("isSlide").toBool(), false);
    // The very object of the archive, not a copy, so tags are edited on the item itself.
    QCOMPARE(tagEditor->property("model").value<QObject*>(), picture(1));
    QMetaObject::invokeMethod(tagEditor, "close");
    QVERIFY(m_ui->click(QStringLiteral("slideEditor_Cancel")));
}

void TestSlideEditor::existingNameAsksFirst()
{
    TemplateSlide* entry = storedSlide(QStringLiteral("houses"));
    QVERIFY(entry);

    // The library's "Edit" on its tile.
    QVERIFY(vorelian_test::waitUntil([&] { return m_ui->isShown(QStringLiteral("slideOrganizer_tile_0_body")); }));
    // The library keeps slides stored by earlier tests, so the tile number is the entry's position
    // and can't be assumed to be 0.
    QVERIFY(m_ui->click(QStringLiteral("slideOrganizer_tile_%1_body").arg(m_core->library()->templateSlides().indexOf(entry))));
    QVERIFY(m_ui->click(QStringLiteral("slideOrganizer_editSlide")));
    QVERIFY(m_ui->waitShown(QStringLiteral("slideCanvas")));
    QCOMPARE(tempSlide()->elementList().size(), 1);
    // A change that can be recognised later: reopening the slide at the end must give 3.
    tempSlide()->setTrCount(3);
    const QString file = entry->sourcePath();
    const QDateTime written = QFileInfo(file).lastModified();
    QVERIFY(m_ui->click(QStringLiteral("slideEditor_Ok")));
    QVERIFY(m_ui->waitShown(QStringLiteral("slideNameField")));
    // The name of the slide being edited is already filled in, so confirming it unchanged is what
    // leads to the question.
    QCOMPARE(m_ui->object(QStringLiteral("slideNameField"))->property("text").toString(), QStringLiteral("houses"));

    // Cancel returns to the name dialog, and nothing is stored.
    QVERIFY(m_ui->click(QStringLiteral("slideNameDialog_Ok")));
    QVERIFY(m_ui->click(QStringLiteral("slideEditorFileExistDiag_Cancel")));
    QVERIFY(m_ui->isShown(QStringLiteral("slideNameField")));
    // Longer than a second, so that a wrong write would show even where file times count whole
    // seconds.
    QTest::qWait(1100);
    QCOMPARE(QFileInfo(file).lastModified(), written);

    QVERIFY(m_ui->click(QStringLiteral("slideNameDialog_Ok")));
    QVERIFY(m_ui->waitShown(QStringLiteral("slideEditorFileExistDiag_Ok")));
    QObject* ask = m_ui->object(QStringLiteral("slideEditorFileExistDiag"));
    QCOMPARE(ask->property("title").toString(), QStringLiteral("Save File: houses"));
    // The click starts the saving as a task, and runTask() covers both. The inner QVERIFY leaves
    // only the lambda, so the outer one has to judge the outcome.
    QVERIFY(vorelian_test::runTask(m_core, [&] { QVERIFY(m_ui->click(QStringLiteral("slideEditorFileExistDiag_Ok"))); }));
    QVERIFY(!m_ui->isShown(QStringLiteral("slideCanvas")));

    // Stored under the same name: opened again, it has the new length.
    entry = librarySlide(QStringLiteral("houses"));
    // Looked up again by name, as the pointer from before the saving may no longer be the
    // library's entry.
    QVERIFY(entry);
    // Opened through the library without the window: only the stored content matters here.
    m_core->library()->editTemplateSlide(entry);
    QCOMPARE(tempSlide()->trCount(), 3);
}

void TestSlideEditor::timelineSlideGoesBackToItsPlace()
{
    TemplateSlide* entry = storedSlide(QStringLiteral("trees"));
    QVERIFY(entry);
    m_core->timeline()->addSlideToTimeLine(entry->sourcePath());
    QCOMPARE(m_core->timeline()->slides().size(), 1);
    // The timeline hands its slides out as QVariants holding QObject pointers, hence the two
    // steps.
    auto* onTimeline = qobject_cast<Slide*>(m_core->timeline()->slides().first().value<QObject*>());
    const QString oldName = onTimeline->name();

    // The timeline's "Edit", from the block's menu.
    QVERIFY(m_ui->click(QStringLiteral("timelineBlock0"), Qt::RightButton));
    QVERIFY(m_ui->click(QStringLiteral("blockMenuEdit")));
    QVERIFY(m_ui->waitShown(QStringLiteral("slideCanvas")));
    // Not a template, so OK has to write the slide back without asking for a name.
    QVERIFY(!tempSlide()->templateSlide());
    auto* container = qobject_cast<ContainerElement*>(tempSlide()->elementList().first());
    QQuickItem* view = viewOf(container);
    QVERIFY(view);
    const QPoint centre = view->mapToScene(QPointF(view->width() / 2, view->height() / 2)).toPoint();
    // A double click makes the container fill the slide; storedSlide() had placed it at (200, 100)
    // with 320 x 240.
    QTest::mouseDClick(view->window(), Qt::LeftButton, {}, centre);
    QCOMPARE(QRect(container->x(), container->y(), container->width(), container->height()), QRect(0, 0, 1920, 1080));

    QVERIFY(m_ui->click(QStringLiteral("slideEditor_Ok")));
    QVERIFY(vorelian_test::waitUntil([&] { return !m_ui->isShown(QStringLiteral("slideCanvas")); }));
    QVERIFY(!m_ui->isShown(QStringLiteral("slideNameField")));

    // Written back to its place, with a new picture under a new name.
    QCOMPARE(m_core->timeline()->slides().size(), 1);
    // The same object as before: its content was replaced, so pointers to the timeline's slide
    // stay valid.
    QCOMPARE(m_core->timeline()->slides().first().value<QObject*>(), onTimeline);
    auto* written = qobject_cast<ContainerElement*>(onTimeline->elementList().first());
    QCOMPARE(QRect(written->x(), written->y(), written->width(), written->height()), QRect(0, 0, 1920, 1080));
    // The picture is requested by the slide's name, and QML can cache images by their source, so a
    // changed picture needs a changed name to be seen.
    QVERIFY(onTimeline->name() != oldName);
    QVERIFY(!m_core->project()->projectSaved());
    QSize size;
    const QPixmap picture = m_core->timelineImageProvider()->requestPixmap(onTimeline->name(), &size, QSize());
    QCOMPARE(picture.size(), QSize(300, 169));
    // The container fills the slide now: the picture's red, not the placeholder's black.
    const QColor middle = picture.toImage().pixelColor(150, 84);
    // Pixel (150, 84) is the centre of 300 x 169. The old container ended at (520, 340) and didn't
    // reach the slide's centre at (960, 540), so red here proves that the picture was drawn after
    // the change.
    QVERIFY2(middle.red() > 150, qPrintable(middle.name()));
}

void TestSlideEditor::badNumberDisablesOk()
{
    callMainWindow("editLibrarySlide", nullptr);
    QVERIFY(m_ui->waitShown(QStringLiteral("trCountField")));
    // Zero is just below the allowed range of 1 to 200.
    typeInto(QStringLiteral("trCountField"), QStringLiteral("0"));
    QVERIFY(!m_ui->item(QStringLiteral("slideEditor_Ok"))->isEnabled());
    // It looks disabled, and the editor says which field takes what.
    QVERIFY(m_ui->item(QStringLiteral("slideEditor_Ok"))->opacity() < 0.5);
    QVERIFY(m_ui->isShown(QStringLiteral("slideEditor_problem")));
    QCOMPARE(m_ui->object(QStringLiteral("slideEditor_problem"))->property("text").toString(),
             QStringLiteral("Dynamics Count (TR) takes a whole number from 1 to 200."));
    typeInto(QStringLiteral("trCountField"), QStringLiteral("12"));
    QVERIFY(m_ui->item(QStringLiteral("slideEditor_Ok"))->isEnabled());
    QVERIFY(!m_ui->isShown(QStringLiteral("slideEditor_problem")));

    // A number still being typed is written when OK is pressed.
    QVERIFY(m_ui->click(QStringLiteral("trCountField")));
    // Typed behind the 12 already there, which gives 123, still within the range. No Return
    // follows, so only OK can write it.
    QTest::keyClick(m_ui->item(QStringLiteral("trCountField"))->window(), Qt::Key_3);
    QVERIFY(m_ui->click(QStringLiteral("slideEditor_Ok")));
    // Checked while the name dialog is yet to be answered: the number reaches the working slide
    // before the slide is stored.
    QCOMPARE(tempSlide()->trCount(), 123);
    QVERIFY(m_ui->waitShown(QStringLiteral("slideNameDialog_Cancel")));
    QVERIFY(m_ui->click(QStringLiteral("slideNameDialog_Cancel")));
}

void TestSlideEditor::exportedProjectAsksBeforeEditing_data()
{
    QTest::addColumn<bool>("onTimeline");
    QTest::addColumn<bool>("accept");
    QTest::newRow("library, Cancel") << false << false;
    QTest::newRow("library, OK") << false << true;
    QTest::newRow("timeline, OK") << true << true;
}

void TestSlideEditor::exportedProjectAsksBeforeEditing()
{
    QFETCH(bool, onTimeline);
    QFETCH(bool, accept);
    if (onTimeline) {
        // Stored and placed before the project counts as exported. With the flag set, opening the
        // editor would bring up the warning and storedSlide() would get no further.
        TemplateSlide* entry = storedSlide(QStringLiteral("exported"));
        QVERIFY(entry);
        m_core->timeline()->addSlideToTimeLine(entry->sourcePath());
        m_core->project()->setCurrentProjectIsExported(true);
        QVERIFY(m_ui->click(QStringLiteral("timelineBlock0"), Qt::RightButton));
        QVERIFY(m_ui->click(QStringLiteral("blockMenuEdit")));
    } else {
        m_core->project()->setCurrentProjectIsExported(true);
        QVERIFY(m_ui->click(QStringLiteral("slideOrganizer_addNewSlide")));
    }
    QVERIFY(m_ui->waitShown(QStringLiteral("editWarningDlg_Ok")));
    QObject* warning = m_ui->object(QStringLiteral("editWarningDlg"));
    QCOMPARE(warning->property("title").toString(), QStringLiteral("Edit Project"));
    QCOMPARE(warning->property("text").toString(),
             QStringLiteral("In order to Edit the current Project you have to import all the media in your archive.\n"
                            "Do you want to continue?"));
    // The editor has to stay closed until the question is answered.
    QVERIFY(!m_ui->isShown(QStringLiteral("slideCanvas")));
    if (!accept) {
        QVERIFY(m_ui->click(QStringLiteral("editWarningDlg_Cancel")));
        QTest::qWait(100);
        QVERIFY(!m_ui->isShown(QStringLiteral("slideCanvas")));
        // Cancel changes nothing: the project is still an exported one.
        QVERIFY(m_core->project()->currentProjectIsExported());
        return;
    }
    // OK first imports the media as a task; only when that is done may the flag be gone and the
    // editor open.
    QVERIFY(vorelian_test::runTask(m_core, [&] { QVERIFY(m_ui->click(QStringLiteral("editWarningDlg_Ok"))); }));
    QVERIFY(!m_core->project()->currentProjectIsExported());
    QVERIFY(m_ui->waitShown(QStringLiteral("slideCanvas")));
    // The edit asked for before the warning carries on: a new template slide from the library, or
    // the timeline's own slide.
    QCOMPARE(tempSlide()->templateSlide(), !onTimeline);
    // storedSlide() gave the timeline slide one container; a new library slide starts empty.
    QCOMPARE(tempSlide()->elementList().size(), onTimeline ? 1 : 0);
}

void TestSlideEditor::canvasPlacesContainersAsTheRun()
{
    TemplateSlide* entry = storedSlide(QStringLiteral("layout"));
    QVERIFY(entry);
    m_core->timeline()->addSlideToTimeLine(entry->sourcePath());
    auto* onTimeline = qobject_cast<Slide*>(m_core->timeline()->slides().first().value<QObject*>());
    callMainWindow("editTimelineSlide", onTimeline);
    QVERIFY(m_ui->waitShown(QStringLiteral("slideCanvas")));
    // Two opposite corners, the whole slide, and uneven values that don't scale to whole canvas
    // pixels. The second touches the far edges: 1600 + 320 is 1920 and 840 + 240 is 1080.
    const QList<QRect> stored = {QRect(0, 0, 320, 240), QRect(1600, 840, 320, 240), QRect(737, 411, 555, 333),
                                 QRect(13, 901, 1000, 179), QRect(0, 0, 1920, 1080)};
    for (int i = 0; i < stored.size(); ++i)
        addPicture(i % 3, stored.at(i));
    QMetaObject::invokeMethod(m_ui->object(QStringLiteral("slideEditor")), "initFromModel");
    QQuickItem* canvas = m_ui->item(QStringLiteral("slideCanvas"));
    // The canvas must have its real size by now, because the conversion below divides by it.
    QVERIFY(canvas->width() > 100);

    // Every container as the canvas shows it, scaled to the presentation, in slide order (the
    // run's copies are new objects).
    QList<QRectF> onCanvas;
    for (GenericElement* element : tempSlide()->elementList()) {
        QQuickItem* view = m_ui->item(QString::number(element->randomId()));
        QVERIFY(view);
        // The reverse of canvasPoint(): on a canvas 960 wide, a view at x 800 stands for 1600.
        onCanvas.append(QRectF(view->x() * 1920 / canvas->width(), view->y() * 1080 / canvas->height(),
                               view->width() * 1920 / canvas->width(), view->height() * 1080 / canvas->height()));
    }
    // One more than the list, for the container that storedSlide() had put there.
    QCOMPARE(onCanvas.size(), stored.size() + 1);
    QVERIFY(m_ui->click(QStringLiteral("slideEditor_Ok")));
    QVERIFY(vorelian_test::waitUntil([&] { return !m_ui->isShown(QStringLiteral("slideCanvas")); }));

    // The same slide as a run presents it: its run copy's document on a 1920 x 1080 screen.
    m_core->run()->startAdministration(true);
    // Starting the run makes its own copies of the timeline's slides, and these are what gets
    // presented. The changes are in them because OK wrote the slide back first.
    QCOMPARE(m_core->runtimeSlides().size(), 1);
    auto* copy = qobject_cast<Slide*>(m_core->runtimeSlides().first().value<QObject*>());
    std::unique_ptr<QObject> presented(m_core->slideCreator()->createSlideItem(m_ui->engine(), copy));
    auto* slideItem = qobject_cast<QQuickItem*>(presented.get());
    QVERIFY(slideItem);
    // Stands in for the screen without opening a window. Declared after the presented slide, so it
    // is destroyed first and lets go of its child item before that is deleted.
    QQuickItem runScreen;
    runScreen.setSize(QSizeF(1920, 1080));
    // Sets the visual parent only; the slide item is still owned by the unique_ptr.
    slideItem->setParentItem(&runScreen);
    slideItem->setSize(runScreen.size());

    QCOMPARE(copy->elementList().size(), onCanvas.size());
    for (int i = 0; i < onCanvas.size(); ++i) {
        // Matched by position in the slide, since the copies can't be found by the originals'
        // identity.
        GenericElement* element = copy->elementList().at(i);
        const QRectF shown = onCanvas.at(i);
        // In a run the items are named after the element's id(), while the canvas uses randomId().
        auto* item = slideItem->findChild<QQuickItem*>(element->id());
        QVERIFY(item);
        const QRectF inRun(item->x(), item->y(), item->width(), item->height());
        // One presentation pixel of tolerance covers the rounding of scaling down to the canvas
        // and back.
        QVERIFY2(qAbs(shown.x() - inRun.x()) <= 1 && qAbs(shown.y() - inRun.y()) <= 1
                     && qAbs(shown.width() - inRun.width()) <= 1 && qAbs(shown.height() - inRun.height()) <= 1,
                 qPrintable(QStringLiteral("canvas %1,%2 %3x%4, run %5,%6 %7x%8")
                                .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())
                                .arg(inRun.x()).arg(inRun.y()).arg(inRun.width()).arg(inRun.height())));
    }
}

VORELIAN_TEST_MAIN(TestSlideEditor)
#include "tst_slideeditor.moc"
