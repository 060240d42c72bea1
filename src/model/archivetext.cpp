/*
 * Passes the parent through to GenericTaggableObject, with no further setup.
 */
#include "model/archivetext.h"

ArchiveText::ArchiveText(QObject* parent)
    : GenericTaggableObject(parent)
{
}

ArchiveText::~ArchiveText() = default;
