#pragma once

class ApplicationCore;
class QQmlApplicationEngine;
class QStringList;

// What start-up does around the QML engine. Shared by main(), the interface tests and the
// screenshot tool, so that they load the interface exactly as users get it.

// Before the controller exists, on the GUI thread: picks the scene graph backend for a
// display without OpenGL, and makes the first media player here, so that the multimedia
// library's global objects belong to this thread and not to the worker that first reads a
// slide with a sound.
void prepareInterface();

// True before the first start has written any settings. Asked before the controller exists,
// whose start-up writes the defaults.
bool isFirstStart();

// What start-up opens: the project named first on the command line when that file exists with
// the suffix "kpx" or "ekpx" (anything else is ignored), else on a first start the demo.
void openStartProject(ApplicationCore* core, const QStringList& arguments, bool firstStart);

// Gives the engine the network access of slide documents (local files only), exposes the
// controller as "appCore" and its thumbnails as "timelineImageProvider", then loads
// "qrc:/main.qml". False when the main document yields no root object.
bool loadMainInterface(QQmlApplicationEngine* engine, ApplicationCore* core);

// Ends the interface and then the controller (which clears the project), as the application
// does when its event loop has ended.
void endInterface(QQmlApplicationEngine* engine, ApplicationCore* core);
