#include "ui/dialogs/CQvDlg.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcutEvent>

#include "core/files/FileReplace.h"
#include "platform/app/Message.h"
#include "ui/dialogs/CCalculatorDlg.h"
#include "ui/dialogs/Messages.h"
#include "ui/dialogs/WindowPlacement.h"
#include "ui/frames/CommandIds.h"
#include "ui/images/SkinFiles.h"

using platform::app::IDCANCEL;
using platform::app::IDOK;

namespace {

// The palette a control had before the skin coloured it, to give back when the skin goes.
constexpr char kPaletteBeforeSkin[] = "kavoPaletteBeforeSkin";
// Marks a multi-line edit whose Enter key acts as the dialog's Enter.
constexpr char kPassesEnter[] = "kavoPassesEnter";

// Alt with a letter or digit names a control by its mnemonic. One that reaches a control as a key
// press matched no enabled mnemonic (a greyed button's, say) and must not be typed as text.
bool IsUnmatchedMnemonic(const QKeyEvent* event) {
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event->key();
    return mods == Qt::AltModifier &&
           ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9));
}

// A button pressed by its mnemonic takes the focus first, as a click gives it: the field left
// does its leaving work (a price gives the amount) before the button acts.
void FocusButtonOfMnemonic(const QWidget* dialog, QObject* watched, const QShortcutEvent* event) {
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || event->isAmbiguous() || !button->isEnabled() || button->window() != dialog ||
        !(button->focusPolicy() & Qt::ClickFocus))
        return;
    button->setFocus(Qt::ShortcutFocusReason);
}

bool IsEnterKey(const QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    return enter && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier |
                                            Qt::MetaModifier | Qt::ShiftModifier));
}

// Whether a control asks for a solid background over a skin, and which colour role it paints.
bool NeedsSolidBackground(QWidget* widget, QPalette::ColorRole& role) {
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        role = QPalette::Window;
        const bool hasId = ui::ControlIdOf(label) >= 0;
        const bool sunken =
            label->frameShape() != QFrame::NoFrame && label->frameShadow() == QFrame::Sunken;
        const bool plainText = label->pixmap().isNull() && !(label->alignment() & Qt::AlignRight);
        return hasId || sunken || !plainText;
    }
    role = QPalette::Base;
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        return edit->isReadOnly() || !edit->isEnabled();
    }
    if (auto* edit = qobject_cast<QPlainTextEdit*>(widget)) {
        return edit->isReadOnly() || !edit->isEnabled();
    }
    return false;
}

}  // namespace

CQvDlg::CQvDlg(unsigned templateId, QWidget* parent, unsigned iconId)
    : QDialog(parent), m_templateId(templateId), m_iconId(iconId) {
    m_icon = ui::IconOfResource(iconId);
    // A dialog's frame: title, system menu and close box, never a minimise or maximise box (a
    // dialog without a parent would otherwise get the frame of a main window from many window
    // managers), and no size grip; a dialog meant to be resized turns the grip on itself.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    AddStandardCommands();
}

CQvDlg::~CQvDlg() = default;

int CQvDlg::DoModal() {
    return exec();
}

void CQvDlg::EndDialog(int result) {
    done(result);
}

void CQvDlg::done(int result) {
    m_initialized = false;  // the next showing initialises again, as a new modal run does
    QDialog::done(result);
}

void CQvDlg::accept() {
    OnOK();
}

void CQvDlg::reject() {
    OnCancel();
}

void CQvDlg::LoadSkin(const QString& path, int mode) {
    m_skin.Load(path);
    m_skinMode = mode;
    ApplySkinToControls();
    update();
}

void CQvDlg::UpdateData(bool saveAndValidate) {
    DoDataExchange(saveAndValidate);
}

void CQvDlg::DoDataExchange(bool) {}

bool CQvDlg::ValidateData() {
    return true;
}

void CQvDlg::CustomizeContextMenu(QMenu&) {}

bool CQvDlg::IsContextCommandEnabled(int) {
    return true;
}

