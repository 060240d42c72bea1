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

// A local path from a URL of a file dialog; other URLs as localPathOf treats their text.
QString localArchivePath(const QUrl& url);

// The user name of a text item: ".txt" is appended unless the name holds it anywhere.
QString completeTextName(const QString& name);

// Copies source to a hidden staging file in folder while the digest of content (the source's
// bytes, already read) is computed on another thread, so that hashing and copying overlap.
// Returns the digest; *stagedPath names the copy, or is empty when the copy failed.
QString hashWhileStaging(const QString& folder, const QString& source, const QByteArray& content, QString* stagedPath);

// Gives a staged file its final name. Refuses (false) when a file of that name exists already,
// and then removes the staged file.
bool publishStagedFile(const QString& stagedPath, const QString& destination);
