/*
 * Drives the main window's dialogs with synthesized clicks, keys and typed text, then compares
 * what the interface shows with what the application core holds. One core serves the whole run; a
 * new window harness is made before a test and dropped after it, when devices and several
 * preferences are put back. A test prepares the core, loads the window, opens a dialog from its
 * menu, changes fields through the helpers and presses OK or Cancel. Reading the stored value
 * before and after that press shows when a change takes effect. Interface items are looked up by
 * name, so the strings here must match the names the interface gives them.
 */
#include "library/mediaarchive.h"
#include "project/timeline.h"
#include "run/runcontrol.h"
#include "testmain.h"
#include "ui/interfacetest.h"
#include "urlcatcher.h"
#include "util/preferences.h"

#include <QColorDialog>
#include <QImage>
#include <QTemporaryDir>

#include <cstdlib>

using vorelian_test::MainWindowHarness;
using vorelian_test::UrlCatcher;

// The preferences, the device dialog, the project settings and the about box, opened from
// their menus and driven with synthesized events.
class TestDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void startKeyIsStoredOnOkOnly();
    void scannerOptionsAreStoredOnOkOnly();
    void sizeFieldsWrittenWhileSecondScreenDisablesThem();
    void outOfRangeValueDisablesOk_data();
    void outOfRangeValueDisablesOk();
    void coloursAndBackgroundImage();
    void addDeviceFromPressedKeys();
    void editDeviceShowsAndReplacesIt();
    void removeDeviceAtOnce();
    void addSerialDevice();
    void serialTriggerIsStoredOnOk();
    void projectSettings();
    void aboutShowsVersionAndOpensLicence();

private:
    // False as soon as one click or wait fails. With an empty tab the dialog stays on the page it
    // opens with.
    bool openPreferences(const QString& tab = QString());
    // Replaces the text of a field as a user does: select all, type.
    void typeInto(const QString& field, const QString& text);
    // The key goes to the window that holds the item, not to the item itself, so the tests click
    // the item first to give it the focus.
    void keyClick(const QString& item, int key, Qt::KeyboardModifiers modifiers = {});
    // Needs an item that exists: the object found is dereferenced without a check.
    QString text(const QString& item) const { return m_ui->object(item)->property("text").toString(); }
    // Also false for an item that does not exist, so a negated check holds for a disabled item and
    // for an absent one alike.
    bool enabled(const QString& item) const { return m_ui->item(item) && m_ui->item(item)->isEnabled(); }
    // Null when no colour dialog has become visible by the time waitUntil() gives up.
    QColorDialog* colorDialog() const;
    void doubleClick(const QString& item);
    // Opens a combo box and clicks the entry that says entry in its list.
    bool choose(const QString& comboBox, const QString& entry);
    // The general page's last row (the background colour) ends above the OK button.
    bool lastRowClearsButtons() const;

    // Not owned: the shared instance, fetched once in initTestCase() and used by all tests.
    ApplicationCore* m_core = nullptr;
    // Holds the picture that coloursAndBackgroundImage() writes; the directory is deleted together
    // with the test object.
    QTemporaryDir m_files;
    // A new harness for each test, and for each data row of outOfRangeValueDisablesOk(). Null
    // between cleanup() and the next init().
    std::unique_ptr<MainWindowHarness> m_ui;
};

// Qt Test calls this once, before the first init(). The core must have finished initialising
// before cleanup() walks its devices.
void TestDialogs::initTestCase()
{
    prepareInterface();
    m_core = ApplicationCore::instance();
    QVERIFY(m_core->waitForInitialisation());
    QVERIFY(m_files.isValid());
    // Each test starts with the placeholder alone, the first start's keyboard gone.
    cleanup();
}

// Makes the harness without loading the window. The tests call load() themselves, so they can
// first set up what the window is to show, as projectSettings() does with its device and its
// duration of 2000.
void TestDialogs::init()
{
    m_ui = std::make_unique<MainWindowHarness>();
}

// Qt Test calls this after each test, a failed one included, so a failure halfway does not leave
// its devices to the next test. Preferences that are not listed here, such as the editing size and
// the colours, keep what a test stored.
void TestDialogs::cleanup()
{
    // The window goes first, so that no interface is left showing the devices and preferences that
    // change below.
    m_ui.reset();
    // keys() makes a list of its own, so removing devices inside the loop does not disturb the
    // iteration.
    for (const QString& device : m_core->run()->userDevices().keys())
        if (device != QLatin1String("No User Input Device"))
            m_core->run()->removeUserInputDevice(device);
    // A test may have made a device current that has just been removed: projectSettings() selects
    // "Box".
    m_core->run()->setCurrentUserDevice(QStringLiteral("No User Input Device"));
    // startKeyIsStoredOnOkOnly() expects to find "Space" in the field at first and leaves F5
    // stored at its end.
    m_core->preferences()->setWaitKey(Qt::Key_Space);
    m_core->preferences()->setEmulateScannerPulses(false);
    m_core->preferences()->setKeepSlidesInStep(false);
    // An empty map, not one with "enabled" false: serialTriggerIsStoredOnOk() checks that nothing
    // is stored before OK.
    m_core->preferences()->setSerialTrigger(QVariantMap());
}

