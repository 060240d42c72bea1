#pragma once

// Testing the interface.
//
// 1. Pure functions: tests/ui/tst_logic.qml and the like, as tables.
// 2. One component at a time (Qt Quick Test): write tests/ui/tst_<name>.qml. Each file is a
//    CTest test of its own ("qml_<name>") run by tests/ui/qmltests.cpp with a real controller
//    in an isolated home as `appCore`, the thumbnail provider and the offscreen platform.
//    Import the components with `import "qrc:/Components"` (and "qrc:/Dialogs").
// 3. The real main window (QtTest): include this header in a tests/ui/tst_<name>.cpp and use
//    MainWindowHarness. It loads "qrc:/main.qml" as start-up does and drives every window of
//    the engine with synthesized events on items found by objectName:
//
//        MainWindowHarness ui;
//        QVERIFY(ui.load());
//        QVERIFY(ui.click("menuFileTitle"));      // opens the File menu
//        QVERIFY(ui.click("menuFileSaveAs"));
//        QVERIFY(ui.chooseFile(path));            // the file dialog, as a user accepts it
//        QVERIFY(ui.keyClick(Qt::Key_Space));     // to the main window's focus
//        ui.requestClose();                       // as the window manager asks
//        QCOMPARE(ui.quitRequests(), 1);
//
//    Dialog buttons are named "<dialog objectName>_<button>" ("projectSaveDlg_Yes").
//    The controller is the process's one instance: reset what a test changed in cleanup().
// 4. scripts/screenshot [project] [out-dir] [--click objectName ...]: a PNG per window.

#include "app/applicationcore.h"
#include "app/interfacestartup.h"
#include "app/qmlregistration.h"
#include "model/infolog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <functional>
#include <memory>
#include <utility>

namespace vorelian_test {

// Serves the event loop until done() holds or the timeout passes.
inline bool waitUntil(const std::function<bool()>& done, int timeoutMs = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qSleep(5);
    }
    return true;
}

// The first object of that objectName under root, through both the object tree and the
// visual tree (dialog contents and split view panes are reparented visually).
// The log records of one of the log manager's lists (a slide list or a media track).
inline QList<InfoLog*> recordsOf(const QVariant& list)
{
    QList<InfoLog*> records;
    for (const QVariant& v : list.toList())
        records.append(v.value<InfoLog*>());
    return records;
}

inline QObject* findNamed(QObject* root, const QString& name)
{
    if (!root)
        return nullptr;
    if (root->objectName() == name)
        return root;
    for (QObject* child : root->children())
        if (QObject* found = findNamed(child, name))
            return found;
    if (auto* item = qobject_cast<QQuickItem*>(root))
        for (QQuickItem* child : item->childItems())
            if (child->parent() != root)
                if (QObject* found = findNamed(child, name))
                    return found;
    return nullptr;
}

class MainWindowHarness
{
public:
    MainWindowHarness() = default;
    MainWindowHarness(const MainWindowHarness&) = delete;
    MainWindowHarness& operator=(const MainWindowHarness&) = delete;

