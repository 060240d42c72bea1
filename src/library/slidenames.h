#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Rules for the names under which slides are stored in the slide folder.

// The file name an imported timeline slide is stored under: the name of
// "<slideFolder>/<originalFileName>.vql" up to its first dot ("my.slide" gives "my").
QString importedSlideBaseName(const QString& slideFolder, const QString& originalFileName);

// Which timeline slides an import stores, given their original file names in timeline order:
// pairs of timeline position and file base name. Each original name is stored once, by its
// first slide; names that give no plain file name (isPlainFileName) are left out.
QList<QPair<int, QString>> timelineImportPlan(const QStringList& originalFileNames, const QString& slideFolder);
