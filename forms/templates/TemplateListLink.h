#pragma once
// What a form module's data type asks of its template list, the list of the module's forms in
// the module bar: how many rows are selected and which first, refilling it, selecting a row again
// and its view style. The list window implements it; the data type holds it without owning it.

class CTemplateListLink {
public:
    virtual ~CTemplateListLink() = default;

    virtual int GetSelectedCount() const = 0;
    // The first selected row; -1 when none is.
    virtual int GetFirstSelected() const = 0;
    // Refills the rows from the module's templates (each entry's right checked again).
    virtual void Refill() = 0;
    // Scrolls the row into view, selects it and gives it the focus.
    virtual void SelectRow(int row) = 0;
    // 0 icons, 1 report, 2 small icons, 3 list.
    virtual int GetViewStyle() const = 0;
    virtual void SetViewStyle(int style) = 0;
    virtual void SetFocus() {}
};