void CQvDlg::ConnectLabelMnemonics() {
    const QList<QWidget*> controls = findChildren<QWidget*>();
    for (qsizetype i = 0; i < controls.size(); ++i) {
        auto* label = qobject_cast<QLabel*>(controls[i]);
        if (!label || label->buddy() || !label->text().contains(QLatin1Char('&'))) continue;
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            if (!qobject_cast<QLabel*>(controls[j]) &&
                (controls[j]->focusPolicy() & Qt::TabFocus)) {
                label->setBuddy(controls[j]);
                break;
            }
        }
    }
}

bool CQvDlg::OnInitDialog() {
    UpdateData(false);
    ConnectLabelMnemonics();
    setWindowIcon(m_icon);
    SetDefaultId(ui::ID_ENTER);
    const QString skin = ui::FindDialogSkin(m_templateId);
    if (!skin.isEmpty()) LoadSkin(skin, kSkinStretched);
    return true;
}

bool CQvDlg::PullAndValidate() {
    UpdateData(true);
    return ValidateData();
}

void CQvDlg::OnOK() {
    if (PullAndValidate()) EndDialog(IDOK);
}

void CQvDlg::OnCancel() {
    EndDialog(IDCANCEL);
}

void CQvDlg::ConnectStandardButtons() {
    if (m_buttonsConnected) return;
    m_buttonsConnected = true;
    if (auto* ok = GetDlgItemAs<QAbstractButton>(IDOK)) {
        connect(ok, &QAbstractButton::clicked, this, [this] { OnCommand(IDOK); });
    }
    if (auto* cancel = GetDlgItemAs<QAbstractButton>(IDCANCEL)) {
        connect(cancel, &QAbstractButton::clicked, this, [this] { OnCommand(IDCANCEL); });
    }
}

void CQvDlg::SetDefaultId(int id) {
    m_defaultId = id;
    for (QPushButton* button : findChildren<QPushButton*>()) {
        button->setDefault(ui::ControlIdOf(button) == id);
    }
}

void CQvDlg::PressDefaultButton() {
    if (m_defaultId == ui::ID_ENTER) {
        OnEnter();
        return;
    }
    auto* button = GetDlgItemAs<QAbstractButton>(m_defaultId);
    if (button && button->isEnabled()) button->click();
}

void CQvDlg::OnEnter() {
    const QWidget* focused = focusWidget();
    if (m_bEnterMovesFocus && ui::ControlIdOf(focused) != IDOK) {
        focusNextChild();
    } else {
        OnOK();
    }
}

void CQvDlg::PassEnterToDialog(QWidget* edit) {
    edit->setProperty(kPassesEnter, true);
    edit->installEventFilter(this);
}

bool CQvDlg::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->property(kPassesEnter).toBool() &&
        IsEnterKey(static_cast<QKeyEvent*>(event))) {
        PressDefaultButton();
        return true;
    }
    if (event->type() == QEvent::KeyPress && IsUnmatchedMnemonic(static_cast<QKeyEvent*>(event)))
        return true;
    if (event->type() == QEvent::Shortcut)
        FocusButtonOfMnemonic(this, watched, static_cast<QShortcutEvent*>(event));
    return QDialog::eventFilter(watched, event);
}

void CQvDlg::WatchMnemonics() {
    for (QWidget* control : findChildren<QWidget*>()) control->installEventFilter(this);
}

void CQvDlg::keyPressEvent(QKeyEvent* event) {
    if (IsEnterKey(event)) {
        event->accept();
        PressDefaultButton();
        return;
    }
    // F12 reaches the dialog when the focused control has no use for it (masked edits, lists
    // and trees open the calculator on their own content first): the key then does what the
    // menu's 计算器 item does, wherever the menu offers it.
    if (event->key() == Qt::Key_F12 && event->modifiers() == Qt::NoModifier) {
        event->accept();
        if (IsContextCommandOffered(ui::ID_CALCULATOR)) OnCommand(ui::ID_CALCULATOR);
        return;
    }
    QDialog::keyPressEvent(event);  // Esc: reject, that is OnCancel
}

