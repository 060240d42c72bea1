/*
 * Setters and tag edits of a library item. Each stores the new value before it emits, so a
 * connected slot already reads the new state. Path, name, md5 and whole tag lists stay silent when
 * nothing changes, which keeps two-way bindings from echoing.
 */
#include "model/generictaggableobject.h"

GenericTaggableObject::GenericTaggableObject(QObject* parent)
    : GenericObject(parent)
{
}

GenericTaggableObject::~GenericTaggableObject() = default;

QString GenericTaggableObject::sourcePath() const
{
    if (m_sourcePath.contains(QLatin1String("file:///")))
        return m_sourcePath;
    if (m_sourcePath.contains(QLatin1String("qrc:")))
        return m_sourcePath;
    return QStringLiteral("file:///") + m_sourcePath;
}

void GenericTaggableObject::addTag(QString tag)
{
    if (m_tags.contains(tag))
        return;
    m_tags.append(tag);
    emit tagsChanged(m_tags);
}

void GenericTaggableObject::removeTag(QString tag)
{
    // setTags takes a list as it comes, repeats included, so every copy of the tag has to go.
    m_tags.removeAll(tag);
    emit tagsChanged(m_tags);
}

void GenericTaggableObject::setSourcePath(QString sourcePath)
{
    if (m_sourcePath == sourcePath)
        return;
    m_sourcePath = sourcePath;
    emit sourcePathChanged(sourcePath);
}

void GenericTaggableObject::setName(QString name)
{
    if (m_name == name)
        return;
    m_name = name;
    emit nameChanged(m_name);
}

void GenericTaggableObject::setTags(QStringList tags)
{
    if (m_tags == tags)
        return;
    m_tags = tags;
    emit tagsChanged(m_tags);
}

void GenericTaggableObject::setMd5(QString md5)
{
    if (m_md5 == md5)
        return;
    m_md5 = md5;
    emit md5Changed(m_md5);
}

void GenericTaggableObject::setIsSelected(bool isSelected)
{
    m_isSelected = isSelected;
    emit isSelectedChanged(m_isSelected);
}
