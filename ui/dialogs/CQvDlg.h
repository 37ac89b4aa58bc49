#pragma once
// CQvDlg: the base of nearly every dialog. A dialog is built in code: the subclass constructor
// creates its controls, each named by its numeric control id (ui::WithId), lays them out, sets
// the caption; the base gives every dialog the same behaviour:
//
// - OnInitDialog when the dialog is shown: the members are shown in the controls
//   (DoDataExchange(false)), labels with a mnemonic get the next control as buddy, the
//   program's icon is set, Enter becomes the focus-moving Enter command, and the dialog's skin
//   picture is looked for and drawn behind the controls;
// - buttons 1 and 2 run OnOK and OnCancel (so do Enter on the OK button, Esc and closing the
//   window); OnOK pulls the control values into the members (DoDataExchange(true)) and closes
//   with IDOK only when ValidateData agrees;
// - Enter moves the focus to the next control unless the OK button has it; a subclass that
//   clears m_bEnterMovesFocus in its constructor confirms with Enter from any control, and one
//   that makes another button the default (SetDefaultId) presses that button;
// - a right click on the dialog shows menu 301 "对话框右键菜单" (help, calculator, change of
//   background), which CustomizeContextMenu and IsContextCommandEnabled adapt; F12 that no
//   control takes runs the menu's calculator while the menu offers it.
//
// A dialog that neither its caller nor its OnInitDialog placed opens centred over the window it
// opens over, the same every time; every dialog opens wholly on the screen (ui/dialogs/
// WindowPlacement.h).
//
// Every dialog has a dialog's frame (title and close box, no minimise or maximise box, no size
// grip unless the subclass turns it on).
//
// Modal runs: DoModal() gives IDOK or IDCANCEL. Tests open the dialog with show() and drive it.

#include <QDialog>
#include <QIcon>
#include <memory>

#include "platform/app/CommandTarget.h"
#include "platform/app/MessageCodes.h"
#include "ui/dialogs/ControlId.h"
#include "ui/dialogs/ProgramIcon.h"
#include "ui/images/CSkinDib.h"

class QMenu;

class CQvDlg : public QDialog {
    Q_OBJECT

public:
    // Skin draw modes; the base always loads with kSkinStretched.
    static constexpr int kSkinStretched = 1;
    static constexpr int kSkinCentred = 2;
    static constexpr int kSkinTiled = 0;

    // The menu of a right click on the dialog.
    static constexpr int kContextMenuId = 301;

    explicit CQvDlg(unsigned templateId, QWidget* parent = nullptr,
                    unsigned iconId = ui::kProgramIconId);
    ~CQvDlg() override;

    unsigned GetTemplateId() const { return m_templateId; }
    unsigned GetIconId() const { return m_iconId; }

    // Runs the dialog modally: IDOK or IDCANCEL (or what EndDialog was given).
    int DoModal();
    // Closes the dialog with the result.
    void EndDialog(int result);

    // Reads the picture into the skin and draws it with the mode (1 stretched over the dialog, 2
    // centred, any other value tiled). A file that is not a readable BMP leaves no skin.
    void LoadSkin(const QString& path, int mode);
    const CSkinDib& GetSkin() const { return m_skin; }
    int GetSkinMode() const { return m_skinMode; }

    // The control with that id, or null.
    QWidget* GetDlgItem(int id) const { return ui::FindControl(this, id); }
    template <class W>
    W* GetDlgItemAs(int id) const {
        return ui::FindControlAs<W>(this, id);
    }

    // true: pulls the control values into the members; false: shows the members in the controls.
    void UpdateData(bool saveAndValidate = true);

    // Menu 301 as a right click shows it: customised by the dialog, items greyed where
    // IsContextCommandEnabled refuses. Each action carries its command id as data.
    std::unique_ptr<QMenu> CreateContextMenu();
    // Whether menu 301 shows the command and enables it.
    bool IsContextCommandOffered(int id);

    // Runs a command of the dialog through its command map: 1 OK, 2 Cancel, 3 Enter, 43002
    // calculator, 43022 change of background, 57670 help, and what a subclass adds to
    // Commands(). False for an id the dialog does not handle.
    virtual bool OnCommand(int id);

