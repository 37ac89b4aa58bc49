// Text entered into the program's plain fields, editable combo boxes and multi-line edits, in any
// of the ways a user enters it: a character the year file's backup cannot hold is refused by
// name where it is entered, and a number field takes the full-width forms of input methods as
// their ASCII forms ("12。5" is 12.5, not 125).

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <functional>
#include <memory>

#include "report/format/FormatDialogs.h"
#include "shell/mainframe/QvMainFrm.h"
#include "shell/mainframe/RenameModuleDlg.h"
#include "shell/sql/SqlMaintenanceDlg.h"
#include "single/entries/XmEntryDialogs.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/GbkRefusal.h"
#include "ui/lists/CListFindDlg.h"
#include "ui/print/CFormPageSetupDlg.h"
#include "ui/print/CPrintStyle.h"

namespace {

// Drives text into dialog controls by five routes and checks what the control then shows and which
// messages were recorded. The first test is a table: a row picks a dialog, a route and a text, and
// the loop opens the dialog anew, empties the control, sends the text through Enter and compares
// the result. The helpers below hide the differences between line edits, combo boxes and
// multi-line edits, so one loop serves them all. The second test covers text set by the
// constructor, which takes none of these routes.
enum Path { Typed, Committed, KeyPaste, MenuPaste, Dropped };

// Indexed by the enum value, so the names must stay in the order of Path; a new route needs its
// name at the same position.
const char* PathName(Path path) {
    static const char* const names[] = {"typed", "committed", "Ctrl+V", "context menu", "dropped"};
    return names[path];
}

// The widget the control's mouse and drops reach.
QWidget* MouseTarget(QWidget* control) {
    // A QPlainTextEdit is a scroll area: its viewport covers the text and receives the mouse and
    // drop events.
    if (auto* lines = qobject_cast<QPlainTextEdit*>(control)) return lines->viewport();
    // The combo box's inner line edit lies over its text part and has the context menu with the
    // paste item.
    if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->lineEdit();
    return control;
}

QString EnteredText(QWidget* control) {
    if (auto* line = qobject_cast<QLineEdit*>(control)) return line->text();
    if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->currentText();
    if (auto* lines = qobject_cast<QPlainTextEdit*>(control)) return lines->toPlainText();
    // Records a failure without stopping; the empty text returned could otherwise match a row that
    // expects an empty field.
    ADD_FAILURE() << "no text control";
    return {};
}

void ClearText(QWidget* control) {
    if (auto* line = qobject_cast<QLineEdit*>(control)) line->clear();
    // setEditText empties the edit part and leaves the list alone; QComboBox::clear would remove
    // the items as well.
    if (auto* combo = qobject_cast<QComboBox*>(control)) combo->setEditText(QString());
    if (auto* lines = qobject_cast<QPlainTextEdit*>(control)) lines->clear();
}

// Pastes through the 粘贴 item of the control's own context menu, as a right click shows it.
void PasteByMenu(QWidget* control) {
    // The clipboard must hold the text before this runs, since Qt enables the paste item according
    // to what the clipboard offers when the menu is built. A failed assertion here ends this
    // helper, not the calling test.
    QWidget* target = MouseTarget(control);
    const QPoint at(4, 4);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
    QMenu* menu = nullptr;
    // The menu is a popup that runs without blocking sendEvent, so it is polled for until it is
    // the active popup.
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr);
    QAction* paste = nullptr;
    // Matched by its beginning because Qt may append a tab and the shortcut to the item's text.
    for (QAction* action : menu->actions())
        if (action->text().startsWith(QStringLiteral("粘贴(&P)"))) paste = action;
    ASSERT_NE(paste, nullptr);
    ASSERT_TRUE(paste->isEnabled());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(paste).center());
}

