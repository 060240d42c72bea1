#pragma once

#include "model/generictaggableobject.h"
#include "model/objecttype.h"

// An entry of the text archive list; the archive code fills it through the setters.
class ArchiveText : public GenericTaggableObject
{
    Q_OBJECT
public:
    explicit ArchiveText(QObject* parent = nullptr);
    ~ArchiveText() override;

    int type() const override { return ObjectType::ArchiveText; }
};
