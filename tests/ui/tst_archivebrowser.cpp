/*
 * Runs the main window on top of a live application core and checks that clicks, keys and drags in
 * the image, sound, text and slide browsers lead to the expected selection, menus, dialogs, tags
 * and files. The archives and the library are filled once and shared through the core, while the
 * window is built anew around each test. A test loads the window, finds items by object name,
 * sends them events and compares what is shown with what the core holds. A tile's number equals
 * its item's position in the core's list. Content or tags that a test adds and cleanup() does not
 * undo have to be removed by the test itself.
 */
#include "backgroundtask.h"
#include "library/librarytags.h"
#include "library/mediaarchive.h"
#include "library/slidelibrary.h"
#include "model/archivetext.h"
#include "model/multiselection.h"
#include "model/slide.h"
#include "model/templateslide.h"
#include "soundfixture.h"
#include "testmain.h"
#include "ui/interfacetest.h"

#include <QAbstractItemView>
#include <QFileSystemModel>
#include <QImage>
#include <QTemporaryDir>

using vorelian_test::MainWindowHarness;
using vorelian_test::waitUntil;

// The archive browsers in the main window, driven with synthesized mouse and key events.
class TestArchiveBrowser : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test finds these three by name: the first runs once before the tests, the other two run
    // around each test function and each data row.
    void initTestCase();
    void init();
    void cleanup();

    // Supplies the rows for the slot of the same name without the suffix; the two names have to
    // change together.
    void shiftClickSelectsRange_data();
    void shiftClickSelectsRange();
    void ctrlClickTogglesOneItem();
    void ctrlASelectsEveryItem();
    void rightClickInsideSelectionDeletesIt();
    void rightClickOutsideSelectsOnlyIt();
    void deletingSlidesAsksFirst();
    void switchingTabsEmptiesSelection();
    void rubberBandSelectsTheTilesItMeets();
    void rubberBandScrollsBelowTheGrid();
    void keysScrollTheGrid();
    void editButtonsWaitForAClick();
    void tagEditorSplitsTheSelectionsTags();
    void slideTagEditorOutlivesALibraryReload();
    void filterDialogNarrowsTheGrid();
    void textNeedsContentAndName();
    void existingTextNameAsksBeforeReplacing();
    void importDialogOffersUpperCaseExtensions();

private:
    // Builds the object name of a tile, for example imageArchive_tile_3 for position 3.
    QString tileName(const QString& browser, int index) const
    {
        return QStringLiteral("%1_tile_%2").arg(browser).arg(index);
    }
    // The helpers that click return bool instead of using QVERIFY, because a QVERIFY leaves only
    // the function it stands in. The caller wraps the result in its own QVERIFY and so ends the
    // test.
    bool clickTile(const QString& browser, int index, Qt::MouseButton button = Qt::LeftButton,
                   Qt::KeyboardModifiers modifiers = {})
    {
        return m_ui->click(tileName(browser, index), button, modifiers);
    }
    // Loads the main window and shows one browser's tab.
    bool showTab(const QString& tab)
    {
        // The window has to be loaded before the tab can be found. "Images" becomes the object
        // name tabImages.
        return m_ui->load() && m_ui->click(QStringLiteral("tab") + tab);
    }
    // A plain click on the first tile, Ctrl+clicks on the others.
    bool selectTiles(const QString& browser, const QList<int>& indices)
    {
        // The plain first click drops any earlier selection and the Ctrl+clicks add to it, so the
        // selection ends up in the order of indices. A position given twice would be toggled off
        // again, and an empty list clicks nothing and returns true.
        for (int i = 0; i < indices.size(); ++i)
            if (!clickTile(browser, indices[i], Qt::LeftButton, i == 0 ? Qt::NoModifier : Qt::ControlModifier))
                return false;
        return true;
    }
    // "Add New Tag" in the tag editor, the tag typed and entered.
    bool addNewTag(const QString& tag)
    {
        // The field appears as a result of the click, so it must be shown before its window is
        // asked for below.
        if (!m_ui->click(QStringLiteral("tagEditor_addNewTag")) || !m_ui->waitShown(QStringLiteral("tagEditor_newTagField")))
            return false;
        // Keys go to the window that holds the field, which need not be the main window.
        QWindow* editorWindow = m_ui->item(QStringLiteral("tagEditor_newTagField"))->window();
        typeText(editorWindow, tag);
        QTest::keyClick(editorWindow, Qt::Key_Return);
        return true;
    }
    // From the text archive's background menu to the naming dialog, with the text written.
    bool writeText(const QString& text)
    {
        // The click lands in the middle of the grid, 10 pixels above its lower edge. This relies
        // on the few texts filling only the upper rows: on a tile the click would not reach the
        // background.
        QQuickItem* grid = m_ui->item(QStringLiteral("textArchive_grid"));
        m_ui->clickAt(m_ui->mainWindow(), inGrid(QStringLiteral("textArchive"), grid->width() / 2, grid->height() - 10),
                      Qt::RightButton);
        if (!m_ui->click(QStringLiteral("textArchive_menuCreateText")))
            return false;
        QQuickItem* textArea = m_ui->item(QStringLiteral("textArchive_createNewTextDlg_text"));
        // Key events go to whatever has the focus, so typing before the text area has it would
        // lose characters.
        if (!waitUntil([&] { return textArea->hasActiveFocus(); }))
            return false;
        // With nothing typed yet, Ok has to be disabled. An enabled button makes the helper fail,
        // which is how its callers test this rule.
        if (m_ui->item(QStringLiteral("textArchive_createNewTextDlg_Ok"))->isEnabled())
            return false;
        typeText(textArea->window(), text);
        // Accepting the text leads on to the naming dialog; success means that its name field is
        // visible.
        return m_ui->click(QStringLiteral("textArchive_createNewTextDlg_Ok"))
            && m_ui->waitShown(QStringLiteral("textArchive_saveNewTextDlg_name"));
    }
    // A point of a grid, in its own coordinates, in its window's coordinates.
    QPoint inGrid(const QString& browser, qreal x, qreal y) const
    {
        QQuickItem* grid = m_ui->item(browser + QStringLiteral("_grid"));
        // Scene coordinates are the window's coordinates in Qt Quick, and toPoint() rounds to
        // whole pixels for QTest. Points outside the grid are allowed, which the scrolling test
        // uses.
        return grid->mapToScene(QPointF(x, y)).toPoint();
    }
    // The selection as positions in list.
    QList<int> selectedPositions(const QList<QObject*>& list) const
    {
        // Keeps the order of the selection, not that of the list. An item missing from list gives
        // -1, so a comparison with the expected positions fails.
        QList<int> positions;
        for (QObject* o : m_core->selection()->items())
            positions.append(list.indexOf(o));
        return positions;
    }
    // Presses a draggable item and moves it in steps to target, in the item's window.
    void drag(QQuickItem* from, QQuickItem* to)
    {
        // Both points are sent to this one window, so from and to have to be in the same window.
        QWindow* window = from->window();
        const QPoint start = from->mapToScene(QPointF(from->width() / 2, from->height() / 2)).toPoint();
        const QPoint end = to->mapToScene(QPointF(to->width() / 2, to->height() / 2)).toPoint();
        // A drag begins only after the pointer has moved some distance with the button down, so
        // the way is split into ten moves. From x = 100 to x = 200 they land on 110, 120 and so
        // on, the tenth exactly on the target's centre.
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        for (int step = 1; step <= 10; ++step)
            QTest::mouseMove(window, start + (end - start) * step / 10);
        QTest::mouseRelease(window, Qt::LeftButton, {}, end);
        // Lets events queued by the drop be handled before the caller looks at the result.
        QCoreApplication::processEvents();
    }
    // Types text into a window's focus item, key by key.
    static void typeText(QWindow* window, const QString& text)
    {
        // Only Latin-1 characters can be typed this way: toLatin1() turns any other into 0.
        for (const QChar c : text)
            QTest::keyClick(window, c.toLatin1());
    }
    void makeLibrarySlide(const QString& name, int trCount = 1);
    ArchiveText* textNamed(const QString& userName) const;
    // The tags of a library slide; none while the library is being reloaded.
    QStringList libraryTags(const QString& name) const
    {
        // The entry is looked up by name on each call, so this can be polled across a reload that
        // replaces the entry objects. An empty result can therefore mean "no entry" as well as "no
        // tags".
        QObject* entry = libraryEntry(name);
        return entry ? entry->property("tags").toStringList() : QStringList();
    }
    QObject* libraryEntry(const QString& name) const
    {
        // The first entry with the name wins, so library slides made by the tests need distinct
        // names.
        for (QObject* o : m_core->library()->templateSlides())
            if (o->property("name").toString() == name)
                return o;
        return nullptr;
    }

    // The application-wide instance, not owned here. It keeps its contents from one test to the
    // next.
    ApplicationCore* m_core = nullptr;
    // Holds the generated pictures and sounds for the whole run; the directory is removed together
    // with the test object.
    QTemporaryDir m_files;
    // Remembered so that cleanup() can import the same twelve pictures again.
    QList<QUrl> m_images;
    // Exists from init() to cleanup(); between tests it is null.
    std::unique_ptr<MainWindowHarness> m_ui;
};

