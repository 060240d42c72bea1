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
    // What one document may hold besides its length, objects, declarations and script values.
    // Each bounds the time and memory a document costs to check and read (tokens: any
    // construct; list items: tags or any other array).
    static constexpr int kMaxTokens = 1000000;
    static constexpr int kMaxListItems = 10000;

    // True when the document passes; otherwise writes one debug line naming the first
    // offending token and returns false. tree, when given, receives what was parsed.
    static bool isAcceptable(const QString& document, SlideDocumentTree* tree = nullptr);

    // The same check without the debug line; offendingToken and line receive where it failed,
    // limit what the document holds too much of when it went beyond a limit (else empty).
    static bool check(const QString& document, QString* offendingToken = nullptr, int* line = nullptr,
                      SlideDocumentTree* tree = nullptr, QString* limit = nullptr);

    // The debug line of a refused document.
    static void reportRefusal(const QString& token, int line, const QString& limit = QString());
};
