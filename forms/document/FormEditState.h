#pragma once
// The edited mark of a form's grid view: set when the user changes a cell, cleared when the
// document saves. CQvDoc asks its views through this interface whether there are unsaved edits.

class CFormEditState {
public:
    virtual ~CFormEditState() = default;
    virtual bool IsEdited() const = 0;
    virtual void SetEdited(bool edited) = 0;
};