// Fills the core with the content the tests count on: twelve pictures, six sounds, two texts and
// the library slides alpha and beta. Changing these numbers breaks expectations further down, such
// as nine pictures left after deleting three.
void TestArchiveBrowser::initTestCase()
{
    prepareInterface();
    m_core = ApplicationCore::instance();
    QVERIFY(m_core->waitForInitialisation());
    QVERIFY(m_files.isValid());
    // Steps of 30 in hue give twelve different colours from 0 to 330, so no two pictures have the
    // same content.
    for (int i = 0; i < 12; ++i) {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(i * 30, 200, 200));
        // Two digits with a leading zero, as in picture_03.png, keep the order by name equal to
        // the order by number.
        const QString path = m_files.filePath(QStringLiteral("picture_%1.png").arg(i, 2, 10, QLatin1Char('0')));
        QVERIFY(picture.save(path));
        m_images.append(QUrl::fromLocalFile(path));
    }
    m_core->images()->importMedia(m_images);
    // The import is expected to be complete when the call returns, so the count is compared
    // without waiting.
    QCOMPARE(m_core->images()->shownItems().size(), 12);
    QList<QUrl> sounds;
    for (int i = 0; i < 6; ++i) {
        const QString path = m_files.filePath(QStringLiteral("tone_%1.wav").arg(i));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Sound i carries 64 + i bytes of its own letter, so the files differ in both length and
        // content.
        file.write(vorelian_test::wavFile(QByteArray(64 + i, char('a' + i))));
        sounds.append(QUrl::fromLocalFile(path));
    }
    m_core->sounds()->importMedia(sounds);
    QCOMPARE(m_core->sounds()->shownItems().size(), 6);
    m_core->texts()->createText(QStringLiteral("first"), QStringLiteral("one"));
    m_core->texts()->createText(QStringLiteral("second"), QStringLiteral("two"));
    // Seven marks alpha: editButtonsWaitForAClick() recognises a copy of this slide by that
    // number.
    makeLibrarySlide(QStringLiteral("alpha"), 7);
    makeLibrarySlide(QStringLiteral("beta"));
}

void TestArchiveBrowser::init()
{
    // Only builds the harness. Each test calls load() itself, some of them after preparing content
    // that the window should find.
    m_ui = std::make_unique<MainWindowHarness>();
}

