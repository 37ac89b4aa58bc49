// The list page setup dialog 947: what it shows, what it stores, and every check that keeps the
// user in the dialog with nothing stored.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <utility>
#include <vector>

#include "core/data/ParamRow.h"
#include "platform/app/Message.h"
#include "platform/app/ScriptedMessages.h"
#include "tests/core/data/ParamTableFixture.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/Screenshots.h"
#include "ui/print/CFontStyleDlg.h"
#include "ui/print/CListPageSetupDlg.h"

namespace {

using platform::app::IDOK;
using platform::app::ScriptedMessages;

// The id under which the tests save and load. Open and Stored must use the same one, or Stored
// would look up other settings than the dialog wrote.
constexpr int kSetupPrintId = 803;

// GoogleTest builds a new fixture object for each test, while the dialogs opened within one test
// share its database. That is how a second Open sees what the first one stored.
class ListPageSetup : public ::testing::Test {
protected:
    // Opens the dialog on the fixture's settings with the list's default title.
    std::unique_ptr<CListPageSetupDlg> Open() {
        auto dialog = std::make_unique<CListPageSetupDlg>();
        // Database, id and default title are set before the dialog is shown, so that it can fill
        // its controls from them.
        dialog->SetDatabase(fixture.db.get());
        dialog->PrintInfo().printId = kSetupPrintId;
        dialog->PrintInfo().texts[ListPrintInfo::kTitle] = QStringLiteral("操作员列表");
        ShowActive(dialog.get());
        return dialog;
    }
    // Replaces the text of a line edit or an editable combo box by keyboard input. The old text is
    // cleared first because typing would otherwise add to it; with an empty text the field simply
    // stays empty.
    static void SetText(const QWidget* dialog, int id, const QString& text) {
        QWidget* control = Control(dialog, id);
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            edit->selectAll();
            edit->del();
        } else if (auto* box = qobject_cast<QComboBox*>(control)) {
            box->setEditText(QString());
        }
        TypeInto(dialog, id, text);
    }
    // Reads back what the user sees. Line breaks in a multi-line edit come out as a bare \n,
    // unlike in the stored text; a control of another kind gives an empty string.
    static QString Text(const QWidget* dialog, int id) {
        QWidget* control = Control(dialog, id);
        if (auto* edit = qobject_cast<QLineEdit*>(control)) return edit->text();
        if (auto* box = qobject_cast<QComboBox*>(control)) return box->currentText();
        if (auto* text = qobject_cast<QPlainTextEdit*>(control)) return text->toPlainText();
        return {};
    }
    // The number of rows saved in the settings group, whatever their print id, so 0 means that
    // nothing at all was written there.
    int StoredRows() {
        CParamRowArray rows;
        return CParamRow().ReadParams(ListPrintInfo::kSettingsGroup, rows, fixture.db.get());
    }
    // Reads the settings straight from the database, past the dialog, so the checks see what was
    // really saved.
    ListPrintInfo Stored() {
        ListPrintInfo info;
        info.printId = kSetupPrintId;
        info.Load(*fixture.db);
        return info;
    }

    // The dialogs hold a plain pointer to its database. They are locals of the test bodies and so
    // are destroyed before it.
    ParamTableFixture fixture;
};

