#pragma once
// CReportSaveDlg: dialog 832 "文件保存", numbering and naming a report (mother table) and a
// sub-table in the report catalogue of the year data file: when a report is first saved there,
// when a sub-table is added, and when the report tree renames or renumbers one.
//
//   CReportSaveDlg save(CReportSaveDlg::kSaveMother, -1, QString(), database, this);
//   if (save.DoModal() == IDOK) { nNo = save.motherInfo.nNo; name = save.motherInfo.sNa; }
//
// Modes: 0 "保存母表", 1 "新增母、子表", 2 "新增子表", 3 "修改母表", 4 "修改子表". Modes 0 and
// 1 propose the next free report number, modes 1 and 2 the next free sub-table number. OK
// refuses, at the control concerned, what would collide with the catalogue: a report number
// that exists (modes 0, 1), a sub-table number that exists (modes 1, 2) or whose parent level
// does not (modes 1, 2, 4). Modes 3 and 4 apply the change through ReportIdInfo::Update, which
// refuses collisions itself. Engine errors reach the caller as platform::db::DbException.

#include "report/catalog/ReportIdInfo.h"
#include "ui/dialogs/CQvDlg.h"

class CMaskedEdit;

class CReportSaveDlg : public CQvDlg {
    Q_OBJECT

public:
    static constexpr unsigned kTemplateId = 832;
    enum Mode { kSaveMother = 0, kNewMotherAndSub = 1, kNewSub = 2, kEditMother = 3, kEditSub = 4 };
    enum ControlId {
        kMotherNo = 1045,
        kMotherName = 1046,
        kMotherUpload = 1047,
        kSubNo = 1048,
        kSubName = 1049,
        kSubUpload = 1050,
    };

    // sSubNo may separate its levels with "/"; they become "\".
    CReportSaveDlg(int nMode, int nNo, const QString& sSubNo, platform::db::Database& database,
                   QWidget* parent = nullptr);

    ReportIdInfo motherInfo;
    ReportIdInfo subInfo;
    ReportIdInfo origInfo;
    QString sMotherNo;
    int nMode;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(bool save) override;
    bool ValidateData() override;

private:
    int m_givenNo;
    QString m_givenSubNo;
    platform::db::Database& m_database;
};
