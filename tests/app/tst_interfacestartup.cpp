/*
 * Checks that a sound handled by the library's worker leads to no thread warnings when a media
 * player is then used on the GUI thread. The interface is prepared and the core initialised first;
 * the test then imports a generated WAV file, saves a slide that uses it, and records messages
 * only while a player lives.
 */
#include "app/applicationcore.h"
#include "app/interfacestartup.h"
#include "library/mediaarchive.h"
#include "library/slidelibrary.h"
#include "model/generictaggableobject.h"
#include "model/slide.h"
#include "backgroundtask.h"
#include "soundfixture.h"
#include "testmain.h"

#include <QMediaPlayer>

namespace {

QStringList g_threadWarnings;

// Drops every other message, as nothing is passed on to the previous handler.
void collectThreadWarnings(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (message.contains(QLatin1String("different thread")))
        g_threadWarnings.append(message);
}

} // namespace

// What start-up prepares on the GUI thread before the controller's workers run.
class TestInterfaceStartup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void soundReadOnWorkerLeavesGuiPlayersQuiet();
};

void TestInterfaceStartup::initTestCase()
{
    prepareInterface();
    QVERIFY(ApplicationCore::instance()->waitForInitialisation());
}

void TestInterfaceStartup::soundReadOnWorkerLeavesGuiPlayersQuiet()
{
    // A library slide with a sound, read back by the library's worker.
    ApplicationCore* core = ApplicationCore::instance();
    QTemporaryDir files;
    QFile sound(files.filePath(QStringLiteral("tone.wav")));
    QVERIFY(sound.open(QIODevice::WriteOnly));
    sound.write(vorelian_test::wavFile());
    // Closing flushes the buffered bytes, so the import finds the complete file.
    sound.close();
    core->sounds()->importMedia({QUrl::fromLocalFile(sound.fileName())});
    QCOMPARE(core->sounds()->shownItems().size(), 1);
    auto* item = qobject_cast<GenericTaggableObject*>(core->sounds()->shownItems().first());
    auto* temp = core->library()->tempSlide();
    temp->addAudio(item->sourcePath(), item->name(), item->originalFileName(), item->md5(), 10, 10);
    // runTask returns true only after the loading state has risen and fallen, so the slide count
    // below is read after the job.
    QVERIFY(vorelian_test::runTask(core, [&] { core->library()->acceptTempSlide(QStringLiteral("tone")); }));
    QCOMPARE(core->library()->templateSlides().size(), 1);

    // The players of the run and preview views are made on the GUI thread.
    g_threadWarnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectThreadWarnings);
    {
        // The inner scope destroys the player while the handler is still installed, so warnings
        // from its destruction count too.
        QMediaPlayer player;
        player.setMedia(QUrl::fromLocalFile(sound.fileName()));
    }
    // Restored before the check, because a failing QVERIFY2 returns at once and would leave the
    // handler in place.
    qInstallMessageHandler(previous);
    QVERIFY2(g_threadWarnings.isEmpty(), qPrintable(g_threadWarnings.join('\n')));
}

VORELIAN_TEST_MAIN(TestInterfaceStartup)
#include "tst_interfacestartup.moc"
