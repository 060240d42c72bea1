/*
 * Turns a list of slides into project XML and back. write() builds the document as a QString and
 * passes it through asciiOnly(), so that the final Latin-1 conversion loses nothing. read() walks
 * the start elements in document order and adds a slide entry when it has read a code element.
 */
#include "project/projectxml.h"

#include "util/logcategories.h"

#include <QDebug>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

// Replaces character by character: "é" becomes "&#xe9;". ASCII, including "&" and "<", passes
// unchanged, so markup has to be escaped beforehand.
QString ProjectXml::asciiOnly(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80) {
            out.append(c);
            continue;
        }
        uint code = c.unicode();
        // Characters beyond U+FFFF take two QChars and must give one reference: D83D DE00 becomes
        // "&#x1f600;". The extra step of i skips the second half.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text.at(i + 1));
            ++i;
        } else if (c.isSurrogate()) {
            // XML does not allow a reference to half a surrogate pair, so the replacement
            // character stands in for it.
            code = 0xFFFD;
        }
        out.append(QStringLiteral("&#x%1;").arg(code, 0, 16));
    }
    return out;
}

QByteArray ProjectXml::write(const QString& projectName, int trTime, const QList<ProjectXmlSlide>& slides)
{
    QString text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("project"));
    xml.writeAttribute(QStringLiteral("name"), projectName);
    xml.writeAttribute(QStringLiteral("defaultTrTime"), QString::number(trTime));
    for (const ProjectXmlSlide& slide : slides) {
        xml.writeStartElement(QStringLiteral("slide"));
        xml.writeAttribute(QStringLiteral("name"), slide.name);
        xml.writeAttribute(QStringLiteral("fileName"), slide.fileName);
        xml.writeTextElement(QStringLiteral("code"), slide.code);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    // Markup is ASCII already, so outside it only text and attribute values can hold other
    // characters, and character references are valid in both.
    return asciiOnly(text).toLatin1();
}

ProjectXmlContent ProjectXml::read(const QString& xml)
{
    ProjectXmlContent content;
    QXmlStreamReader reader(xml);
    // Kept outside the loop because the names arrive with the slide's start tag and are needed
    // later, when its code element is read.
    QString slideName;
    QString templateName;
    while (!reader.atEnd() && !reader.hasError()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringRef element = reader.name();
        qCDebug(logProject).noquote() << QStringLiteral("------------- ELEMENT ") + element.toString();
        const QXmlStreamAttributes attributes = reader.attributes();
        if (element == QLatin1String("project")) {
            if (attributes.hasAttribute(QLatin1String("defaultTrTime"))) {
                content.hasTrTime = true;
                content.trTimeText = attributes.value(QLatin1String("defaultTrTime")).toString();
                bool ok = false;
                const int trTime = content.trTimeText.trimmed().toInt(&ok);
                // Spaces around the number are accepted, and both limits are included: " 2000 "
                // gives 2000, while "50" and "2 s" give 0 with hasTrTime still true.
                content.trTime = ok && trTime >= kMinTrTime && trTime <= kMaxTrTime ? trTime : 0;
            }
        } else if (element == QLatin1String("slide")) {
            if (attributes.hasAttribute(QLatin1String("name")))
                slideName = attributes.value(QLatin1String("name")).toString();
            if (attributes.hasAttribute(QLatin1String("fileName")))
                templateName = attributes.value(QLatin1String("fileName")).toString();
        } else if (element == QLatin1String("code")) {
            const QString code = reader.readElementText();
            // Text broken off by an error is not added as a slide; the entries before it stay in
            // the result.
            if (reader.hasError())
                break;
            content.slides.append({slideName, templateName, code});
        }
    }
    if (reader.hasError())
        content.error = reader.errorString();
    return content;
}
