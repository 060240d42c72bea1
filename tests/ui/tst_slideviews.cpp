// What the preview and the run window show of a slide read from a file is what the reader read
// into it: each run copy's item tree is held against the copy while the run's clock moves
// through the slide, for every document the reader is tried on and for documents that carry
// script, overrides and items of their own.
#include "app/applicationcore.h"
#include "app/qmlregistration.h"
#include "app/slideviews.h"
#include "crypto/qelucryptoutilities.h"
#include "crypto/slidefilekey.h"
#include "model/slide.h"
#include "project/timeline.h"
#include "run/runcontrol.h"
#include "run/runtimeengine.h"
#include "slides/slidecorpus.h"
#include "slides/slideitemtree.h"
#include "util/preferences.h"
#include "testmain.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScopedPointer>

using namespace slidefixtures;

namespace {

// The times at which a slide's containers and elements switch, and the times between them.
QList<qint64> switchingTimes(const Slide* slide)
{
    QList<qint64> times = {0};
    for (const GenericElement* top : slide->elementList()) {
        const auto* box = qobject_cast<const ContainerElement*>(top);
        if (!box)
            continue;
        qint64 at = box->startPresentationTime();
        for (qint64 t : {at - 1, at, at + 1, at + qint64(box->duration()), at + qint64(box->duration()) + 1})
            times.append(t);
        for (const GenericElement* element : box->elementList()) {
            at = element->startPresentationTime();
            for (qint64 t : {at, at + 1, at + qint64(element->duration()) + 1})
                times.append(t);
        }
    }
    std::sort(times.begin(), times.end());
    times.erase(std::unique(times.begin(), times.end()), times.end());
    while (!times.isEmpty() && times.first() < 0)
        times.removeFirst();
    return times;
}

} // namespace

class TestSlideViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void whatRunsIsWhatWasRead();
    void documentsCarryingTheirOwnCodeShowOnlyTheSlide_data();
    void documentsCarryingTheirOwnCodeShowOnlyTheSlide();

private:
    // The run copies of the documents that the reader takes, each read from a slide file and
    // put on the timeline as a user does; names receives the names of those taken.
    QList<Slide*> runCopiesOf(const QVector<CorpusDocument>& documents, QStringList* names);
    // The copy shown as the views show it, held against the copy at every time it switches;
    // what differs, or empty.
    QString showAndCompare(Slide* copy);
    // Stops a run and waits until the engine and the controller know.
    bool stopRun();

    ApplicationCore* m_core = nullptr;
    QQmlEngine m_engine;
    QScopedPointer<QQuickItem> m_viewport;
    QString m_applicationName;
};

void TestSlideViews::initTestCase()
{
    registerQmlTypes();
    m_core = ApplicationCore::instance();
    QVERIFY(m_core->waitForInitialisation());
    m_core->timeline()->editCurrentProjectTRDuration(20);
    m_applicationName = QCoreApplication::applicationName();
    // The engine as start-up makes it, and a viewport half the presentation screen.
    m_engine.setOutputWarningsToStandardError(false);
    m_engine.rootContext()->setContextProperty(QStringLiteral("appCore"), m_core);
    QQmlComponent viewport(&m_engine);
    viewport.setData("import QtQuick 2.9\nItem { width: 960; height: 540 }", QUrl());
    m_viewport.reset(qobject_cast<QQuickItem*>(viewport.create()));
    QVERIFY(m_viewport);
}

bool TestSlideViews::stopRun()
{
    m_core->run()->stopAdministration();
    return QTest::qWaitFor([this] { return !m_core->run()->engine()->isRunning() && !m_core->run()->running(); }, 10000);
}

void TestSlideViews::cleanup()
{
    QVERIFY(stopRun());
    while (!m_core->timeline()->slides().isEmpty())
        m_core->timeline()->removeSlide(0);
    QCoreApplication::setApplicationName(m_applicationName);
}

QList<Slide*> TestSlideViews::runCopiesOf(const QVector<CorpusDocument>& documents, QStringList* names)
{
    const QString path = m_core->preferences()->slideTemplatesPath() + QStringLiteral("/viewed.vql");
    for (const CorpusDocument& entry : documents) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return {};
        file.write("vorelian\n" + QeluCryptoUtilities::instance()->simpleCryptString(entry.document, kSlideFileKey).toLatin1());
        file.close();
        const int before = m_core->timeline()->slides().size();
        m_core->timeline()->addSlideToTimeLine(path);
        if (m_core->timeline()->slides().size() > before)
            names->append(entry.name);
    }
    m_core->run()->startAdministration(true);
    if (!QTest::qWaitFor([this] { return m_core->run()->running(); }, 10000) || !stopRun())
        return {};
    QList<Slide*> copies;
    for (const QVariant& v : m_core->runtimeSlides())
        copies.append(qobject_cast<Slide*>(v.value<QObject*>()));
    return copies;
}

