#pragma once

#include <QString>

// Whether the start-up wipe may remove this folder. The temporary archive folder is a setting
// and can point anywhere, so an empty path, a file-system root, the home folder, the archive
// folder or any folder containing it is never removed.
bool isSafeToWipe(const QString& path, const QString& archivePath, const QString& homePath);

// Creates a folder with its missing parents and reports the outcome in the debug log.
void createFolderReported(const QString& path);
