// What a field refuses is seen, not only heard: typed or committed by an input method character by
// character, a refused character leaves a note at the field of what it takes, and what the field
// then shows is what was typed and taken, never a completion of it. A field of digits or codes
// takes the full-width forms of input methods as the characters they stand for.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "ledger/entrytypes/dialogs/EntryTypeEditDlg.h"
#include "platform/app/FontDialog.h"
#include "shell/mainframe/QvMainFrm.h"
#include "shell/makevoucher/MakeVoucherDlg.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/RefusalNotes.h"

namespace {

enum EntryPath { Keys, Commits };

QString FieldTextOf(QWidget* field) {
    if (auto* combo = qobject_cast<QComboBox*>(field)) return combo->currentText();
    if (auto* line = qobject_cast<QLineEdit*>(field)) return line->text();
    ADD_FAILURE() << "no text field";
    return {};
}

// Enters the text over what the field holds (selected with Ctrl+A), a character at a time: as
// keys of a layout that types it, or as an input method commits each character.
void EnterCharacters(QWidget* field, const QString& text, EntryPath path) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    for (QChar character : text) {
        if (path == Keys) {
            PressKeys(field, QString(character));
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(character));
            QApplication::sendEvent(field, &commit);
        }
    }
}

struct RefusalRow {
    const char* name;
    int field;
    const char* entered;
    EntryPath path;
    const char* shows;
    const char* note;  // the note left at the field; empty when nothing was refused
    int beeps;
};

void CheckRefusalRow(QWidget* dialog, const RefusalRow& row,
                     platform::app::ScriptedMessages& messages) {
    SCOPED_TRACE(std::string(row.name) + (row.path == Keys ? " keys " : " commits ") + row.entered);
    QWidget* field = Control(dialog, row.field);
    ASSERT_NE(field, nullptr);
    messages.Clear();
    EnterCharacters(field, QString::fromUtf8(row.entered), row.path);
    EXPECT_EQ(FieldTextOf(field), QString::fromUtf8(row.shows));
    EXPECT_EQ(ShownRefusalNote(field), QString::fromUtf8(row.note));
    EXPECT_EQ(messages.Beeps(), row.beeps);
    EXPECT_EQ(messages.Texts(), QStringList());
}

TEST(EntryRefusal, ARefusedCharacterLeavesANoteAndNothingTypedIsTurnedIntoAnother) {
    Scenario scenario;
    ASSERT_TRUE(scenario.Start());
    platform::db::Database& db = scenario.Db();
    platform::app::ScriptedMessages& messages = scenario.Messages();
    CQvMainFrm* main = scenario.Frame();

    const char* const digits = "只能输入数字，最多 4 位";
    const RefusalRow vouchers[] = {
        // "1.5" stands as "15" only with the note that says why.
        {"附件数", CMakeVoucherDlg::kAttachments, "1.5", Keys, "15", digits, 1},
        {"附件数", CMakeVoucherDlg::kAttachments, "1。5", Commits, "15", digits, 1},
        {"附件数", CMakeVoucherDlg::kAttachments, "１２", Commits, "12", "", 0},
        {"附件数", CMakeVoucherDlg::kAttachments, "12345", Keys, "1234", digits, 1},
    };
    for (const RefusalRow& row : vouchers) {
        CMakeVoucherDlg dialog(db, QStringLiteral("03"), QString(), main);
        ShowActive(&dialog);
        CheckRefusalRow(&dialog, row, messages);
    }

    const char* const points = "只能输入 1 到 1638 之间的数，小数最多 2 位";
    const RefusalRow sizes[] = {
        // The refused minus leaves "3", never the "36" of the size list.
        {"大小", platform::app::FontDialog::kSizeBox, "－３", Keys, "3", points, 1},
        {"大小", platform::app::FontDialog::kSizeBox, "－３", Commits, "3", points, 1},
        {"大小", platform::app::FontDialog::kSizeBox, "1", Keys, "1", "", 0},
        {"大小", platform::app::FontDialog::kSizeBox, "２", Commits, "2", "", 0},
    };
    for (const RefusalRow& row : sizes) {
        platform::app::FontDialog dialog({QStringLiteral("宋体"), 10.5}, main);
        ShowActive(&dialog);
        CheckRefusalRow(&dialog, row, messages);
        // OK takes the size as the box shows it.
        for (QAbstractButton* button : dialog.findChildren<QDialogButtonBox*>()[0]->buttons())
            if (button->text() == QStringLiteral("确定")) button->click();
        EXPECT_EQ(dialog.GetChoice().pointSize, QString::fromUtf8(row.shows).toDouble());
    }

    const char* const accounts = "只能输入数字和字符 - ; ? *，最多 250 个字符";
    const RefusalRow entryTypes[] = {
        {"借方科目", CEntryTypeEditDlg::kDebit, "１００１.；１００２", Keys, "1001;1002", accounts,
         0},
        {"贷方科目", CEntryTypeEditDlg::kCredit, "１００１－１；１０＊", Commits, "1001-1;10*", "",
         0},
        {"贷方科目", CEntryTypeEditDlg::kCredit, "５５。０１", Commits, "5501", accounts, 0},
    };
    for (const RefusalRow& row : entryTypes) {
        CEntryTypeEditDlg dialog(CEntryTypeEditDlg::kAdd, QString(), db, main);
        ShowActive(&dialog);
        CheckRefusalRow(&dialog, row, messages);
        dialog.reject();
    }
}

}  // namespace