void Drop(QWidget* control, const QString& text) {
    // Lives on the stack and is shared by both events; sendEvent delivers synchronously, so it
    // outlasts their handling.
    QMimeData data;
    data.setText(text);
    QWidget* target = MouseTarget(control);
    const QPoint at(target->width() - 2, 4);
    // A drop follows a drag enter in Qt, so the enter event goes first, at the same point and with
    // the same data.
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

void Enter(QWidget* control, Path path, const QString& given) {
    switch (path) {
        case Typed:
            PressKeys(control, given);
            break;
        // The whole string arrives as one commit, unlike typed keys: "收入€" typed leaves "收入",
        // while "付款😀" committed leaves nothing.
        case Committed: {
            QInputMethodEvent event;
            event.setCommitString(given);
            QApplication::sendEvent(control, &event);
            break;
        }
        case KeyPaste:
            QApplication::clipboard()->setText(given);
            QTest::keyClick(control, Qt::Key_V, Qt::ControlModifier);
            break;
        case MenuPaste:
            QApplication::clipboard()->setText(given);
            PasteByMenu(control);
            break;
        case Dropped:
            Drop(control, given);
            break;
    }
}

TEST(EnteredText, EveryFieldRefusesWhatTheBackupCannotHoldAndNumberFieldsTakeFullWidthForms) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Start());
    CQvMainFrm* main = scenario.Frame();
    // Captured by reference in the page setup opener, so it has to outlive the loop that calls it.
    CPrintStyle style;
    using Open = std::function<QWidget*()>;
    // The fields: a dialog opened anew for each case and the id of its control.
    const struct {
        const char* name;
        Open open;
        int id;
    } fields[] = {
        {"module label (plain edit)",
         [&] { return new CRenameModuleDlg(QStringLiteral("总账"), main); },
         CRenameModuleDlg::kLabelEdit},
        {"find box (editable combo box)", [&] { return new CListFindDlg(0, main); },
         CListFindDlg::kFindBox},
        {"SQL statement (multi-line edit)",
         [&] { return new CSqlMaintenanceDlg(&scenario.Db(), main); },
         CSqlMaintenanceDlg::kSqlEdit},
        {"single-entry account",
         [&] {
             return new CXmByAccountDlg(
                 scenario.Db(),
                 {QStringLiteral("2007"), QStringLiteral("3"), QString(), QStringLiteral("0")},
                 main);
         },
         CXmByAccountDlg::kAccount},
        {"single-entry year",
         [&] {
             return new CXmByAccountDlg(
                 scenario.Db(),
                 {QStringLiteral("2007"), QStringLiteral("3"), QString(), QStringLiteral("0")},
                 main);
         },
         CXmByAccountDlg::kYear},
        {"form page margin", [&] { return new CFormPageSetupDlg(style, 1, main); },
         CFormPageSetupDlg::kLeftEdit},
        {"report row height", [&] { return new CRowColumnSizeDlg(main); },
         CRowColumnSizeDlg::kHeight},
    };
    // Indexes the fields array, so both must keep the same order.
    enum Field { Label, Find, Sql, Account, Year, Margin, Height };
    const struct {
        Field field;
        Path path;
        const char* given;
        // What the control shows afterwards, starting from an empty control.
        const char* kept;
        // The character the message must name; null means that no message may appear, even where
        // the text is kept out, as with "－１２" in the year.
        const char* refused;
    } cases[] = {
        {Label, Typed, "收入€", "收入", "€"},
        {Label, Committed, "付款😀", "", "😀"},
        {Label, KeyPaste, "付款😀", "", "😀"},
        {Label, MenuPaste, "收入€", "", "€"},
        {Label, Dropped, "收入€", "", "€"},
        {Label, Typed, "１２。", "１２。", nullptr},  // a text field keeps what it is given
        {Find, Typed, "收入€", "收入", "€"},
        {Find, Committed, "付款😀", "", "😀"},
        {Find, KeyPaste, "收入€", "", "€"},
        {Sql, Typed, "收入€", "收入", "€"},
        {Sql, Committed, "付款😀", "", "😀"},
        {Sql, KeyPaste, "付款😀", "", "😀"},
        {Sql, MenuPaste, "收入€", "", "€"},
        {Sql, Dropped, "收入€", "", "€"},
        {Account, Committed, "银行€", "", "€"},
        {Account, KeyPaste, "银行😀", "", "😀"},
        {Year, Typed, "２００７", "2007", nullptr},
        {Year, Committed, "２００８", "2008", nullptr},
        {Year, KeyPaste, "１９９９", "1999", nullptr},
        // A year takes digits only: a sign or a point keeps all of it out.
        {Year, Committed, "－１２", "", nullptr},
        {Year, KeyPaste, "１２。５", "", nullptr},
        {Year, Committed, "２０€", "", "€"},
        {Margin, Typed, "12。5", "12.5", nullptr},
        {Margin, Committed, "１２．５", "12.5", nullptr},
        {Margin, MenuPaste, "１２。５", "12.5", nullptr},
        {Margin, Dropped, "１５", "15", nullptr},
        {Margin, Dropped, "－３", "", nullptr},  // a margin takes no sign: all of it stays out
        {Height, Typed, "１２。５", "12.5", nullptr},
        {Height, KeyPaste, "１２．５", "12.5", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(fields[c.field].name) + ", " + PathName(c.path) + ": " + c.given);
        // Owned here although the main window is its parent: it is deleted at the end of the pass,
        // so no text carries over to the next case.
        std::unique_ptr<QWidget> dialog(fields[c.field].open());
        ShowActive(dialog.get());
        QWidget* control = Control(dialog.get(), fields[c.field].id);
        ASSERT_NE(control, nullptr);
        // Some dialogs open with text, such as "总账" in the label, which would otherwise mix with
        // the entered text.
        ClearText(control);
        control->setFocus();
        // Cleared just before the entry, so that messages from opening or emptying the field don't
        // count.
        scenario.Messages().Clear();
        Enter(control, c.path, QString::fromUtf8(c.given));
        EXPECT_EQ(EnteredText(control), QString::fromUtf8(c.kept));
        // Compares the whole list: a refusal reported twice fails as surely as one not reported.
        EXPECT_EQ(scenario.Messages().Texts(),
                  c.refused ? QStringList{GbkRefusal(c.refused)} : QStringList());
    }
}

// A text the program puts into a field (one read from a file another program wrote) stays, and
// the user may go on typing after it.
TEST(EnteredText, AFieldKeepsWhatTheProgramPutsIn) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Start());
    CRenameModuleDlg dialog(QStringLiteral("收入€"), scenario.Frame());
    ShowActive(&dialog);
    QLineEdit* label = LineEdit(&dialog, CRenameModuleDlg::kLabelEdit);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("收入€"));
    label->setFocus();
    // Puts the cursor at the end with nothing selected; a selection would be replaced by the typed
    // letter.
    label->end(false);
    scenario.Messages().Clear();
    PressKeys(label, QStringLiteral("a"));
    // The "€" already in the field must neither block the new letter nor be removed by it.
    EXPECT_EQ(label->text(), QStringLiteral("收入€a"));
    EXPECT_TRUE(scenario.Messages().Texts().isEmpty());
}

}  // namespace
