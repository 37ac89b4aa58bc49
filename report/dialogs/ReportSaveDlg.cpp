/*
 * Proposes numbers and names for a report and its sub-table, lets the user change those the mode
 * allows, and checks them against bbInfo and bbInfo7. The constructor only builds the controls;
 * OnInitDialog fills sMotherNo, motherInfo and subInfo by mode, DoDataExchange links them with the
 * controls, and ValidateData checks the edited values. In the first three modes nothing is written
 * here, and the caller takes the results from the public members. The two edit modes write during
 * validation, handing Update the given numbers and origInfo as the old entry.
 */
#include "report/dialogs/ReportSaveDlg.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QVBoxLayout>

#include "core/catalog/CodeCondition.h"
#include "core/data/SingleQueries.h"
#include "core/text/IntegerText.h"
#include "core/text/TextHelpers.h"
#include "core/text/TypedInput.h"
#include "platform/db/SqlText.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/DialogLayout.h"

using platform::app::IDCANCEL;
using platform::app::IDOK;
using platform::db::QuoteText;

namespace {

const QChar kLevel = u'\\';

}  // namespace

// The slashes are turned on a copy, because QString::replace changes its object, and before any
// query compares the number with stored ones. The database is kept by reference and must outlive
// the dialog.
CReportSaveDlg::CReportSaveDlg(int mode, int nNo, const QString& sSubNo,
                               platform::db::Database& database, QWidget* parent)
    : CQvDlg(kTemplateId, parent),
      nMode(mode),
      m_givenNo(nNo),
      m_givenSubNo(QString(sSubNo).replace(u'/', kLevel)),
      m_database(database) {
    auto* mother = new QGroupBox(QStringLiteral("母表"), this);
    auto* motherForm = new QFormLayout(mother);
    motherForm->addRow(QStringLiteral("母表号:"), ui::WithId(new CMaskedEdit(this), kMotherNo));
    motherForm->addRow(QStringLiteral("母表名:"), ui::WithId(new CMaskedEdit(this), kMotherName));
    motherForm->addRow(QStringLiteral("上报表号:"),
                       ui::WithId(new CMaskedEdit(this), kMotherUpload));
    auto* sub = new QGroupBox(QStringLiteral("子表"), this);
    auto* subForm = new QFormLayout(sub);
    subForm->addRow(QStringLiteral("子表号:"), ui::WithId(new CMaskedEdit(this), kSubNo));
    subForm->addRow(QStringLiteral("子表名:"), ui::WithId(new CMaskedEdit(this), kSubName));
    subForm->addRow(QStringLiteral("上报表号:"), ui::WithId(new CMaskedEdit(this), kSubUpload));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mother);
    layout->addWidget(sub);
    layout->addLayout(ui::MakeButtonRow(
        this, {{IDOK, QStringLiteral("确认")}, {IDCANCEL, QStringLiteral("取消")}}));
    GetDlgItem(kMotherName)->setMinimumWidth(260);
}

