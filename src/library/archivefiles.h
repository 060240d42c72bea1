#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// File naming and path rules of the media archive, kept free of the controller so they can be
// checked on their own.

// MD5 of the bytes as 32 lower-case hexadecimal digits.
QString archiveDigest(const QByteArray& content);

// The name a file is stored under: digest, ".", and the suffix of fileName (case kept).
QString storedArchiveName(const QString& digest, const QString& fileName);

// The digest part of a stored name: the suffix dropped and every dot removed.
QString digestOfStoredName(const QString& storedName);

// A local path from a path or "file:///" URL as QML and the model hand them over.
QString localArchivePath(const QString& pathOrUrl);
QString localArchivePath(const QUrl& url);

// The user name of a text item: ".txt" is appended unless the name holds it anywhere.
QString completeTextName(const QString& name);

// Creates path with exactly content; refuses (false) when a file of that name exists already
// and leaves no partial file behind on a failed write.
bool writeNewArchiveFile(const QString& path, const QByteArray& content);
