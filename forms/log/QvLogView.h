#pragma once
// CQvLogView: the grid view of the operation log. The form view draws the rows, columns and
// notes of the document; this view gives the notes that name the chosen task (task number,
// thread, computer, user and the time span of the task) their texts.

#include "forms/view/CForthView.h"

class CQvLogDoc;

class CQvLogView : public CForthView {
    Q_OBJECT

public:
    CQvLogView() = default;

    // Sets the text of the task's notes; other notes are left to the form view.
    void FillNoteText(FormHeadNoteRecord& note) override;

private:
    CQvLogDoc* LogDocument() const;
};
