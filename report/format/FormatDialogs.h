#pragma once
// The dialogs of the report view's format commands. Each is built by its command with the values
// of the selection, run modally, checks its own input and hands its values back; none touches
// the report. Rows are shown one-based, columns as letters (A, B, ... AA), sizes in millimetres
// with one decimal while held in 0.1 mm. "保持原状" (keep) leaves that part of every selected
// cell as it is. A spin step that would leave its range beeps and changes nothing.
//
//   CRowColumnDlg dialog(1, view);                       // 825, insert mode
//   dialog.m_rowNum = rows; dialog.m_colNum = columns;
//   dialog.m_curRow = row; dialog.m_curCol = column;
//   if (dialog.DoModal() == IDOK) ... dialog.m_startRow, m_startCol, m_rowCount, m_colCount

#include <QList>
#include <array>
#include <cstdint>

#include "ui/dialogs/CQvDlg.h"

class QButtonGroup;
class QLabel;
class QLineEdit;
class QCheckBox;
class QRadioButton;
class QPushButton;
class CMaskedEdit;

// Dialog 825 "行、栏操作": where and how many rows and columns to insert (mode 1) or delete (0).
class CRowColumnDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 825;
    enum ControlId {
        kStartRow = 1001,
        kStartColumn = 1002,
        kRowCount = 1003,
        kColumnCount = 1004,
        kRowLabel = 1005,
        kColumnLabel = 1006,
        kStartRowSpin = 1011,
        kStartColumnSpin = 1012,
        kRowCountSpin = 1013,
        kColumnCountSpin = 1014,
    };

    CRowColumnDlg(int mode, QWidget* parent = nullptr);

    int m_mode;
    int m_rowNum = 0;
    int m_colNum = 0;
    int m_curRow = 0;
    int m_curCol = 0;
    // The result: zero-based start, counts.
    int m_startRow = 0;
    int m_startCol = 0;
    int m_rowCount = 0;
    int m_colCount = 0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;

private:
    void Step(int id, int delta);
    CMaskedEdit* m_column;
};

// Dialog 826 "对齐格式": a horizontal and a vertical alignment, each possibly left unchanged.
class CCellAlignDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 826;
    // Horizontal value h has button kHorizontal + h, vertical v kVertical + v (v 3 unused).
    static constexpr int kHorizontal = 1101;
    static constexpr int kVertical = 1111;

    explicit CCellAlignDlg(QWidget* parent = nullptr);

    int m_horizontal = 0;
    int m_vertical = 0;
    int m_setHorizontal = 0;
    int m_setVertical = 0;
    int m_severalRects = 0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;

private:
    QButtonGroup* m_hGroup;
    QButtonGroup* m_vGroup;
};

// Dialog 829 "行高列宽设置": one height for a block of rows, one width for a block of columns.
class CRowColumnSizeDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 829;
    enum ControlId {
        kStartRow = 1201,
        kEndRow = 1202,
        kStartColumn = 1203,
        kEndColumn = 1204,
        kHeight = 1205,
        kWidth = 1206,
        kKeepHeights = 1207,
        kKeepWidths = 1208,
        kRowCountLabel = 1209,
        kColumnCountLabel = 1210,
        kTotalHeightLabel = 1211,
        kTotalWidthLabel = 1212,
        kSpinBase = 1220,  // + the field's id − 1200
    };

    explicit CRowColumnSizeDlg(QWidget* parent = nullptr);

    // In: the block, its first row's height and first column's width (0.1 mm), whether all its
    // rows and columns agree; out: the same with the set flags.
    int m_startRow = 0;
    int m_endRow = 0;
    int m_startCol = 0;
    int m_endCol = 0;
    int m_height = 0;
    int m_width = 0;
    int m_sameHeight = 1;
    int m_sameWidth = 1;
    int m_setHeights = 0;
    int m_setWidths = 0;
    QList<int32_t> m_rowHeights;
    QList<int32_t> m_colWidths;
    int m_rowNum = 0;
    int m_colNum = 0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;

private:
    void ShowRows(bool keep);
    void ShowColumns(bool keep);
    void Step(int id, int delta);
    QCheckBox* m_keepHeights;
    QCheckBox* m_keepWidths;
    double m_readHeight = 0;
    double m_readWidth = 0;
};

// Dialog 833 "Qelmar软件" (单 元 数 据 格 式): number or text, and the decimals of a number.
class CCellNumberFormatDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 833;
    enum ControlId {
        kNumber = 1301,
        kText = 1302,
        kKeep = 1303,
        kMinimum = 1304,
        kMaximum = 1305,
        kMinimumSpin = 1306,
        kMaximumSpin = 1307,
        kPreview = 1308,
    };

    CCellNumberFormatDlg(int minimum, int maximum, int same, QWidget* parent = nullptr);

    // The pair to give the cells: (-1, 0) for text.
    void GetFormat(int& minimum, int& maximum) const;
    // Keep was checked at OK: no cell's format is to change.
    bool IsKeep() const { return m_keep; }
    // The preview's lines for a number with these decimals.
    static QStringList PreviewLines(int minimum, int maximum);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;

private:
    void Step(bool maximumField, int delta);
    void Refresh();
    int m_minimum;
    int m_maximum;
    bool m_text;
    bool m_keep;
    int m_resultMinimum = 0;
    int m_resultMaximum = 0;
};

// Dialog 828 "表线设置": the line kind and colour of the four outer edges and the inner grid
// lines, and the background colour, each possibly kept.
class CTableLineDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 828;
    // Parts as the buttons list them: top, bottom, left, right, grid.
    enum Part { kTop = 0, kBottom = 1, kLeft = 2, kRight = 3, kGrid = 4, kPartCount = 5 };
    static constexpr int kPartButton = 1401;  // + part
    static constexpr int kKindButton = 1411;  // + kind 0 to 3, + 4 keep
    static constexpr int kColourButton = 1420;
    static constexpr int kBackgroundButton = 1421;
    static constexpr int kColourSwatch = 1422;
    static constexpr int kBackgroundSwatch = 1423;
    static constexpr int kPreview = 1424;
    static constexpr int kKeep = 4;

    // Edges in the order left, top, right, bottom.
    CTableLineDlg(const std::array<int, 4>& styles, const std::array<int, 4>& styleFlags,
                  const std::array<int, 4>& colours, const std::array<int, 4>& colourFlags,
                  int gridStyle, int gridStyleFlag, int gridColour, int gridColourFlag,
                  int background, int backgroundFlag, QWidget* parent = nullptr);
    void GetResult(std::array<int, 4>& styles, std::array<int, 4>& styleFlags,
                   std::array<int, 4>& colours, std::array<int, 4>& colourFlags, int& gridStyle,
                   int& gridStyleFlag, int& gridColour, int& gridColourFlag, int& background,
                   int& backgroundFlag) const;

    // What the colour popup answers: a colour, keep (-1) or nothing chosen (-2). Tests replace it.
    virtual int ChooseColour(int initial, QWidget* below);
    // Draws the preview into the rectangle.
    void DrawPreview(QPainter& painter, const QRect& rect) const;

protected:
    bool OnInitDialog() override;

private:
    void ChoosePart(int part);
    void Refresh();
    // Kinds: 0 to 3, or kKeep; colours: RGB or -1 keep. Indexed by Part.
    std::array<int, kPartCount> m_kind{};
    std::array<int, kPartCount> m_colour{};
    int m_background = -1;
    int m_part = kTop;
    QButtonGroup* m_kinds;
    QWidget* m_preview;
};