bool CReportSaveDlg::OnInitDialog() {
    const struct {
        int id;
        const char* filter;
        int length;
    } filters[] = {{kMotherNo, "STRING DIGIT", 4},   {kMotherName, "MDBSTRING", 60},
                   {kMotherUpload, "MDBSTRING", 20}, {kSubNo, "STRING 0123456789\\", 15},
                   {kSubName, "MDBSTRING", 60},      {kSubUpload, "STRING 0123456789\\", 15}};
    for (const auto& f : filters)
        GetDlgItemAs<CMaskedEdit>(f.id)->SetFilter(QString::fromLatin1(f.filter), f.length);
    static const char16_t* const captions[] = {u"保存母表", u"新增母、子表", u"新增子表",
                                               u"修改母表", u"修改子表"};
    // The captions stand in the order of Mode, so a new mode needs an entry here and a wider
    // bound; any other value leaves the title alone.
    if (nMode >= 0 && nMode <= 4) setWindowTitle(QString::fromUtf16(captions[nMode]));

    sMotherNo = QString::number(m_givenNo);
    // An empty bbInfo7 gives 1, otherwise the highest number plus one: 12 gives 13. Nothing
    // reserves the number, so ValidateData still looks for it on OK.
    if (nMode == kSaveMother || nMode == kNewMotherAndSub)
        sMotherNo = QString::number(QuerySingleLong(
            m_database, QStringLiteral("Select 1+iif(Count(*)>0,max(nNo),0) From bbInfo7")));
    // The sub-tables one level below the given one: below it, but not below one of its children.
    const QString below = DescendantsPattern(m_givenSubNo, kLevel);
    const SqlCondition children{QStringLiteral("sSubNo Like ? And sSubNo not Like ?"),
                                {below, below + kLevel + u'*'}};
    const QString motherNo = QString::number(TextToInt(sMotherNo));
    if (nMode == kNewMotherAndSub || nMode == kNewSub) {
        subInfo.sNa = QStringLiteral("月");
        if (!m_givenSubNo.isEmpty()) {
            // Mid counts from 1, so size + 2 skips the given number and its separator: for "1\2"
            // it starts at 5 and reads the 7 of "1\2\7", which proposes "1\2\8". Without children
            // the result is 1. val makes the comparison numeric, so 10 ranks above 9.
            const int next = QuerySingleLong(
                m_database,
                QStringLiteral("Select 1+iif(Count(*)>0,max(val(Mid(sSubNo,%1,15))),0) \t\t\t\t"
                               "From bbInfo7 Where nNo=%2 And %3")
                    .arg(m_givenSubNo.size() + 2)
                    .arg(motherNo, children.sql),
                children.values);
            subInfo.sSubNo = m_givenSubNo + kLevel + QString::number(next);
        } else {
            // Without a given number the top level is counted. Rows with an empty sSubNo, the key
            // motherInfo is loaded with, and rows of deeper levels stay out.
            const int next = QuerySingleLong(
                m_database,
                QStringLiteral("Select 1+iif(Count(*)>0,max(val(sSubNo)),0) \t\t\t\tFrom bbInfo7 "
                               "Where nNo=%1 And sSubNo<>'' And sSubNo not Like '*\\*'")
                    .arg(motherNo));
            subInfo.sSubNo = QString::number(next);
        }
    }
    if (nMode == kNewSub) {
        // A new sub-table takes over the name of its siblings, the last in sort order when they
        // differ; "月" stays when there is none. The pattern goes into the SQL itself, since this
        // query passes no values.
        const QString name = QuerySingleText(
            m_database,
            m_givenSubNo.isEmpty()
                ? QStringLiteral("Select iif(Count(*)>0,max(sNa),'') From bbInfo7 \t\t\tWhere "
                                 "nNo=%1 And sSubNo<>'' And sSubNo not Like '*\\*'")
                      .arg(motherNo)
                : QStringLiteral("Select iif(Count(*)>0,max(sNa),'') From bbInfo7 \t\t\tWhere "
                                 "nNo=%1 And %2")
                      .arg(motherNo, children.Inline()));
        if (!name.isEmpty()) subInfo.sNa = name;
    }
    motherInfo.Load(m_givenNo, QString(), m_database);
    if (nMode == kEditSub) subInfo.Load(m_givenNo, m_givenSubNo, m_database);
    // Copied before the user can edit, so that ValidateData still has the old name and upload
    // number for Update.
    origInfo = nMode == kEditSub ? subInfo : motherInfo;

    const bool motherEditable =
        nMode == kSaveMother || nMode == kNewMotherAndSub || nMode == kEditMother;
    const bool subEditable = nMode == kNewMotherAndSub || nMode == kNewSub || nMode == kEditSub;
    for (int id : {kMotherNo, kMotherName, kMotherUpload})
        GetDlgItem(id)->setEnabled(motherEditable);
    for (int id : {kSubNo, kSubName, kSubUpload}) GetDlgItem(id)->setEnabled(subEditable);
    CQvDlg::OnInitDialog();
    GetDlgItem(motherEditable ? kMotherNo : kSubNo)->setFocus();
    return true;
}