// The steps run left to right and stop at the first failure. The wait for the OK button comes
// before the tab click, because the tabs belong to the dialog that is being opened. "UserInput"
// makes the name "propertiesTabUserInput".
bool TestDialogs::openPreferences(const QString& tab)
{
    return m_ui->click(QStringLiteral("menuEditTitle")) && m_ui->click(QStringLiteral("menuEditPreferences"))
        && m_ui->waitShown(QStringLiteral("propertiesDlg_Ok"))
        && (tab.isEmpty() || m_ui->click(QStringLiteral("propertiesTab") + tab));
}

// False as well when either item is missing.
bool TestDialogs::lastRowClearsButtons() const
{
    QQuickItem* swatch = m_ui->item(QStringLiteral("windowBgColorSwatch"));
    QQuickItem* ok = m_ui->item(QStringLiteral("propertiesDlg_Ok"));
    // Both edges are mapped to the scene, since positions relative to different parents cannot be
    // compared. A swatch with its top at 400 and a height of 20 ends at 420, which passes when OK
    // starts at 420 or lower down.
    return swatch && ok && swatch->mapToScene(QPointF(0, swatch->height())).y() <= ok->mapToScene(QPointF(0, 0)).y();
}

// Reads the field back after typing, so a field that refuses or reformats the text fails here and
// not at some later check. A failed check marks the test as failed but returns from this helper
// alone; the calling test runs on.
void TestDialogs::typeInto(const QString& field, const QString& text)
{
    QVERIFY(m_ui->replaceText(field, text));
    // The parameter hides the member function of the same name, hence this->.
    QCOMPARE(this->text(field), text);
}

void TestDialogs::keyClick(const QString& item, int key, Qt::KeyboardModifiers modifiers)
{
    QVERIFY(m_ui->keyClick(key, modifiers, m_ui->item(item)->window()));
}

// QColorDialog is a widget, not an item of the Qt Quick scene, so the harness lookup by name is
// replaced by a search of the application's top-level widgets. It is repeated until one is
// visible, as the dialog may appear some time after the click.
QColorDialog* TestDialogs::colorDialog() const
{
    QColorDialog* dialog = nullptr;
    vorelian_test::waitUntil([&] {
        // A dialog that was accepted can still exist while hidden. The visibility check keeps the
        // second call in coloursAndBackgroundImage() from returning the first dialog.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QColorDialog*>(w); d && d->isVisible())
                dialog = d;
        return dialog != nullptr;
    });
    return dialog;
}

void TestDialogs::doubleClick(const QString& name)
{
    QVERIFY(m_ui->waitShown(name));
    QQuickItem* it = m_ui->item(name);
    // Scene coordinates are those of the item's window, which is what mouseDClick() expects. An
    // item of 100 by 20 at (40, 60) is hit at (90, 70).
    const QPoint centre = it->mapToScene(QPointF(it->width() / 2, it->height() / 2)).toPoint();
    QTest::mouseDClick(it->window(), Qt::LeftButton, {}, centre);
    // Lets work that the double click has queued run before the caller looks at the result.
    QCoreApplication::processEvents();
}

// Clicks the box, finds the entry below the popup's content item and clicks its centre. False when
// the box cannot be clicked or no such entry turns up in time. True means that the entry was
// clicked; what the choice changed is for the caller to check.
bool TestDialogs::choose(const QString& comboBox, const QString& entry)
{
    if (!m_ui->click(comboBox))
        return false;
    QQuickItem* found = nullptr;
    // The list is the popup's: reached by the item tree, not by parents.
    std::function<void(QQuickItem*)> search = [&](QQuickItem* item) {
        // The entry's delegate, not the text inside it.
        if (item->isVisible() && item->property("text").toString() == entry && item->property("highlighted").isValid()) {
            // Ends this branch alone: the siblings are still searched, so of two entries with the
            // same text the last one found is kept.
            found = item;
            return;
        }
        for (QQuickItem* child : item->childItems())
            search(child);
    };
    // The popup and its entries may not exist right after the click, so the lookup starts afresh
    // at each attempt. A missing popup or list counts as not found yet.
    vorelian_test::waitUntil([&] {
        QObject* popup = m_ui->object(comboBox)->property("popup").value<QObject*>();
        if (auto* list = popup ? popup->property("contentItem").value<QQuickItem*>() : nullptr)
            search(list);
        return found != nullptr;
    });
    if (!found)
        return false;
    QTest::qWait(200); // the popup's opening transition
    // Computed after the wait: while the list is still moving or growing, the point would be out
    // of date by the time of the click.
    const QPoint centre = found->mapToScene(QPointF(found->width() / 2, found->height() / 2)).toPoint();
    QTest::mouseClick(found->window(), Qt::LeftButton, {}, centre);
    QCoreApplication::processEvents();
    return true;
}