    virtual void OnOK();
    virtual void OnCancel();

    // Copies the picture over the dialog's own skin file and shows it; "拷贝文件失败！" when the
    // copy fails. Choosing the skin file itself changes nothing. True when a new skin was copied.
    bool ApplyBackgroundPicture(const QString& chosenPath);

    // QDialog's accept and reject (Enter on a default button, Esc, closing the window) are the
    // dialog's OK and Cancel.
    void accept() override;
    void reject() override;
    void done(int result) override;

protected:
    // Called once per showing, before the dialog appears. Subclasses call the base first.
    virtual bool OnInitDialog();
    // Moves values between members and controls; ExchangeText and ExchangeCheck do one control.
    virtual void DoDataExchange(bool save);

    // Called by OnOK after the values were pulled; FALSE keeps the dialog open (the override
    // shows its own message and sets the focus).
    virtual bool ValidateData();
    // Receives menu 301 before it is shown, to add, remove or rename items.
    virtual void CustomizeContextMenu(QMenu& menu);
    // Decides for every item of the context menu whether it is enabled.
    virtual bool IsContextCommandEnabled(int id);
    // Asks for the picture of the change of background; empty when the user cancels.
    virtual QString ChooseBackgroundPicture(const QString& initialPath);

    // A refusal at a control, for ValidateData: shows the text (the stop icon unless another is
    // given), puts the focus on the control and gives false, so that the dialog stays open.
    bool RefuseAt(QWidget* control, const QString& text, int icon = platform::app::MB_ICONSTOP,
                  const QString& caption = {});
    bool RefuseAt(int controlId, const QString& text, int icon = platform::app::MB_ICONSTOP,
                  const QString& caption = {});

    // The dialog's command map, to which a subclass adds its own command ids.
    platform::app::CommandMap& Commands() { return m_commands; }

    // OnOK's first half: pulls the values and asks ValidateData.
    bool PullAndValidate();

    // The button Enter presses: 3 is the focus-moving Enter command, any other id the button
    // with that id.
    void SetDefaultId(int id);
    int GetDefaultId() const { return m_defaultId; }
    // What Enter does in the dialog (also from a multi-line edit that passes Enter on).
    void PressDefaultButton();
    // Makes Enter in a multi-line edit act as the dialog's Enter, as in an edit that does not
    // want the Enter key; Ctrl+Enter still breaks the line.
    void PassEnterToDialog(QWidget* edit);

    // Centres the dialog over the window it opens over: its parent, or for a dialog without one
    // the window that was active when it opened (ui::CentreOnReference), wholly on the screen.
    void CentreOnParent();

    void ExchangeText(bool save, int id, QString& value);
    void ExchangeCheck(bool save, int id, int& value);

    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Enter moves the focus to the next control (TRUE after construction).
    bool m_bEnterMovesFocus = true;

private:
    void OnEnter();
    void AddStandardCommands();
    void OnChangeBackground();
    void ConnectStandardButtons();
    // Watches every control for Alt and a letter. One that no enabled mnemonic takes (a greyed
    // button's) is swallowed before a control would type the letter. One that presses a button
    // presses it as a click does: the focus moves to the button first, so that the field it
    // leaves does its leaving work (a price gives the amount) before the button acts.
    void WatchMnemonics();
    // A label's mnemonic ("&1.科目名称：") takes the focus to the next control that takes the
    // focus by Tab, as a dialog's static text does; a label without a buddy would show the "&".
    void ConnectLabelMnemonics();
    // Over a skin, labels with an id, sunken or right-aligned labels and read-only edits get a
    // solid background of the picture's colour under their pixel (1, 1); plain labels, buttons,
    // check boxes and group boxes stay transparent so that the picture shows through.
    void ApplySkinToControls();
    void DrawSkin(QPainter& painter, const QSize& area) const;

    unsigned m_templateId;
    unsigned m_iconId;
    QIcon m_icon;
    CSkinDib m_skin;
    int m_skinMode = kSkinStretched;
    int m_defaultId = 3;
    bool m_initialized = false;
    bool m_buttonsConnected = false;
    // OK, Cancel, Enter and the context menu's commands.
    platform::app::CommandMap m_commands;
};
