#pragma once
// The head and foot notes page of the document properties sheet (CQvPublicPage4, "表头表尾属性")
// with its list of notes (CHeadNoteList) and the note dialog (CNoteEditDlg, dialog 858). A note is
// a labelled field printed above or below the table: side, row, position in percent of the table
// width, edit length, printed on pre-printed forms or not. The module's system notes keep their
// name and text and cannot be deleted. Notes are copied and pasted in private format 542, seven
// lines a note: name, text, foot flag, row, packed position, printed flag, system flag.

#include <QWidget>

#include "forms/properties/LayoutRecordList.h"
#include "ui/dialogs/CPosMemoryDlg.h"

class CFormStructure;
class CMaskedEdit;
class CQvDoc;
class QLineEdit;
class QRadioButton;

class CHeadNoteList : public CLayoutRecordList {
    Q_OBJECT

public:
    static constexpr int kControlId = 1009;
    static constexpr unsigned kClipboardFormat = 542;

    explicit CHeadNoteList(QWidget* parent = nullptr);
    void FillList() override;
    void OnTakeDefaults() override;

    int GetColumnFormat(int column) override { return column >= 3 && column <= 5 ? 1 : 0; }
    unsigned GetClipboardFormat() override { return kClipboardFormat; }
    void GetItemIcons(QList<unsigned>& iconIds) override { iconIds = {628}; }

protected:
    int RecordCount() const override;
    void RemoveRecord(int index) override;
    // The module's system notes stay.
    bool IsDeletable(int index) const override;
    bool EditRecord(bool newMode, int index) override;
    int LinesPerRecord() const override { return 7; }
    QStringList RecordLines(int index) const override;
    void AppendRecord(const QStringList& lines) override;
};

class CQvPublicPage4 : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDialogId = 857;

    CQvPublicPage4(CQvDoc* document, CFormStructure* layout, QWidget* parent = nullptr);
    CHeadNoteList* List() const { return m_list; }

private:
    CHeadNoteList* m_list;
};

class CNoteEditDlg : public CPosMemoryDlg {
    Q_OBJECT

public:
    static constexpr int kDialogId = 858;
    // The stored name field holds 20 bytes.
    static constexpr int kNameBytes = 20;

    CNoteEditDlg(CQvDoc* document, CFormStructure* layout, bool newMode, int index,
                 QWidget* parent = nullptr);

protected:
    bool OnInitDialog() override;
    bool ValidateData() override;

private:
    struct Range {
        int low = 0;
        int high = 0;
    };
    QLineEdit* MakeNumberBox(int editId, int spinId, Range* range);
    static bool InRange(const QLineEdit* box, const Range& range, int& value);

    CQvDoc* m_pDoc;
    CFormStructure* m_pLayout;
    bool m_bNew;
    int m_nIndex;
    CMaskedEdit* m_name;
    CMaskedEdit* m_text;
    QLineEdit* m_row;
    QLineEdit* m_percent;
    QLineEdit* m_length;
    QRadioButton* m_head;
    QRadioButton* m_foot;
    QRadioButton* m_printed;
    QRadioButton* m_notPrinted;
    Range m_rowRange{1, 15};
    Range m_percentRange{0, 100};
    Range m_lengthRange{0, 10};
};