TEST_F(ListPageSetup, ShowsTheSettingsAndStoresWhatTheUserChose) {
    auto dialog = Open();
    EXPECT_EQ(Text(dialog.get(), CListPageSetupDlg::kTitleEdit), QStringLiteral("操作员列表"));
    EXPECT_EQ(Text(dialog.get(), CListPageSetupDlg::kPageFootEdit),
              QStringLiteral("   第 %0/%1 页"));
    EXPECT_EQ(Text(dialog.get(), CListPageSetupDlg::kPaperBox), QStringLiteral("2100 x 2970 A4纸"));
    EXPECT_EQ(Text(dialog.get(), CListPageSetupDlg::kFirstRowHeightEdit), QStringLiteral("120"));
    EXPECT_EQ(Text(dialog.get(), CListPageSetupDlg::kFirstMarginEdit), QStringLiteral("200"));
    ExpectScreenshot(dialog.get(), QStringLiteral("dialog_947_list_page_setup"));

    // Typed without spaces or a name, yet the reopened dialog finds the listed entry of that size,
    // 1840 x 2600 16开.
    SetText(dialog.get(), CListPageSetupDlg::kPaperBox, QStringLiteral("1840x2600"));
    SetText(dialog.get(), CListPageSetupDlg::kFirstRowHeightEdit, QStringLiteral("80"));
    auto* head =
        qobject_cast<QPlainTextEdit*>(Control(dialog.get(), CListPageSetupDlg::kPageHeadEdit));
    // The quotation marks must survive being stored, and the line break must become CR LF in the
    // database and \n again in the edit.
    head->setPlainText(QStringLiteral("单位：'华东'\n制表人："));
    ClickRadio(dialog.get(), CListPageSetupDlg::kLandscapeRadio);
    ClickButton(dialog.get(), IDOK);
    ASSERT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), IDOK);

    const ListPrintInfo stored = Stored();
    EXPECT_EQ(stored.rowHeights[ListPrintInfo::kTitle], 80);
    EXPECT_EQ(stored.texts[ListPrintInfo::kPageHead], QStringLiteral("单位：'华东'\r\n制表人："));
    EXPECT_EQ(stored.orientation, 1);
    EXPECT_EQ(stored.paperWidth, 2600);  // loaded as oriented
    EXPECT_EQ(stored.paperLength, 1840);

    // Reopened, the paper is shown as listed and as its entry.
    auto again = Open();
    EXPECT_EQ(Text(again.get(), CListPageSetupDlg::kPaperBox), QStringLiteral("1840 x 2600 16开"));
    EXPECT_EQ(Text(again.get(), CListPageSetupDlg::kFirstRowHeightEdit), QStringLiteral("80"));
    EXPECT_EQ(Text(again.get(), CListPageSetupDlg::kPageHeadEdit),
              QStringLiteral("单位：'华东'\n制表人："));
}

// The cases run in order on one database, and the order matters: "3000" gives no length and keeps
// the 4200 that the case before it stored.
TEST_F(ListPageSetup, PaperTextsAsTyped) {
    const struct {
        const char* typed;
        int width, length;
    } cases[] = {
        {"2100x2970", 2100, 2970},
        {" 2970 x 4200 A3纸", 2970, 4200},
        // Without a second number the length stays as it was.
        {"3000", 3000, 4200},
        {"1000 x 800 自定义", 1000, 800},
    };
    // The paper text is read from its start: a leading blank, missing spaces around the x and a
    // name after the second number do no harm. 1000 by 800 is stored as typed although the width
    // is the larger side.
    for (const auto& c : cases) {
        auto dialog = Open();
        SetText(dialog.get(), CListPageSetupDlg::kPaperBox, QString::fromUtf8(c.typed));
        ClickButton(dialog.get(), IDOK);
        EXPECT_FALSE(dialog->isVisible()) << c.typed;
        EXPECT_EQ(Stored().paperWidth, c.width) << c.typed;
        EXPECT_EQ(Stored().paperLength, c.length) << c.typed;
    }
}

