#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One slide entry of the project XML.
struct ProjectXmlSlide
{
    QString name;
    QString fileName;
    // The text of the code element, as stored (normally ciphered).
    QString code;
};

// What a project XML text holds, up to the first error.
struct ProjectXmlContent
{
    bool hasTrTime = false;
    // The attribute's value when it is a TR the interface offers; 0 otherwise.
    int trTime = 0;
    // The attribute as written, for the warning about a value that is not taken.
    QString trTimeText;
    QList<ProjectXmlSlide> slides;
    // Empty when the document was read to its end.
    QString error;
};

// The XML description of a project: a project element with its TR and one slide element with
// its code per timeline slide.
class ProjectXml
{
public:
    // The TR durations the interface offers, in milliseconds.
    static constexpr int kMinTrTime = 100;
    static constexpr int kMaxTrTime = 50000;

    // Declares no encoding, so readers take it as UTF-8; every character outside ASCII is
    // written as a character reference, which keeps the text ASCII and its length equal to
    // its byte count.
    static QByteArray write(const QString& projectName, int trTime, const QList<ProjectXmlSlide>& slides);
    // Reads until the end or the first error; the slides before an error are kept. Writes one
    // "------------- ELEMENT " debug line per start element.
    static ProjectXmlContent read(const QString& xml);
    // text with every character outside ASCII replaced by its character reference.
    static QString asciiOnly(const QString& text);
};
