#pragma once
// Printing as a person does it from a print preview: the preview's own print button, then the
// print dialog it opens, answered with a PDF file typed into its file name and its print button.
//
//   WithModalDialog([&] { ChooseMenuItem(main, {"文件(&F)", "打印预览(&V)"}); },
//                   [&](QWidget* preview) { pages = PrintFromPreview(preview, pdf); });

#include <QString>

class QWidget;

// Answers a print dialog: the PDF file typed into its file name, then its print button. Fails the
// test (and closes the dialog) when it has no file name to print to.
void AnswerPrintDialog(QWidget* dialog, const QString& pdfPath);

// In an open print preview dialog: presses its print button and answers the print dialog with the
// PDF file. The number of pages the preview showed; -1 (with a test failure, the preview closed)
// when the window is no preview with a print button.
int PrintFromPreview(QWidget* preview, const QString& pdfPath);