void CReportSaveDlg::DoDataExchange(bool save) {
    // Exchanged as text rather than as motherInfo.nNo, so that ValidateData can tell an empty box
    // from a zero.
    ExchangeText(save, kMotherNo, sMotherNo);
    ExchangeText(save, kMotherName, motherInfo.sNa);
    ExchangeText(save, kMotherUpload, motherInfo.srptNo);
    ExchangeText(save, kSubNo, subInfo.sSubNo);
    ExchangeText(save, kSubName, subInfo.sNa);
    ExchangeText(save, kSubUpload, subInfo.srptNo);
}

// Returns false at the first failed check, taking the mother table before the sub-table. Both
// records get the typed report number first, so the checks and updates work on the same one.
bool CReportSaveDlg::ValidateData() {
    motherInfo.nNo = TextToInt(sMotherNo);
    subInfo.nNo = motherInfo.nNo;
    const int no = motherInfo.nNo;
    if (nMode == kSaveMother || nMode == kNewMotherAndSub || nMode == kEditMother) {
        if (sMotherNo.trimmed().isEmpty())
            return RefuseAt(kMotherNo, QStringLiteral("母表号不能为空！"));
        if (no <= 0) return RefuseAt(kMotherNo, QStringLiteral("母表号应为大于 0 的数！"));
        if (motherInfo.sNa.trimmed().isEmpty())
            return RefuseAt(kMotherName, QStringLiteral("母表名不能为空！"));
        // A new report must not take the number of one that exists: saving it would write
        // into that report's rows.
        if (nMode != kEditMother &&
            QuerySingleLong(m_database,
                            QStringLiteral("Select Count(*) From bbInfo Where nNo=%1").arg(no)) > 0)
            return RefuseAt(kMotherNo, QStringLiteral("该报表已存在！"));
    }
    if (nMode == kNewMotherAndSub || nMode == kNewSub || nMode == kEditSub) {
        const QString& subNo = subInfo.sSubNo;
        if (subNo.isEmpty()) return RefuseAt(kSubNo, QStringLiteral("子表号不能为空！"));
        if (!CheckClassNumberText(subNo, -1, kLevel))
            return RefuseAt(kSubNo, QStringLiteral("子表号不正确！"));
        // A top-level number needs no parent; for "1\2\3" a row "1\2" must exist under the same
        // report.
        if (subNo.contains(kLevel) &&
            QuerySingleLong(m_database,
                            QStringLiteral("Select Count(*) From bbInfo7 Where nNo=%1 And "
                                           "sSubNo='%2'")
                                .arg(no)
                                .arg(QuoteText(GetParentCode(subNo, kLevel)))) == 0)
            return RefuseAt(kSubNo, QStringLiteral("该子表无父级！"));
        // Editing is left out, because an unchanged number would find its own row.
        if (nMode != kEditSub &&
            QuerySingleLong(m_database,
                            QStringLiteral("Select Count(*) From bbInfo7 Where nNo=%1 And "
                                           "sSubNo='%2'")
                                .arg(no)
                                .arg(QuoteText(subNo))) > 0)
            return RefuseAt(kSubNo, QStringLiteral("该子表已存在！"));
    }
    if (nMode == kEditMother) {
        // Update runs on a copy, so whatever it does to its object leaves motherInfo as typed. Its
        // argument describes the old entry, and any result but 1 makes validation fail.
        ReportIdInfo target = motherInfo;
        return target.Update(ReportIdInfo(m_givenNo, QString(), origInfo.sNa, origInfo.srptNo),
                             m_database) == 1;
    }
    if (nMode == kEditSub) {
        ReportIdInfo target = subInfo;
        return target.Update(ReportIdInfo(m_givenNo, m_givenSubNo, origInfo.sNa, origInfo.srptNo),
                             m_database) == 1;
    }
    return true;
}
