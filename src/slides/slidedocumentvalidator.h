#pragma once

#include <QString>

struct SlideDocumentTree;

// Decides whether a slide document may be handed to a QML engine. Slide documents arrive in
// slide files and projects from other installations, and any QML would run with the
// controller and the file system at hand, so only what the slide document format itself
// uses gets through: its imports, object types, identifiers, property declarations,
// bindings and the few calls its handlers make. Everything else is refused, and so is a
// document so large that the engine would spend minutes or gigabytes on it.
class SlideDocumentValidator
{
public:
    // What one document may hold; each bounds the time and memory it costs to check, read and
    // show (the longest string is the reader's, SlideDocument::kMaxStringLength). Qt compiles
    // all script values of a document (bindings and handlers that are not a single literal)
    // together, in a time that grows with the square of their number, and makes a media player
    // for each sound. A generated slide needs 12 script values in its root, 7 per container,
    // 7 per image, 6 and a player per sound and 17 per text: these admit some 250 images, 110
    // texts or 50 sounds in one slide, whose view is built in well under two seconds.
    static constexpr int kMaxDocumentLength = 16 * 1024 * 1024;
    static constexpr int kMaxObjects = 4000;
    static constexpr int kMaxDeclarationsPerObject = 64;
    static constexpr int kMaxScriptValues = 2000;
    static constexpr int kMaxSoundPlayers = 50;
    static constexpr int kMaxTokens = 1000000;
    static constexpr int kMaxListItems = 10000;

    // True when the document passes; otherwise writes one debug line naming the first
    // offending token and returns false. tree, when given, receives what was parsed.
    static bool isAcceptable(const QString& document, SlideDocumentTree* tree = nullptr);

    // The same check without the debug line; offendingToken and line receive where it failed,
    // limit what the document holds too much of when it went beyond a limit (else empty).
    static bool check(const QString& document, QString* offendingToken = nullptr, int* line = nullptr,
                      SlideDocumentTree* tree = nullptr, QString* limit = nullptr);

    // Writes the debug line of a refused document and returns it.
    static QString reportRefusal(const QString& token, int line, const QString& limit = QString());
};
