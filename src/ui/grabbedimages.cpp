#include "app/applicationcore.h"

// Thumbnails grabbed from the slide editor's canvas.

void ApplicationCore::getGrabbedImage(QObject*) {}
