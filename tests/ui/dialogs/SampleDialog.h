/*
 * Gives the tests one ready-made dialog body that can be put on different dialog bases. The
 * constructor builds the controls and gives those the bases must find an id, while the overrides
 * answer the base from plain public fields. A test sets those fields before it triggers the base's
 * behaviour, then reads back the name or the validation count.
 */
#pragma once
// A small dialog in the system's style for the tests of the dialog bases: a name edit 1000, a
// code edit 1001, a plain label, a label with an id (1002), a read-only edit 1003 and the buttons
// 1 "&S.确认" and 2 "&X.取消". The name is exchanged with edit 1000; ValidateData answers
// `valid` and counts its calls.

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStringList>

#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/CPosMemoryDlg.h"
#include "ui/dialogs/CQvDlg.h"
#include "ui/frames/CommandIds.h"

// The base is a template parameter, so its members are reached through this->; an unqualified name
// would not be looked up there.
template <class Base>
class SampleDialog : public Base {
public:
    // Each widget has the dialog as its parent, which deletes it. Creation order also sets the
    // default tab order: 1000, 1001, 1003, then buttons 1 and 2.
    explicit SampleDialog(unsigned templateId, QWidget* parent = nullptr)
        : Base(templateId, parent) {
        this->setWindowTitle(QStringLiteral("科目设置"));
        auto* grid = new QGridLayout(this);
        plainLabel = new QLabel(QStringLiteral("&1.科目名称："), this);
        auto* nameEdit = ui::WithId(new CMaskedEdit(this), 1000);
        nameEdit->SetFilter(QStringLiteral("MDBSTRING"), 40);
        auto* codeLabel = new QLabel(QStringLiteral("&2.科目代码："), this);
        auto* code = ui::WithId(new CMaskedEdit(this), 1001);
        code->SetFilter(QStringLiteral("STRING 0123456789-"), 20);
        idLabel = ui::WithId(new QLabel(QStringLiteral("余额方向："), this), 1002);
        auto* direction = ui::WithId(new QLineEdit(QStringLiteral("借方"), this), 1003);
        direction->setReadOnly(true);
        auto* ok = ui::WithId(new QPushButton(QStringLiteral("&S.确认"), this), 1);
        auto* cancel = ui::WithId(new QPushButton(QStringLiteral("&X.取消"), this), 2);
        grid->addWidget(plainLabel, 0, 0);
        grid->addWidget(nameEdit, 0, 1);
        grid->addWidget(codeLabel, 1, 0);
        grid->addWidget(code, 1, 1);
        grid->addWidget(idLabel, 2, 0);
        grid->addWidget(direction, 2, 1);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        // The button row sits in grid row 3 and spans both columns.
        grid->addLayout(buttons, 3, 0, 1, 2);
    }

    void SetEnterMovesFocus(bool on) { this->m_bEnterMovesFocus = on; }

    QString name;
    bool valid = true;
    int validations = 0;
    // Ids listed here are reported as disabled; while the list is empty, each id asked about is
    // enabled.
    QList<int> refusedCommands;
    QString renameCalculatorTo;
    QString pictureToChoose;
    QLabel* plainLabel;
    QLabel* idLabel;

protected:
    // Only edit 1000 is tied to a field, so text typed into 1001 reaches no member here.
    void DoDataExchange(bool save) override { this->ExchangeText(save, 1000, name); }
    bool ValidateData() override {
        // Counted before answering, so refused validations are included.
        ++validations;
        return valid;
    }
    bool IsContextCommandEnabled(int id) override { return !refusedCommands.contains(id); }
    void CustomizeContextMenu(QMenu& menu) override {
        if (renameCalculatorTo.isEmpty()) return;
        // The entry is found by the id in its data, not by its text, and only among the menu's
        // direct actions, not inside submenus.
        for (QAction* action : menu.actions()) {
            if (action->data().toInt() == ui::ID_CALCULATOR) action->setText(renameCalculatorTo);
        }
    }
    QString ChooseBackgroundPicture(const QString&) override { return pictureToChoose; }
};

using SampleQvDlg = SampleDialog<CQvDlg>;

// Opens two protected settings of the position-remembering base to the tests.
class SamplePosDlg : public SampleDialog<CPosMemoryDlg> {
public:
    using SampleDialog<CPosMemoryDlg>::SampleDialog;
    void SetRememberOnCancel(bool on) { m_bRememberOnCancel = on; }
    void SetPlaceMode(int mode) { m_nPlaceMode = mode; }
};