// Takes a serial device through the whole circle: form, core, and form again. The button names end
// up in userDevices(), the port's settings and the release codes in serialDevice(), both under the
// device's name.
void TestDialogs::addSerialDevice()
{
    QVERIFY(m_ui->load());
    QVERIFY(openPreferences(QStringLiteral("UserInput")));
    QVERIFY(m_ui->click(QStringLiteral("addDeviceButton")));
    QVERIFY(m_ui->waitShown(QStringLiteral("addUserInputDeviceDlg_Ok")));
    typeInto(QStringLiteral("deviceNameField"), QStringLiteral("Fibre"));
    // The port row belongs to the serial kind alone, so it must be absent before the choice and
    // present after it.
    QVERIFY(!m_ui->isShown(QStringLiteral("devicePortBox")));
    QVERIFY(choose(QStringLiteral("deviceKindBox"), QStringLiteral("Serial port")));
    QVERIFY(m_ui->waitShown(QStringLiteral("devicePortBox")));
    // typeInto() would read back "text", but an editable combo box keeps what is typed in
    // "editText", which is also what is compared after reopening.
    QVERIFY(m_ui->replaceText(QStringLiteral("devicePortBox"), QStringLiteral("/dev/ttyUSB0")));
    QVERIFY(choose(QStringLiteral("deviceBaudBox"), QStringLiteral("115200")));
    QVERIFY(choose(QStringLiteral("deviceParityBox"), QStringLiteral("even")));

    // Bytes are typed, as a character or a number; the release column is the box's "up".
    typeInto(QStringLiteral("buttonCodeCell_0"), QStringLiteral("1"));
    typeInto(QStringLiteral("buttonNameCell_0"), QStringLiteral("Left"));
    typeInto(QStringLiteral("buttonReleaseCell_0"), QStringLiteral("a"));
    // The next row appears once the row above has a code, so it has to be awaited before typing
    // into it.
    QVERIFY(m_ui->waitShown(QStringLiteral("buttonCodeCell_1")));
    // 0x32 is 50, the code of the character 2. The device therefore stores this button under the
    // key "2".
    typeInto(QStringLiteral("buttonCodeCell_1"), QStringLiteral("0x32"));

    QVERIFY(m_ui->click(QStringLiteral("addUserInputDeviceDlg_Ok")));
    QVERIFY(!m_ui->isShown(QStringLiteral("addUserInputDeviceDlg_Ok")));
    // Maps the code to the name. The second button was given no name and is kept with an empty
    // one.
    QCOMPARE(m_core->run()->userDevices().value(QStringLiteral("Fibre")).toMap(),
             (QVariantMap{{QStringLiteral("1"), QStringLiteral("Left")}, {QStringLiteral("2"), QString()}}));
    const QVariantMap port = m_core->run()->serialDevice(QStringLiteral("Fibre"));
    QCOMPARE(port.value("port").toString(), QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(port.value("baudRate").toInt(), 115200);
    // Not set in this test, so 8 is what the form fills in by itself.
    QCOMPARE(port.value("dataBits").toInt(), 8);
    QCOMPARE(port.value("parity").toString(), QStringLiteral("even"));
    // Row 1 was given no release code and has no entry here, where an unnamed button does get one
    // among the names.
    QCOMPARE(port.value("releases").toMap(), (QVariantMap{{QStringLiteral("1"), QStringLiteral("a")}}));

    // Opened again, it shows what was stored.
    doubleClick(QStringLiteral("propertiesDevice_Fibre"));
    QVERIFY(m_ui->waitShown(QStringLiteral("devicePortBox")));
    QCOMPARE(m_ui->object(QStringLiteral("devicePortBox"))->property("editText").toString(), QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(text(QStringLiteral("buttonReleaseCell_0")), QStringLiteral("a"));
    // The character is shown, not the "0x32" that was typed.
    QCOMPARE(text(QStringLiteral("buttonCodeCell_1")), QStringLiteral("2"));
}

// Stores a trigger, then switches back to the start key, to show that the second step changes
// "enabled" and leaves the port in the map.
void TestDialogs::serialTriggerIsStoredOnOk()
{
    QVERIFY(m_ui->load());
    QVERIFY(openPreferences());
    // Taken before the trigger adds its rows, so that a failure further down can be put down to
    // those rows.
    QVERIFY(lastRowClearsButtons());
    QVERIFY(!m_ui->isShown(QStringLiteral("pulseCharacterField")));
    QVERIFY(choose(QStringLiteral("startOptionBox"), QStringLiteral("Serial trigger")));
    QVERIFY(m_ui->waitShown(QStringLiteral("pulseCharacterField")));
    // The dialog grows with the rows the trigger adds: the last row stays above the buttons.
    QTRY_VERIFY(lastRowClearsButtons());
    QVERIFY(m_ui->replaceText(QStringLiteral("triggerPortBox"), QStringLiteral("/dev/ttyS0")));
    typeInto(QStringLiteral("pulseCharacterField"), QStringLiteral("5"));
    // Typing alone must not reach the preferences; the map is still the empty one from cleanup().
    QVERIFY(m_core->preferences()->serialTrigger().isEmpty());
    QVERIFY(m_ui->click(QStringLiteral("propertiesDlg_Ok")));

    const QVariantMap trigger = m_core->preferences()->serialTrigger();
    QCOMPARE(trigger.value("enabled").toBool(), true);
    QCOMPARE(trigger.value("port").toString(), QStringLiteral("/dev/ttyS0"));
    QCOMPARE(trigger.value("pulse").toString(), QStringLiteral("5"));
    // The baud rate was left alone, so this is the form's own default.
    QCOMPARE(trigger.value("baudRate").toInt(), 9600);

    // Back to the start key: the port stays for next time.
    QVERIFY(openPreferences());
    // The trigger's rows show without a new choice because the dialog opens with the stored
    // option.
    QVERIFY(m_ui->waitShown(QStringLiteral("pulseCharacterField")));
    QVERIFY(choose(QStringLiteral("startOptionBox"), QStringLiteral("Start key")));
    QVERIFY(m_ui->click(QStringLiteral("propertiesDlg_Ok")));
    QCOMPARE(m_core->preferences()->serialTrigger().value("enabled").toBool(), false);
    QCOMPARE(m_core->preferences()->serialTrigger().value("port").toString(), QStringLiteral("/dev/ttyS0"));
}

// Follows one key through the field and the preferences: F5 is shown first and stored at OK, then
// T is shown and dropped at Cancel.
void TestDialogs::startKeyIsStoredOnOkOnly()
{
    QVERIFY(m_ui->load());
    QVERIFY(openPreferences());
    QCOMPARE(text(QStringLiteral("startKeyField")), QStringLiteral("Space"));

    // The click focuses the field, which then takes the next key press as the new start key and
    // shows its name.
    QVERIFY(m_ui->click(QStringLiteral("startKeyField")));
    keyClick(QStringLiteral("startKeyField"), Qt::Key_F5);
    QCOMPARE(text(QStringLiteral("startKeyField")), QStringLiteral("F5"));
    QCOMPARE(m_core->preferences()->waitKey(), int(Qt::Key_Space));
    QVERIFY(m_ui->click(QStringLiteral("propertiesDlg_Ok")));
    QVERIFY(!m_ui->isShown(QStringLiteral("propertiesDlg_Ok")));
    QCOMPARE(m_core->preferences()->waitKey(), int(Qt::Key_F5));

    // Cancel forgets a key pressed since; reopening shows what is stored.
    QVERIFY(openPreferences());
    QCOMPARE(text(QStringLiteral("startKeyField")), QStringLiteral("F5"));
    QVERIFY(m_ui->click(QStringLiteral("startKeyField")));
    keyClick(QStringLiteral("startKeyField"), Qt::Key_T);
    QCOMPARE(text(QStringLiteral("startKeyField")), QStringLiteral("T"));
    QVERIFY(m_ui->click(QStringLiteral("propertiesDlg_Cancel")));
    QCOMPARE(m_core->preferences()->waitKey(), int(Qt::Key_F5));
    // The stored value was checked above; opening once more shows that the field does not keep "T"
    // either.
    QVERIFY(openPreferences());
    QCOMPARE(text(QStringLiteral("startKeyField")), QStringLiteral("F5"));
}

// Goes through the dialog three times: tick and cancel, tick and accept, untick one and accept.
// cleanup() turns both options off for the tests that follow.
void TestDialogs::scannerOptionsAreStoredOnOkOnly()
{
    QVERIFY(m_ui->load());
    const QStringList boxes{QStringLiteral("emulatePulsesBox"), QStringLiteral("keepInStepBox")};
    auto checked = [&](const QString& box) { return m_ui->object(box)->property("checked").toBool(); };

    // Off by default; Cancel forgets what was ticked.
    QVERIFY(openPreferences());
    for (const QString& box : boxes) {
        QVERIFY(!checked(box));
        QVERIFY(m_ui->click(box));
        QVERIFY(checked(box));
    }
    QVERIFY(m_ui->click(QStringLiteral("propertiesDlg_Cancel")));
    QVERIFY(!m_core->preferences()->emulateScannerPulses());
    QVERIFY(!m_core->preferences()->keepSlidesInStep());

    QVERIFY(openPreferences());
    for (const QString& box : boxes) {
        // Still unticked after Cancel, so the dialog has reread the preferences and not kept its
        // earlier state.
        QVERIFY(!checked(box));
        QVERIFY(m_ui->click(box));
    }
    QVERIFY(m_ui->click(QStringLiteral("propertiesDlg_Ok")));
    QVERIFY(m_core->preferences()->emulateScannerPulses());
    QVERIFY(m_core->preferences()->keepSlidesInStep());
    // Said in the run tool bar while on.
    QVERIFY(m_ui->object(QStringLiteral("emulatedPulsesNotice"))->property("visible").toBool());
    // Emulation holds for this session only: nothing of it is stored.
    QVERIFY(!m_core->settings()->contains(QStringLiteral("emulateScannerPulses")));
    QCOMPARE(m_core->settings()->value(QStringLiteral("keepSlidesInStep")).toBool(), true);

    // Reopened, the dialog shows what is stored; unticking one stores that too.
    QVERIFY(openPreferences());
    QVERIFY(checked(boxes.at(0)) && checked(boxes.at(1)));
    // Unticks the emulation alone. The other option must come through OK unchanged, which shows
    // that the two are stored independently.
    QVERIFY(m_ui->click(boxes.at(0)));
    QVERIFY(m_ui->click(QStringLiteral("propertiesDlg_Ok")));
    QVERIFY(!m_core->preferences()->emulateScannerPulses());
    QVERIFY(m_core->preferences()->keepSlidesInStep());
    QVERIFY(!m_ui->object(QStringLiteral("emulatedPulsesNotice"))->property("visible").toBool());
}

// A size typed while the fields were enabled must survive their being disabled before OK is
// pressed.
void TestDialogs::sizeFieldsWrittenWhileSecondScreenDisablesThem()
{
    // The size fields are disabled while this option is on, so it has to be off before the window
    // loads or nothing could be typed.
    m_core->preferences()->setExpandSecondScreen(false);
    QVERIFY(m_ui->load());
    QVERIFY(openPreferences());
    QVERIFY(enabled(QStringLiteral("editingWidthField")));
    typeInto(QStringLiteral("editingWidthField"), QStringLiteral("1024"));
    typeInto(QStringLiteral("editingHeightField"), QStringLiteral("600"));
    // Ticked after typing, so that the fields are already disabled when OK reads them.
    QVERIFY(m_ui->click(QStringLiteral("expandSecondScreenBox")));
    QVERIFY(!enabled(QStringLiteral("editingWidthField")));
    QVERIFY(!enabled(QStringLiteral("editingHeightField")));
    QVERIFY(m_ui->click(QStringLiteral("propertiesDlg_Ok")));
    // The size is kept as a rectangle at the origin, with 1024 as its width and 600 as its height.
    QCOMPARE(m_core->preferences()->editingDefaultSize(), QRect(0, 0, 1024, 600));
}

// Each row is a separate run with its own init() and cleanup(). The values miss their range on
// either side, as 5 and 50001 do for 100 to 50000, or are no number at all, like the empty height.
void TestDialogs::outOfRangeValueDisablesOk_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("problem");
    const QString tr = QStringLiteral("Default Dynamic Duration (msecs) takes a whole number from 100 to 50000.");
    QTest::newRow("TR of 5 ms") << "defaultDurationField" << "5" << tr;
    QTest::newRow("TR above 50000 ms") << "defaultDurationField" << "50001" << tr;
    QTest::newRow("20-pixel editing width") << "editingWidthField" << "20"
                                            << "Editing window width takes a whole number from 100 to 100000.";
    QTest::newRow("empty editing height") << "editingHeightField" << ""
                                          << "Editing window height takes a whole number from 100 to 100000.";
    QTest::newRow("101 dummy scans") << "dummyScanField" << "101" << "Dummy Scan Cycles takes a whole number from 0 to 100.";
}

// Types one bad value and checks that the dialog explains it, refuses OK and leaves the
// preferences alone.
void TestDialogs::outOfRangeValueDisablesOk()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, problem);
    // Read here and not written as constants, since cleanup() does not reset them:
    // sizeFieldsWrittenWhileSecondScreenDisablesThem() may have left 1024 by 600.
    const int duration = m_core->preferences()->defaultDuration();
    const QRect size = m_core->preferences()->editingDefaultSize();
    const int dummyScans = m_core->preferences()->dummyScanCount();
    QVERIFY(m_ui->load());
    QVERIFY(openPreferences());
    QVERIFY(enabled(QStringLiteral("propertiesDlg_Ok")));
    QVERIFY(!m_ui->isShown(QStringLiteral("propertiesDlg_problem")));
    // Full opacity before the bad value gives the later check for less than 0.5 something to
    // differ from.
    QCOMPARE(m_ui->item(QStringLiteral("propertiesDlg_Ok"))->opacity(), 1.0);
    typeInto(field, value);
    QVERIFY(!enabled(QStringLiteral("propertiesDlg_Ok")));
    // It looks disabled, and the dialog says why.
    QVERIFY(m_ui->item(QStringLiteral("propertiesDlg_Ok"))->opacity() < 0.5);
    QVERIFY(m_ui->isShown(QStringLiteral("propertiesDlg_problem")));
    QCOMPARE(text(QStringLiteral("propertiesDlg_problem")), problem);
    // Pressed all the same, it stores nothing and the dialog stays.
    QQuickItem* ok = m_ui->item(QStringLiteral("propertiesDlg_Ok"));
    QTest::mouseClick(ok->window(), Qt::LeftButton, {}, ok->mapToScene(QPointF(ok->width() / 2, ok->height() / 2)).toPoint());
    QVERIFY(m_ui->isShown(QStringLiteral("propertiesDlg_Ok")));
    QVERIFY(m_ui->click(QStringLiteral("propertiesDlg_Cancel")));
    // All three are compared in each row, so a bad value in one field cannot slip other settings
    // into the store either.
    QCOMPARE(m_core->preferences()->defaultDuration(), duration);
    QCOMPARE(m_core->preferences()->editingDefaultSize(), size);
    QCOMPARE(m_core->preferences()->dummyScanCount(), dummyScans);
}

