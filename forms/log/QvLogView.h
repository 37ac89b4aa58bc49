#pragma once
// CQvLogView: the grid view of the operation log. It lays out the document's shown columns and
// its head and foot notes, draws the title, the column titles, the rows and the notes, and gives
// the notes that name the task (task, thread, computer, user, time span) their texts.

#include "forms/structure/FormRecords.h"
#include "forms/view/CQvFormView.h"

class CQvLogDoc;

class CQvLogView : public CQvFormView {
    Q_OBJECT

public:
    CQvLogView() = default;

    // Sets the note's text when it is one of the task's notes; other notes keep their text,
    // with "#pp" as the page number.
    void FillNoteText(FormHeadNoteRecord& note, int page = 1);

    void SetupLayout() override;
    void GetCellText(int row, int column, const QString& region, QString& text, QString& type,
                     int& editWidth, int& decimals, int forEditing) override;
    bool CanEditCell(int, int, const QString&) override { return false; }
    bool IsEditingAllowed() override { return false; }
    void DrawNote(FormDC& dc, int row, int column, const QString& region) override;
    void DrawLowerParts(FormDC& dc) override;

    // The notes of a side's row in position order, as laid out.
    QList<FormHeadNoteRecord> NotesAt(bool foot, int row) const;

private:
    CQvLogDoc* LogDocument() const;
};
