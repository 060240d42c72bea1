#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

// The object tree of a slide document as the document checker parses it. Values are kept as
// their source text (a range of the document), so that the reader decides what they mean.
// Names are views into the document, which must outlive the tree.

struct SlideDocumentMember
{
    enum Kind { Declaration, Binding, Handler };
    Kind kind = Binding;
    QStringView name; // dotted for grouped properties ("font.family")
    QStringView type; // the declared type of a declaration
    bool hasValue = false;
    int valueBegin = 0; // the value's text, [valueBegin, valueEnd) of the document
    int valueEnd = 0;
    int object = -1; // the node of an object value
    int line = 0;
};

struct SlideDocumentNode
{
    QStringView type;
    QStringView id;
    int line = 0;
    int parent = -1;
    QVector<SlideDocumentMember> members; // in document order
    QVector<int> children; // objects declared in the body, in document order
};

Q_DECLARE_TYPEINFO(SlideDocumentMember, Q_MOVABLE_TYPE);
Q_DECLARE_TYPEINFO(SlideDocumentNode, Q_MOVABLE_TYPE);

struct SlideDocumentImport
{
    QString module;
    QString version;
    int line = 0;
};

struct SlideDocumentTree
{
    QVector<SlideDocumentImport> imports;
    QVector<SlideDocumentNode> nodes; // the root first
    QStringList names; // grouped names written apart ("font . bold"), which members view
};
