#pragma once
// CListFindDlg: dialog 803 "在列表框中查找", behind the find command of every list. It asks for
// the text to find, tells which column will be searched and offers the texts searched before.
// The history belongs to the window that holds the list (its caption names it), so that each
// dialog with lists has its own; it lives in the user's settings under
// "Software\ZiVezer\QvListCtrl\<caption>" as values "1" to "50", "1" the oldest. It keeps the
// first 50 texts ever searched there: later ones are not written.
//
//   CListFindDlg find(column, listWindow);
//   if (find.DoModal() == IDOK) text = find.GetFindText();

#include <QStringList>

#include "ui/dialogs/CQvDlg.h"

namespace ui {
class ExtendedComboBox;
}

class CListFindDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 803;
    static constexpr int kFindBox = 1000;
    static constexpr int kColumnNote = 1003;
    static constexpr int kMaxHistory = 50;

    // The zero-based column that will be searched, and the window holding the list (its caption
    // names the history; none or an empty caption gives "Qelmar列表框").
    CListFindDlg(int columnIndex, QWidget* parent = nullptr);

    const QString& GetFindText() const { return m_findText; }

    // The earlier texts in their numeric order; empty when there are none.
    QStringList LoadHistory() const;
    // Appends the find text to the history as far as the first 50 entries reach.
    void SaveHistory();
    QString GetHistoryKeyName() const;
    // The settings key that holds the history of a name.
    static QString HistoryKeyPath(const QString& name);

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;

private:
    ui::ExtendedComboBox* m_findBox;
    QString m_findText;
    int m_columnIndex;
};