void TestArchiveBrowser::cleanup()
{
    // The window goes first, so that it does not react to the filter and archive changes below.
    m_ui.reset();
    // The filters live in the shared core; one left set would hide items from the next test's
    // shownItems().
    m_core->tags()->setCurrentMediaFilter({});
    m_core->tags()->setCurrentSlideFilter({});
    // Deleted pictures come back; those still there are skipped.
    m_core->images()->importMedia(m_images);
}

// Stores a slide in the library through the working slide: open it, set its value, then accept it
// under a name. The value has to be set before accepting, as that is the step that saves.
void TestArchiveBrowser::makeLibrarySlide(const QString& name, int trCount)
{
    m_core->library()->editTemplateSlide();
    m_core->library()->tempSlide()->setTrCount(trCount);
    // Accepting runs as a background task, so it goes through runTask() instead of being called
    // directly.
    QVERIFY(vorelian_test::runTask(m_core, [&] { m_core->library()->acceptTempSlide(name); }));
}

// Finds a text by its file name with the extension: a text created as "first" is looked up as
// "first.txt". It searches the shown items, so a text hidden by a filter gives null.
ArchiveText* TestArchiveBrowser::textNamed(const QString& userName) const
{
    for (QObject* o : m_core->texts()->shownItems())
        if (auto* text = qobject_cast<ArchiveText*>(o); text && text->originalFileName() == userName)
            return text;
    return nullptr;
}

void TestArchiveBrowser::shiftClickSelectsRange_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("shiftClicked");
    QTest::addColumn<QList<int>>("selected");
    // The third column is in selection order: the anchor comes first, then the rest of the range
    // in grid order. Going from 5 back to 2 therefore gives 5, 2, 3, 4 and not 2, 3, 4, 5.
    QTest::newRow("after the anchor") << 2 << 5 << QList<int>{2, 3, 4, 5};
    QTest::newRow("before the anchor") << 5 << 2 << QList<int>{5, 2, 3, 4};
}

void TestArchiveBrowser::shiftClickSelectsRange()
{
    QFETCH(int, anchor);
    QFETCH(int, shiftClicked);
    QFETCH(QList<int>, selected);
    QVERIFY(showTab(QStringLiteral("Images")));
    // The list is fetched once and serves as the map from tile number to object for the rest of
    // the test.
    const QList<QObject*> images = m_core->images()->shownItems();

    QVERIFY(clickTile(QStringLiteral("imageArchive"), anchor));
    QCOMPARE(selectedPositions(images), QList<int>{anchor});
    QVERIFY(clickTile(QStringLiteral("imageArchive"), shiftClicked, Qt::LeftButton, Qt::ShiftModifier));
    QCOMPARE(selectedPositions(images), selected);
    // The selection list and the flag on each item are separate things, so all pictures are
    // checked, including those that must not be marked.
    for (int i = 0; i < images.size(); ++i)
        QCOMPARE(images[i]->property("isSelected").toBool(), selected.contains(i));
}

void TestArchiveBrowser::ctrlClickTogglesOneItem()
{
    QVERIFY(showTab(QStringLiteral("Images")));
    const QList<QObject*> images = m_core->images()->shownItems();
    QVERIFY(clickTile(QStringLiteral("imageArchive"), 2));
    QVERIFY(clickTile(QStringLiteral("imageArchive"), 5, Qt::LeftButton, Qt::ShiftModifier));
    // The Shift+click has selected 2 to 5; Ctrl+click on 3 takes out just that one and leaves the
    // others in order.
    QVERIFY(clickTile(QStringLiteral("imageArchive"), 3, Qt::LeftButton, Qt::ControlModifier));
    QCOMPARE(selectedPositions(images), (QList<int>{2, 4, 5}));
    QVERIFY(!images[3]->property("isSelected").toBool());

    QVERIFY(clickTile(QStringLiteral("imageArchive"), 3, Qt::LeftButton, Qt::ControlModifier));
    // An item that is added again goes to the end, so 3 now follows 5.
    QCOMPARE(selectedPositions(images), (QList<int>{2, 4, 5, 3}));
    // A plain click starts over.
    QVERIFY(clickTile(QStringLiteral("imageArchive"), 0));
    QCOMPARE(selectedPositions(images), QList<int>{0});
}

void TestArchiveBrowser::ctrlASelectsEveryItem()
{
    QVERIFY(showTab(QStringLiteral("Audio")));
    // Starting from tile 3 shows that the earlier selection does not affect the order: if it
    // stayed in front, the comparison below would fail.
    QVERIFY(clickTile(QStringLiteral("audioArchive"), 3));
    QVERIFY(m_ui->keyClick(Qt::Key_A, Qt::ControlModifier));
    // In grid order, whatever was selected before.
    QCOMPARE(m_core->selection()->items(), m_core->sounds()->shownItems());
}

void TestArchiveBrowser::rightClickInsideSelectionDeletesIt()
{
    QVERIFY(showTab(QStringLiteral("Images")));
    const QList<QObject*> images = m_core->images()->shownItems();
    QVERIFY(selectTiles(QStringLiteral("imageArchive"), {1, 3, 4}));

    QVERIFY(clickTile(QStringLiteral("imageArchive"), 3, Qt::RightButton));
    // The clicked tile is already selected, so the right click leaves all three selected and the
    // menu acts on them together.
    QCOMPARE(selectedPositions(images), (QList<int>{1, 3, 4}));
    QVERIFY(m_ui->waitShown(QStringLiteral("imageArchive_menuDelete")));
    // The wording depends on the size of the selection: the plural here, plain "Delete" for a
    // single item in the next test.
    QCOMPARE(m_ui->object(QStringLiteral("imageArchive_menuDelete"))->property("text").toString(),
             QStringLiteral("Delete Elements"));
    // The paths are read while the items still exist; after the deletion the pointers in images
    // must not be used for them.
    const QStringList files = {images[1]->property("sourcePath").toUrl().toLocalFile(),
                               images[3]->property("sourcePath").toUrl().toLocalFile(),
                               images[4]->property("sourcePath").toUrl().toLocalFile()};
    QVERIFY(m_ui->click(QStringLiteral("imageArchive_menuDelete")));

    // No question: the three are gone at once, the others stay.
    QCOMPARE(m_core->images()->shownItems().size(), 9);
    for (const QString& file : files)
        QVERIFY2(!QFile::exists(file), qPrintable(file));
    QVERIFY(m_core->selection()->items().isEmpty());
    // This is the confirmation dialog that slides get; pictures must not bring it up.
    QVERIFY(!m_ui->isShown(QStringLiteral("deleteFromSlideOrDiag_Ok")));
}

