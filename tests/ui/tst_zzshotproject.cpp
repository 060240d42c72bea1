// Temporary: builds a home with media, library slides and a project for screenshots.
#include "backgroundtask.h"
#include "model/containerelement.h"
#include "model/generictaggableobject.h"
#include "model/slide.h"
#include "model/templateslide.h"
#include "testmain.h"
#include <QImage>
#include <QPainter>
#include <QProcess>

// One slot drives the controller through a chain in which each stage feeds the next: pictures go
// into the archive, the archive into template slides, and those slides onto the timeline. A failed
// QVERIFY or QCOMPARE returns from the slot, so later stages never start on half-built data.
class Shot : public QObject
{
    Q_OBJECT
private slots:
    void make()
    {
        ApplicationCore* core = ApplicationCore::instance();
        QVERIFY(core->waitForInitialisation());
        const QString out = qEnvironmentVariable("SHOT_OUT");
        QVERIFY(!out.isEmpty());
        QList<QUrl> urls;
        const QList<QColor> colors{QColor("#d04040"), QColor("#4070d0"), QColor("#40a050")};
        for (int i = 0; i < 3; ++i) {
            QImage img(640, 480, QImage::Format_RGB32);
            img.fill(colors[i]);
            QPainter p(&img);
            p.setPen(QPen(Qt::white, 12));
            // The first ring is centred, as (640 - 300) / 2 = 170 and (480 - 300) / 2 = 90. Each
            // later picture moves it 20 pixels right, so x is 170, 190 and 210.
            p.drawEllipse(170 + i * 20, 90, 300, 300);
            p.setFont(QFont("sans", 60, QFont::Bold));
            p.drawText(img.rect(), Qt::AlignCenter, QString("S%1").arg(i + 1));
            p.end();
            const QString path = out + QString("/pic%1.png").arg(i + 1);
            img.save(path);
            urls << QUrl::fromLocalFile(path);
        }
        core->importImages(urls);
        // Exactly three, so the archive must be empty beforehand. This also guards the at(i) calls
        // below.
        QCOMPARE(core->archiveImages().size(), 3);
        // This one slide is reused for all four templates, so each round sets its flags and TR
        // count again.
        auto* temp = qobject_cast<Slide*>(core->tempSlide());
        const QStringList names{"faces", "houses", "tools"};
        for (int i = 0; i < 3; ++i) {
            core->editTemplateSlide();
            temp->setTemplateSlide(true);
            temp->setStimulus(true);
            temp->setTrCount(2);
            // Entry i is paired with names[i] here and with pic(i+1).png in the thumbnail, so the
            // two match only while the archive keeps the import order.
            auto* item = qobject_cast<GenericTaggableObject*>(core->archiveImages().at(i));
            auto* c = qobject_cast<ContainerElement*>(temp->addImage(item->sourcePath(), item->name(), item->originalFileName(), item->md5(), 200, 100));
            c->setWidth(900); c->setHeight(560);
            QVERIFY(vorelian_test::runTask(core, [&] { core->acceptTempSlide(names[i]); }));
        }
        core->editTemplateSlide();
        temp->setTemplateSlide(true);
        temp->setStimulus(false);
        temp->setTrCount(3);
        QVERIFY(vorelian_test::runTask(core, [&] { core->acceptTempSlide("rest"); }));
        // Library thumbnails, as the editor would grab them.
        for (QObject* o : core->templateSlides()) {
            auto* e = qobject_cast<TemplateSlide*>(o);
            QImage t(300, 169, QImage::Format_RGB32);
            t.fill(Qt::black);
            // "rest" is not among the names, so indexOf gives -1 and the thumbnail becomes a white
            // cross centred on (150, 84).
            const int i = names.indexOf(e->name());
            QPainter p(&t);
            if (i >= 0) {
                // The target rectangle stretches the 4:3 picture to about 16:9.
                p.drawImage(QRect(0, 0, 300, 169), QImage(out + QString("/pic%1.png").arg(i + 1)));
            } else {
                p.setPen(QPen(Qt::white, 6));
                p.drawLine(130, 84, 170, 84);
                p.drawLine(150, 64, 150, 104);
            }
            p.end();
            t.save(core->slideTemplatesThumbnailsPath() + "/" + e->name() + ".jpg", "JPG");
        }
        // Reloaded after the thumbnails are written, and before path() searches the list.
        QVERIFY(vorelian_test::runTask(core, [&] { core->asyncLoadTemplateSlides(); }));
        auto path = [&](const QString& n) {
            for (QObject* o : core->templateSlides())
                if (auto* e = qobject_cast<TemplateSlide*>(o); e->name() == n) return e->sourcePath();
            return QString();
        };
        core->newProject();
        core->setCurrentProjectTRDuration(2000);
        // Five rests of 3 TRs and seven stimuli of 2 make 15 + 14 = 29 TRs.
        const QStringList order{"rest", "faces", "houses", "rest", "tools", "faces", "rest", "houses", "tools", "rest", "faces", "rest"};
        for (const QString& n : order)
            core->addSlideToTimeLine(path(n));
        core->saveProject(out + "/study.kpx");
        QVERIFY(core->projectSaved());
        // Copied last, so that the copy holds what the steps above stored there. If out/data
        // already exists, cp -r puts the copy inside it.
        QProcess::execute("cp", {"-r", qEnvironmentVariable("XDG_DATA_HOME"), out + "/data"});
    }
};
VORELIAN_TEST_MAIN(Shot)
#include "tst_zzshotproject.moc"
