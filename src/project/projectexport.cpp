#include "app/applicationcore.h"

// Exported projects and the import of their media.

void ApplicationCore::exportProject(QString) {}
void ApplicationCore::importTempArchive() {}
