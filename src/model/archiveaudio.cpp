/*
 * Hands the parent on to GenericTaggableObject and adds no state.
 */
#include "model/archiveaudio.h"

ArchiveAudio::ArchiveAudio(QObject* parent)
    : GenericTaggableObject(parent)
{
}

ArchiveAudio::~ArchiveAudio() = default;
