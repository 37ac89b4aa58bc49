#pragma once
// CVoduChildFrm: the window of one open report. Inside it stand the report toolbar, the format
// toolbar (font face, size and zoom combos, bold, italic, underline, the alignments and the
// three border presets), the splitter of up to 2 × 2 report panes (CVoduSplitter) and a status
// bar of five panes, the last two showing "大写" and "数字". While a report window is open the
// main window's own bars are hidden, so these are the only bars the user sees.
//
// The View menu's "对话栏(&D)" (43306) hides and shows the format toolbar, "工具栏(&T)" (59392)
// and "状态栏(&S)" (59393) the report toolbar and the status bar, each with its check mark. F6
// and Shift+F6 (57680, 57681) move to the next and previous pane. The recent-file items of the
// File menu (57616 to 57619) open their report files. Every other button and key
// goes along the command route: the active pane, the document, this frame, the main window.
//
// The format toolbar's combos start empty; the first pane's initial update fills them
// (CVoduView::FillFormatBar) and panes made later by splitting only select the zoom.

#include <QToolBar>

#include "ui/frames/CQvChildFrm.h"

class QComboBox;
class QLabel;
class QMainWindow;
class QStatusBar;
class CVoduSplitter;
class CVoduView;

class CVoduFormatBar : public QToolBar {
    Q_OBJECT

public:
    static constexpr int kFontComboId = 1070;
    static constexpr int kSizeComboId = 1071;
    static constexpr int kZoomComboId = 1072;

    explicit CVoduFormatBar(QWidget* parent = nullptr);
    ~CVoduFormatBar() override;

    QComboBox* pFontCombo = nullptr;
    QComboBox* pSizeCombo = nullptr;
    QComboBox* pZoomCombo = nullptr;
};

class CVoduChildFrm : public CQvChildFrm {
    Q_OBJECT

public:
    static constexpr int kResourceId = 304;
    static constexpr int kStatusPanes = 5;

    explicit CVoduChildFrm(QWidget* parent = nullptr);
    ~CVoduChildFrm() override;

    bool OnCreateClient(platform::app::Document* document,
                        platform::app::DocTemplate* docTemplate) override;
    bool CreateStatusBar();
    bool CreateToolBar();
    bool CreateFormatBar();

    CVoduSplitter* GetSplitter() const { return wndSplitter; }
    QToolBar* GetToolBar() const { return wndToolBar; }
    CVoduFormatBar* GetFormatBar() const { return pFormatBar; }
    QStatusBar* GetStatusBar() const { return wndStatusBar; }
    QLabel* GetStatusPane(int pane) const;
    // The text of a status pane; pane 0 shows the command prompts and the resize sizes.
    void SetPaneText(int pane, const QString& text);
    QString GetPaneText(int pane) const;

    // Sends the command along the route (view, document, this frame, then the main window);
    // false when nobody handles it or it is disabled.
    bool RouteCommand(int id);
    // The command's state along the same route.
    platform::app::CommandState QueryCommandState(int id) const;

private:
    void AddAccelerators();
    void OpenRecentFile(int index);
    QAction* AddToolButton(QToolBar* bar, int id, const QString& tip, const QString& prompt,
                           bool checkable);
    void UpdateToolBarStates();

    QMainWindow* m_client = nullptr;
    CVoduSplitter* wndSplitter = nullptr;
    QStatusBar* wndStatusBar = nullptr;
    QToolBar* wndToolBar = nullptr;
    CVoduFormatBar* pFormatBar = nullptr;
    QLabel* m_panes[kStatusPanes] = {};
    platform::app::DocTemplate* m_docTemplate = nullptr;
};
