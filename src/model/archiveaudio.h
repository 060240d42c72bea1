#pragma once

#include "model/generictaggableobject.h"
#include "model/objecttype.h"

// An entry of the audio archive list; the archive code fills it through the setters.
class ArchiveAudio : public GenericTaggableObject
{
    Q_OBJECT
public:
    explicit ArchiveAudio(QObject* parent = nullptr);
    ~ArchiveAudio() override;

    int type() const override { return ObjectType::ArchiveAudio; }
};
