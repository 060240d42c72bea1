#pragma once

#include "model/generictaggableobject.h"
#include "model/objecttype.h"

// An entry of the image archive list; the archive code fills it through the setters.
class ArchiveImage : public GenericTaggableObject
{
    Q_OBJECT
public:
    explicit ArchiveImage(QObject* parent = nullptr);
    ~ArchiveImage() override;

    int type() const override { return ObjectType::ArchiveImage; }
};