// Changes two colours and the background image across two tabs, then stores them with a single OK.
void TestDialogs::coloursAndBackgroundImage()
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::green);
    const QString file = m_files.filePath(QStringLiteral("green.png"));
    QVERIFY(picture.save(file));
    // Imported before the window loads, so that the image chooser has a picture to offer.
    m_core->images()->importMedia({QUrl::fromLocalFile(file)});
    // The name is read back from the archive and not assumed to be "green.png". It is used below
    // for the picture's path and for the stored preference.
    const QString stored = m_core->images()->shownItems().first()->property("name").toString();

    QVERIFY(m_ui->load());
    QVERIFY(openPreferences());
    QVERIFY(m_ui->click(QStringLiteral("windowBgColorSwatch")));
    QColorDialog* colours = colorDialog();
    QVERIFY(colours);
    // The dialog must open on the stored colour, not on a default of its own.
    QCOMPARE(colours->currentColor(), QColor(m_core->preferences()->windowBgColor()));
    colours->setCurrentColor(QColor(QStringLiteral("#123456")));
    colours->accept();
    // Polled, because the swatch may take the new colour some time after accept() returns.
    QTRY_COMPARE(m_ui->object(QStringLiteral("windowBgColorSwatch"))->property("color").value<QColor>(), QColor("#123456"));

    QVERIFY(m_ui->click(QStringLiteral("propertiesTabSlides")));
    QVERIFY(m_ui->click(QStringLiteral("slideColorToSwatch")));
    colours = colorDialog();
    QVERIFY(colours);
    QCOMPARE(colours->currentColor(), QColor(m_core->preferences()->defaultSlideColorTo()));
    colours->setCurrentColor(QColor(QStringLiteral("#00ff00")));
    colours->accept();

    QVERIFY(m_ui->click(QStringLiteral("bgImageSwatch")));
    QVERIFY(m_ui->waitShown(QStringLiteral("imageChooserDlg_Ok")));
    // Nothing is selected yet; the click on the first tile is what enables OK.
    QVERIFY(!enabled(QStringLiteral("imageChooserDlg_Ok")));
    QVERIFY(m_ui->click(QStringLiteral("imageChooserDlg_archive_tile_0_body")));
    QVERIFY(m_ui->click(QStringLiteral("imageChooserDlg_Ok")));
    // The swatch previews the file inside the archive, not the one in the temporary directory.
    QCOMPARE(m_ui->object(QStringLiteral("bgImagePicture"))->property("source").toUrl(),
             QUrl::fromLocalFile(m_core->imagesArchivePath() + QLatin1Char('/') + stored));
    // The preview has changed but the preference has not: choosing an image is still subject to
    // the OK of the preferences.
    QCOMPARE(m_core->preferences()->defaultBgImage(), QStringLiteral("qrc:/images/red_cross.png"));

    QVERIFY(m_ui->click(QStringLiteral("propertiesDlg_Ok")));
    QCOMPARE(m_core->preferences()->windowBgColor(), QStringLiteral("#123456"));
    QCOMPARE(m_core->preferences()->defaultSlideColorTo(), QStringLiteral("#00ff00"));
    QCOMPARE(m_core->preferences()->defaultBgImage(), stored);
}

