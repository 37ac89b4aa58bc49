#pragma once
// CAstCardListView: the left pane of the asset card frame, the cards below the document's group
// account ("代码", "名称"). Selecting one card loads it into the document and the form (after
// asking to save unsaved edits of the card shown); Delete removes the selected cards' rows.

#include "ui/lists/CQvListView.h"

class CAstCardDoc;

class CAstCardListView : public CQvListView {
    Q_OBJECT

public:
    explicit CAstCardListView(QWidget* parent = nullptr);

    CAstCardDoc* CardDocument() const;

    void OnInitialUpdate() override;
    void GetColumns(QList<int>& widths, QStringList& names) override;
    void FillRows() override;
    void CustomizeContextMenu(QMenu& menu) override;
    void GetItemIcons(QList<unsigned>& iconIds) override;
    bool IsCommandSupported(int id) override;
    void OnDelete() override;

    // Selects, focuses and shows the row (none for -1), loading its card.
    void SelectRow(int row);
    void ShowContextMenu(const QPoint& globalPos) { OnListContextMenu(globalPos); }

protected:
    bool OnListKeyDown(QKeyEvent& event) override;

private:
    void OnSelectionChanged();

    bool m_filling = false;
    int m_shownRow = -1;  // the row whose card the form shows
};