void TestArchiveBrowser::rightClickOutsideSelectsOnlyIt()
{
    QVERIFY(showTab(QStringLiteral("Images")));
    const QList<QObject*> images = m_core->images()->shownItems();
    QVERIFY(selectTiles(QStringLiteral("imageArchive"), {1, 3}));

    QVERIFY(clickTile(QStringLiteral("imageArchive"), 5, Qt::RightButton));
    // A right click on an unselected tile replaces the selection, so 1 and 3 drop out and the menu
    // concerns 5 alone.
    QCOMPARE(selectedPositions(images), QList<int>{5});
    QVERIFY(m_ui->waitShown(QStringLiteral("imageArchive_menuDelete")));
    QCOMPARE(m_ui->object(QStringLiteral("imageArchive_menuDelete"))->property("text").toString(), QStringLiteral("Delete"));
    // Leaves the menu without choosing an entry.
    QVERIFY(m_ui->keyClick(Qt::Key_Escape));
}

void TestArchiveBrowser::deletingSlidesAsksFirst()
{
    // Made before load() and used up by the test, so alpha and beta stay for the others.
    makeLibrarySlide(QStringLiteral("doomed_a"));
    makeLibrarySlide(QStringLiteral("doomed_b"));
    QVERIFY(m_ui->load());
    // A copy from before the deletion. Its size is the reference for both counts below, while its
    // pointers are read only before anything is deleted.
    const QList<QObject*> slides = m_core->library()->templateSlides();
    const int a = slides.indexOf(libraryEntry(QStringLiteral("doomed_a")));
    const int b = slides.indexOf(libraryEntry(QStringLiteral("doomed_b")));
    const QString fileA = slides[a]->property("sourcePath").toUrl().toLocalFile();
    const QString fileB = slides[b]->property("sourcePath").toUrl().toLocalFile();

    QVERIFY(selectTiles(QStringLiteral("slideOrganizer"), {a, b}));
    QVERIFY(clickTile(QStringLiteral("slideOrganizer"), b, Qt::RightButton));
    QVERIFY(m_ui->click(QStringLiteral("slideOrganizer_menuDelete")));
    QVERIFY(m_ui->waitShown(QStringLiteral("deleteFromSlideOrDiag_Cancel")));
    // The question names the slide that was right-clicked, although the answer applies to the
    // whole selection.
    QCOMPARE(m_ui->object(QStringLiteral("deleteFromSlideOrDiag_text"))->property("text").toString(),
             QStringLiteral("Delete Slide: doomed_b"));

    // Cancel deletes nothing.
    QVERIFY(m_ui->click(QStringLiteral("deleteFromSlideOrDiag_Cancel")));
    QVERIFY(QFile::exists(fileA) && QFile::exists(fileB));
    QCOMPARE(m_core->library()->templateSlides().size(), slides.size());

    // The selection has to survive Cancel: if it were lost, this click would select only doomed_b
    // and the file of doomed_a would remain.
    QVERIFY(clickTile(QStringLiteral("slideOrganizer"), b, Qt::RightButton));
    QVERIFY(m_ui->click(QStringLiteral("slideOrganizer_menuDelete")));
    QVERIFY(m_ui->click(QStringLiteral("deleteFromSlideOrDiag_Ok")));
    QVERIFY(!QFile::exists(fileA));
    QVERIFY(!QFile::exists(fileB));
    QCOMPARE(m_core->library()->templateSlides().size(), slides.size() - 2);
}

void TestArchiveBrowser::switchingTabsEmptiesSelection()
{
    QVERIFY(showTab(QStringLiteral("Images")));
    const QList<QObject*> images = m_core->images()->shownItems();
    QVERIFY(selectTiles(QStringLiteral("imageArchive"), {0, 1}));
    QCOMPARE(m_core->selection()->items().size(), 2);

    QVERIFY(m_ui->click(QStringLiteral("tabAudio")));
    QVERIFY(m_core->selection()->items().isEmpty());
    // The flags on the items have to be cleared along with the list, or the tiles would still look
    // selected on return.
    QVERIFY(!images[0]->property("isSelected").toBool());
    QVERIFY(!images[1]->property("isSelected").toBool());
}