// IDs are taken from key presses, names are typed. The finished device goes to the core when its
// own dialog is accepted, without waiting for the OK of the preferences.
void TestDialogs::addDeviceFromPressedKeys()
{
    QVERIFY(m_ui->load());
    QVERIFY(openPreferences(QStringLiteral("UserInput")));
    QVERIFY(m_ui->click(QStringLiteral("addDeviceButton")));
    QVERIFY(m_ui->waitShown(QStringLiteral("addUserInputDeviceDlg_Ok")));
    QVERIFY(!enabled(QStringLiteral("addUserInputDeviceDlg_Ok")));
    typeInto(QStringLiteral("deviceNameField"), QStringLiteral("Box"));

    // The cell receives the click and the key, while the resulting ID is read from a text item of
    // its own.
    QVERIFY(m_ui->click(QStringLiteral("buttonIdCell_0")));
    keyClick(QStringLiteral("buttonIdCell_0"), Qt::Key_1);
    QCOMPARE(text(QStringLiteral("buttonIdText_0")), QStringLiteral("1"));
    typeInto(QStringLiteral("buttonNameCell_0"), QStringLiteral("Left"));

    // A new row came with the first ID; "1" is taken, and arrows and function keys type
    // nothing.
    QVERIFY(m_ui->click(QStringLiteral("buttonIdCell_1")));
    for (int key : {int(Qt::Key_1), int(Qt::Key_Left), int(Qt::Key_F2)}) {
        keyClick(QStringLiteral("buttonIdCell_1"), key);
        QCOMPARE(text(QStringLiteral("buttonIdText_1")), QString());
    }
    keyClick(QStringLiteral("buttonIdCell_1"), Qt::Key_2);
    QCOMPARE(text(QStringLiteral("buttonIdText_1")), QStringLiteral("2"));
    QVERIFY(m_ui->waitShown(QStringLiteral("buttonIdCell_2")));

    // Has to be announced before the click that causes it. Qt Test fails the test if the message
    // never comes, so this also checks its wording. A button is written as its ID, "@@-@@" and its
    // name; "2@@-@@" is button 2 without a name.
    QTest::ignoreMessage(QtDebugMsg, "Added device Box buttons (1@@-@@Left, 2@@-@@)");
    QVERIFY(m_ui->click(QStringLiteral("addUserInputDeviceDlg_Ok")));
    QVERIFY(!m_ui->isShown(QStringLiteral("addUserInputDeviceDlg_Ok")));
    QCOMPARE(m_core->run()->userDevices().value(QStringLiteral("Box")).toMap(),
             (QVariantMap{{QStringLiteral("1"), QStringLiteral("Left")}, {QStringLiteral("2"), QString()}}));
    QVERIFY(m_ui->waitShown(QStringLiteral("propertiesDevice_Box")));
}

