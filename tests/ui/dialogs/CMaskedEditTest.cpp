// The masked edit's guard: keystrokes, input-method text, paste and program changes, with
// lengths in GBK bytes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QTest>
#include <QVBoxLayout>

#include "core/text/NumberFormat.h"
#include "platform/app/ScriptedMessages.h"
#include "tests/support/DialogDriving.h"
#include "tests/support/GbkRefusal.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/CMaskedTextEdit.h"
#include "ui/dialogs/ControlId.h"

namespace {

// Holds a single-line and a multi-line field side by side in one window. No filter is set here:
// each test chooses its own, and the last test depends on there being none.
class MaskedEdit : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&host);
        edit = ui::WithId(new CMaskedEdit(&host), 1000);
        lines = ui::WithId(new CMaskedTextEdit(&host), 1001);
        layout->addWidget(edit);
        layout->addWidget(lines);
        ShowActive(&host);
        edit->setFocus();
    }
    // Text that arrives from an input method, committed at the cursor.
    static void Commit(QWidget* target, const QString& text) {
        // The event carries only a commit string, no text still being composed. It is delivered
        // synchronously, so the field can be read as soon as this returns.
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(target, &event);
    }
    // Overwrites the clipboard and pastes through Ctrl+V, so the shortcut has to get past the
    // keystroke check before the pasted text is checked.
    static void Paste(QWidget* target, const QString& text) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    }
    // Declared before the host, so it is destroyed after the fields and covers every message they
    // raise during a test.
    platform::app::ScriptedMessages messages;
    QWidget host;
    CMaskedEdit* edit = nullptr;
    CMaskedTextEdit* lines = nullptr;
};

TEST_F(MaskedEdit, DatabaseTextsRefuseQuotesBarsAndBrackets) {
    edit->SetFilter(QStringLiteral("MDBSTRING"), 40);
    // The short name is stored in its expanded form, and that is what GetFilter returns.
    EXPECT_EQ(edit->GetFilter(), QStringLiteral("STRING NOT |[]'"));
    // Each keystroke is judged alone: the four forbidden characters are dropped and the letters
    // around them stay.
    QTest::keyClicks(edit, QStringLiteral("a'b|c[d]e"));
    EXPECT_EQ(edit->text(), QStringLiteral("abcde"));
    // Backspace is an editing key, not text, and must get through the filter.
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("abcd"));
}

TEST_F(MaskedEdit, LengthLimitsCountGbkBytes) {
    edit->SetFilter(QStringLiteral("MDBSTRING"), 40);
    // Nineteen characters of two bytes each. Counting characters instead would leave room for 21
    // more under the limit of 40.
    const QString nineteen = QStringLiteral("会计凭证会计凭证会计凭证会计凭证会计凭");  // 38 bytes
    Commit(edit, nineteen);
    QTest::keyClicks(edit, QStringLiteral("x"));  // byte 39
    Commit(edit, QStringLiteral("证"));           // bytes 40 and 41: refused
    EXPECT_EQ(edit->text(), nineteen + QStringLiteral("x"));
    QTest::keyClicks(edit, QStringLiteral("y"));  // byte 40
    QTest::keyClicks(edit, QStringLiteral("z"));  // byte 41: refused
    EXPECT_EQ(edit->text(), nineteen + QStringLiteral("xy"));

    edit->selectAll();  // typing over a selection is measured without it
    // The field is full at 40 bytes. These 4 bytes fit only because the selected text they replace
    // is not counted.
    Commit(edit, QStringLiteral("凭证"));
    EXPECT_EQ(edit->text(), QStringLiteral("凭证"));
}

TEST_F(MaskedEdit, InputMethodTextIsCheckedLikeKeystrokes) {
    edit->SetFilter(QStringLiteral("MDBSTRING"), 40);
    Commit(edit, QStringLiteral("银行"));
    // A commit is accepted or refused as a whole: the quote costs both characters around it,
    // whereas typing would lose only the quote.
    Commit(edit, QStringLiteral("存'款"));
    Commit(edit, QStringLiteral("😀"));  // GBK cannot hold it
    EXPECT_EQ(edit->text(), QStringLiteral("银行"));
    Commit(edit, QStringLiteral("存款"));
    EXPECT_EQ(edit->text(), QStringLiteral("银行存款"));
}

TEST_F(MaskedEdit, APasteThatBreaksTheFilterRestoresThePreviousText) {
    edit->SetFilter(QStringLiteral("MDBSTRING"), 10);
    QTest::keyClicks(edit, QStringLiteral("abc"));
    Paste(edit, QStringLiteral("x'y"));
    EXPECT_EQ(edit->text(), QStringLiteral("abc"));
    // "abc" takes 3 bytes and the four characters 8, one more than the limit of 10. The paste is
    // not shortened to fit; the shorter one below makes 7 bytes and is taken.
    Paste(edit, QStringLiteral("现金日记"));  // 11 bytes in all
    EXPECT_EQ(edit->text(), QStringLiteral("abc"));
    Paste(edit, QStringLiteral("现金"));
    EXPECT_EQ(edit->text(), QStringLiteral("abc现金"));

    edit->selectAll();
    // Copying must work in a filtered field, so Ctrl+C may not be treated as a typed letter.
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("abc现金"));
}

