#pragma once
// CQvPublicSheet: the document properties sheet ("文档属性"), the user's editor of one form's
// layout: title, sequence number, column-head rows, per-page sums (the general page,
// CQvPublicPage1), columns (CQvPublicPage2), column-head blocks (CQvPublicPage3) and head and
// foot notes (CQvPublicPage4). Every page edits
// one working copy; nothing reaches the year data file before OK.
//
//   CQvPublicSheet sheet(&document, QStringLiteral("文档属性"), nullptr, 0);
//   sheet.exec();
//
// OK checks the general page and the head-cell blocks, then renumbers a stored variant and
// rewrites the stored form (list row, columns, head cells, notes, print style) in one
// transaction on the year data file; the saved query parameters in the parameter database move
// after it commits. An engine error is shown with whether the file nevertheless holds the new form
// (a fault of the disk may come after the commit went through): when it does, the sheet goes on
// as after a save; otherwise the stored form is as it was and the sheet stays open.

#include <QDialog>

#include "forms/structure/FormStructure.h"

class CQvDoc;
class CMaskedEdit;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class CQvPublicPage1 : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDialogId = 852;

    CQvPublicPage1(CQvDoc* document, CFormStructure* layout, QWidget* parent = nullptr);

    // Sets up the head-row range and the sequence box, then loads the controls.
    void OnInitDialog();
    // Every time the page is shown: the head-row range from the head blocks, then the controls.
    void OnSetActive();
    // Loads (save false) or reads (save true) the controls; reading stops at a form number that
    // is no integer, with the message and the focus on that box, and returns false.
    bool DoDataExchange(bool save);

    int GetLowerRows() const { return m_lower; }
    int GetUpperRows() const { return m_upper; }
    QLineEdit* SequenceBox() const { return m_sequence; }
    QLineEdit* HeadRowBox() const { return m_headRows; }

private:
    void StepHeadRows(int delta);

    CQvDoc* m_pDoc;
    CFormStructure* m_pLayout;
    CMaskedEdit* m_title;
    QLabel* m_template;
    QLineEdit* m_sequence;
    QLineEdit* m_headRows;
    QCheckBox* m_pageSums;
    int m_lower = 1;
    int m_upper = 10;
};

class CQvPublicSheet : public QDialog {
    Q_OBJECT

public:
    CQvPublicSheet(CQvDoc* document, const QString& caption, QWidget* parent, int firstPage);

    // TRUE when the head blocks cover the head area of the shown columns exactly once; otherwise
    // FALSE and the warning in message.
    bool CheckHeadCells(QString& message) const;

    CFormStructure& WorkingCopy() { return m_layout; }
    CQvPublicPage1* GeneralPage() const { return m_page1; }
    QTabWidget* Tabs() const { return m_tabs; }

public slots:
    void OnOK();

private:
    void OnPageChanged(int index);
    // Steps 5 and 6 of OK; false when a message stopped it.
    bool Store();

    CQvDoc* m_pDoc;
    CFormStructure m_layout;
    QTabWidget* m_tabs;
    CQvPublicPage1* m_page1;
    int m_current = 0;
};