// Audio cells are 100 x 100 with the tile centred 15 pixels below the cell's top: a press at
// y = 5 lies on empty grid space. The pane is wide enough for four columns.
void TestArchiveBrowser::rubberBandSelectsTheTilesItMeets()
{
    QVERIFY(showTab(QStringLiteral("Audio")));
    QVERIFY(m_ui->waitShown(tileName(QStringLiteral("audioArchive"), 0)));
    // Four columns of 100 pixels need this width; in a narrower grid the fourth tile would wrap
    // and the expected positions would be wrong.
    QVERIFY(m_ui->item(QStringLiteral("audioArchive_grid"))->width() >= 400);
    const QList<QObject*> sounds = m_core->sounds()->shownItems();
    QWindow* window = m_ui->mainWindow();

    QTest::mousePress(window, Qt::LeftButton, {}, inGrid(QStringLiteral("audioArchive"), 20, 5));
    // The band comes up only for a press that is held, so the button stays down for 700 ms before
    // the first move.
    QTest::qWait(700);
    QVERIFY(m_ui->isShown(QStringLiteral("audioArchive_rubberBand")));
    QTest::mouseMove(window, inGrid(QStringLiteral("audioArchive"), 200, 30));
    // At x = 350 the band ends in the fourth column, and y = 50 lies within the first row. Sounds
    // 4 and 5 start at x = 400 or in the next row, so they stay out.
    QTest::mouseMove(window, inGrid(QStringLiteral("audioArchive"), 350, 50));
    QCOMPARE(selectedPositions(sounds), (QList<int>{0, 1, 2, 3}));

    // Back over the first two: the two it leaves drop out.
    QTest::mouseMove(window, inGrid(QStringLiteral("audioArchive"), 150, 50));
    QCOMPARE(selectedPositions(sounds), (QList<int>{0, 1}));
    QVERIFY(!sounds[2]->property("isSelected").toBool());
    QTest::mouseRelease(window, Qt::LeftButton, {}, inGrid(QStringLiteral("audioArchive"), 150, 50));
    QVERIFY(!m_ui->isShown(QStringLiteral("audioArchive_rubberBand")));
    QCOMPARE(selectedPositions(sounds), (QList<int>{0, 1}));
    // The grid's own dragging has to work again once the band is gone.
    QVERIFY(m_ui->item(QStringLiteral("audioArchive_grid"))->property("interactive").toBool());
}

void TestArchiveBrowser::rubberBandScrollsBelowTheGrid()
{
    QVERIFY(showTab(QStringLiteral("Images")));
    QQuickItem* grid = m_ui->item(QStringLiteral("imageArchive_grid"));
    // Without content taller than the grid there would be nothing to scroll and the test would
    // prove nothing.
    QVERIFY(grid->property("contentHeight").toReal() > grid->height());
    QWindow* window = m_ui->mainWindow();

    QTest::mousePress(window, Qt::LeftButton, {}, inGrid(QStringLiteral("imageArchive"), 5, 5));
    QTest::qWait(700);
    // The pointer goes 20 pixels below the grid with the button still down, which starts the
    // scrolling. Between x = 5 and x = 60 the band covers the first column; with three columns,
    // the last row of twelve pictures starts at position 9.
    QTest::mouseMove(window, inGrid(QStringLiteral("imageArchive"), 60, grid->height() + 20));
    QVERIFY(waitUntil([&] { return grid->property("contentY").toReal() > 0; }, 2000));
    // The band follows the scroll: it reaches the last row.
    QVERIFY(waitUntil([&] { return m_core->images()->shownItems().last()->property("isSelected").toBool()
                                || m_core->images()->shownItems().at(9)->property("isSelected").toBool(); }, 5000));
    QTest::mouseMove(window, inGrid(QStringLiteral("imageArchive"), 60, grid->height() / 2));
    // Read after the pointer is back inside. The same value 200 ms later shows that the scrolling
    // has stopped and not just slowed down.
    const qreal stopped = grid->property("contentY").toReal();
    QTest::qWait(200);
    QCOMPARE(grid->property("contentY").toReal(), stopped);
    QTest::mouseRelease(window, Qt::LeftButton, {}, inGrid(QStringLiteral("imageArchive"), 60, grid->height() / 2));
}

void TestArchiveBrowser::keysScrollTheGrid()
{
    QVERIFY(showTab(QStringLiteral("Images")));
    QQuickItem* grid = m_ui->item(QStringLiteral("imageArchive_grid"));
    // The largest scroll position: with content 900 high in a grid 600 high it is 300.
    const qreal end = grid->property("contentHeight").toReal() - grid->height();
    QVERIFY(end > 0);
    const auto contentY = [&] { return grid->property("contentY").toReal(); };

    QVERIFY(m_ui->keyClick(Qt::Key_End));
    QVERIFY(waitUntil([&] { return qFuzzyCompare(contentY(), end); }));
    QVERIFY(m_ui->keyClick(Qt::Key_Home));
    // qFuzzyCompare() does not work for comparisons with zero, hence the other function here.
    QVERIFY(waitUntil([&] { return qFuzzyIsNull(contentY()); }));
    QVERIFY(m_ui->keyClick(Qt::Key_PageDown));
    // One page is the height of the grid, cut off at the end: with an end of 300 and a height of
    // 600, Page Down stops at 300.
    QCOMPARE(contentY(), qMin(grid->height(), end));
    QVERIFY(m_ui->keyClick(Qt::Key_PageUp));
    QCOMPARE(contentY(), 0.0);
}

void TestArchiveBrowser::editButtonsWaitForAClick()
{
    QVERIFY(m_ui->load());
    QVERIFY(!m_ui->item(QStringLiteral("slideOrganizer_editSlide"))->isEnabled());
    QVERIFY(!m_ui->item(QStringLiteral("slideOrganizer_editTag"))->isEnabled());

    const QList<QObject*> slides = m_core->library()->templateSlides();
    const int alpha = slides.indexOf(libraryEntry(QStringLiteral("alpha")));
    QVERIFY(clickTile(QStringLiteral("slideOrganizer"), alpha));
    // Edit Slide copies the slide into the working slide, Add New Slide starts a fresh one;
    // each opens the slide editor.
    auto* temp = m_core->library()->tempSlide();
    QVERIFY(m_ui->click(QStringLiteral("slideOrganizer_editSlide")));
    // Seven is the value given to alpha in initTestCase(), so the working slide holds a copy of
    // it. The new slide below must show another value, or it would still carry the copied one.
    QCOMPARE(temp->trCount(), 7);
    QVERIFY(temp->templateSlide());
    QVERIFY(m_ui->click(QStringLiteral("slideEditor_Cancel")));
    QVERIFY(m_ui->click(QStringLiteral("slideOrganizer_addNewSlide")));
    QVERIFY(temp->trCount() != 7);
    QVERIFY(temp->templateSlide());
    QVERIFY(m_ui->click(QStringLiteral("slideEditor_Cancel")));

    // Opening and cancelling the slide editor twice must not lose the clicked item: the tag editor
    // still opens for alpha.
    QVERIFY(m_ui->click(QStringLiteral("slideOrganizer_editTag")));
    QVERIFY(m_ui->waitShown(QStringLiteral("tagEditor_Ok")));
    QObject* editor = m_ui->object(QStringLiteral("tagEditor"));
    QCOMPARE(editor->property("model").value<QObject*>(), slides[alpha]);
    QVERIFY(!editor->property("isModel").toBool());
    QVERIFY(editor->property("isSlide").toBool());
    QVERIFY(m_ui->click(QStringLiteral("tagEditor_Ok")));

    // Shown again, the browser starts without a clicked item.
    QVERIFY(m_ui->click(QStringLiteral("tabImages")));
    QVERIFY(m_ui->click(QStringLiteral("tabSlides")));
    QVERIFY(!m_ui->item(QStringLiteral("slideOrganizer_editSlide"))->isEnabled());
}