TEST_F(MaskedEdit, ProgramChangesAreCheckedAgainstTheLastValidText) {
    edit->SetFilter(QStringLiteral("STRING DIGIT"), 3);
    edit->setText(QStringLiteral("12a"));  // nothing valid yet: the field empties
    EXPECT_EQ(edit->text(), QString());
    edit->setText(QStringLiteral("123"));
    // Four digits exceed the limit of 3, so the field goes back to "123", the last text that
    // passed, and not to empty.
    edit->setText(QStringLiteral("1234"));
    EXPECT_EQ(edit->text(), QStringLiteral("123"));
    EXPECT_EQ(edit->GetLastValidText(), QStringLiteral("123"));
}

TEST_F(MaskedEdit, NumbersTakeDigitsWithinTheirLimits) {
    edit->SetFilter(QStringLiteral("NUMBER"), 5, 2);
    // The letter is dropped, and so is the 5, which would be a third decimal where two are
    // allowed; "12.34" remains.
    QTest::keyClicks(edit, QStringLiteral("12a.345"));
    EXPECT_EQ(edit->text(), QStringLiteral("12.34"));
    edit->clear();
    // This variant takes no minus sign, so "-7" leaves only the 7.
    edit->SetFilter(QStringLiteral("NUMBER 0"), 5, 2);
    QTest::keyClicks(edit, QStringLiteral("-7"));
    EXPECT_EQ(edit->text(), QStringLiteral("7"));
}

