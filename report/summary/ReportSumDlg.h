#pragma once
// Dialog 839 "报表汇总": adds the values of many source reports into the open sub-table (the
// target), cell by cell. The edit shows either the summary program (mode 0), which generates
// the list of sources, or that list (mode 1), which the user may also type; "汇总(&S)" adds every
// source of the list into the target, each value scaled down by a power of ten and each sum
// rounded to the chosen decimals, after clearing the target's numbers when asked.
//
//   CReportSumDlg dialog(&doc, parent);
//   if (dialog.DoModal() == IDOK) doc.StoreLayerArray(dialog.m_target.m_cells, valueLayer);
//
// Every press of "汇总(&S)" starts again from the target's values as the dialog read them, so a
// summary stopped half way and run again adds no source twice. The program and its settings are
// stored in the report (sSumProgram) by a summary, or by Cancel after the user agrees.

#include <QStringList>
#include <array>

#include "report/calculator/ReportRef.h"
#include "report/summary/SummaryProgram.h"
#include "ui/dialogs/CQvDlg.h"

class CVoduDoc;

class CReportSumDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 839;
    static constexpr int kScaleName = 1045;
    static constexpr int kClearTarget = 1067;
    static constexpr int kScaleSpin = 1069;
    static constexpr int kDecimals = 1070;
    static constexpr int kDecimalsSpin = 1071;
    static constexpr int kGenerate = 1093;
    static constexpr int kShowProgram = 1094;
    static constexpr int kShowSources = 1096;
    static constexpr int kText = 1135;
    static constexpr int kTarget = 1137;

    explicit CReportSumDlg(CVoduDoc* doc, QWidget* parent = nullptr);

    // Stores the edit text and shows the program (0) or the source list (1).
    void SetMode(int mode);
    // Stores a changed program in the report; with ask only after "汇总程序被改变，认可吗？".
    void SaveProgram(bool ask);
    // 1 to go on with the next source, 0 when the user ended the summary.
    int AddSource(const QString& entry);
    // The context the program runs in: the open year data file and the target's numbers.
    SummaryContext Context() const;

    std::array<QString, 7> m_scaleNames;
    QString m_strEdit;
    QString m_strOriginal;
    QString m_strProgram;
    QString m_strSources;
    int m_nMode = 0;
    CVoduDoc* m_pDoc;
    int m_bClearTarget = CSummaryProgram::kDefaultClear;
    int m_nScale = CSummaryProgram::kDefaultScale;
    int m_nDecimals = CSummaryProgram::kDefaultDecimals;
    QString m_strTarget;
    CReportRef m_target;

    void OnCancel() override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    // The summary; false keeps the dialog open.
    bool ValidateData() override;

private:
    void OnGenerate();
    void OnScaleStep(int delta);
    void OnDecimalsStep(int delta);
    QString Extension() const;

    // The target's values as read at opening: every summary starts from them.
    CReportRef m_targetAtOpening;
};
