#pragma once

// The kinds of media the archive keeps, each in its own folder and index.
enum class MediaKind
{
    Image,
    Audio,
    Text
};
