#pragma once
// The columns page of the document properties sheet (CQvPublicPage2, "栏 属 性  ") and its list
// (CColumnAttrList): one row per column of the sheet's working copy, ticked when shown. The user
// shows or hides columns (not those the document decides), adds and changes columns through the
// column dialog (CColumnEditDlg), deletes added columns and takes the module's default columns.
// Everything changes the working copy only; the sheet's OK stores it.

#include <QWidget>

#include "ui/lists/CQvListCtrl.h"

class CFormStructure;
class CQvDoc;

class CColumnAttrList : public CQvListCtrl {
    Q_OBJECT

public:
    static constexpr int kControlId = 1007;

    explicit CColumnAttrList(QWidget* parent = nullptr);

    void SetLayout(CQvDoc* document, CFormStructure* layout) {
        m_pDoc = document;
        m_pLayout = layout;
    }
    void FillList();
    void OnTakeDefaults();

    void CustomizeContextMenu(QMenu& menu) override;
    bool IsCommandSupported(int id) override;
    int GetColumnFormat(int column) override;
    void GetItemIcons(QList<unsigned>& iconIds) override;
    void OnNew() override;
    void OnOpen() override { OnModify(); }
    void OnModify() override;
    void OnDelete() override;

protected:
    bool OnListCheckChanging(int row, bool ticked) override;

private:
    // Runs the column dialog at the position; on OK refills and selects the column's row.
    void EditColumn(int position, bool newMode);
    void SelectOnly(int row);

    CQvDoc* m_pDoc = nullptr;
    CFormStructure* m_pLayout = nullptr;
    bool m_bRefilling = false;
};

class CQvPublicPage2 : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDialogId = 853;

    CQvPublicPage2(CQvDoc* document, CFormStructure* layout, QWidget* parent = nullptr);
    CColumnAttrList* List() const { return m_list; }

private:
    CColumnAttrList* m_list;
};