// A number field reads back every number it is given as the number formatter shows it, in a
// form a person can type on: set by a form or pasted from a list, grouped or not.
TEST_F(MaskedEdit, NumberFieldsKeepTheNumbersTheyAreGivenAsShown) {
    // The kept text is the number without grouping commas, with the decimals the formatter was
    // asked for.
    const struct {
        const char* filter;
        int digits, decimals;
        double value;
        int minDecimals, maxDecimals;
        const char* kept;
    } cases[] = {
        {"NUMBER", 14, 2, 999.99, 2, 2, "999.99"},
        {"NUMBER", 14, 2, 50000, 2, 2, "50000.00"},
        {"NUMBER", 14, 2, 12345678.91, 2, 2, "12345678.91"},
        {"NUMBER", 14, 6, 1000, 0, 6, "1000"},
        {"NUMBER", 14, 6, 12345.678901, 0, 6, "12345.678901"},
        {"NUMBER", 14, 2, -1234.5, 2, 2, "-1234.50"},
        {"NUMBER 0", 5, 0, 20000, 0, 0, "20000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kept);
        // Three spellings of one number, two from the formatter and the expected text itself, all
        // of which must end up as the same kept text.
        for (const QString& given : {FormatNumber(c.value, 0, c.minDecimals, c.maxDecimals),
                                     FormatNumber(c.value, 18, c.minDecimals, c.maxDecimals),
                                     QString::fromLatin1(c.kept)}) {
            // All three spellings expect the same text. Without clearing, a refused one would fall
            // back to the text of the round before and the check would pass wrongly.
            edit->clear();
            edit->SetFilter(QString::fromLatin1(c.filter), c.digits, c.decimals);
            edit->setText(given);
            EXPECT_EQ(edit->text(), QString::fromLatin1(c.kept)) << given.toStdString();
            // Cleared again for the same reason: the paste must produce the text itself and not
            // find it left over from setText.
            edit->clear();
            Paste(edit, given);
            EXPECT_EQ(edit->text(), QString::fromLatin1(c.kept)) << given.toStdString();
        }
    }
    // Commas anywhere else are no grouping, and a number beyond the field's digits stays out.
    edit->SetFilter(QStringLiteral("NUMBER"), 14, 2);
    // Gives the field a valid text to fall back to, so each refusal below shows as an unchanged
    // "12".
    edit->setText(QStringLiteral("12"));
    // The commas are misplaced in the first four. In "1,234.567" the grouping is right, but there
    // are three decimals where two are allowed.
    for (const char* refused : {"1,2,3", "12,34.5", ",123", "1,234,56", "1,234.567"}) {
        edit->setText(QString::fromLatin1(refused));
        EXPECT_EQ(edit->text(), QStringLiteral("12")) << refused;
    }
    // Five digits before the point are too many for a limit of 4, even once the comma is taken as
    // grouping. The "12" from above is still the text restored.
    edit->SetFilter(QStringLiteral("NUMBER"), 4, 2);
    edit->setText(QStringLiteral("12,345.00"));
    EXPECT_EQ(edit->text(), QStringLiteral("12"));
    // Text fields keep their commas as text.
    edit->SetFilter(QStringLiteral("MDBSTRING"), 20);
    edit->setText(QStringLiteral("1,234"));
    EXPECT_EQ(edit->text(), QStringLiteral("1,234"));
}

TEST_F(MaskedEdit, MultiLineFieldsCheckChangesOnceTheyHaveSeveralLines) {
    lines->SetFilter(QStringLiteral("MDBSTRING"), 20);
    lines->setFocus();
    QTest::keyClicks(lines, QStringLiteral("a'b"));
    EXPECT_EQ(lines->toPlainText(), QStringLiteral("ab"));
    // The line break is accepted although the filter is set, and the checks go on working on the
    // second line.
    QTest::keyClick(lines, Qt::Key_Return);
    QTest::keyClicks(lines, QStringLiteral("c|d"));
    EXPECT_EQ(lines->toPlainText(), QStringLiteral("ab\ncd"));
    // Refused as a whole: the x does not get in without its brackets.
    Commit(lines, QStringLiteral("[x]"));
    EXPECT_EQ(lines->toPlainText(), QStringLiteral("ab\ncd"));
    // These ten characters alone fill the 20 bytes, so together with the text already there they
    // are too long, and both lines stay as they were.
    Paste(lines, QStringLiteral("一二三四五六七八九十"));  // past 20 bytes
    EXPECT_EQ(lines->toPlainText(), QStringLiteral("ab\ncd"));
}

// Whatever way a text reaches a filtered field, a character the year file's backup cannot hold
// is refused by name and the rest of the field stays; a number field takes the full-width forms
// of input methods as ASCII.
TEST_F(MaskedEdit, EveryEntryPathRefusesWhatTheBackupCannotHoldAndTakesFullWidthNumbers) {
    // Unscoped, so that the path converts to the number printed in the trace: 0 typed, 1
    // committed, 2 pasted.
    enum Path { Typed, Committed, Pasted };
    // Typing loses only the bad character, so "收入€" keeps "收入", while a commit or paste loses the
    // whole text. In number and digit fields, full-width digits and signs become ASCII and the
    // ideographic full stop becomes the decimal point. An empty last column means that no message
    // may appear.
    const struct {
        const char* filter;
        Path path;
        const char* given;
        const char* kept;
        QString shown;
    } cases[] = {
        {"MDBSTRING", Typed, "收入€", "收入", GbkRefusal("€")},
        {"MDBSTRING", Committed, "付款😀", "", GbkRefusal("😀")},
        {"MDBSTRING", Pasted, "付款😀", "", GbkRefusal("😀")},
        {"MDBSTRING", Pasted, "收入€", "", GbkRefusal("€")},
        {"NUMBER", Typed, "12。5", "12.5", {}},
        {"NUMBER", Typed, "１２．５", "12.5", {}},
        {"NUMBER", Committed, "12。5", "12.5", {}},
        {"NUMBER", Committed, "－１２３", "-123", {}},
        {"NUMBER", Pasted, "－３。５", "-3.5", {}},
        {"NUMBER", Pasted, "１２３", "123", {}},
        {"STRING DIGIT", Typed, "２００７", "2007", {}},
        {"STRING DIGIT", Committed, "１２", "12", {}},
        {"STRING DIGIT", Pasted, "０３", "03", {}},
        {"MDBSTRING", Typed, "１２。", "１２。", {}},  // a text field keeps what it is given
    };
    // The two fields are different classes, so every row runs against both. The casts give the
    // list one element type, which it could not deduce from two pointer types.
    for (QWidget* field : {static_cast<QWidget*>(edit), static_cast<QWidget*>(lines)}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(field == edit ? "line " : "lines ") + c.filter + " " +
                         std::to_string(c.path) + " " + c.given);
            edit->clear();
            lines->clear();
            edit->SetFilter(QString::fromLatin1(c.filter), 14, 2);
            lines->SetFilter(QString::fromLatin1(c.filter), 14, 2);
            field->setFocus();
            // Done after the clearing and the filter changes, so that only messages caused by the
            // entry itself are counted.
            messages.Clear();
            const QString given = QString::fromUtf8(c.given);
            if (c.path == Typed)
                PressKeys(field, given);
            else if (c.path == Committed)
                Commit(field, given);
            else {
                // Calls paste directly instead of using the helper, so no key event is involved
                // and the check cannot depend on Ctrl+V being intercepted.
                QApplication::clipboard()->setText(given);
                if (field == edit)
                    edit->paste();  // as the context menu's 粘贴 does
                else
                    lines->paste();
            }
            const QString text = field == edit ? edit->text() : lines->toPlainText();
            EXPECT_EQ(text, QString::fromUtf8(c.kept));
            // Compares the whole list: a refused character is reported exactly once, and
            // converting full-width forms raises no message.
            EXPECT_EQ(messages.Texts(), c.shown.isEmpty() ? QStringList() : QStringList{c.shown});
        }
    }
}

TEST_F(MaskedEdit, WithoutAFilterEverythingPasses) {
    // The fixture sets no filter, so the characters that database texts refuse are accepted, and
    // so is the emoji that GBK cannot hold.
    QTest::keyClicks(edit, QStringLiteral("a'|[]"));
    Commit(edit, QStringLiteral("😀"));
    EXPECT_EQ(edit->text(), QStringLiteral("a'|[]😀"));
}

}  // namespace
