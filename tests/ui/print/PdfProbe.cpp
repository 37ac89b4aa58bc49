/*
 * Runs the poppler command-line tools as child processes and turns what they print into values a
 * test can compare. The readers share one helper that answers failure with an empty string, so a
 * missing tool or an unreadable file shows up as an empty result and not as an error. Rendering
 * ignores that output and checks instead for the picture the tool should have written.
 */
#include "tests/ui/print/PdfProbe.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "tests/support/Screenshots.h"

namespace {

// A tool that cannot start, runs longer than 60 seconds or exits with a code other than 0 gives an
// empty string, the same as one that prints nothing.
QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

}  // namespace

PdfInfo ReadPdfInfo(const QString& path) {
    PdfInfo info;
    const QString output = Run(QStringLiteral("pdfinfo"), {path});
    for (const QString& line : output.split(QLatin1Char('\n'))) {
        // Only the first colon splits the line, so "Title: Part 1: Sales" keeps "Part 1: Sales" as
        // its title.
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0) continue;
        const QString key = line.left(colon);
        const QString value = line.mid(colon + 1).trimmed();
        if (key == QLatin1String("Pages")) info.pages = value.toInt();
        if (key == QLatin1String("Title")) info.title = value;
        if (key == QLatin1String("Page size")) {
            const QRegularExpressionMatch size =
                QRegularExpression(QStringLiteral("([0-9.]+) x ([0-9.]+)")).match(value);
            if (size.hasMatch())
                info.pageSize = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
        }
    }
    return info;
}

QStringList PdfPageTexts(const QString& path) {
    QStringList pages =
        Run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
            .split(QLatin1Char('\f'));
    // pdftotext ends the last page with a form feed too.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

QString PdfRadicals(const QString& path) {
    QString radicals;
    for (const QString& page : PdfPageTexts(path))
        for (QChar c : page)
            if (c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF && !radicals.contains(c))
                radicals += c;
    return radicals;
}

QStringList PdfFonts(const QString& path) {
    QStringList lines = Run(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n'));
    // The first two lines are the table's heading and its rule. The filter drops blank lines, such
    // as the one left after the last line break.
    return lines.mid(2).filter(QRegularExpression(QStringLiteral("\\S")));
}

QString RenderPdfPage(const QString& path, int page, const QString& name) {
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    Run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"),
         QString::number(page), QStringLiteral("-l"), QString::number(page),
         QStringLiteral("-singlefile"), path, prefix});
    // With -singlefile the tool writes page.png without a page number in the name. It has to be
    // loaded here, before the temporary folder is removed at the end of the scope.
    const QImage image(prefix + QStringLiteral(".png"));
    if (image.isNull()) return {};
    // The page shown in a label goes where every other screenshot goes.
    QLabel label;
    label.setPixmap(QPixmap::fromImage(image));
    label.resize(image.size());
    return SaveScreenshot(&label, name);
}