void TestArchiveBrowser::tagEditorSplitsTheSelectionsTags()
{
    ArchiveText* first = textNamed(QStringLiteral("first.txt"));
    ArchiveText* second = textNamed(QStringLiteral("second.txt"));
    QVERIFY(first && second);
    // Sets up one shared and two single tags: first carries a and b, second carries a and c. So a
    // belongs in the common panel, b and c in the partial one.
    for (const QString& tag : {QStringLiteral("a"), QStringLiteral("b")})
        m_core->tags()->editTags(first, tag);
    for (const QString& tag : {QStringLiteral("a"), QStringLiteral("c")})
        m_core->tags()->editTags(second, tag);
    QVERIFY(showTab(QStringLiteral("Text")));
    const QList<QObject*> texts = m_core->texts()->shownItems();
    QVERIFY(selectTiles(QStringLiteral("textArchive"), {texts.indexOf(first), texts.indexOf(second)}));
    // The right click falls on a selected tile, so the editor opens for both texts.
    QVERIFY(clickTile(QStringLiteral("textArchive"), texts.indexOf(second), Qt::RightButton));
    QVERIFY(m_ui->click(QStringLiteral("textArchive_menuEditTags")));
    QVERIFY(m_ui->waitShown(QStringLiteral("tagEditor_Ok")));

    QVERIFY(m_ui->isShown(QStringLiteral("tagEditor_common_a")));
    QVERIFY(m_ui->isShown(QStringLiteral("tagEditor_partial_b")));
    QVERIFY(m_ui->isShown(QStringLiteral("tagEditor_partial_c")));
    QVERIFY(!m_ui->isShown(QStringLiteral("tagEditor_common_b")));
    // "All" is common to both and can be trashed nowhere.
    QVERIFY(m_ui->isShown(QStringLiteral("tagEditor_common_All")));
    QVERIFY(!m_ui->isShown(QStringLiteral("tagEditor_common_All_trash")));
    QVERIFY(m_ui->isShown(QStringLiteral("tagEditor_common_a_trash")));

    // b dropped on the common panel goes to both items.
    drag(m_ui->item(QStringLiteral("tagEditor_partial_b")), m_ui->item(QStringLiteral("tagEditor_common")));
    // The items carry the tag as soon as the button is released, while the chips may follow later;
    // hence the wait for those only.
    QVERIFY(first->tags().contains(QStringLiteral("b")));
    QVERIFY(second->tags().contains(QStringLiteral("b")));
    QVERIFY(waitUntil([&] { return m_ui->isShown(QStringLiteral("tagEditor_common_b")); }));
    QVERIFY(!m_ui->isShown(QStringLiteral("tagEditor_partial_b")));

    // The trash of an available chip takes the tag from everything.
    QVERIFY(m_ui->click(QStringLiteral("tagEditor_available_c_trash")));
    QVERIFY(!second->tags().contains(QStringLiteral("c")));
    // A tag that no item carries any more is not offered as available either.
    QVERIFY(!m_core->tags()->avaialableMediaTags().contains(QStringLiteral("c")));
    // With b moved to common and c removed there are no partial tags left, so the whole panel
    // disappears.
    QVERIFY(waitUntil([&] { return !m_ui->isShown(QStringLiteral("tagEditor_partial")); }));

    // A typed tag goes to both as well.
    QVERIFY(addNewTag(QStringLiteral("typed")));
    QVERIFY(first->tags().contains(QStringLiteral("typed")));
    QVERIFY(second->tags().contains(QStringLiteral("typed")));
    QVERIFY(!m_ui->isShown(QStringLiteral("tagEditor_newTagField")));

    QVERIFY(m_ui->click(QStringLiteral("tagEditor_Ok")));
    QVERIFY(!m_ui->isShown(QStringLiteral("tagEditor_Ok")));
    // Both texts stay in the archive for later tests, so their tags are taken off again; c is
    // already gone.
    for (const QString& tag : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("typed")})
        m_core->tags()->removeAllTagText(tag);
}

