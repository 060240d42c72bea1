/*
 * Gives the tests a view of the archive that doesn't depend on the archive code: they write source
 * files, work out the expected digest themselves and read index files as plain text. Between steps
 * they can replace the controller to see what it loads from disk. A setup step that fails ends the
 * whole program through qFatal, so callers needn't check the results.
 */
#pragma once

#include "app/applicationcore.h"
#include "imagefixture.h"
#include "model/generictaggableobject.h"
#include "soundfixture.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMap>
#include <QString>

// Small fixtures shared by the archive, tag and text tests.
namespace archive_test {

using vorelian_test::pngFile;
using vorelian_test::wavFile;

// The old controller is deleted, so pointers to it are dead afterwards; callers must go on with
// the returned one.
inline ApplicationCore* restartCore()
{
    delete ApplicationCore::instance();
    ApplicationCore* core = ApplicationCore::instance();
    if (!core->waitForInitialisation())
        qFatal("initialisation did not finish");
    return core;
}

inline QString writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

inline QString md5Of(const QByteArray& content)
{
    return QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Md5).toHex());
}

// One group of an INI file as plain text, read without QSettings.
inline QMap<QString, QString> iniGroup(const QString& path, const QString& group)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QMap<QString, QString> keys;
    bool inGroup = false;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        // Each header line opens or closes the wanted group. Within it a line splits at its first
        // equals sign, so a=b=c gives key a and value b=c.
        if (line.startsWith('['))
            inGroup = line.trimmed() == '[' + group + ']';
        else if (inGroup && line.contains('='))
            keys.insert(line.section('=', 0, 0), line.section('=', 1));
    }
    return keys;
}

inline GenericTaggableObject* item(QObject* o)
{
    return qobject_cast<GenericTaggableObject*>(o);
}

} // namespace archive_test