void TestDialogs::editDeviceShowsAndReplacesIt()
{
    // Added straight to the core before the window loads, in the same ID and name format as the
    // debug message above.
    m_core->run()->addUserInputDevice(QStringLiteral("Box"), {QStringLiteral("1@@-@@Left"), QStringLiteral("2@@-@@")});
    QVERIFY(m_ui->load());
    QVERIFY(openPreferences(QStringLiteral("UserInput")));
    doubleClick(QStringLiteral("propertiesDevice_Box"));
    QVERIFY(m_ui->waitShown(QStringLiteral("addUserInputDeviceDlg_Ok")));
    QCOMPARE(text(QStringLiteral("deviceNameField")), QStringLiteral("Box"));
    QCOMPARE(text(QStringLiteral("buttonIdText_0")), QStringLiteral("1"));
    QCOMPARE(text(QStringLiteral("buttonNameCell_0")), QStringLiteral("Left"));
    QCOMPARE(text(QStringLiteral("buttonIdText_1")), QStringLiteral("2"));
    // One empty row follows the two buttons, ready for a third.
    QCOMPARE(text(QStringLiteral("buttonIdText_2")), QString());

    // Backspace clears the first button, which is then left out.
    QVERIFY(m_ui->click(QStringLiteral("buttonIdCell_0")));
    keyClick(QStringLiteral("buttonIdCell_0"), Qt::Key_Backspace);
    QCOMPARE(text(QStringLiteral("buttonIdText_0")), QString());
    QVERIFY(m_ui->click(QStringLiteral("addUserInputDeviceDlg_Ok")));
    // The device is replaced, not merged with its old buttons, or "1" would still be here.
    QCOMPARE(m_core->run()->userDevices().value(QStringLiteral("Box")).toMap(), (QVariantMap{{QStringLiteral("2"), QString()}}));
    // "Box" and the placeholder: saving under the same name has not made a second device.
    QCOMPARE(m_core->run()->userDevices().size(), 2);

    // The placeholder is not for editing.
    doubleClick(QStringLiteral("propertiesDevice_No User Input Device"));
    // The short wait gives a wrongly opened dialog 300 ms to appear; passing means that it did
    // not.
    QVERIFY(!m_ui->waitShown(QStringLiteral("addUserInputDeviceDlg_Ok"), 300));
}

