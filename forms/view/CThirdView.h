#pragma once
// CThirdView: the printing layer of every module view, on CSecondView. It lays the form out from
// the open document's form structure (notes whose text the module supplies become note cells),
// draws the title, the plain page notes and the column heads, fills named notes ("页码",
// "套打页码", "主体名", "主管名", "操作员", "当前时间") before drawing them, prints only the odd or
// only the even pages on request, owns the view's context menu and maps the edit shortcuts.
//
//   CThirdView::GetFormStructure()   // CForthView answers the document's layout
//   view.m_nOddEven = 2;             // the next printouts take the even pages only

#include <functional>
#include <memory>

#include "forms/view/CSecondView.h"

class QMenu;

class CThirdView : public CSecondView {
    Q_OBJECT

public:
    explicit CThirdView(QWidget* parent = nullptr);
    ~CThirdView() override;

    // --- Lower layers' operations ---
    void SetupLayout() override;
    void DrawLowerParts(FormDC& dc) override;
    void DrawUpperParts(FormDC& dc) override;
    void InitViewSettings() override;
    void OnInitialUpdate() override;
    void OnPrepareDC(platform::print::PrinterDC& dc, platform::print::PrintInfo& info) override;
    void OnPrint(platform::print::PrinterDC& dc, platform::print::PrintInfo& info) override;

    // --- Operations of this layer, in their order ---
    virtual void DrawColumnText(int row, FormDC& dc, const QString& text, const QString& align,
                                const QString& region) {
        DrawCellText(row, dc, text, align, region);
    }
    virtual void DrawNoteText(int row, int column, FormDC& dc, const QString& text,
                              const QString& align, const QString& region, int yOffset) {
        DrawBoxText(dc, row, column, text, align, region, yOffset);
    }
    virtual void AddContextMenuItems(QMenu& /*menu*/) {}
    virtual int IsContextCommandEnabled(int /*id*/) { return 1; }
    virtual const CFormStructure* GetFormStructure() { return nullptr; }
    virtual int LookupCurrentCell() { return 0; }
    virtual void ExpandPageMacros(const FormDC& dc, FormHeadNoteRecord& note);
    virtual void GetPageNumberText(const FormDC& dc, FormHeadNoteRecord& note);
    virtual void DrawNotes(FormDC& dc);

    // The page a framework page k prints in odd/even mode (0 when the printout ends before it).
    static int MapOddEvenPage(int mode, int fromPage, int toPage, int framePage);

    // Lists command id in the view's command map: handler runs it; its item is enabled as
    // IsContextCommandEnabled says and, when checked is given, checked as checked says.
    void OnContextCommand(int id, std::function<void()> handler,
                          std::function<bool()> checked = {});

    QMenu* ContextMenu() const { return m_contextMenu.get(); }
    // Sets each item's enabled and checked state as the context menu shows them.
    void UpdateContextMenu();

    int m_nOddEven = 0;
    bool m_bInitialUpdate = false;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildContextMenu();
    bool RunCommand(int id);
    // The edit command a key stands for in every form view (the keys its menus show), 0 for none.
    static int EditKeyCommand(Qt::KeyboardModifiers modifiers, int key);

    std::unique_ptr<QMenu> m_contextMenu;
    // The page a framework page prints, set by OnPrepareDC in odd/even mode.
    int m_mappedPage = 0;
};
