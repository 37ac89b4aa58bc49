#pragma once
// CRelationTopicDlg: dialog 798 "数据检测主题", which adds a data-relation topic or modifies one
// (its number, its description and its formula) in the open year data file. The change is
// written when the dialog closes with OK; a number that another topic has is refused.
//
//   CRelationTopicDlg dialog(false, 7);   // modify topic 7
//   if (dialog.DoModal() == IDOK) select(dialog.GetTopicNumber());

#include "ui/dialogs/CPosMemoryDlg.h"

class CRelationTopicDlg : public CPosMemoryDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 798;
    enum ControlId { kNumberEdit = 1071, kTopicEdit = 1072, kFormulaEdit = 1073 };

    // A new topic, or the topic with that number.
    CRelationTopicDlg(bool isNew, int topicNumber, QWidget* parent = nullptr);

    // The topic's number after OK.
    int GetTopicNumber() const { return m_topicNumber; }

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;

private:
    QString m_numberText;
    QString m_topicText;
    QString m_formulaText;
    bool m_isNew;
    int m_topicNumber;
};
