#pragma once
// A list of one kind of layout record on a page of the document properties sheet (head-cell
// blocks, head and foot notes). The list edits the records of the layout in place: new and modify
// run the page's dialog, delete removes the selected record, and copy and paste carry records
// through the page's private clipboard format, a fixed number of lines a record. The subclass
// says how its records are shown, written to lines and read back.

#include <QStringList>

#include "ui/lists/CQvListCtrl.h"

class CFormStructure;
class CQvDoc;

class CLayoutRecordList : public CQvListCtrl {
public:
    explicit CLayoutRecordList(int controlId, int takeDefaultsCommand, QWidget* parent = nullptr);

    void SetLayout(CQvDoc* document, CFormStructure* layout) {
        m_pDoc = document;
        m_pLayout = layout;
    }
    virtual void FillList() = 0;
    virtual void OnTakeDefaults() = 0;

    void CustomizeContextMenu(QMenu& menu) override;
    bool IsCommandSupported(int id) override;
    void OnNew() override;
    void OnOpen() override { OnModify(); }
    void OnModify() override;
    void OnDelete() override;
    void CopyRowsToClipboard(bool cut) override;
    void OnPaste() override;

protected:
    virtual int RecordCount() const = 0;
    virtual void RemoveRecord(int index) = 0;
    // Whether the record may be deleted; every record by default.
    virtual bool IsDeletable(int /*index*/) const { return true; }
    // Runs the page's dialog on a new record (index -1) or on the record; true on OK.
    virtual bool EditRecord(bool newMode, int index) = 0;
    // The record as clipboard lines, exactly LinesPerRecord() of them, and back.
    virtual int LinesPerRecord() const = 0;
    virtual QStringList RecordLines(int index) const = 0;
    virtual void AppendRecord(const QStringList& lines) = 0;

    CQvDoc* m_pDoc = nullptr;
    CFormStructure* m_pLayout = nullptr;

private:
    void SelectOnly(const QList<int>& rows);

    int m_takeDefaultsCommand;
};
