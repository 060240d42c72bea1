/*
 * Checks how the text of a slide document becomes a slide. The tests take a stored document, often
 * change one place in it, and pass it to slideFromDocument(), which gives a slide owned by the
 * caller or null when the document is refused. The first tests look at the values read, at the
 * code the slide keeps and at a second reading of that code; the later ones try variants that must
 * be accepted or refused. All work on text in memory and share the session prepared in
 * initTestCase().
 */
#include "slidefixtures.h"
#include "slides/slidecreator.h"
#include "testmain.h"

#include <QRegularExpression>
#include <QScopedPointer>

using namespace slidefixtures;

namespace {

SlideCreator* creator()
{
    return session()->slideCreator();
}

// The cast is unchecked and relies on every top-level element of a read slide being a container.
ContainerElement* containerAt(Slide* slide, int i)
{
    return static_cast<ContainerElement*>(slide->elementList().at(i));
}

// Gives null when the element is of another kind, so a check of the result for null is also a
// check of its type.
template <typename T>
T* elementAt(Slide* slide, int c, int e)
{
    return qobject_cast<T*>(containerAt(slide, c)->elementList().at(e));
}

// Replaces whole words only, whatever precedes them.
void replaceWord(QString& text, const QString& from, const QString& to)
{
    // The characters on both sides are looked at but not replaced. Changing "imageElement_12" thus
    // leaves "imageElement_123" alone, and also "audioPlayer" followed directly by an id. The
    // escape keeps special characters in the searched word literal.
    text.replace(QRegularExpression(QStringLiteral("(?<![A-Za-z0-9_])") + QRegularExpression::escape(from)
                                    + QStringLiteral("(?![A-Za-z0-9_])")),
                 to);
}

// Puts a new line below the one that holds the first match of the anchor. For "a\nb\n" with the
// anchor "a", the position is 2 and the result is "a\n", the line, then "b\n". The anchor must
// occur, and its line must end in a line feed.
QString withLine(const QString& document, const QString& anchor, const QString& line)
{
    const int at = document.indexOf(QLatin1Char('\n'), document.indexOf(anchor)) + 1;
    return document.left(at) + line + QLatin1Char('\n') + document.mid(at);
}

} // namespace

class TestSlideReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        presentOn();
    }

    // Compares the slide with values written out here, not with a slide built by the fixtures, so
    // an error shared by writing and reading cannot hide. The stored document and these numbers
    // have to change together.
    void readsEveryProperty()
    {
        const QString document = readData(QStringLiteral("all_kinds.qml"));
        QScopedPointer<Slide> slide(creator()->slideFromDocument(document, false));
        QVERIFY(slide);
        // Without a parent nobody else deletes the slide; the scoped pointer does it here.
        QVERIFY(!slide->parent());
        QCOMPARE(slide->templateSlide(), false);
        QCOMPARE(slide->trCount(), 4);
        QCOMPARE(slide->tags(), QStringList({QStringLiteral("All"), QStringLiteral("faces")}));
        QCOMPARE(slide->backgroundType(), 1);
        QCOMPARE(slide->backGroundColor(), QStringLiteral("#202020"));
        QCOMPARE(slide->gradientColorFrom(), QStringLiteral("#000000"));
        QCOMPARE(slide->gradientColorTo(), QStringLiteral("#0000ff"));
        QCOMPARE(slide->backgroundImage(), QStringLiteral("qrc:/images/bg.png"));
        QCOMPARE(slide->useBackgoundImage(), true);
        QCOMPARE(slide->stimulus(), true);
        QCOMPARE(slide->backgroundImageFillMode(), 1);
        QCOMPARE(slide->originalFileName(), QString());
        QCOMPARE(slide->elementList().size(), 3);

        ContainerElement* c1 = containerAt(slide.data(), 0);
        // The containers are children of the slide and go with it, so pointers to them are good
        // only as long as the slide lives.
        QCOMPARE(c1->parent(), slide.data());
        QCOMPARE(c1->referenceSlide(), slide.data());
        QCOMPARE(QList<int>({c1->x(), c1->y(), c1->z(), c1->width(), c1->height()}), QList<int>({-15, -20, 10, 640, 480}));
        QCOMPARE(c1->startPresentationTime(), 0);
        QCOMPARE(c1->duration(), 3000);
        QCOMPARE(c1->subType(), 0);
        QCOMPARE(c1->fixedTimes(), false);
        QCOMPARE(c1->randomImages(), false);
        QCOMPARE(c1->elementList().size(), 2);
        auto* face = elementAt<ImageElement>(slide.data(), 0, 0);
        QVERIFY(face);
        // The name in the archive is the checksum with the extension, while the name the file once
        // had is kept apart in originalFileName.
        QCOMPARE(face->name(), kMd5A + QStringLiteral(".jpg"));
        QCOMPARE(face->md5(), kMd5A);
        QCOMPARE(face->originalFileName(), QStringLiteral("face one.jpg"));
        QCOMPARE(face->fillMode(), 1);
        QCOMPARE(face->duration(), 1500);
        QCOMPARE(face->archiveResource(), true);
        // The path is put together on reading, from the session's image folder and the name;
        // tempArchivePaths() shows the same name under another folder.
        QCOMPARE(face->image(), QStringLiteral("file:///%1/%2.jpg").arg(session()->context().folders().imagesArchive, kMd5A));
        QCOMPARE(face->referenceSlide(), slide.data());
        QCOMPARE(face->runtimeElement(), false);
        QCOMPARE(elementAt<ImageElement>(slide.data(), 0, 1)->fillMode(), 0);

        ContainerElement* c2 = containerAt(slide.data(), 1);
        QCOMPARE(c2->randomImages(), true);
        QCOMPARE(c2->subType(), 2);
        auto* beep = elementAt<AudioElement>(slide.data(), 1, 0);
        QVERIFY(beep);
        QCOMPARE(beep->audio(), QStringLiteral("file:///%1/%2.wav").arg(session()->context().folders().audioArchive, kMd5C));
        QCOMPARE(beep->originalFileName(), QStringLiteral("beep.wav"));
        QCOMPARE(beep->duration(), 2500);

        ContainerElement* c3 = containerAt(slide.data(), 2);
        QCOMPARE(c3->fixedTimes(), true);
        auto* text = elementAt<TextElement>(slide.data(), 2, 0);
        QVERIFY(text);
        // The escapes of the document are resolved on reading, so the slide holds the plain text,
        // just as the quotes in the file name below are plain.
        QCOMPARE(text->textSource(), kTrickyText);
        QCOMPARE(text->originalFileName(), QStringLiteral("quote \"x\".txt"));
        QCOMPARE(text->textPath(), QStringLiteral("file:///%1/%2.txt").arg(session()->context().folders().textArchive, kMd5D));
        QCOMPARE(text->textHAlign(), 1);
        QCOMPARE(text->textVAlign(), 32);
        QCOMPARE(text->wrapMode(), 1);
        QCOMPARE(text->colorText(), QStringLiteral("#ff0000"));
        QCOMPARE(text->pixelSizeP(), 8);
        QCOMPARE(text->fontFamily(), QStringLiteral("DejaVu Sans"));
        QCOMPARE(text->isBold(), true);
        // With fixed times the container shares its window (1000 to 4000) among its elements.
        QCOMPARE(text->duration(), 3000);
    }

    // The code a slide keeps is the bound form of what was read: blocks named by the new
    // objects, references by position, nothing of the template form left.
    void keepsTheBoundFormOfWhatItRead()
    {
        QScopedPointer<Slide> slide(creator()->slideFromDocument(readData(QStringLiteral("all_kinds.qml")), false));
        QVERIFY(slide);
        const QString code = slide->qmlCode();
        QVERIFY(!code.contains(QStringLiteral("template_")));
        for (int c = 0; c < slide->elementList().size(); ++c) {
            ContainerElement* container = containerAt(slide.data(), c);
            // The tabs and the line feed are part of the search, so only the id line of a
            // container block matches, not a mere mention of the id. Elements sit one level deeper
            // and have three tabs.
            QVERIFY(code.contains(QStringLiteral("\t\tid: %1\n").arg(container->id())));
            // A block finds its container by index in the model, and an element by index within
            // that container. The order of the blocks must therefore be the order of the lists.
            QVERIFY(code.contains(QStringLiteral("property variant container: model.elements[%1]\n").arg(c)));
            for (int e = 0; e < container->elementList().size(); ++e) {
                QVERIFY(code.contains(QStringLiteral("\t\t\tid: %1\n").arg(container->elementList().at(e)->id())));
                QVERIFY(code.contains(QStringLiteral("property variant element: parent.container.elements[%1]\n").arg(e)));
            }
        }
        // Sounds and texts have a further object in the code, named by a prefix and the id of the
        // element, which must follow the new id as well.
        QVERIFY(code.contains(QStringLiteral("id: audioPlayer") + elementAt<AudioElement>(slide.data(), 1, 0)->id()));
        QVERIFY(code.contains(QStringLiteral("id: tmpText_") + elementAt<TextElement>(slide.data(), 2, 0)->id()));
    }

    void readingTheBoundFormAgainKeepsLayoutWithNewIds()
    {
        // The first slide comes from the template form and the second from the code the first one
        // keeps, so the reader has to understand both forms.
        QScopedPointer<Slide> first(creator()->slideFromDocument(readData(QStringLiteral("all_kinds.qml")), false));
        QVERIFY(first);
        QScopedPointer<Slide> second(creator()->slideFromDocument(first->qmlCode(), false));
        QVERIFY(second);
        QCOMPARE(second->elementList().size(), first->elementList().size());
        // Starts as the code of the first slide. The loops swap every old id for the new one at
        // the same position, and the result must equal the code of the second slide. Ids are thus
        // the only difference allowed.
        QString expected = first->qmlCode();
        for (int c = 0; c < first->elementList().size(); ++c) {
            ContainerElement* a = containerAt(first.data(), c);
            ContainerElement* b = containerAt(second.data(), c);
            QVERIFY(a->id() != b->id());
            QCOMPARE(QList<int>({b->x(), b->y(), b->z(), b->width(), b->height(), b->startPresentationTime(), b->duration(), b->subType()}),
                     QList<int>({a->x(), a->y(), a->z(), a->width(), a->height(), a->startPresentationTime(), a->duration(), a->subType()}));
            QCOMPARE(b->elementList().size(), a->elementList().size());
            replaceWord(expected, a->id(), b->id());
            for (int e = 0; e < a->elementList().size(); ++e) {
                GenericElement* x = a->elementList().at(e);
                GenericElement* y = b->elementList().at(e);
                QVERIFY(x->id() != y->id());
                QCOMPARE(y->type(), x->type());
                QCOMPARE(y->duration(), x->duration());
                QCOMPARE(y->md5(), x->md5());
                // The empty prefix stands for the id itself. The other two need a replacement of
                // their own, because replaceWord() does not touch an id that follows directly on a
                // letter or underscore. For an element without such a helper object the extra
                // passes find nothing.
                for (const QString& prefix : {QString(), QStringLiteral("audioPlayer"), QStringLiteral("tmpText_")})
                    replaceWord(expected, prefix + x->id(), prefix + y->id());
            }
        }
        QCOMPARE(second->qmlCode(), expected);
    }

    void tempArchivePaths()
    {
        // The second argument selects the temporary archive folders. Only the folder part of the
        // paths changes, and the elements no longer count as archive resources.
        QScopedPointer<Slide> slide(creator()->slideFromDocument(readData(QStringLiteral("all_kinds.qml")), true));
        QVERIFY(slide);
        const SessionFolders folders = session()->context().folders();
        auto* face = elementAt<ImageElement>(slide.data(), 0, 0);
        auto* beep = elementAt<AudioElement>(slide.data(), 1, 0);
        auto* text = elementAt<TextElement>(slide.data(), 2, 0);
        QCOMPARE(face->image(), QStringLiteral("file:///%1/%2.jpg").arg(folders.tempImagesArchive, kMd5A));
        QCOMPARE(beep->audio(), QStringLiteral("file:///%1/%2.wav").arg(folders.tempAudioArchive, kMd5C));
        QCOMPARE(text->textPath(), QStringLiteral("file:///%1/%2.txt").arg(folders.tempTextArchive, kMd5D));
        // The casts give the list a single element type, which the braces need to be usable in the
        // loop.
        for (GenericElement* e : {static_cast<GenericElement*>(face), static_cast<GenericElement*>(beep), static_cast<GenericElement*>(text)})
            QCOMPARE(e->archiveResource(), false);
    }

    void noContainersKeepsTheText()
    {
        const QString document = readData(QStringLiteral("no_containers.qml"));
        QScopedPointer<Slide> slide(creator()->slideFromDocument(document, false));
        QVERIFY(slide);
        QVERIFY(slide->elementList().isEmpty());
        // With no containers there are no blocks to rename or bind, so the slide keeps the text it
        // was given, character for character.
        QCOMPARE(slide->qmlCode(), document);
        QCOMPARE(slide->tags(), QStringList());
    }

    void missingTagsGiveAnEmptyList()
    {
        QString document = readData(QStringLiteral("empty_container.qml"));
        document.remove(QStringLiteral("\tproperty variant tags: [\n\t\t\"single\"\n\t]\n"));
        // Makes sure the removal worked. It depends on the exact layout of the tag lines in the
        // stored document and would silently do nothing if that changed.
        QVERIFY(!document.contains(QStringLiteral("tags")));
        QScopedPointer<Slide> slide(creator()->slideFromDocument(document, false));
        QVERIFY(slide);
        QCOMPARE(slide->tags(), QStringList());
        // The missing list costs only the tags; containers and elements are still read in full.
        QCOMPARE(slide->elementList().size(), 3);
        // -1 stands apart from the subtypes checked in readsEveryProperty(), where the image
        // container has 0 and the sound container 2.
        QCOMPARE(containerAt(slide.data(), 0)->subType(), -1);
        QCOMPARE(containerAt(slide.data(), 2)->elementList().size(), 3);
        QCOMPARE(elementAt<TextElement>(slide.data(), 2, 1)->wrapMode(), 3);
        QCOMPARE(elementAt<ImageElement>(slide.data(), 1, 0)->fillMode(), 2);
    }

    // Differences the reader must put up with: other line ends, other indentation, an additional
    // root property and a missing import line.
    void toleratedVariants_data()
    {
        QTest::addColumn<QString>("document");
        const QString base = readData(QStringLiteral("all_kinds.qml"));
        QTest::newRow("crlf") << QString(base).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        QTest::newRow("spaces") << QString(base).replace(QStringLiteral("\t"), QStringLiteral("  "));
        QTest::newRow("root duration") << withLine(base, QStringLiteral("id: slideMainContainer"), QStringLiteral("\tproperty int duration: 9000"));
        const QString noAudio = readData(QStringLiteral("empty_container.qml"));
        QTest::newRow("no multimedia import") << QString(noAudio).remove(QStringLiteral("import QtMultimedia 5.12\n"));
    }

    void toleratedVariants()
    {
        QFETCH(QString, document);
        QScopedPointer<Slide> slide(creator()->slideFromDocument(document, false));
        QVERIFY(slide);
        // Both stored documents used for the rows have three containers, so one number fits them
        // all.
        QCOMPARE(slide->elementList().size(), 3);
        QVERIFY(!slide->qmlCode().contains(QStringLiteral("template_")));
    }

    // The rows cover a handler the format does not know, text that is not QML, no text at all, and
    // a binding whose expression breaks off after the plus sign.
    void refusedOrBrokenDocumentsGiveNull_data()
    {
        QTest::addColumn<QString>("document");
        const QString base = readData(QStringLiteral("no_containers.qml"));
        QTest::newRow("hostile") << withLine(base, QStringLiteral("id: slideMainContainer"), QStringLiteral("\tComponent.onCompleted: Qt.quit()"));
        QTest::newRow("not qml") << QStringLiteral("hello");
        QTest::newRow("empty") << QString();
        QTest::newRow("unknown property binding") << withLine(base, QStringLiteral("id: slideMainContainer"), QStringLiteral("\tcolor: 12 +"));
    }

    void refusedOrBrokenDocumentsGiveNull()
    {
        QFETCH(QString, document);
        QCOMPARE(creator()->slideFromDocument(document, false), static_cast<Slide*>(nullptr));
    }

    // Values the reader takes are literals in every document the format makes; one left to
    // script is not guessed at.
    void scriptWhereAValueIsReadIsRefused()
    {
        QString document = readData(QStringLiteral("all_kinds.qml"));
        // Replaces the number by an expression over another property, which has no fixed value the
        // reader could take.
        document.replace(QStringLiteral("property variant durationTime: 1500"),
                         QStringLiteral("property variant durationTime: xRatio * 2"));
        // Counts the line feeds in front of the expression and adds one, so a match in the first
        // line gives 1. The line is worked out here so that the test does not depend on where the
        // stored document has it.
        const int line = document.left(document.indexOf(QStringLiteral("xRatio * 2"))).count(QLatin1Char('\n')) + 1;
        // The whole message is compared, including the line, so a refusal for some other reason
        // fails the test.
        QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("Refused slide document: \"xRatio * 2\" at line %1 "
                                                                   "is not part of the slide format.")
                                                        .arg(line)));
        QCOMPARE(creator()->slideFromDocument(document, false), static_cast<Slide*>(nullptr));
        // Script where nothing is read stays as it was: the bindings of the format itself.
        QScopedPointer<Slide> slide(creator()->slideFromDocument(readData(QStringLiteral("all_kinds.qml")), false));
        QVERIFY(slide);
    }

    // Every name that becomes a path names a file in its archive folder; the background may
    // also be one of the program's own pictures.
    void namesStayInTheArchive_data()
    {
        // The original values include their quotes as they stand in the document, so the
        // replacement covers the complete string. The last column tells whether the changed
        // document must still give a slide.
        QTest::addColumn<QString>("original");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("taken");
        const QString image = QStringLiteral("\"0123456789abcdef0123456789abcdef.jpg\"");
        const QString audio = QStringLiteral("\"00112233445566778899aabbccddeeff.wav\"");
        const QString text = QStringLiteral("\"ffeeddccbbaa99887766554433221100.txt\"");
        const QString background = QStringLiteral("\"qrc:/images/bg.png\"");
        QTest::newRow("image up a folder") << image << QStringLiteral("../../secret.jpg") << false;
        QTest::newRow("image by absolute path") << image << QStringLiteral("/etc/passwd") << false;
        // Escaped twice: C++ leaves two backslashes in the document, and the document's own
        // escapes leave one in the name that is checked.
        QTest::newRow("image by Windows path") << image << QStringLiteral("C:\\\\Users\\\\x.jpg") << false;
        QTest::newRow("image by address") << image << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("image in a subfolder") << image << QStringLiteral("sub/x.jpg") << false;
        QTest::newRow("sound up a folder") << audio << QStringLiteral("..") << false;
        QTest::newRow("text up a folder") << text << QStringLiteral("../notes.txt") << false;
        QTest::newRow("background up a folder") << background << QStringLiteral("../../secret.png") << false;
        QTest::newRow("background by address") << background << QStringLiteral("file:///home/x.png") << false;
        QTest::newRow("image named plainly") << image << QStringLiteral("face 2.jpg") << true;
        // An empty name is allowed and means that there is no file; the background has the same
        // rule below.
        QTest::newRow("image without a name") << image << QString() << true;
        QTest::newRow("background of the archive") << background << QStringLiteral("a1b2.png") << true;
        QTest::newRow("background of the program") << background << QStringLiteral("qrc:/images/red_cross.png") << true;
        QTest::newRow("no background") << background << QString() << true;
    }

    void namesStayInTheArchive()
    {
        QFETCH(QString, original);
        QFETCH(QString, name);
        QFETCH(bool, taken);
        QString document = readData(QStringLiteral("all_kinds.qml"));
        const QString value = QStringLiteral("\"%1\"").arg(name);
        const int at = document.indexOf(original);
        QVERIFY(at > 0);
        // Replaces by position, so only the first place holding the name is changed.
        document.replace(at, original.size(), value);
        if (!taken) {
            // Only the text before the changed place is counted, so the new value has no influence
            // on the line number.
            const int line = document.left(at).count(QLatin1Char('\n')) + 1;
            // The value keeps its own quotes and the message adds another pair, so the name
            // appears in doubled quotes.
            QTest::ignoreMessage(QtDebugMsg, qPrintable(QStringLiteral("Refused slide document: \"%1\" at line %2 "
                                                                       "is not part of the slide format.")
                                                            .arg(value)
                                                            .arg(line)));
        }
        QScopedPointer<Slide> slide(creator()->slideFromDocument(document, false));
        QCOMPARE(bool(slide), taken);
    }

    // Strings are counted as read, an escape as the character it stands for; lists by items.
    void stringsAndListsUpToTheirLimits_data()
    {
        // An empty refusal means that the changed document must load; otherwise it is the
        // beginning of the expected reason.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("refusal");
        const QString text = QStringLiteral("property string textSource: \"He said");
        const QString tag = QStringLiteral("\"faces\"");
        const QString tooLong = QStringLiteral("a string of more than 5000 characters");
        // The search text ends inside the string, so the rest of the original text stays behind
        // the filler. The filler has 5000 characters less the length of the original, which
        // together makes exactly 5000.
        QTest::newRow("text at the limit") << text << QStringLiteral("property string textSource: \"") + QString(5000 - kTrickyText.size(), QLatin1Char('y')) + QStringLiteral("He said") << QString();
        // Each escape takes two characters in the document but counts as one, so this text is at
        // the limit although its written form is longer.
        QTest::newRow("text of escapes at the limit") << text << QStringLiteral("property string textSource: \"") + QStringLiteral("\\n").repeated(5000 - kTrickyText.size()) + QStringLiteral("He said") << QString();
        QTest::newRow("text over the limit") << text << QStringLiteral("property string textSource: \"") + QString(5001 - kTrickyText.size(), QLatin1Char('y')) + QStringLiteral("He said") << tooLong;
        QTest::newRow("tag over the limit") << tag << QLatin1Char('"') + QString(5001, 't') + QLatin1Char('"') << tooLong;
        // 9998 items and one more replace the tag "faces". With the tag "All" that stays in front,
        // the list has exactly 10000.
        QTest::newRow("tags at the limit") << tag << QStringLiteral("\"t\",").repeated(9998) + QStringLiteral("\"t\"") << QString();
    }

    void stringsAndListsUpToTheirLimits()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, refusal);
        QString document = readData(QStringLiteral("all_kinds.qml"));
        // Without this check a changed stored document would leave the replacement without effect,
        // and the rows at the limit would pass untested.
        QVERIFY(document.contains(from));
        document.replace(from, to);
        if (!refusal.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Refused slide document: it holds ") + refusal));
        QScopedPointer<Slide> slide(creator()->slideFromDocument(document, false));
        QCOMPARE(bool(slide), refusal.isEmpty());
    }

    void mismatchedElementIsLeftOut()
    {
        // An image block inside the audio container: refused by the container, reading goes on.
        QString document = readData(QStringLiteral("all_kinds.qml"));
        const QString imageBlock = document.mid(document.indexOf(QStringLiteral("\t\tImage{\n\t\t\tid: template_imageElement_123")));
        // The searched end of the block is five characters long: line feed, two tabs, brace, line
        // feed. Adding 5 keeps the closing brace and its line feed in the copy.
        const QString block = imageBlock.left(imageBlock.indexOf(QStringLiteral("\n\t\t}\n")) + 5);
        QString moved = block;
        // The copy needs other ids, as a QML document may not use the same id twice and would fail
        // for that reason instead.
        moved.replace(QStringLiteral("imageElement_123"), QStringLiteral("imageElement_124"))
            .replace(QStringLiteral("index_123"), QStringLiteral("index_124"));
        // The copy goes in front of the sound, so the sound is still to be read after the image
        // has been refused.
        const int at = document.indexOf(QStringLiteral("\t\tRectangle{\n\t\t\tid: template_audioElement_7"));
        QVERIFY(at > 0);
        document.insert(at, moved);
        QTest::ignoreMessage(QtDebugMsg, "Can not insert because type mismatch");
        QScopedPointer<Slide> slide(creator()->slideFromDocument(document, false));
        QVERIFY(slide);
        QCOMPARE(containerAt(slide.data(), 1)->elementList().size(), 1);
        QVERIFY(elementAt<AudioElement>(slide.data(), 1, 0));
        // The container after the changed one must be complete too, so the refusal has not shifted
        // any later element.
        QCOMPARE(containerAt(slide.data(), 2)->elementList().size(), 1);
    }
};

VORELIAN_TEST_MAIN(TestSlideReader)
#include "tst_slidereader.moc"
