/*
 * Helpers that look into a running core and into project files, and that build input for both.
 * Slides enter the library through storeLibrarySlide and are found again by name with
 * libraryEntry. A project file is composed from the inside out: cipher encodes a slide document,
 * projectXml wraps the codes in a description, and projectFile puts the length line in front.
 * recordsOf takes a written file apart again, in the order its records stand there.
 */
#pragma once

#include "app/applicationcore.h"
#include "crypto/qelucryptoutilities.h"
#include "crypto/slidefilekey.h"
#include "library/archivetestutil.h"
#include "library/slidelibrary.h"
#include "model/slide.h"
#include "model/templateslide.h"
#include "project/projectrecordreader.h"
#include "project/timeline.h"
#include "slides/slidecreator.h"
#include "util/preferences.h"
#include "backgroundtask.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QtTest>

#include <functional>

// Fixtures shared by the timeline, project file and export tests.
namespace project_test {

using archive_test::restartCore;
using archive_test::pngFile;
using archive_test::wavFile;
using archive_test::writeFile;

using vorelian_test::runTask;

// The slides in timeline order. The list holds the core's own objects, so comparing two lists also
// tells whether the slides were replaced by new ones with equal content.
inline QList<Slide*> timeline(ApplicationCore* core)
{
    QList<Slide*> slides;
    for (const QVariant& v : core->timeline()->slides())
        slides.append(qobject_cast<Slide*>(v.value<QObject*>()));
    return slides;
}

// Gives the first entry of that name, or nullptr when the library has none; callers that use the
// result directly must know that the slide was stored.
inline TemplateSlide* libraryEntry(ApplicationCore* core, const QString& name)
{
    for (QObject* o : core->library()->templateSlides()) {
        auto* entry = qobject_cast<TemplateSlide*>(o);
        if (entry && entry->name() == name)
            return entry;
    }
    return nullptr;
}

// The records of a project file as our reader sees them.
inline QList<ProjectRecord> recordsOf(const QString& path)
{
    QFile file(path);
    QList<ProjectRecord> records;
    // A file that cannot be opened yields an empty list, which a test notices by its record count.
    if (!file.open(QIODevice::ReadOnly))
        return records;
    ProjectRecordReader reader(&file);
    ProjectRecord record;
    while (reader.next(&record))
        records.append(record);
    return records;
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A plain slide of trCount TRs; stimulus as given.
inline Slide* plainSlide(int trCount, bool stimulus = true)
{
    // The slide has no parent: the caller deletes it.
    auto* slide = new Slide();
    slide->setTrCount(trCount);
    slide->setStimulus(stimulus);
    slide->setBackgroundImage(QString());
    return slide;
}

// Stores slide as a library slide file with a thumbnail of the given colour.
inline void storeLibrarySlide(ApplicationCore* core, const QString& name, Slide* slide, Qt::GlobalColor colour)
{
    if (!core->slideCreator()->saveSlideFile(name, slide))
        qFatal("cannot save slide file %s", qPrintable(name));
    QImage thumbnail(30, 17, QImage::Format_RGB32);
    thumbnail.fill(colour);
    thumbnail.save(core->preferences()->slideTemplatesThumbnailsPath() + QLatin1Char('/') + name + QStringLiteral(".jpg"), "JPG");
}

inline QString cipher(const QString& document)
{
    return QeluCryptoUtilities::instance()->simpleCryptString(document, kSlideFileKey);
}

// A project file written by hand: kind line, project record, then the given tail.
inline QByteArray projectFile(const QByteArray& xml, const QByteArray& tail = QByteArray(),
                              const QByteArray& kind = "saved")
{
    // The length counts the bytes of xml without the newline behind it: "abc" gives "saved",
    // "Project 3" and "abc", one to a line.
    return kind + "\nProject " + QByteArray::number(xml.size()) + "\n" + xml + "\n" + tail;
}

inline QByteArray projectXml(const QList<QPair<QString, QString>>& slides, const QStringList& codes,
                             const QString& trAttribute = QStringLiteral(" defaultTrTime=\"2000\""))
{
    QString xml = QStringLiteral("<?xml version=\"1.0\"?>\n<project name=\"p\"%1>\n").arg(trAttribute);
    for (int i = 0; i < slides.size(); ++i) {
        // One arg() call fills in the three values, so a percent sign inside a name or code is not
        // taken for a placeholder. codes needs at least as many entries as slides.
        xml += QStringLiteral("    <slide name=\"%1\" fileName=\"%2\">\n        <code>%3</code>\n    </slide>\n")
                   .arg(slides.at(i).first, slides.at(i).second, codes.at(i));
    }
    xml += QStringLiteral("</project>\n");
    return xml.toUtf8();
}

} // namespace project_test
