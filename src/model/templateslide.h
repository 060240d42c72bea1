#pragma once

#include "model/generictaggableobject.h"
#include "model/objecttype.h"

#include <QString>

// Library entry standing for a stored slide file and its thumbnail.
class TemplateSlide : public GenericTaggableObject
{
    Q_OBJECT
    Q_PROPERTY(QString thumbnailPath READ thumbnailPath WRITE setThumbnailPath NOTIFY thumbnailPathChanged)

public:
    explicit TemplateSlide(QObject* parent = nullptr);
    ~TemplateSlide() override;

    int type() const override { return ObjectType::TemplateSlide; }
    QString thumbnailPath() const { return m_thumbnailPath; }

public slots:
    // Always emits, so a re-grabbed thumbnail at the same path reloads.
    void setThumbnailPath(QString thumbnailPath);

signals:
    void thumbnailPathChanged(QString thumbnailPath);

private:
    QString m_thumbnailPath;
};
