#pragma once
// Numbers entered as a person enters them into a number field or a number cell: the forms an input
// method gives ("12。5", "１２．５", "－３", "１２３"), a plain "12.5" and a word ("银行"), each
// typed key by key, committed by an input method and pasted. The field shows the number meant, or
// refuses it with the beep (counted by the live ScriptedMessages) and a note at the field of what
// it takes, and keeps what it had; it never shows another number ("125" for "12.5", "3" for "-3")
// and takes no word. A person stops typing at the refusal, reads the note and clicks it away; so
// does the check.
//
//   NumberEntryTarget cell{view, [&] { ClearCell(); }, [&] { return CellText(); },
//                          [&] { view->OnEditPaste(); }};
//   CheckNumberEntry(cell, kNoSign);   // shows 12.5, 12.5, refuses -3, shows 123, 12.5, refuses
//   银行

#include <QRect>
#include <QString>
#include <QTest>
#include <functional>

class QLineEdit;
class QWidget;

// What a field shows for each given text, in the order above; "×" where it refuses with the beep
// and the note.
inline constexpr char kAnyNumber[] = "12.5 12.5 -3 123 12.5 ×";
inline constexpr char kNoSign[] = "12.5 12.5 × 123 12.5 ×";
inline constexpr char kDigits[] = "× × × 123 × ×";  // digits, three at least
inline constexpr char kNone[] = "× × × × × ×";      // at most two digits, or a range below 123
// A paper box's text: its size and the paper's name ("2100 x 2970 A4纸").
inline constexpr char kPaperText[] = "12.5 12.5 -3 123 12.5 银行";

struct NumberEntryTarget {
    QWidget* receiver;                 // gets the keys and the input method's commit
    std::function<void()> clear;       // empties the field and puts the caret in it
    std::function<QString()> text;     // what the field shows
    std::function<void()> paste = {};  // the paste of the clipboard; Ctrl+V when empty
};

// A line edit as the target: emptied and given the focus before each entry.
NumberEntryTarget LineTarget(QLineEdit* line);

// The cell of `field` in the first row of a form window's grid (the rows scrolled to the top):
// emptied and clicked into before each entry, a few pixels inside its corner, read back from the
// document, pasted into by the view's own paste.
template <class Doc, class View>
NumberEntryTarget FirstRowCell(Doc* doc, View* view, int field) {
    const int column = doc->GetShownColumnIndex(field);
    return NumberEntryTarget{
        view,
        [=] {
            doc->SetCell(0, field, QString());
            const QRect cell = view->GetCellRect(0, column, QStringLiteral("TEXT"), {});
            QTest::mouseClick(view, Qt::LeftButton, {},
                              cell.topLeft() + QPoint(3 - view->GetScrollX(), 3));
        },
        [=] { return doc->Cell(0, field); }, [=] { view->OnEditPaste(); }};
}

// Enters each given text on each path and checks what the field shows against `shows`.
void CheckNumberEntry(const NumberEntryTarget& target, const char* shows);

// Codes entered into a code cell (an account's) as NumberEntryTarget says: the code typed,
// committed (also in the full-width digits of an input method) or pasted goes in as it is; what is
// no code ("12.5", "12。5", "10a1", "-3") is refused whole when committed or pasted, with the note
// a typed "." gets, and the cell keeps what it had, the empty text or a code whose text was
// selected, never another code ("125").
void CheckCodeEntry(const NumberEntryTarget& target, const QString& code);

// The three roads a text takes into a control as a person enters it: typed key by key, committed
// whole by an input method, put on the clipboard and pasted with Ctrl+V.
enum class EntryRoad { Typed, Committed, Pasted };
void EnterByRoad(QWidget* receiver, EntryRoad road, const QString& text);
