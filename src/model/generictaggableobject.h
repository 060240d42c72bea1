#pragma once

#include "model/genericobject.h"

#include <QString>
#include <QStringList>

// The tag every imported media item and every new, cleared or copied slide carries; it never
// enters the lists of known tags.
inline const QString kAllTag = QStringLiteral("All");

// A library item with a file, a name and tags (archive media, library and timeline slides).
class GenericTaggableObject : public GenericObject
{
    Q_OBJECT
    Q_PROPERTY(QString sourcePath READ sourcePath WRITE setSourcePath NOTIFY sourcePathChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QStringList tags READ tags WRITE setTags NOTIFY tagsChanged)
    Q_PROPERTY(QString md5 READ md5 WRITE setMd5 NOTIFY md5Changed)
    // True exactly while the item is in the multi-selection, which alone sets it.
    Q_PROPERTY(bool isSelected READ isSelected NOTIFY isSelectedChanged)

public:
    explicit GenericTaggableObject(QObject* parent = nullptr);
    ~GenericTaggableObject() override;

    // A plain local path reads back as a "file:///" URL; URLs and resource paths unchanged.
    QString sourcePath() const;
    QString name() const { return m_name; }
    QStringList tags() const { return m_tags; }
    QString md5() const { return m_md5; }
    bool isSelected() const { return m_isSelected; }

    Q_INVOKABLE void addTag(QString tag);
    // Emits tagsChanged even when tag was not there.
    Q_INVOKABLE void removeTag(QString tag);

public slots:
    void setSourcePath(QString sourcePath);
    void setName(QString name);
    void setTags(QStringList tags);
    void setMd5(QString md5);
    // Always emits, so a browser can re-sync its highlight.
    void setIsSelected(bool isSelected);

signals:
    void sourcePathChanged(QString sourcePath);
    void nameChanged(QString name);
    void tagsChanged(QStringList tags);
    void md5Changed(QString md5);
    void isSelectedChanged(bool isSelected);

protected:
    // Direct access for operations that reset fields silently (Slide::clear).
    QStringList& tagList() { return m_tags; }
    // The path as stored, without the "file:///" the getter may add.
    QString storedSourcePath() const { return m_sourcePath; }
    void storeMd5(const QString& md5) { m_md5 = md5; }

private:
    QString m_sourcePath;
    QString m_name;
    QStringList m_tags;
    QString m_md5;
    bool m_isSelected = false;
};
