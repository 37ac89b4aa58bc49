/*
 * Runs pdftotext and walks its markup in document order, which is how each word gets the number of
 * the page it stands on.
 */
#include "tests/ui/print/PdfWordBoxes.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTextDocumentFragment>

QList<PdfWordBox> PdfWords(const QString& path) {
    QProcess process;
    process.start(QStringLiteral("pdftotext"),
                  {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0) return {};
    const QString html = QString::fromUtf8(process.readAllStandardOutput());

    static const QRegularExpression element(QStringLiteral(
        R"re(<page |<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re"));
    QList<PdfWordBox> words;
    int page = 0;
    for (auto it = element.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // A page tag carries no word; it raises the counter for the words that follow, so those
        // after the second tag get page 2.
        if (match.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        PdfWordBox word;
        word.page = page;
        // The words arrive escaped for HTML: "A&amp;B" becomes "A&B" here.
        word.text = QTextDocumentFragment::fromHtml(match.captured(5)).toPlainText();
        word.box = QRectF(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                          QPointF(match.captured(3).toDouble(), match.captured(4).toDouble()));
        words.append(word);
    }
    return words;
}
