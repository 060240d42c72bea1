#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class QSaveFile;

// Whole-file writes that never leave a damaged file in place of a good one.
//
// QSaveFile alone is not enough: on Qt 5.15 commit() flushes its buffer while closing, ignores
// a failure of that flush and renames the short temporary file over the target, reporting
// success. A full disk then turns a good file into an empty one.

// Flushes the buffered bytes, and commits only when every byte reached the file; otherwise the
// temporary file is discarded and the target keeps its previous content. error receives the
// reason of a failure.
bool commitSaveFile(QSaveFile& file, QString* error = nullptr);

// Replaces the content of path by content as one step.
bool writeWholeFile(const QString& path, const QByteArray& content, QString* error = nullptr);

// Replaces the contents of several files together, each path with its content: every file
// takes its new content, or every file keeps what it held (a file that did not exist stays
// absent). error receives the file that failed and why.
bool writeWholeFiles(const QList<QPair<QString, QByteArray>>& files, QString* error = nullptr);
