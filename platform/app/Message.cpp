#include "platform/app/Message.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>
#include <map>

#include "platform/app/MessageButtons.h"
#include "platform/app/ProgramTitle.h"
#include "platform/app/ScriptedMessages.h"
#include "platform/app/WaitWindows.h"

namespace platform::app {
namespace {

constexpr int kIconMask = 0xF0;

QMessageBox::Icon IconOf(int icon) {
    switch (icon) {
        case MB_ICONSTOP:
            return QMessageBox::Critical;
        case MB_ICONQUESTION:
            return QMessageBox::Question;
        case MB_ICONEXCLAMATION:
            return QMessageBox::Warning;
        case MB_ICONINFORMATION:
            return QMessageBox::Information;
        default:
            return QMessageBox::NoIcon;
    }
}

struct ButtonLook {
    const char* text;
    QMessageBox::ButtonRole role;
};

ButtonLook LookOf(int answer) {
    switch (answer) {
        case IDCANCEL:
            return {"取消", QMessageBox::RejectRole};
        case IDYES:
            return {"是(&Y)", QMessageBox::YesRole};
        case IDNO:
            return {"否(&N)", QMessageBox::NoRole};
        default:
            return {"确定", QMessageBox::AcceptRole};
    }
}

QString DisplayText(const QString& text) {
    return QString(text)
        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(u'\r', u'\n');
}

// A short text makes a narrow box whose frame cuts the title ("Qelma… .2标准)"): the box is made
// at least as wide as the title with room for the frame's icon and buttons.
void KeepTitleWhole(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    constexpr int kFrameButtonsAndIcon = 120;
    const int width = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar"))
                          .horizontalAdvance(box.windowTitle()) +
                      kFrameButtonsAndIcon;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// A text of more lines than a box shows at once (a list of cards the depreciation left out) stands
// in a read-only field in the place of the box's text: the field scrolls, and its lines are
// selected and copied with the mouse and the keys as any text's.
void ScrollLongText(QMessageBox& box, const QString& shown) {
    constexpr int kLinesShownWhole = 20;
    constexpr int kWidest = 640;
    const QStringList lines = shown.split(u'\n');
    if (lines.size() <= kLinesShownWhole) return;
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!grid || !label) return;
    auto* field = new QPlainTextEdit(shown, &box);
    field->setObjectName(QStringLiteral("messageText"));
    field->setReadOnly(true);
    field->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    const QFontMetrics metrics(field->font());
    int widest = 0;
    for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
    const int frame = 2 * field->frameWidth() + 2 * int(field->document()->documentMargin());
    field->setMinimumSize(std::min(widest + frame + 20, kWidest),
                          metrics.lineSpacing() * kLinesShownWhole + frame);
    delete grid->replaceWidget(label, field);
    label->hide();
}

}  // namespace

int Message(const QString& text, const QString& caption, int buttons, int icon) {
    // No "please wait" picture stays over or behind a message the user has to read, whether the
    // caller hid it or not.
    HideWaitWindows();
    const int style = buttons | icon;
    const ShownMessage message{text, caption.isEmpty() ? ProgramTitle() : caption,
                               style & ~kIconMask, style & kIconMask};
    if (ScriptedMessages* script = ScriptedMessages::Active()) return script->Play(message);

    QMessageBox box(IconOf(message.icon), message.caption, DisplayText(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    std::map<QAbstractButton*, int> answerOf;
    for (int answer : MessageAnswers(message.buttons)) {
        const ButtonLook look = LookOf(answer);
        QPushButton* button = box.addButton(QString::fromUtf8(look.text), look.role);
        answerOf[button] = answer;
        if (answer == DefaultMessageAnswer(message.buttons)) box.setDefaultButton(button);
        if (answer == EscapeMessageAnswer(message.buttons)) box.setEscapeButton(button);
    }
    ScrollLongText(box, DisplayText(text));
    KeepTitleWhole(box);
    box.exec();
    const auto clicked = answerOf.find(box.clickedButton());
    return clicked != answerOf.end() ? clicked->second : EscapeMessageAnswer(message.buttons);
}

}  // namespace platform::app
