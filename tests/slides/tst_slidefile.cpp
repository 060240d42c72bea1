/*
 * Checks how a slide is stored on disk: a "vorelian" header line, then the enciphered slide
 * document as one line of text. Tests either save a slide through the session's slide creator and
 * load it again, or put the bytes together with cipher() and writeFile() to give the loader input
 * that saving would not produce. They share one session, set up in initTestCase(), and its slide
 * template folder. Nothing here deletes the slide files, so each test function uses file names of
 * its own.
 */
#include "crypto/qelucryptoutilities.h"
#include "crypto/slidefilekey.h"
#include "library/templatetagreader.h"
#include "memorybound.h"
#include "slidefixtures.h"
#include "slides/slidecreator.h"
#include "testmain.h"

#include <QDir>
#include <QRegularExpression>
#include <QScopedPointer>

using namespace slidefixtures;

namespace {

SlideCreator* creator()
{
    return session()->slideCreator();
}

QString slidePath(const QString& name)
{
    // Puts the name in unchecked, so "round trip" gives "<folder>/round trip.vql" and "../escaped"
    // points outside the folder, which namesStayInTheSlideFolder() relies on. The two-argument
    // arg() fills both places in one pass, so a "%2" inside the folder name is left alone.
    return QStringLiteral("%1/%2.vql").arg(session()->context().slideTemplatesFolder(), name);
}

// The path cleanup() looks at after each test; neither saving nor loading, successful or refused,
// may leave a file there.
QString tempDocument()
{
    return session()->archiveFolder() + QStringLiteral("/temp.qml");
}

// Gives the path for the loader, or a null string when the file cannot be opened. The rows of a
// data-driven test write the same name again, so the old content must go first; otherwise a longer
// earlier row would leave its tail behind the new bytes.
QString writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = slidePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    // The write is buffered. The file is flushed and closed when it goes out of scope at the
    // return, so the caller can load it at once.
    file.write(bytes);
    return path;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty; the caller cannot tell it from a file without
    // content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray cipher(const QString& document)
{
    // The cipher works on strings and the file holds bytes. Latin-1 maps one character to one
    // byte, and fileLayout() turns the body back with fromLatin1() to match.
    return QeluCryptoUtilities::instance()->simpleCryptString(document, kSlideFileKey).toLatin1();
}

// The cast is unchecked, so it holds only for slides whose top-level elements are containers. The
// index must be below the size of the list.
ContainerElement* containerAt(Slide* slide, int i)
{
    return static_cast<ContainerElement*>(slide->elementList().at(i));
}

} // namespace

