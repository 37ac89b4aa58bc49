// The message box: its title, Chinese buttons, keys and icons, and a long text in a field.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/app/Message.h"
#include "platform/app/ProgramTitle.h"

using namespace platform::app;

namespace {

// Runs `act` on the message box once it is up, then lets Message() return.
int AnswerBox(const std::function<void(QMessageBox&)>& act, const QString& text,
              const QString& caption, int buttons, int icon) {
    // Message() does not return until its box is closed, so nothing after the call could operate
    // the box. The timer is started beforehand and fires inside the box's own event loop. `act`
    // has to close the box, or the call never returns.
    QTimer poll;
    bool done = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Ticks that come before the box is up are skipped. `done` is set before `act` runs,
        // because `act` may process events and a further tick would otherwise run it a second
        // time.
        if (!box || done) return;
        done = true;
        act(*box);
    });
    poll.start(10);
    const int answer = Message(text, caption, buttons, icon);
    EXPECT_TRUE(done) << "no message box was shown";
    return answer;
}

// Sorted because the order of a box's buttons follows the platform's layout. The sort goes by
// character code, which gives 取消, 否(&N), 是(&Y).
QStringList ButtonTexts(const QMessageBox& box) {
    QStringList texts;
    for (QAbstractButton* b : box.buttons()) texts << b->text();
    texts.sort();
    return texts;
}

// The text must match exactly, mnemonic included, as in "否(&N)". The result is null if no button
// has it.
QAbstractButton* ButtonWithText(QMessageBox& box, const QString& text) {
    for (QAbstractButton* b : box.buttons())
        if (b->text() == text) return b;
    return nullptr;
}

}  // namespace

TEST(Message, AShortTextStillShowsTheWholeTitle) {
    const QString caption = QStringLiteral("Qelmar财务软件(A4.2标准)");
    int width = 0;
    AnswerBox(
        [&](QMessageBox& box) {
            // Measured while the box is open, since it no longer exists once AnswerBox() returns.
            // The text is a single character, so the width cannot come from it: the box has to be
            // more than 60 pixels wider than the caption drawn in the application font.
            width = box.width();
            box.buttons().first()->click();
        },
        QStringLiteral("好"), caption, MB_OK, MB_ICONINFORMATION);
    EXPECT_GT(width, QFontMetrics(QApplication::font()).horizontalAdvance(caption) + 60);
}

TEST(Message, ShowsChineseButtonsAndReturnsTheClickedAnswer) {
    QString title, shown;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // The lambda copies the box's properties into locals, and most checks run after the box has
    // closed.
    const int answer = AnswerBox(
        [&](QMessageBox& box) {
            title = box.windowTitle();
            shown = box.text();
            buttons = ButtonTexts(box);
            icon = box.icon();
            // Plain text keeps the "<b>" of the message visible as typed instead of turning it
            // into bold type.
            EXPECT_EQ(box.textFormat(), Qt::PlainText);
            EXPECT_EQ(box.defaultButton()->text(), QStringLiteral("否(&N)"));  // MB_DEFBUTTON2
            ButtonWithText(box, QStringLiteral("取消"))->click();
        },
        QStringLiteral("<b>还要恢复吗？</b>\r\r继续"), QStringLiteral("黄牌警告："),
        MB_YESNOCANCEL | MB_DEFBUTTON2, MB_ICONQUESTION);

    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_EQ(title, QStringLiteral("黄牌警告："));
    // Each carriage return becomes a line feed, so "\r\r" shows as an empty line between the two
    // parts.
    EXPECT_EQ(shown, QStringLiteral("<b>还要恢复吗？</b>\n\n继续"));
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("取消"), QStringLiteral("否(&N)"),
                                    QStringLiteral("是(&Y)")}));
    EXPECT_EQ(icon, QMessageBox::Question);
}