bool CQvDlg::OnCommand(int id) {
    return m_commands.Run(id);
}

void CQvDlg::AddStandardCommands() {
    m_commands.On(IDOK, [this] { OnOK(); });
    m_commands.On(IDCANCEL, [this] { OnCancel(); });
    m_commands.On(ui::ID_ENTER, [this] { OnEnter(); });
    m_commands.On(ui::ID_CALCULATOR, [] { RunCalculator(); });
    m_commands.On(ui::ID_CHANGE_BACKGROUND, [this] { OnChangeBackground(); });
    m_commands.On(ui::ID_HELP_TOPICS, [] {});  // the program has no help file to open
}

bool CQvDlg::RefuseAt(QWidget* control, const QString& text, int icon, const QString& caption) {
    platform::app::Message(text, caption, platform::app::MB_OK, icon);
    if (control) control->setFocus();
    return false;
}

bool CQvDlg::RefuseAt(int controlId, const QString& text, int icon, const QString& caption) {
    return RefuseAt(GetDlgItem(controlId), text, icon, caption);
}

std::unique_ptr<QMenu> CQvDlg::CreateContextMenu() {
    auto menu = std::make_unique<QMenu>(QStringLiteral("对话框右键菜单"), this);
    menu->setObjectName(QString::number(kContextMenuId));
    const std::pair<int, const char*> items[] = {
        {ui::ID_HELP_TOPICS, "帮助(&H)\tF1"},
        {ui::ID_CALCULATOR, "计算器\tF12"},
        {ui::ID_CHANGE_BACKGROUND, "改变背景图案..."},
    };
    for (const auto& [id, text] : items) menu->addAction(QString::fromUtf8(text))->setData(id);
    CustomizeContextMenu(*menu);
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator() && !IsContextCommandEnabled(action->data().toInt())) {
            action->setEnabled(false);
        }
    }
    return menu;
}

bool CQvDlg::IsContextCommandOffered(int id) {
    const std::unique_ptr<QMenu> menu = CreateContextMenu();
    for (const QAction* action : menu->actions())
        if (!action->isSeparator() && action->data().toInt() == id) return action->isEnabled();
    return false;
}

void CQvDlg::contextMenuEvent(QContextMenuEvent* event) {
    if (event->reason() != QContextMenuEvent::Mouse || !rect().contains(event->pos())) {
        QDialog::contextMenuEvent(event);
        return;
    }
    const std::unique_ptr<QMenu> menu = CreateContextMenu();
    if (QAction* chosen = menu->exec(event->globalPos())) OnCommand(chosen->data().toInt());
}

QString CQvDlg::ChooseBackgroundPicture(const QString& initialPath) {
    return ui::ChooseBackgroundBitmap(this, QStringLiteral("选择对话框背景图案"), initialPath);
}

void CQvDlg::OnChangeBackground() {
    const QString target = ui::DialogSkinTarget(m_templateId);
    if (target.isEmpty()) return;
    const QString chosen = ChooseBackgroundPicture(target);
    if (!chosen.isEmpty()) ApplyBackgroundPicture(chosen);
}

bool CQvDlg::ApplyBackgroundPicture(const QString& chosenPath) {
    const QString target = ui::DialogSkinTarget(m_templateId);
    if (target.isEmpty()) return false;
    const QString chosen = QFileInfo(chosenPath).absoluteFilePath();
    if (chosen.compare(QFileInfo(target).absoluteFilePath(), Qt::CaseInsensitive) == 0) {
        return false;
    }
    // The copy is written beside the old skin and replaces it only when complete.
    QDir().mkpath(QFileInfo(target).path());
    if (!CopyFileReplacing(chosen, target)) {
        ui::Stop(QStringLiteral("拷贝文件失败！"));
        return false;
    }
    LoadSkin(target, kSkinStretched);
    return true;
}