// Removing a tag from the whole library reloads it, which replaces every entry: the editor
// goes on with the same slides.
void TestArchiveBrowser::slideTagEditorOutlivesALibraryReload()
{
    m_core->tags()->editTags(libraryEntry(QStringLiteral("beta")), QStringLiteral("old"));
    // The reload makes the library collect its available tags anew, so that "old" is offered with
    // a trash button in the editor.
    QVERIFY(vorelian_test::runTask(m_core, [&] { m_core->library()->asyncLoadTemplateSlides(); }));
    QVERIFY(waitUntil([&] { return m_core->tags()->avaialableSlideTags().contains(QStringLiteral("old")); }));
    QVERIFY(m_ui->load());
    // Looked up after the reload, because entries from before it are no longer in the library.
    const int beta = m_core->library()->templateSlides().indexOf(libraryEntry(QStringLiteral("beta")));
    QVERIFY(clickTile(QStringLiteral("slideOrganizer"), beta, Qt::RightButton));
    QVERIFY(m_ui->click(QStringLiteral("slideOrganizer_menuEditTags")));
    QVERIFY(m_ui->waitShown(QStringLiteral("tagEditor_common_old")));

    // The click itself starts the reload, so it is made inside runTask(), just like a direct call
    // to the library.
    QVERIFY(vorelian_test::runTask(m_core, [&] { QVERIFY(m_ui->click(QStringLiteral("tagEditor_available_old_trash"))); }));
    // While the library reloads, libraryTags() returns an empty list, and the check below that
    // "old" is missing would pass for the wrong reason. Waiting for "All" makes sure that the
    // entry is back with its tags.
    QVERIFY(waitUntil([&] { return libraryTags(QStringLiteral("beta")).contains(QStringLiteral("All")); }));
    QVERIFY(!libraryTags(QStringLiteral("beta")).contains(QStringLiteral("old")));
    QVERIFY(waitUntil([&] { return !m_ui->isShown(QStringLiteral("tagEditor_common_old")); }));

    // Typed after the entries were replaced: the tag reaches beta only if the editor has moved on
    // to the new entry.
    QVERIFY(addNewTag(QStringLiteral("new")));
    QVERIFY(libraryTags(QStringLiteral("beta")).contains(QStringLiteral("new")));

    // Closing reloads the library, which now reads the tag from the slide's file.
    QVERIFY(vorelian_test::runTask(m_core, [&] { QVERIFY(m_ui->click(QStringLiteral("tagEditor_Ok"))); }));
    QVERIFY(waitUntil([&] { return m_core->tags()->avaialableSlideTags().contains(QStringLiteral("new")); }));
    QVERIFY(waitUntil([&] { return libraryTags(QStringLiteral("beta")).contains(QStringLiteral("new")); }));
    QVERIFY(vorelian_test::runTask(m_core, [&] { m_core->tags()->removeAllTagSlide(QStringLiteral("new")); }));
    // Taking the tag away reloads the library once more; the next test must find beta in place.
    QVERIFY(waitUntil([&] { return libraryEntry(QStringLiteral("beta")) != nullptr; }));
}

// A filter shows the items carrying at least one of its tags.
void TestArchiveBrowser::filterDialogNarrowsTheGrid()
{
    // Fetched before any filter is set, so it holds all pictures and gives the full count to
    // compare with at the end.
    const QList<QObject*> images = m_core->images()->shownItems();
    m_core->tags()->editTags(images[0], QStringLiteral("faces"));
    m_core->tags()->editTags(images[1], QStringLiteral("houses"));
    m_core->tags()->editTags(images[2], QStringLiteral("faces"));
    m_core->tags()->editTags(images[2], QStringLiteral("houses"));
    QVERIFY(showTab(QStringLiteral("Images")));
    QObject* grid = m_ui->object(QStringLiteral("imageArchive_grid"));
    QVERIFY(m_ui->click(QStringLiteral("imageArchive_filter")));
    QVERIFY(m_ui->waitShown(QStringLiteral("filterDialog_faces")));
    QVERIFY(!m_ui->object(QStringLiteral("filterDialog_faces"))->property("checked").toBool());

    QVERIFY(m_ui->click(QStringLiteral("filterDialog_faces")));
    // The filter takes effect on the click itself; Ok has not been pressed yet.
    QCOMPARE(m_core->tags()->currentMediaFilter(), QStringList{QStringLiteral("faces")});
    QCOMPARE(grid->property("count").toInt(), 2);
    QVERIFY(m_ui->click(QStringLiteral("filterDialog_houses")));
    // Pictures 0 and 2 carry faces, 1 and 2 carry houses. Either tag gives three pictures, while
    // requiring both would leave only picture 2.
    QCOMPARE(grid->property("count").toInt(), 3);
    QCOMPARE(m_core->images()->shownItems(), (QList<QObject*>{images[0], images[1], images[2]}));

    // Shown again, the dialog shows the filter in force.
    QVERIFY(m_ui->click(QStringLiteral("filterDialog_Ok")));
    QVERIFY(m_ui->click(QStringLiteral("imageArchive_filter")));
    QVERIFY(m_ui->waitShown(QStringLiteral("filterDialog_faces")));
    QVERIFY(m_ui->object(QStringLiteral("filterDialog_faces"))->property("checked").toBool());

    QVERIFY(m_ui->click(QStringLiteral("filterDialog_faces")));
    QVERIFY(m_ui->click(QStringLiteral("filterDialog_houses")));
    // A second click takes a tag out again, and an empty filter shows everything rather than
    // nothing.
    QVERIFY(m_core->tags()->currentMediaFilter().isEmpty());
    QCOMPARE(grid->property("count").toInt(), images.size());
    QVERIFY(m_ui->click(QStringLiteral("filterDialog_Ok")));
    // cleanup() resets the filters but leaves tags alone, and the pictures are shared, so the tags
    // go here.
    m_core->tags()->removeAllTagImage(QStringLiteral("faces"));
    m_core->tags()->removeAllTagImage(QStringLiteral("houses"));
}