TEST(Message, EnterGivesTheDefaultAndEscTheSafeAnswer) {
    struct Case {
        int buttons;
        int key;
        int answer;
    };
    // Without a default-button flag Return picks the first answer, OK or Yes. Escape picks Cancel
    // where it is offered, No in a Yes/No box, and OK where that is the only button.
    const Case cases[] = {
        {MB_OK, Qt::Key_Return, IDOK},
        {MB_OK, Qt::Key_Escape, IDOK},
        {MB_OKCANCEL, Qt::Key_Return, IDOK},
        {MB_OKCANCEL, Qt::Key_Escape, IDCANCEL},
        {MB_YESNO, Qt::Key_Return, IDYES},
        {MB_YESNO, Qt::Key_Escape, IDNO},
        {MB_YESNOCANCEL, Qt::Key_Escape, IDCANCEL},
    };
    for (const Case& c : cases) {
        const int answer =
            AnswerBox([&](QMessageBox& box) { QTest::keyClick(&box, Qt::Key(c.key)); },
                      QStringLiteral("确认？"), {}, c.buttons, 0);
        EXPECT_EQ(answer, c.answer) << "buttons " << c.buttons << " key " << c.key;
    }
}

TEST(Message, CaptionDefaultsToTheProgramTitleAndIconsMap) {
    // The title is shared by the whole process, so the test clears it again at the end.
    SetProgramTitle(QStringLiteral("Qelmar财务软件(A4.2标准)"));
    struct Case {
        int icon;
        QMessageBox::Icon shown;
    };
    const Case cases[] = {{MB_ICONSTOP, QMessageBox::Critical},
                          {MB_ICONEXCLAMATION, QMessageBox::Warning},
                          {MB_ICONINFORMATION, QMessageBox::Information},
                          {0, QMessageBox::NoIcon}};
    // The empty caption passed below is what makes the program title appear. The row with 0 shows
    // that a box without an icon flag gets no icon.
    for (const Case& c : cases) {
        QString title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // The icon or-ed into the buttons argument counts the same.
        AnswerBox(
            [&](QMessageBox& box) {
                title = box.windowTitle();
                icon = box.icon();
                box.buttons().front()->click();
            },
            QStringLiteral("拷贝文件失败！"), {}, MB_OK | c.icon, 0);
        EXPECT_EQ(title, QStringLiteral("Qelmar财务软件(A4.2标准)"));
        EXPECT_EQ(icon, c.shown) << c.icon;
    }
    SetProgramTitle({});
}

// A long list (the cards a depreciation run left out) scrolls in its box, and every line of it
// is selected and copied with the keys; a short text stays a text.
TEST(Message, ALongTextScrollsAndCopies) {
    // The heading and 40 cards make 41 lines, enough to move the text into a scrolling field. The
    // number replaces both %1 marks of a line.
    QStringList lines{QStringLiteral("凭证生成完毕！")};
    for (int card = 1; card <= 40; ++card)
        lines << QStringLiteral("卡片1601-%1：科目1601-%1到03月没有已记账的原值。").arg(card);
    const QString text = lines.join(u'\n');
    QString copied;
    bool scrolls = false;
    int boxHeight = 0;
    AnswerBox(
        [&](QMessageBox& box) {
            auto* field = box.findChild<QPlainTextEdit*>();
            ASSERT_NE(field, nullptr);
            ASSERT_TRUE(field->isVisible());
            boxHeight = box.height();
            // A scroll bar whose maximum is above 0 has more content than fits into the visible
            // part.
            scrolls = field->verticalScrollBar()->maximum() > 0;
            // Select all and copy go to the field through the keyboard, as a user would do it, and
            // the clipboard is read before the box closes. Escape then counts as OK, the only
            // button.
            field->setFocus();
            QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
            copied = QApplication::clipboard()->text();
            QTest::keyClick(&box, Qt::Key_Escape);
        },
        text, {}, MB_OK, MB_ICONINFORMATION);
    // Equality with the whole text proves that the lines scrolled out of view were copied too.
    EXPECT_EQ(copied, text);
    EXPECT_TRUE(scrolls);
    // The box has to stay lower than the usable screen height however many lines it is given here.
    EXPECT_LT(boxHeight, QApplication::primaryScreen()->availableGeometry().height());

    // Starts as true so that the check below fails if the lambda never runs.
    bool field = true;
    AnswerBox(
        [&](QMessageBox& box) {
            field = box.findChild<QPlainTextEdit*>() != nullptr;
            box.buttons().front()->click();
        },
        lines.mid(0, 20).join(u'\n'), {}, MB_OK, MB_ICONINFORMATION);
    // The first 20 lines, the heading and 19 cards, are still shown as an ordinary message text,
    // so the change to a field happens at some longer length.
    EXPECT_FALSE(field);
}