void CQvDlg::DrawSkin(QPainter& painter, const QSize& area) const {
    const QImage& image = m_skin.Image();
    if (!m_skin.HasBitmap() || image.isNull()) return;
    const int w = image.width();
    const int h = image.height();
    switch (m_skinMode) {
        case kSkinStretched:
            m_skin.Draw(painter, 0, 0, area.width(), area.height());
            break;
        case kSkinCentred:
            m_skin.Draw(painter, (area.width() - w) / 2, (area.height() - h) / 2);
            break;
        default:
            for (int y = 0; y < area.height(); y += h) {
                for (int x = 0; x < area.width(); x += w) m_skin.Draw(painter, x, y);
            }
            break;
    }
}

void CQvDlg::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (!m_skin.HasBitmap()) return;
    QPainter painter(this);
    DrawSkin(painter, size());
}

void CQvDlg::ApplySkinToControls() {
    const bool skinned = m_skin.HasBitmap() && !m_skin.Image().isNull();
    QImage background;
    if (skinned) {
        background = QImage(size(), QImage::Format_RGB32);
        background.fill(palette().color(QPalette::Window));
        QPainter painter(&background);
        DrawSkin(painter, size());
    }
    for (QWidget* widget : findChildren<QWidget*>()) {
        QPalette::ColorRole role;
        const bool solid = NeedsSolidBackground(widget, role);
        const QVariant before = widget->property(kPaletteBeforeSkin);
        if (!skinned || !solid) {
            if (before.isValid()) {
                widget->setPalette(before.value<QPalette>());
                widget->setAutoFillBackground(false);
                widget->setProperty(kPaletteBeforeSkin, QVariant());
            }
            continue;
        }
        if (!before.isValid()) widget->setProperty(kPaletteBeforeSkin, widget->palette());
        const QPoint at = widget->mapTo(this, QPoint(1, 1));
        const QColor colour = background.rect().contains(at) ? QColor(background.pixel(at))
                                                             : palette().color(QPalette::Window);
        QPalette coloured = widget->palette();
        coloured.setColor(role, colour);
        widget->setPalette(coloured);
        if (role == QPalette::Window) widget->setAutoFillBackground(true);
    }
}

void CQvDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (m_skin.HasBitmap()) ApplySkinToControls();
}

void CQvDlg::showEvent(QShowEvent* event) {
    // Not QDialog's: it centres a dialog by a guess at the frames of whatever windows are on the
    // screen, which moves it with the windows open and the window manager. The dialog places
    // itself below, once its set-up has given it its size.
    QWidget::showEvent(event);
    if (m_initialized || event->spontaneous()) return;
    m_initialized = true;
    ConnectStandardButtons();
    OnInitDialog();
    // The set-up shows, hides and fills controls: the dialog takes the size they need now, before
    // it appears, instead of growing or shrinking from its corner in front of the user.
    if (layout()) layout()->activate();
    // One that nobody placed (neither its caller nor its set-up) stands centred over the window
    // it opens over; every dialog stands wholly on the screen.
    if (testAttribute(Qt::WA_Moved)) {
        ui::KeepOnScreen(this);
    } else {
        CentreOnParent();
    }
    WatchMnemonics();
    if (m_skin.HasBitmap()) ApplySkinToControls();
}

void CQvDlg::CentreOnParent() {
    ui::CentreOnReference(this);
    // Centred, not placed: a later showing centres it again.
    setAttribute(Qt::WA_Moved, false);
}

void CQvDlg::ExchangeText(bool save, int id, QString& value) {
    QWidget* control = GetDlgItem(id);
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        save ? void(value = edit->text()) : edit->setText(value);
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(control)) {
        save ? void(value = text->toPlainText()) : text->setPlainText(value);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        save ? void(value = combo->currentText()) : combo->setCurrentText(value);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        save ? void(value = label->text()) : label->setText(value);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        save ? void(value = button->text()) : button->setText(value);
    }
}

void CQvDlg::ExchangeCheck(bool save, int id, int& value) {
    auto* button = GetDlgItemAs<QAbstractButton>(id);
    if (!button) return;
    if (save) {
        value = button->isChecked() ? 1 : 0;
    } else {
        button->setChecked(value != 0);
    }
}
