#pragma once
// The two views of a card document. CQvCardView draws the card scaled to the window, prints it on
// plain paper or pre-printed forms and has none of the grid's editing. CQvCardFrmView is a form
// view whose child controls the module places over the items (PlaceControlOnItem); it draws the
// items without their values, with the text bands filled, and prints and previews the card.
//
//   class CAssetCardFrmView : public CQvCardFrmView { ... PlaceControlOnItem(edit, 3, 4, true); };

#include "forms/cards/QvCardDoc.h"
#include "forms/view/CForthView.h"
#include "platform/print/PrintLoop.h"

class CQvCardView : public CForthView {
    Q_OBJECT

public:
    explicit CQvCardView(QWidget* parent = nullptr);

    virtual CCardLayout& GetCardItems(CQvCardDoc& document) { return document.m_layout; }
    CQvCardDoc* GetCardDocument() const;

    void OnInitialUpdate() override;
    void OnUpdate(platform::app::View* sender, int hint, QObject* object) override;
    void OnDraw(QPainter& painter) override;
    bool OnPreparePrinting(platform::print::PrintInfo& info) override;
    void OnPrepareDC(platform::print::PrinterDC& dc, platform::print::PrintInfo& info) override;
    void OnPrint(platform::print::PrinterDC& dc, platform::print::PrintInfo& info) override;
    void OnEndPrinting(platform::print::PrinterDC& dc, platform::print::PrintInfo& info) override;
    void OnEndPrintPreview() override;

    CCardLayout m_layout;
    int m_nCardIndex = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override { QWidget::mousePressEvent(event); }
    void mouseMoveEvent(QMouseEvent* event) override { QWidget::mouseMoveEvent(event); }
    void mouseReleaseEvent(QMouseEvent* event) override { QWidget::mouseReleaseEvent(event); }
    void keyPressEvent(QKeyEvent* event) override { QWidget::keyPressEvent(event); }
    void focusInEvent(QFocusEvent* event) override { QWidget::focusInEvent(event); }
    void focusOutEvent(QFocusEvent* event) override { QWidget::focusOutEvent(event); }
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // A card is drawn whole: the grid's scroll bars stay hidden.
    void HideGridBars();
};

class CQvCardFrmView : public platform::app::View, public platform::print::PrintJobHooks {
    Q_OBJECT

public:
    explicit CQvCardFrmView(QWidget* parent = nullptr);

    CQvCardDoc* GetCardDocument() const;
    void OnInitialUpdate() override;
    void OnUpdate(platform::app::View* sender, int hint, QObject* object) override;
    void OnDraw(QPainter& painter) override;

    // Moves a child control onto an item: its height kept, centred vertically, its left edge at
    // the item's left plus the indent; with trim its width the item's less twice the indent.
    void PlaceControlOnItem(QWidget* control, int item, int indent, bool trim);

    void OnPrintOnForm();
    void OnPreviewOnForm();
    void OnPageSetup();

    bool OnPreparePrinting(platform::print::PrintInfo& info) override;
    void OnPrint(platform::print::PrinterDC& dc, platform::print::PrintInfo& info) override;

    CCardLayout m_layout;
    bool m_bPrintOnForm = false;
    int m_nCardIndex = 0;

    virtual CCardLayout& GetCardItems(CQvCardDoc& document) { return document.m_layout; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};