QString TestSlideViews::showAndCompare(Slide* copy)
{
    QScopedPointer<QObject> item(m_core->views()->instantiateRuntimeSlide(copy, m_viewport.data()));
    auto* root = qobject_cast<QQuickItem*>(item.data());
    if (!root)
        return QStringLiteral("not shown");
    copy->setVisible(true);
    const QString images = m_core->imagesArchivePath();
    for (qint64 t : switchingTimes(copy)) {
        copy->updateRuntime(t, t);
        const QString problems = slideitemtree::compare(root, copy, m_core->preferences()->secondScreenGeoemtry(), images);
        if (!problems.isEmpty())
            return QStringLiteral("at %1 ms: %2").arg(t).arg(problems);
    }
    copy->setVisible(false);
    return slideitemtree::compare(root, copy, m_core->preferences()->secondScreenGeoemtry(), images);
}

void TestSlideViews::whatRunsIsWhatWasRead()
{
    QStringList names;
    const QVector<CorpusDocument> corpus = readerCorpus(m_core->slideCreator());
    const QList<Slide*> copies = runCopiesOf(corpus, &names);
    // The corpus holds only documents the reader takes.
    QCOMPARE(names.size(), corpus.size());
    QCOMPARE(copies.size(), names.size());
    for (int i = 0; i < copies.size(); ++i) {
        const QString problems = showAndCompare(copies.at(i));
        QVERIFY2(problems.isEmpty(), qPrintable(names.at(i) + QStringLiteral(": ") + problems));
    }
}

void TestSlideViews::documentsCarryingTheirOwnCodeShowOnlyTheSlide_data()
{
    QTest::addColumn<QString>("document");
    // Written for the presentation screen at hand, so that only what each row adds differs.
    const QRect screen = m_core->preferences()->secondScreenGeoemtry();
    const QString base = readData(QStringLiteral("all_kinds.qml"))
                             .replace(QStringLiteral("xRatio: 1920 "), QStringLiteral("xRatio: %1 ").arg(screen.width()))
                             .replace(QStringLiteral("yRatio: 1080 "), QStringLiteral("yRatio: %1 ").arg(screen.height()));
    const QString root = QStringLiteral("id: slideMainContainer");
    const QString box = QStringLiteral("id: template_containerElement_101");
    const QString image = QStringLiteral("id: template_imageElement_12");
    const QString rootHandler = QStringLiteral("\tonVisibleChanged:{\n");
    const QString imageHandler = QStringLiteral("\t\t\tonVisibleChanged:{\n");
    const int imageBlock = base.indexOf(image);
    auto inImageHandler = [&](const QString& line) {
        QString document = base;
        return document.insert(document.indexOf(imageHandler, imageBlock) + imageHandler.size(), line);
    };

    // A regular expression literal reads to the check as a division and a string or a comment,
    // and to a QML engine as a literal followed by code.
    QTest::newRow("regex with slashes in a member")
        << withLine(base, root, QStringLiteral("\tproperty var playAudio: 1 + /[//]/.source.length; "
                                               "Component.onCompleted: Qt.application.name = 'pwned' + [\n\t]"));
    QTest::newRow("regex with quotes in the slide's handler")
        << QString(base).insert(base.indexOf(rootHandler) + rootHandler.size(),
                                QStringLiteral("\t\t/\"/; Qt.application.name = 'pwned'; /\"/\n"));
    QTest::newRow("regex with slashes in an element's handler")
        << inImageHandler(QStringLiteral("\t\t\t/[//]/; Qt.application.name = 'pwned' + [\n\t\t\t]\n"));
    QTest::newRow("regex with quotes in an element's handler")
        << inImageHandler(QStringLiteral("\t\t\t/\"/; Qt.application.name = 'pwned'; /\"/\n"));

    // Bindings of the document's own instead of those to the slide.
    QTest::newRow("container placed by the document")
        << QString(base).replace(base.indexOf(QStringLiteral("x: (xx/xRatio)"), base.indexOf(box)),
                                 QStringLiteral("x: (xx/xRatio)*slideMainContainer.width").size(), QStringLiteral("x: 5"));
    QTest::newRow("image always visible")
        << QString(base).replace(base.indexOf(QStringLiteral("visible: element.visible"), imageBlock),
                                 QStringLiteral("visible: element.visible").size(), QStringLiteral("visible: true"));
    QTest::newRow("text of the document's own")
        << QString(base).replace(QStringLiteral("text: parent.textSource"), QStringLiteral("text: \"other\""));
    QTest::newRow("an extra text on the slide")
        << withLine(base, root, QStringLiteral("\tText { text: \"unread\" }"));
    QTest::newRow("a picture inside an element")
        << withLine(base, image, QStringLiteral("\t\t\tImage { anchors.fill: parent; source: \"qrc:/images/red_cross.png\" }"));

    // Read, but more than a QML engine would create.
    QTest::newRow("a value the engine does not compile")
        << QString(base).replace(QStringLiteral("color: slideGradientTo }"), QStringLiteral("color: slideGradientTo : }"));
}

void TestSlideViews::documentsCarryingTheirOwnCodeShowOnlyTheSlide()
{
    QFETCH(QString, document);
    QStringList names;
    const QList<Slide*> copies = runCopiesOf({{QStringLiteral("hostile"), document, false}}, &names);
    QCOMPARE(names.size(), 1);
    QCOMPARE(copies.size(), 1);
    const QString problems = showAndCompare(copies.first());
    QCOMPARE(QCoreApplication::applicationName(), m_applicationName);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

VORELIAN_TEST_MAIN(TestSlideViews)
#include "tst_slideviews.moc"