// The remove button is enabled for a real device alone: it is off with nothing selected and off
// for the placeholder.
void TestDialogs::removeDeviceAtOnce()
{
    m_core->run()->addUserInputDevice(QStringLiteral("Gamepad"), {QStringLiteral("a@@-@@A")});
    QVERIFY(m_ui->load());
    QVERIFY(openPreferences(QStringLiteral("UserInput")));
    QVERIFY(!enabled(QStringLiteral("removeDeviceButton")));
    QVERIFY(m_ui->click(QStringLiteral("propertiesDevice_No User Input Device")));
    QVERIFY(!enabled(QStringLiteral("removeDeviceButton")));
    QVERIFY(m_ui->click(QStringLiteral("propertiesDevice_Gamepad")));
    QVERIFY(m_ui->click(QStringLiteral("removeDeviceButton")));
    QVERIFY(!m_core->run()->userDevices().contains(QStringLiteral("Gamepad")));
    // The core drops the device at once, but its row may leave the list a little later, so this is
    // polled.
    QVERIFY(vorelian_test::waitUntil([&] { return !m_ui->item(QStringLiteral("propertiesDevice_Gamepad")); }));
    QVERIFY(!enabled(QStringLiteral("removeDeviceButton")));
    // Cancel does not bring it back.
    QVERIFY(m_ui->click(QStringLiteral("propertiesDlg_Cancel")));
    QVERIFY(!m_core->run()->userDevices().contains(QStringLiteral("Gamepad")));
}