void TestArchiveBrowser::textNeedsContentAndName()
{
    QVERIFY(showTab(QStringLiteral("Text")));
    // writeText() checks that an empty text cannot be added.
    QVERIFY(writeText(QStringLiteral("Look at the cross")));
    // The text dialog has to close when the naming dialog takes over.
    QVERIFY(!m_ui->isShown(QStringLiteral("textArchive_createNewTextDlg_text")));

    // No name: nothing happens and the dialog stays.
    const int before = m_core->texts()->shownItems().size();
    QVERIFY(m_ui->click(QStringLiteral("textArchive_saveNewTextDlg_Ok")));
    QVERIFY(m_ui->isShown(QStringLiteral("textArchive_saveNewTextDlg_name")));
    QCOMPARE(m_core->texts()->shownItems().size(), before);

    QQuickItem* nameField = m_ui->item(QStringLiteral("textArchive_saveNewTextDlg_name"));
    QVERIFY(waitUntil([&] { return nameField->hasActiveFocus(); }));
    typeText(nameField->window(), QStringLiteral("cross"));
    // Return in the name field has the same effect as the Ok button.
    QTest::keyClick(nameField->window(), Qt::Key_Return);
    QVERIFY(!m_ui->isShown(QStringLiteral("textArchive_saveNewTextDlg_name")));
    // Only "cross" was typed; the extension is added when the text is stored.
    ArchiveText* created = textNamed(QStringLiteral("cross.txt"));
    QVERIFY(created);
    QFile stored(QUrl(created->sourcePath()).toLocalFile());
    QVERIFY(stored.open(QIODevice::ReadOnly));
    // The file holds exactly the 17 bytes typed, with no line end added.
    QCOMPARE(stored.readAll(), QByteArray("Look at the cross"));
    m_core->texts()->deleteItem(created);
}

void TestArchiveBrowser::existingTextNameAsksBeforeReplacing()
{
    // The name is taken before the window opens; the content "+" tells the old text from the new
    // "x".
    m_core->texts()->createText(QStringLiteral("fixation"), QStringLiteral("+"));
    QVERIFY(showTab(QStringLiteral("Text")));
    QVERIFY(writeText(QStringLiteral("x")));
    QQuickItem* nameField = m_ui->item(QStringLiteral("textArchive_saveNewTextDlg_name"));
    QVERIFY(waitUntil([&] { return nameField->hasActiveFocus(); }));
    typeText(nameField->window(), QStringLiteral("fixation"));
    QVERIFY(m_ui->click(QStringLiteral("textArchive_saveNewTextDlg_Ok")));

    QVERIFY(m_ui->waitShown(QStringLiteral("textArchive_saveNewTextDlg_fileExist_Ok")));
    QVERIFY(!m_ui->isShown(QStringLiteral("textArchive_saveNewTextDlg_name")));
    QCOMPARE(m_ui->object(QStringLiteral("textArchive_saveNewTextDlg_fileExist"))->property("title").toString(),
             QStringLiteral("Save File: fixation"));
    // While the question is open, the stored text must still be the old one.
    QCOMPARE(textNamed(QStringLiteral("fixation.txt"))->md5(),
             QString(QCryptographicHash::hash("+", QCryptographicHash::Md5).toHex()));

    QVERIFY(m_ui->click(QStringLiteral("textArchive_saveNewTextDlg_fileExist_Ok")));
    // Looked up again by name, since the replacement may be a different object from the one
    // before.
    ArchiveText* replaced = textNamed(QStringLiteral("fixation.txt"));
    QVERIFY(replaced);
    QCOMPARE(replaced->md5(), QString(QCryptographicHash::hash("x", QCryptographicHash::Md5).toHex()));
    m_core->texts()->deleteItem(replaced);
}

void TestArchiveBrowser::importDialogOffersUpperCaseExtensions()
{
    QTemporaryDir camera;
    // Three files make the difference visible: one matches the Jpeg filter only if case is
    // ignored, the other two must not be listed.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(camera.filePath(QStringLiteral("IMG_0001.JPG")), "JPG"));
    QVERIFY(picture.save(camera.filePath(QStringLiteral("small.png")), "PNG"));
    // Opening for writing is enough to create an empty file; the temporary object closes it at
    // once.
    QFile(camera.filePath(QStringLiteral("notes.doc"))).open(QIODevice::WriteOnly);

    QVERIFY(showTab(QStringLiteral("Images")));
    QVERIFY(m_ui->click(QStringLiteral("imageArchive_import")));
    QFileDialog* dialog = m_ui->fileDialog();
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Import Images"));
    QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFiles);
    // The first filter is the one in force when the dialog opens, so only Jpeg files are listed
    // below.
    QCOMPARE(dialog->nameFilters(),
             (QStringList{QStringLiteral("Jpeg (*.jpg *jpeg)"), QStringLiteral("PNG (*.png)"), QStringLiteral("BMP (*.bmp)")}));
    dialog->setDirectory(camera.path());
    // This is the object name of the file list inside Qt's own file dialog; a native dialog has no
    // such child widget.
    auto* view = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
    QVERIFY(view);
    QStringList offered;
    // The dialog's file model reads directories in the background, so the rows turn up some time
    // after setDirectory().
    QVERIFY(waitUntil([&] {
        // Each attempt starts from an empty list, otherwise names from earlier attempts would pile
        // up.
        offered.clear();
        const QModelIndex root = view->rootIndex();
        for (int row = 0; row < view->model()->rowCount(root); ++row)
            offered.append(view->model()->index(row, 0, root).data().toString());
        return !offered.isEmpty();
    }));
    QCOMPARE(offered, QStringList{QStringLiteral("IMG_0001.JPG")});

    QVERIFY(m_ui->chooseFile(camera.filePath(QStringLiteral("IMG_0001.JPG"))));
    QVERIFY(waitUntil([&] {
        for (QObject* o : m_core->images()->shownItems())
            if (o->property("originalFileName").toString() == QLatin1String("IMG_0001.JPG"))
                return true;
        return false;
    }));
    // cleanup() brings back missing pictures but does not remove extra ones. The imported photo
    // has to go, so that the archive holds twelve pictures again.
    for (QObject* o : m_core->images()->shownItems())
        if (o->property("originalFileName").toString() == QLatin1String("IMG_0001.JPG"))
            m_core->images()->deleteItem(o);
}

// Supplies main() for this test program. The moc file has to be included after it because the
// Q_OBJECT class is defined in a .cpp file; without the include the program would not link.
VORELIAN_TEST_MAIN(TestArchiveBrowser)
#include "tst_archivebrowser.moc"