    ~MainWindowHarness()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QFileDialog*>(w) && w->isVisible())
                w->close();
        delete m_engine;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // Loads the main document as start-up does, once the controller's own start-up has
    // finished, and waits until the main window is shown and active. beforeLoad runs just
    // before the document is loaded (to set the controller's screens, for instance).
    bool load(const std::function<void(ApplicationCore*)>& beforeLoad = {})
    {
        static const bool typesRegistered = (registerQmlTypes(), true);
        Q_UNUSED(typesRegistered)
        m_core = ApplicationCore::instance();
        if (!m_core->waitForInitialisation())
            return fail("the controller's start-up did not finish");
        if (beforeLoad)
            beforeLoad(m_core);
        m_engine = new QQmlApplicationEngine();
        // Qt.quit() is counted, not obeyed: the test process goes on.
        QObject::disconnect(m_engine, &QQmlEngine::quit, nullptr, nullptr);
        QObject::disconnect(m_engine, &QQmlEngine::exit, nullptr, nullptr);
        QObject::connect(m_engine, &QQmlEngine::quit, m_engine, [this] { ++m_quitRequests; });
        if (!loadMainInterface(m_engine, m_core))
            return fail("qrc:/main.qml did not load");
        QQuickWindow* window = mainWindow();
        if (!window || !QTest::qWaitForWindowExposed(window))
            return fail("the main window was not shown");
        window->requestActivate();
        return QTest::qWaitForWindowActive(window) || fail("the main window did not become active");
    }

    ApplicationCore* core() const { return m_core; }
    QQmlApplicationEngine* engine() const { return m_engine; }
    // Hands the engine over, for a test that ends the interface as the application does.
    QQmlApplicationEngine* takeEngine() { return std::exchange(m_engine, nullptr); }
    QQuickWindow* mainWindow() const
    {
        return m_engine && !m_engine->rootObjects().isEmpty()
            ? qobject_cast<QQuickWindow*>(m_engine->rootObjects().first())
            : nullptr;
    }
    // Times main.qml called Qt.quit().
    int quitRequests() const { return m_quitRequests; }

    // Any object of the engine by objectName: items of every window, dialogs, menus.
    QObject* object(const QString& name) const
    {
        if (!m_engine)
            return nullptr;
        for (QObject* root : m_engine->rootObjects())
            if (QObject* found = findNamed(root, name))
                return found;
        for (QWindow* window : QGuiApplication::topLevelWindows())
            if (auto* quick = qobject_cast<QQuickWindow*>(window))
                if (QObject* found = findNamed(quick->contentItem(), name))
                    return found;
        return nullptr;
    }
    QQuickItem* item(const QString& name) const { return qobject_cast<QQuickItem*>(object(name)); }

    // Shown: the item and its ancestors are visible, in a window that is shown.
    bool isShown(const QString& name) const
    {
        QQuickItem* it = item(name);
        return it && it->isVisible() && it->window() && it->window()->isVisible();
    }
    bool waitShown(const QString& name, int timeoutMs = 3000) const
    {
        return waitUntil([&] { return isShown(name); }, timeoutMs);
    }

    // Clicks a text field, selects all it holds and types the text in its place, as a person would.
    bool replaceText(const QString& field, const QString& text)
    {
        if (!click(field))
            return false;
        QQuickWindow* window = item(field)->window();
        QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(window, Qt::Key_Backspace);
        for (const QChar c : text)
            QTest::keyClick(window, c.toLatin1());
        QCoreApplication::processEvents();
        return true;
    }

    // Clicks the centre of the item once it is shown, enabled and settled.
    bool click(const QString& name, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {})
    {
        if (!waitShown(name))
            return fail("no shown item named " + name);
        QQuickItem* it = item(name);
        if (!it->isEnabled())
            return fail(name + " is disabled");
        // Let opening transitions of menus and popups end before aiming.
        QTest::qWait(200);
        it = item(name);
        if (!it)
            return fail(name + " went away");
        const QPointF centre = it->mapToScene(QPointF(it->width() / 2, it->height() / 2));
        QQuickWindow* window = it->window();
        QTest::mouseClick(window, button, modifiers, centre.toPoint());
        QCoreApplication::processEvents();
        return true;
    }
    // Presses the centre of the named item and moves it in steps, as a hand does, to a point
    // of another item (in that item's coordinates), where it lets go.
    bool dragTo(const QString& from, QQuickItem* to, const QPointF& at)
    {
        if (!waitShown(from))
            return fail("no shown item named " + from);
        QQuickItem* source = item(from);
        QWindow* window = source->window();
        const QPoint start = source->mapToScene(QPointF(source->width() / 2, source->height() / 2)).toPoint();
        const QPoint end = to->mapToScene(at).toPoint();
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        for (int step = 1; step <= 10; ++step) {
            QTest::mouseMove(window, start + (end - start) * step / 10);
            QTest::qWait(10);
        }
        QTest::mouseRelease(window, Qt::LeftButton, {}, end);
        QCoreApplication::processEvents();
        return true;
    }
    // Clicks a point of a window, in the window's coordinates.
    void clickAt(QWindow* window, const QPoint& point, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(window, button, {}, point);
        QCoreApplication::processEvents();
    }

    // Keys go to the window as the platform delivers them, to its focus item.
    bool keyPress(int key, Qt::KeyboardModifiers modifiers = {}, QWindow* window = nullptr)
    {
        QTest::keyPress(target(window), Qt::Key(key), modifiers);
        QCoreApplication::processEvents();
        return true;
    }
    bool keyRelease(int key, Qt::KeyboardModifiers modifiers = {}, QWindow* window = nullptr)
    {
        QTest::keyRelease(target(window), Qt::Key(key), modifiers);
        QCoreApplication::processEvents();
        return true;
    }
    bool keyClick(int key, Qt::KeyboardModifiers modifiers = {}, QWindow* window = nullptr)
    {
        return keyPress(key, modifiers, window) && keyRelease(key, modifiers, window);
    }

    // The close request a window manager sends (title-bar button): QWindow::close() goes
    // through the platform's close event, which the window may refuse. True when it closed.
    bool requestClose(QWindow* window = nullptr)
    {
        const bool closed = target(window)->close();
        QCoreApplication::processEvents();
        return closed;
    }

    // The file dialog the interface shows (Qt's widget dialog behind QtQuick.Dialogs).
    QFileDialog* fileDialog(int timeoutMs = 3000) const
    {
        QFileDialog* dialog = nullptr;
        waitUntil([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible())
                    dialog = d;
            return dialog != nullptr;
        }, timeoutMs);
        return dialog;
    }
    // Types path into the visible file dialog's name field and accepts, as a user does.
    bool chooseFile(const QString& path)
    {
        QFileDialog* dialog = fileDialog();
        if (!dialog)
            return fail("no file dialog is shown");
        auto* nameField = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!nameField)
            return fail("the file dialog has no name field");
        nameField->setText(path);
        static_cast<QDialog*>(dialog)->accept();
        QCoreApplication::processEvents();
        return true;
    }
    bool cancelFileDialog()
    {
        QFileDialog* dialog = fileDialog();
        if (!dialog)
            return fail("no file dialog is shown");
        dialog->reject();
        QCoreApplication::processEvents();
        return true;
    }

    // Why the last call returned false.
    QString error() const { return m_error; }

private:
    QWindow* target(QWindow* window) const { return window ? window : mainWindow(); }

    bool fail(const QString& why)
    {
        m_error = why;
        qWarning().noquote() << "MainWindowHarness:" << why;
        return false;
    }

    ApplicationCore* m_core = nullptr;
    QQmlApplicationEngine* m_engine = nullptr;
    int m_quitRequests = 0;
    QString m_error;
};

} // namespace vorelian_test
