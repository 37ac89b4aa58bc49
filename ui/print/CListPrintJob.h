#pragma once
// CListPrintJob: prints a list as a ruled table: the title, the page-head lines, a framed grid
// with the column headings and as many rows as fit, and the page-foot lines, on every page. In
// page head and page foot "%0" stands for the page number and "%1" for the number of pages.
// The columns share the space between the margins in proportion to their widths on screen.
//
//   CListPrintJob job;
//   job.m_settings.printId = printId;
//   job.m_settings.texts[ListPrintInfo::kTitle] = defaultTitle;  // a stored title replaces it
//   job.SetList(&source);
//   job.SetDatabase(&settingsDatabase);
//   job.OnFilePrint(platform::print::ID_FILE_PRINT);
//
// Messages (stop icon): "纸张长度太小！" when no body row fits, "未安装打印机！", and the warning
// "边纸边距太小！" with the sides (左, 上, 右, 下) whose margin lies inside the printer's
// unprintable border in front. A body row height of 0 ("正文行高不能为0！") and columns of no
// total width ("列表栏目的总宽度为0，无法打印！") are refused, since the layout divides by them.

#include <QList>
#include <QStringList>

#include "core/text/TextArray.h"
#include "ui/print/CPrintJob.h"
#include "ui/print/ListPrintInfo.h"

class ListPrintSource;

class CListPrintJob : public CPrintJob {
public:
    CListPrintJob();
    ~CListPrintJob() override;

    void SetList(const ListPrintSource* list) { m_list = list; }
    void SetDatabase(platform::db::Database* database) { m_database = database; }

    bool OnPreparePrinting(platform::print::PrintInfo& info) override;
    void OnBeginPrinting(platform::print::PrinterDC& dc, platform::print::PrintInfo& info) override;
    void OnPrint(platform::print::PrinterDC& dc, platform::print::PrintInfo& info) override;

    // Loads the settings and reads the columns and the page-head and page-foot lines.
    bool PrepareLayout();
    // Body rows on one page of the settings as they are (tenths of a millimetre before
    // OnBeginPrinting, printer pixels after); 0 when none fits.
    int RowsPerPage() const;
    const QStringList& PageHeadLines() const { return m_headLines; }
    const QStringList& PageFootLines() const { return m_footLines; }
    const QList<int>& ColumnWidths() const { return m_columnWidths; }

    // "%0" becomes the page, "%1" the page count; a "%" before any other character is dropped
    // and scanning goes on at that character; a "%" at the end is dropped.
    static QString ExpandPageNumbers(const QString& line, int page, int pageCount);
    // The lines of a text separated by carriage return and line feed; an empty text gives one
    // empty line, a text ending in a line break an empty last line.
    static QStringList SplitAtLineBreaks(const QString& text);

    ListPrintInfo m_settings;

private:
    void DrawTable(QPainter& painter, int top, int rows, int pen);
    void DrawRows(QPainter& painter, int top, int rows, int pen, int page);
    void DrawLines(QPainter& painter, const QStringList& lines, int part, int top, int page,
                   int pageCount);

    QList<int> m_columnWidths;
    QList<int> m_columnAlignments;
    CTextArray m_headings;
    QStringList m_headLines;
    QStringList m_footLines;
    const ListPrintSource* m_list = nullptr;
    platform::db::Database* m_database = nullptr;
};
