#pragma once
// CAstCardFrmView: the right pane of the asset card frame. The card is drawn as on paper with an
// input control on each editable value item (the controls of dialog 977, by their ids), above it
// the group account with its button. It edits the document's current card, checks and saves it
// (File Save) and prints it with every value, also those no control shows (name, cost, account
// names, accumulated depreciation).

#include "forms/cards/QvCardView.h"

class CAstCardDoc;
class CMaskedEdit;
class CWordComboBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CAstCardFrmView : public CQvCardFrmView {
    Q_OBJECT

public:
    static constexpr int kTemplateId = 977;
    enum ControlId {
        kGroupCode = 1013,
        kGroupName = 1014,
        kGroupButton = 1037,
        kCode = 1012,
        kCodeButton = 1036,
        kFeatures = 1028,
        kPlace = 1029,
        kDepartment = 1032,
        kQuantity = 1015,
        kUnit = 1030,
        kPrice = 1017,
        kInstallation = 1018,
        kResidual = 1019,
        kAccumulated = 1020,
        kAccumulatedButton = 1034,
        kExpense = 1021,
        kExpenseButton = 1035,
        kPurchase = 1022,
        kMethod = 1027,
        kWorkUnit = 1031,
        kLife = 1024,
        kPeriod = 1025,
        kRemarks = 1026,
        kOpening = 1038
    };

    explicit CAstCardFrmView(QWidget* parent = nullptr);

    CAstCardDoc* CardDocument() const;

    void OnInitialUpdate() override;
    void OnUpdate(platform::app::View* sender, int hint, QObject* object) override;
    void OnPrint(platform::print::PrinterDC& dc, platform::print::PrintInfo& info) override;

    // Checks the card and, when it changed, replaces its row; false (with the message shown and
    // the focus on the field) when a check fails.
    bool SaveCard();
    // The controls' values into the document's card, and back.
    void TakeValues();
    void ShowValues();
    // Enabled by the card edit right; the unit of work only for the units-of-work method.
    void EnableControls();
    // A newly loaded card: shown, repainted, the saved copy made equal, controls enabled.
    void Refresh();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitControls();
    void OnEnter();
    void OnMethodChosen();
    // A code typed: the names and the cost shown follow it.
    void OnAccountEdited();
    // A field the accumulated depreciation depends on was left (its code, its accumulated-
    // depreciation account, its opening): the figure is read again when one of them changed.
    void OnDepreciationInputsLeft();
    // The card's items rebuilt from the document's card and placed again.
    void ShowDerivedValues();
    void ChooseAccount(int id);
    void ChooseGroup();
    bool Refuse(const QString& message, int id);

    CMaskedEdit* m_code;
    CMaskedEdit* m_quantity;
    CMaskedEdit* m_price;
    CMaskedEdit* m_installation;
    CMaskedEdit* m_residual;
    CMaskedEdit* m_accumulated;
    CMaskedEdit* m_expense;
    CMaskedEdit* m_purchase;
    CMaskedEdit* m_life;
    CMaskedEdit* m_period;
    CMaskedEdit* m_opening;
    CWordComboBox* m_features;
    CWordComboBox* m_place;
    CWordComboBox* m_department;
    CWordComboBox* m_unit;
    CWordComboBox* m_workUnit;
    QComboBox* m_method;
    QPlainTextEdit* m_remarks;
    QLineEdit* m_groupCode;
    QLineEdit* m_groupName;
    QPushButton* m_groupButton;
    QPushButton* m_codeButton;
    QPushButton* m_accumulatedButton;
    QPushButton* m_expenseButton;
    bool m_showing = false;
    // What the accumulated depreciation shown was read for: the code, the account, the opening.
    QString m_readFor;
};
