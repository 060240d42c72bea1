// Writes a plain-text file as a PDF with Qt's own PDF writer. The build runs it to hand out
// the licence as UserLicense.pdf beside the program, where the about box opens it.
//
//   vorelian_licensepdf <text file> <pdf file>

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstdio>

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: vorelian_licensepdf <text file> <pdf file>\n");
        return 2;
    }
    QFile input(arguments.at(1));
    if (!input.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(arguments.at(1)));
        return 1;
    }
    const QString text = QString::fromUtf8(input.readAll());

    QPdfWriter writer(arguments.at(2));
    writer.setTitle(QStringLiteral("Vorelian User License"));
    writer.setCreator(QStringLiteral("Vorelian"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(20, 18, 20, 18), QPageLayout::Millimeter));

    // The licence text is laid out in fixed columns: a fixed-pitch font keeps its lines.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(8.5);
    QTextDocument document;
    document.setDefaultFont(font);
    document.setPlainText(text);
    document.print(&writer);

    QFile output(arguments.at(2));
    if (!output.exists() || output.size() == 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(arguments.at(2)));
        return 1;
    }
    return 0;
}
