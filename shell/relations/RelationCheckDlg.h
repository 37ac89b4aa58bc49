#pragma once
// CRelationCheckDlg: dialog 797 "数据关系检测...", the data-relation check. It lists the topics
// of the open year data file (CRelationTopicListCtrl) and, for the month chosen, evaluates their
// formulas (all of them, or only the selected rows) and marks each topic as holding, not holding
// or failing to evaluate. The states live as long as the dialog; the check writes nothing. A
// check that fails (its memory refused, the engine refusing a read) changes no state: it gives
// back what it read, says why in the calculation's words (RunFailedText) and leaves the dialog
// ready for the next check. The topics are edited from the list's menu.
//
//   CRelationCheckDlg dialog;
//   dialog.DoModal();

#include <QList>

#include "ui/dialogs/CQvDlg.h"

class CRelationTopicListCtrl;
class QComboBox;

class CRelationCheckDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 797;
    enum ControlId { kTopicList = 1068, kVariablesButton = 1069, kMonthList = 1072 };

    explicit CRelationCheckDlg(QWidget* parent = nullptr);

    CRelationTopicListCtrl& GetTopicList() const { return *m_topics; }
    // One check state (RelationState) and one topic number per listed topic, in list order.
    const QList<int>& GetCheckStates() const { return m_states; }
    const QList<int>& GetTopicNumbers() const { return m_numbers; }
    void SetCheckStates(const QList<int>& states, const QList<int>& numbers);

    // "&V.变量表": the application's formula variables.
    void OnVariables();

protected:
    bool OnInitDialog() override;
    // "&S.检测": checks the topics of the chosen month; the dialog always stays open.
    bool ValidateData() override;

private:
    void EnableControls(bool enable);
    // Evaluates the formulas of the rows for the month into their states, in one fetch run that
    // has ended, also when an evaluation throws.
    void CheckTopics(int month, const QList<int>& rows, QList<int>& states);

    CRelationTopicListCtrl* m_topics;
    QComboBox* m_months;
    QList<int> m_states;
    QList<int> m_numbers;
};