// Qt Test runs the private slots as test functions in the order of their declaration; one named
// with "_data" at its end supplies the rows for the function of the same name. Tests without rows
// run once.
class TestSlideFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        presentOn();
        // A failure in initTestCase() keeps the tests from running, so a missing folder shows up
        // here and not as a series of failed saves.
        QVERIFY(QDir(session()->context().slideTemplatesFolder()).exists());
        QVERIFY(QDir(session()->archiveFolder()).exists());
    }

    void cleanup()
    {
        // Runs after every test function and every data row, so a leftover is reported for the
        // very row that caused it.
        QVERIFY2(!QFile::exists(tempDocument()), "the temporary document was left behind");
    }

    void fileLayout()
    {
        QScopedPointer<Slide> slide(allKinds());
        QVERIFY(creator()->saveSlideFile(QStringLiteral("layout"), slide.data()));
        QFile file(slidePath(QStringLiteral("layout")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("vorelian\n"));
        // 9 is the length of the header: eight letters and the line feed.
        const QByteArray body = bytes.mid(9);
        // The body has no line break anywhere, not even at its end.
        QVERIFY(!body.contains('\n') && !body.contains('\r'));
        // Deciphering with the same key must give the stored document exactly, the same text that
        // the generator tests expect for this slide.
        QCOMPARE(QeluCryptoUtilities::instance()->simpleDeCryptString(QString::fromLatin1(body), kSlideFileKey),
                 readData(QStringLiteral("all_kinds.qml")));
        // Nothing but the slide file remains from the save.
        const QStringList entries = QDir(session()->context().slideTemplatesFolder()).entryList(QDir::Files);
        // Looks at all files listed in the folder, not just the one saved here, so any file added
        // by another test must end in ".vql" too.
        for (const QString& entry : entries)
            QVERIFY2(entry.endsWith(QLatin1String(".vql")), qPrintable(entry));
    }

    void roundTrip_data()
    {
        QTest::addColumn<bool>("asUrl");
        QTest::newRow("local path") << false;
        QTest::newRow("file url") << true;
    }

    void roundTrip()
    {
        QFETCH(bool, asUrl);
        QScopedPointer<Slide> original(allKinds());
        QVERIFY(creator()->saveSlideFile(QStringLiteral("round trip"), original.data()));
        const QString path = (asUrl ? QStringLiteral("file:///") : QString()) + slidePath(QStringLiteral("round trip"));
        QScopedPointer<Slide> loaded(creator()->loadSlideFile(path));
        QVERIFY(loaded);
        // Only the URL row can compare directly, as the accessor shows a local path as a URL;
        // plainPathKeepsItsSourcePath() covers that case.
        if (asUrl)
            QCOMPARE(loaded->sourcePath(), path);
        QCOMPARE(loaded->backgroundType(), original->backgroundType());
        QCOMPARE(loaded->backGroundColor(), original->backGroundColor());
        QCOMPARE(loaded->gradientColorTo(), original->gradientColorTo());
        QCOMPARE(loaded->backgroundImage(), original->backgroundImage());
        QCOMPARE(loaded->useBackgoundImage(), original->useBackgoundImage());
        QCOMPARE(loaded->tags(), original->tags());
        QCOMPARE(loaded->trCount(), original->trCount());
        QCOMPARE(loaded->elementList().size(), original->elementList().size());
        for (int c = 0; c < original->elementList().size(); ++c) {
            ContainerElement* a = containerAt(original.data(), c);
            ContainerElement* b = containerAt(loaded.data(), c);
            // Loading creates elements with new ids, so original and copy are matched by their
            // position in the lists and never by id.
            QVERIFY(a->id() != b->id());
            QCOMPARE(QList<int>({b->x(), b->y(), b->z(), b->width(), b->height(), b->startPresentationTime(), b->duration()}),
                     QList<int>({a->x(), a->y(), a->z(), a->width(), a->height(), a->startPresentationTime(), a->duration()}));
            QCOMPARE(b->elementList().size(), a->elementList().size());
            for (int e = 0; e < a->elementList().size(); ++e) {
                GenericElement* x = a->elementList().at(e);
                GenericElement* y = b->elementList().at(e);
                QCOMPARE(y->type(), x->type());
                QCOMPARE(y->md5(), x->md5());
                QCOMPARE(y->originalFileName(), x->originalFileName());
                QVERIFY(y->id() != x->id());
                // With fixed times the container works out the durations of its elements itself,
                // so they are compared only for containers without fixed times.
                if (!b->fixedTimes())
                    QCOMPARE(y->duration(), x->duration());
            }
        }
        // The third container of this slide holds the text. Its value has been escaped,
        // enciphered, deciphered and read back, and must come out unchanged.
        auto* text = qobject_cast<TextElement*>(containerAt(loaded.data(), 2)->elementList().at(0));
        QVERIFY(text);
        QCOMPARE(text->textSource(), kTrickyText);
        QVERIFY(!loaded->qmlCode().contains(QStringLiteral("template_")));
    }

    void plainPathKeepsItsSourcePath()
    {
        QScopedPointer<Slide> original(noContainers());
        QVERIFY(creator()->saveSlideFile(QStringLiteral("plain"), original.data()));
        const QString path = slidePath(QStringLiteral("plain"));
        QScopedPointer<Slide> loaded(creator()->loadSlideFile(path));
        QVERIFY(loaded);
        // The slide's accessor shows a local path as a file URL; the stored value is the path.
        QCOMPARE(loaded->sourcePath(), QStringLiteral("file:///") + path);
    }

    // The header word must match exactly, including case and blanks; only the line end may be
    // either of two forms.
    void headerLines_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<bool>("loads");
        QTest::newRow("line feed") << QByteArray("vorelian\n") << true;
        QTest::newRow("carriage return and line feed") << QByteArray("vorelian\r\n") << true;
        QTest::newRow("capital letters") << QByteArray("VORELIAN\n") << false;
        QTest::newRow("trailing blank") << QByteArray("vorelian \n") << false;
        QTest::newRow("other word") << QByteArray("vorelia\n") << false;
    }

    void headerLines()
    {
        QFETCH(QByteArray, header);
        QFETCH(bool, loads);
        // Each row carries the same valid body, so the header alone decides whether the file
        // loads.
        const QString path = writeFile(QStringLiteral("header"), header + cipher(readData(QStringLiteral("all_kinds.qml"))));
        QScopedPointer<Slide> slide(creator()->loadSlideFile(path));
        QCOMPARE(bool(slide), loads);
        // The refused rows have a null pointer here, which must not be followed.
        if (loads)
            QCOMPARE(slide->elementList().size(), 3);
    }

    // Each row fails for a different reason, from a missing header through an undecipherable body
    // to a properly enciphered document that is refused for its content. The result is null for
    // all of them.
    void unreadableFilesGiveNull_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QString document = readData(QStringLiteral("no_containers.qml"));
        QTest::newRow("plain document without header") << document.toUtf8();
        QTest::newRow("empty file") << QByteArray();
        QTest::newRow("header only") << QByteArray("vorelian\n");
        QTest::newRow("body not ciphered") << QByteArray("vorelian\n") + document.toUtf8();
        // Enciphered properly, but with a key one higher than the one the loader uses.
        QTest::newRow("wrong key") << QByteArray("vorelian\n")
                                          + QeluCryptoUtilities::instance()->simpleCryptString(document, kSlideFileKey + 1).toLatin1();
        // Keeps the header whole and only the first 40 characters of the cipher text.
        QTest::newRow("damaged body") << QByteArray("vorelian\n") + cipher(document).left(40);
        // Header and cipher are in order here; the Loader object put into the root is what gets
        // the document refused.
        QTest::newRow("hostile document") << QByteArray("vorelian\n")
                                                 + cipher(QString(document).replace(QStringLiteral("id: slideMainContainer"),
                                                                                    QStringLiteral("id: slideMainContainer\n\tLoader { source: \"x.qml\" }")));
        // Also correctly enciphered; the document gives a string to an int property.
        QTest::newRow("document the engine rejects") << QByteArray("vorelian\n")
                                                            + cipher(QStringLiteral("import QtQuick 2.9\nRectangle{\n\tproperty int xx: \"a\"\n}\n"));
    }

    void unreadableFilesGiveNull()
    {
        QFETCH(QByteArray, bytes);
        const QString path = writeFile(QStringLiteral("unreadable"), bytes);
        QCOMPARE(creator()->loadSlideFile(path), static_cast<Slide*>(nullptr));
    }

    // A handler hidden behind a line end that the engine knows and the check once did not: the
    // file loader and the reader refuse the document, and the views' gate to an engine never
    // lets it run.
    void hiddenHandlersNeverRun_data()
    {
        QTest::addColumn<QString>("terminator");
        QTest::newRow("carriage return") << QStringLiteral("\r");
        QTest::newRow("line separator") << QString(QChar(0x2028));
        QTest::newRow("paragraph separator") << QString(QChar(0x2029));
    }

    void hiddenHandlersNeverRun()
    {
        QFETCH(QString, terminator);
        // In the first row the root gets: objectName: "a" // c, a carriage return, then the
        // handler. A check that ends comments at line feeds alone would take the handler for part
        // of the comment, while the engine would see a line of its own.
        const QString document = readData(QStringLiteral("no_containers.qml"))
                                     .replace(QStringLiteral("id: slideMainContainer"),
                                              QStringLiteral("id: slideMainContainer\n\tobjectName: \"a\" // c") + terminator
                                                  + QStringLiteral("Component.onCompleted: Qt.application.name = \"pwned\""));
        const QString path = writeFile(QStringLiteral("hidden"), QByteArray("vorelian\n") + cipher(document));
        QScopedPointer<Slide> loaded(creator()->loadSlideFile(path));
        // Takes the document without header and cipher, so this refusal can only come from the
        // check of the document itself.
        QScopedPointer<Slide> read(creator()->slideFromDocument(document, false));
        QVERIFY(!loaded);
        QVERIFY(!read);
    }

    // A small file must not make the loader spend gigabytes: the file, the text it deciphers
    // to, its tokens, lists and strings are bounded, and loading stays within 500 MB.
    void oversizedContentIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        const QString document = readData(QStringLiteral("no_containers.qml"));
        const QString tags = QStringLiteral("property variant tags: [\n\t]");
        // Builds a list of exactly count items without a trailing comma: three times "0" gives
        // [0,0,0]. It depends on the stored document spelling its empty tag list just as the
        // search text does; otherwise nothing would be replaced.
        auto withTags = [&](int count, const QString& item) {
            return QString(document).replace(tags, QStringLiteral("property variant tags: [") + (item + QLatin1Char(',')).repeated(count - 1) + item + QLatin1Char(']'));
        };
        // Pattern for the rows refused by the document check; each fills in the limit it expects,
        // while the line number may be any.
        const QString refused = QStringLiteral("^Refused slide document: it holds %1 \\(line [0-9]+\\), more than any slide needs\\.$");
        // Goes beyond the limit for list items as well, yet the message must name the tokens, so
        // that limit has to strike first.
        QTest::newRow("eight million tags") << QByteArray("vorelian\n") + cipher(withTags(8000000, QStringLiteral("0")))
                                            << refused.arg(QStringLiteral("more than 1000000 tokens"));
        // One item over the limit of 10000. With the commas the list makes about 20000 tokens, far
        // below a million, so only the list limit can be meant.
        QTest::newRow("a tag more than a list holds") << QByteArray("vorelian\n") + cipher(withTags(10001, QStringLiteral("\"t\"")))
                                                      << refused.arg(QStringLiteral("more than 10000 items in one list"));
        QScopedPointer<Slide> long15M(allKinds());
        // Fifteen million characters stay below the 16777216 allowed for deciphered text, so the
        // refusal comes from the string limit. The document is written directly because
        // saveSlideFile() refuses a slide with such a text.
        qobject_cast<TextElement*>(containerAt(long15M.data(), 2)->elementList().first())->setTextSource(QString(15000000, QLatin1Char('y')));
        QTest::newRow("a text of fifteen million characters")
            << QByteArray("vorelian\n") + cipher(creator()->writeSlideDocument(long15M.data()))
            << refused.arg(QStringLiteral("a string of more than 5000 characters"));
        // 24 * 1024 * 1024 is 25165824, so the filler alone reaches the limit and the header and
        // cipher text in front push the file over it.
        QTest::newRow("file") << QByteArray("vorelian\n") + cipher(document) + QByteArray(24 * 1024 * 1024, 'A')
                              << QStringLiteral("^Refused slide file .*: [0-9]+ bytes, more than 25165824\\.$");
        // Spaces compress to almost nothing: a small file that deciphers to more than 16 MB.
        QTest::newRow("deciphered text") << QByteArray("vorelian\n") + cipher(document + QString(16 * 1024 * 1024, ' '))
                                         << QStringLiteral("^Refused cipher text: it claims [0-9]+ bytes of text, more than 16777216\\.$");
    }

    void oversizedContentIsRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const QString path = writeFile(QStringLiteral("oversized"), bytes);
        // Must be set before the call that logs. It also makes the test fail if the message does
        // not come, so the file has to be refused for the expected reason.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(message));
        vorelian_test::MemoryBound bound(500 * 1024 * 1024);
        QCOMPARE(creator()->loadSlideFile(path), static_cast<Slide*>(nullptr));
        // The library takes the tags of its slide files at every start from the same reading.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(message));
        // Each ignoreMessage() covers one message, which is why this second reading needs its own.
        QVERIFY(!TemplateTagReader::readTags(path, nullptr));
    }

    // A slide that its file could not give back is not saved: the previous file stays, and the
    // reason names what is too long.
    void unreadableSlideIsNotSaved()
    {
        QScopedPointer<Slide> slide(allKinds());
        QVERIFY(creator()->saveSlideFile(QStringLiteral("kept"), slide.data()));
        const QByteArray before = readFile(slidePath(QStringLiteral("kept")));
        // One character over the limit of 5000, the only change to a slide that was saved a moment
        // ago.
        qobject_cast<TextElement*>(containerAt(slide.data(), 2)->elementList().first())->setTextSource(QString(5001, QLatin1Char('y')));
        QString error;
        // Two messages are expected from the one save: the refusal by the document check, then the
        // report that the file is not saved.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Refused slide document: it holds a string of more than 5000 characters")));
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("^Cannot save slide file \"kept\": it could not be read again")));
        QVERIFY(!creator()->saveSlideFile(QStringLiteral("kept"), slide.data(), &error));
        QVERIFY2(error.contains(QStringLiteral("a string of more than 5000 characters")), qPrintable(error));
        QCOMPARE(readFile(slidePath(QStringLiteral("kept"))), before);
    }

    void missingFileGivesNull()
    {
        QCOMPARE(creator()->loadSlideFile(slidePath(QStringLiteral("does not exist"))), static_cast<Slide*>(nullptr));
    }

    void overwritesByName()
    {
        QScopedPointer<Slide> first(allKinds());
        QScopedPointer<Slide> second(emptyContainer());
        QVERIFY(creator()->saveSlideFile(QStringLiteral("same"), first.data()));
        QVERIFY(creator()->saveSlideFile(QStringLiteral("same"), second.data()));
        QScopedPointer<Slide> loaded(creator()->loadSlideFile(slidePath(QStringLiteral("same"))));
        QVERIFY(loaded);
        // The two slides differ in tags and background colour, so these values show that the
        // second save replaced the first.
        QCOMPARE(loaded->tags(), QStringList({QStringLiteral("single")}));
        QCOMPARE(loaded->backGroundColor(), QStringLiteral("red"));
    }

    // A name with a separator of either kind is refused, as is an empty one. The backslash row
    // holds on every platform, even where a file name could contain one.
    void namesStayInTheSlideFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent folder") << QStringLiteral("../escaped");
        QTest::newRow("subfolder") << QStringLiteral("sub/name");
        QTest::newRow("backslash") << QStringLiteral("..\\escaped");
        QTest::newRow("empty") << QString();
    }

    void namesStayInTheSlideFolder()
    {
        QFETCH(QString, name);
        QScopedPointer<Slide> slide(noContainers());
        QVERIFY(!creator()->saveSlideFile(name, slide.data()));
        QVERIFY(!QFile::exists(slidePath(QStringLiteral("../escaped"))));
    }

    void saveIntoMissingFolderFails()
    {
        const QString folder = session()->context().slideTemplatesFolder();
        session()->setSlideTemplatesFolder(folder + QStringLiteral("/missing/deeper"));
        QScopedPointer<Slide> slide(noContainers());
        const bool saved = creator()->saveSlideFile(QStringLiteral("nowhere"), slide.data());
        // Put back before the check, since a failing QVERIFY leaves the function at once and later
        // tests would then save into the missing folder.
        session()->setSlideTemplatesFolder(folder);
        QVERIFY(!saved);
    }

    void readsTheDocumentOfAFile()
    {
        QString document;
        // "text" is no slide document, yet reading succeeds: this function takes off the header
        // and deciphers, but does not check the slide format. The header rules are the same as for
        // loading, as the capital letter below shows.
        const QString path = writeFile(QStringLiteral("document"), QByteArray("vorelian\r\n") + cipher(QStringLiteral("text")));
        QVERIFY(SlideCreator::readSlideFileDocument(path, &document));
        QCOMPARE(document, QStringLiteral("text"));
        const QString other = writeFile(QStringLiteral("other"), QByteArray("Vorelian\n") + cipher(QStringLiteral("text")));
        QVERIFY(!SlideCreator::readSlideFileDocument(other, &document));
    }
};

VORELIAN_TEST_MAIN(TestSlideFile)
#include "tst_slidefile.moc"