// Shows the two rules of this dialog side by side: the device changes on the click, the duration
// waits for OK.
void TestDialogs::projectSettings()
{
    m_core->run()->addUserInputDevice(QStringLiteral("Box"), {QStringLiteral("1@@-@@Left")});
    m_core->timeline()->editCurrentProjectTRDuration(2000);
    QVERIFY(m_ui->load());
    QVERIFY(m_ui->click(QStringLiteral("menuProjectTitle")));
    QVERIFY(m_ui->click(QStringLiteral("menuProjectSettings")));
    QVERIFY(m_ui->waitShown(QStringLiteral("projectDlg_Ok")));
    QCOMPARE(text(QStringLiteral("projectDurationField")), QStringLiteral("2000"));
    // cleanup() made the placeholder current, and adding "Box" has not changed that.
    QCOMPARE(m_ui->object(QStringLiteral("projectDevice_No User Input Device"))->property("checked").toBool(), true);

    // The device is taken at once.
    QVERIFY(m_ui->click(QStringLiteral("projectDevice_Box")));
    QCOMPARE(m_core->run()->currentUserDevice(), QStringLiteral("Box"));
    QCOMPARE(m_ui->object(QStringLiteral("projectDevice_No User Input Device"))->property("checked").toBool(), false);

    // No duration: OK does nothing.
    typeInto(QStringLiteral("projectDurationField"), QString());
    QVERIFY(!enabled(QStringLiteral("projectDlg_Ok")));
    QCOMPARE(text(QStringLiteral("projectDlg_problem")),
             QStringLiteral("Dynamic Duration (msecs) takes a whole number from 100 to 50000."));
    QQuickItem* ok = m_ui->item(QStringLiteral("projectDlg_Ok"));
    QTest::mouseClick(ok->window(), Qt::LeftButton, {}, ok->mapToScene(QPointF(ok->width() / 2, ok->height() / 2)).toPoint());
    QVERIFY(m_ui->isShown(QStringLiteral("projectDlg_Ok")));
    // The refused press has stored nothing, so the 2000 set at the start still stands.
    QCOMPARE(m_core->timeline()->currentProjectTRDuration(), 2000);

    typeInto(QStringLiteral("projectDurationField"), QStringLiteral("2500"));
    QVERIFY(m_ui->click(QStringLiteral("projectDlg_Ok")));
    QVERIFY(!m_ui->isShown(QStringLiteral("projectDlg_Ok")));
    QCOMPARE(m_core->timeline()->currentProjectTRDuration(), 2500);
}

void TestDialogs::aboutShowsVersionAndOpensLicence()
{
    // Must exist before the licence is clicked, so that the request to open it is recorded in
    // urls.
    UrlCatcher catcher;
    QVERIFY(m_ui->load());
    QVERIFY(m_ui->click(QStringLiteral("menuHelpTitle")));
    QVERIFY(m_ui->click(QStringLiteral("menuHelpAbout")));
    QVERIFY(m_ui->waitShown(QStringLiteral("aboutDlg_Ok")));
    QCOMPARE(text(QStringLiteral("aboutVersion")), QStringLiteral("Vorelian fmri  --  ") + m_core->version());
    // This build names no web addresses: the lines carry no links.
    QCOMPARE(text(QStringLiteral("aboutMaker")), QStringLiteral("Orvik"));
    QCOMPARE(text(QStringLiteral("aboutProduct")), QStringLiteral("Vorelian"));

    QVERIFY(m_ui->click(QStringLiteral("aboutLicense")));
    QCOMPARE(catcher.urls, (QList<QUrl>{QUrl::fromLocalFile(m_core->applicationPath() + QStringLiteral("/UserLicense.pdf"))}));
    QVERIFY(m_ui->click(QStringLiteral("aboutDlg_Ok")));
    QVERIFY(!m_ui->isShown(QStringLiteral("aboutDlg_Ok")));

    // The build writes the licence beside the program.
    QFile pdf(QFileInfo(QStringLiteral(VORELIAN_EXECUTABLE)).dir().filePath(QStringLiteral("UserLicense.pdf")));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray content = pdf.readAll();
    QVERIFY(content.startsWith("%PDF-"));
    // Trimmed first, because a line end may follow the closing marker.
    QVERIFY(content.trimmed().endsWith("%%EOF"));
    // The page tree's count; the file holds binary streams, so it is searched as bytes.
    const int count = content.indexOf("/Count ");
    QVERIFY(count > 0);
    // 7 is the length of "/Count ". Found at 300, as an example, the number starts at 307, and
    // atoi() reads digits up to the first other character, so "12 " gives 12.
    QVERIFY2(std::atoi(content.constData() + count + 7) >= 5, "the licence takes several pages");
}

// The moc file included after this is needed because the class with Q_OBJECT is defined in a
// source file, not in a header.
VORELIAN_TEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