TEST_F(ListPageSetup, RefusesWhatCannotPrintAndStoresNothing) {
    constexpr int kPaper = CListPageSetupDlg::kPaperBox;
    constexpr int kLeft = CListPageSetupDlg::kFirstMarginEdit;
    // The margin edits have consecutive ids, with top and right following left; the row heights do
    // too, the body's being the third after the title's.
    constexpr int kTop = CListPageSetupDlg::kFirstMarginEdit + 1;
    constexpr int kRight = CListPageSetupDlg::kFirstMarginEdit + 2;
    constexpr int kBodyRow = CListPageSetupDlg::kFirstRowHeightEdit + 3;
    // The margin cases work by sums. Left 800 and right 700 need 1500, more than the paper's 1400;
    // a top of 800 on a length of 900 leaves 100 for the bottom margin and the print. The focus
    // then goes to the margin, although the paper was typed last. A plus sign before the width
    // counts as no valid number.
    const struct {
        // What the user types, control by control.
        std::vector<std::pair<int, const char*>> typed;
        const char* message;
        int focus;
    } cases[] = {
        {{{kPaper, "x2970"}}, "未录入有效的纸张宽度！", kPaper},
        {{{kPaper, "+2100 x 2970"}}, "未录入有效的纸张宽度！", kPaper},
        {{{kPaper, "400 x 2970"}}, "纸张太小！", kPaper},
        {{{kPaper, "2100 x 499"}}, "纸张太小！", kPaper},
        {{{kLeft, "800"}, {kRight, "700"}, {kPaper, "1400 x 2030 大32开"}},
         "纸张宽度无法与纸边距匹配！",
         kLeft},
        {{{kTop, "800"}, {kPaper, "2100 x 900"}}, "纸张长度无法与纸边距匹配！", kTop},
        {{{kBodyRow, "0"}}, "正文行高不能为0！", kBodyRow},
        {{{kRight, ""}}, "请键入一个整数。", kRight},
    };
    for (const auto& c : cases) {
        // As no case stores anything, each new dialog starts from the same settings.
        auto dialog = Open();
        for (const auto& [id, text] : c.typed) SetText(dialog.get(), id, QString::fromUtf8(text));
        ScriptedMessages messages;
        ClickButton(dialog.get(), IDOK);
        ASSERT_EQ(messages.Texts(), QStringList{QString::fromUtf8(c.message)}) << c.message;
        // The framework's own integer message warns; the dialog's checks stop.
        const bool integer = QString::fromUtf8(c.message) == QStringLiteral("请键入一个整数。");
        EXPECT_EQ(messages.Shown()[0].icon,
                  integer ? platform::app::MB_ICONEXCLAMATION : platform::app::MB_ICONSTOP);
        EXPECT_TRUE(dialog->isVisible()) << c.message;
        EXPECT_EQ(dialog->focusWidget(), Control(dialog.get(), c.focus)) << c.message;
        // Not even the fields that were valid may have been saved.
        EXPECT_EQ(StoredRows(), 0) << c.message;
    }
}

TEST_F(ListPageSetup, AFontButtonTakesTheFontDialogsChoice) {
    auto dialog = Open();
    WithModalDialog([&] { ClickButton(dialog.get(), CListPageSetupDlg::kBodyFontButton); },
                    [&](QWidget* fonts) {
                        ASSERT_NE(qobject_cast<CFontStyleDlg*>(fonts), nullptr);
                        // The bold tab is the one shown first, so no tab has to be clicked before
                        // the radio button.
                        ClickRadio(fonts, CFontStyleDlg::kNeedRadio);  // bold
                        ClickButton(fonts, IDOK);
                    });
    ClickButton(dialog.get(), IDOK);
    // The weight must reach the body font alone; the title's 400 shows that the other button's
    // font was not touched.
    EXPECT_EQ(Stored().fonts[ListPrintInfo::kBody].lfWeight, 700);
    EXPECT_EQ(Stored().fonts[ListPrintInfo::kTitle].lfWeight, 400);
}

TEST_F(ListPageSetup, ASaveTheEngineRefusesKeepsTheStoredSettings) {
    // Saves a known state first, so that the refused save below has something to damage.
    auto first = Open();
    SetText(first.get(), CListPageSetupDlg::kFirstRowHeightEdit, QStringLiteral("90"));
    ClickButton(first.get(), IDOK);
    ASSERT_EQ(Stored().rowHeights[ListPrintInfo::kTitle], 90);

    // 200 characters as edited become more once the line breaks are stored as CR LF.
    auto dialog = Open();
    // A valid change next to the text that is too long. If the save were not undone as a whole,
    // this 70 could replace the stored 90.
    SetText(dialog.get(), CListPageSetupDlg::kFirstRowHeightEdit, QStringLiteral("70"));
    auto* foot =
        qobject_cast<QPlainTextEdit*>(Control(dialog.get(), CListPageSetupDlg::kPageFootEdit));
    // 99 + 1 + 100 = 200 characters in the edit, but 201 once the single line break takes two.
    foot->setPlainText(QString(99, QLatin1Char('a')) + QLatin1Char('\n') +
                       QString(100, QLatin1Char('b')));
    ScriptedMessages messages;
    ClickButton(dialog.get(), IDOK);
    // Checks that there is one message but not its wording.
    EXPECT_EQ(messages.Shown().size(), 1u);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Stored().rowHeights[ListPrintInfo::kTitle], 90);
}

}  // namespace
