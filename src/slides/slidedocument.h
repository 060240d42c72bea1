#pragma once

#include "slides/slidedocumenttree.h"

#include <QString>
#include <QVariant>
#include <QVector>

// A slide document read without a QML engine. The document checker parses it into a tree;
// what a QML engine would refuse to create is refused here too, and the properties give the
// values the created objects would hold. Slide documents set the properties the reader needs
// to literals (numbers, strings, booleans, lists of them and the enumeration names of the
// format), which is what makes this possible: such a property set to a script expression
// makes the document unreadable instead.
class SlideDocument
{
public:
    // The longest string value read, in characters: what a text element may show at most. A
    // view lays out every text when it is built, about a microsecond per character.
    static constexpr int kMaxStringLength = 5000;

    // False, with the refusal debug line, for a document the checker refuses or a QML engine
    // would not create.
    bool read(const QString& text);
    // The refusal debug line of the last refusal, or empty.
    const QString& refusal() const { return m_refusal; }

    static constexpr int root() { return 0; }
    const SlideDocumentNode& node(int index) const { return m_tree.nodes.at(index); }

    // The nodes a created object lists as its children, in the same order: objects set to
    // properties, the last declared first, then the objects declared in its body.
    QVector<int> children(int node) const;

    // What objectName() and property(name) of the created object give. A property the
    // object lacks gives an invalid QVariant; one set to a script expression marks the
    // document unreadable, reports it and gives an invalid QVariant.
    QString objectName(int node);
    QVariant property(int node, const QString& name);
    // Refuses the value of a property the reader cannot take (a name leading out of the
    // archive): reports it as the refusal of its text and marks the document unreadable.
    void refuseProperty(int node, const QString& name);
    bool unreadable() const { return m_unreadable; }

private:
    bool refuse(const QString& token, int line, const QString& limit = QString());
    bool checkCreatable();
    bool checkMember(const SlideDocumentNode& node, int index);
    int memberIndex(const SlideDocumentNode& node, SlideDocumentMember::Kind kind, QStringView name) const;
    // The member that gives the property its value, or -1.
    int valueMember(const SlideDocumentNode& node, const QString& name) const;
    QString valueText(const SlideDocumentMember& member) const;

    QString m_text;
    SlideDocumentTree m_tree;
    bool m_unreadable = false;
    QString m_refusal;
};
