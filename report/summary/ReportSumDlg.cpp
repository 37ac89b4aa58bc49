/*
 * Lets the user edit a summing program, turn it into a list of source reports and add those
 * reports to the figures of the open one. One text box serves both texts: m_nMode 0 means it shows
 * the program, 1 the source list, and SetMode has to store the visible text before another step
 * reads either string. ValidateData then adds the sources one by one into m_target, a copy of the
 * target's cells. The document itself receives just the program text and a change mark, through
 * SaveProgram, which runs on cancel as well.
 */
#include "report/summary/ReportSumDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/text/NumberText.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "report/calculation/ReportAreas.h"
#include "report/document/VoduDoc.h"
#include "shell/app/SystemApp.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/SpinButton.h"

using platform::app::IDCANCEL;
using platform::app::IDOK;
using platform::app::IDYES;
using platform::app::MB_ICONQUESTION;
using platform::app::MB_ICONSTOP;
using platform::app::MB_OK;
using platform::app::MB_YESNO;
using platform::app::Message;

namespace {

// These fields take neither typing nor focus; their values change through the spin buttons, so no
// typed text ever has to be parsed or range-checked.
QLineEdit* ReadOnlyField(QWidget* parent, int id) {
    auto* field = ui::WithId(new QLineEdit(parent), id);
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    field->setMaximumWidth(80);
    return field;
}

}  // namespace

// Index n of m_scaleNames names a reduction by 10 to the power n, so index 3 reads as a
// thousandfold, and the seven names limit m_nScale to 0 to 6. The document pointer is kept and
// used without a null check, so it must be valid for as long as the dialog lives.
CReportSumDlg::CReportSumDlg(CVoduDoc* doc, QWidget* parent)
    : CQvDlg(kTemplateId, parent),
      m_scaleNames{QStringLiteral("不缩小"), QStringLiteral("十  倍"), QStringLiteral("一百倍"),
                   QStringLiteral("一千倍"), QStringLiteral("一万倍"), QStringLiteral("十万倍"),
                   QStringLiteral("百万倍")},
      m_pDoc(doc) {
    m_bEnterMovesFocus = false;
    // The whole stored text is kept beside its separate parts, because SaveProgram joins the parts
    // again and compares the result with it to find out whether anything changed.
    m_strOriginal = doc->GetData().sSumProgram;
    CSummaryProgram::ReadStored(m_strOriginal, m_nScale, m_nDecimals, m_bClearTarget, m_strProgram);
    setWindowTitle(QStringLiteral("报表汇总"));

    auto* target = new QHBoxLayout;
    target->addWidget(new QLabel(QStringLiteral("目标报表："), this));
    auto* targetLabel = ui::WithId(new QLabel(this), kTarget);
    targetLabel->setFrameShape(QFrame::Panel);
    targetLabel->setFrameShadow(QFrame::Sunken);
    target->addWidget(targetLabel, 1);

    auto* text = ui::WithId(new QPlainTextEdit(this), kText);
    text->setMinimumSize(520, 260);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* settings = new QHBoxLayout;
    settings->addWidget(new QLabel(QStringLiteral("源报表数据缩小："), this));
    settings->addWidget(ReadOnlyField(this, kScaleName));
    auto* scaleSpin = ui::WithId(new ui::SpinButton(this), kScaleSpin);
    settings->addWidget(scaleSpin);
    settings->addSpacing(12);
    settings->addWidget(new QLabel(QStringLiteral("小数位数："), this));
    settings->addWidget(ReadOnlyField(this, kDecimals));
    auto* decimalsSpin = ui::WithId(new ui::SpinButton(this), kDecimalsSpin);
    settings->addWidget(decimalsSpin);
    settings->addSpacing(12);
    settings->addWidget(
        ui::WithId(new QCheckBox(QStringLiteral("&Q.清空目标表"), this), kClearTarget));
    settings->addStretch(1);

    auto* modes = new QHBoxLayout;
    for (const auto& [id, caption] :
         {std::pair{kShowProgram, QStringLiteral("&E.编辑“源报表生成程序”")},
          std::pair{kShowSources, QStringLiteral("&F.编辑参与汇总的源报表")},
          std::pair{kGenerate, QStringLiteral("&R.用源报表程序生成源报表")}}) {
        auto* button = ui::WithId(new QPushButton(caption, this), id);
        // Qt makes push buttons in a dialog auto-default; with that off, Enter cannot press one of
        // these and switch the text by accident.
        button->setAutoDefault(false);
        modes->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(target);
    layout->addWidget(text, 1);
    layout->addLayout(settings);
    layout->addLayout(modes);
    layout->addLayout(ui::MakeButtonRow(
        this, {{IDOK, QStringLiteral("汇总(&S)")}, {IDCANCEL, QStringLiteral("取消")}}));

    connect(GetDlgItemAs<QPushButton>(kShowProgram), &QPushButton::clicked, this,
            [this] { SetMode(0); });
    connect(GetDlgItemAs<QPushButton>(kShowSources), &QPushButton::clicked, this,
            [this] { SetMode(1); });
    connect(GetDlgItemAs<QPushButton>(kGenerate), &QPushButton::clicked, this,
            [this] { OnGenerate(); });
    connect(scaleSpin, &ui::SpinButton::stepped, this, [this](int d) { OnScaleStep(d); });
    connect(decimalsSpin, &ui::SpinButton::stepped, this, [this](int d) { OnDecimalsStep(d); });
}

// Falls back to kvd when there is no application object or it has no extension set, so the result
// is never empty.
QString CReportSumDlg::Extension() const {
    const CSystemApp* app = AfxGetApp();
    return app && !app->GetDataFileExtension().isEmpty() ? app->GetDataFileExtension()
                                                         : QStringLiteral("kvd");
}

SummaryContext CReportSumDlg::Context() const {
    SummaryContext context;
    context.extension = Extension();
    const platform::db::Database* database = m_pDoc->GetDatabase();
    context.yearFilePath = database ? database->Name() : QString();
    context.targetNo = m_pDoc->nNo;
    context.targetSubNo = m_pDoc->sSubNo;
    return context;
}

bool CReportSumDlg::OnInitDialog() {
    // A report without a program starts from the template. m_strOriginal takes the template too,
    // so later changes are measured against it and not against the blank stored text.
    if (CSummaryProgram::TrimProgram(m_strProgram).isEmpty()) {
        m_strProgram = CSummaryProgram::Template(Extension());
        m_strOriginal = m_strProgram;
    }
    m_strEdit = m_strProgram;
    const CVoduDoc& doc = *m_pDoc;
    if (doc.bDatabase) {
        const QString& name = doc.GetData().sNa;
        // A number of 0 or below shows no name. Otherwise a report named A shows as A, and its
        // sub-table 01 as A\01.
        m_strTarget = doc.nNo <= 0           ? QString()
                      : doc.sSubNo.isEmpty() ? name
                                             : name + u'\\' + doc.sSubNo;
    } else {
        m_strTarget = doc.bSubTable ? doc.subPathName : doc.pathName;
    }
    QList<QString> values;
    doc.GetLayerArray(values, ReportValueLayer(doc));
    m_target.Set(m_strTarget, doc.GetData().nRowNum, doc.GetData().nColNum, values);
    // This untouched copy is what ValidateData starts from on each attempt.
    m_targetAtOpening = m_target;
    m_nMode = 0;
    CQvDlg::OnInitDialog();
    GetDlgItem(kShowProgram)->setEnabled(false);
    GetDlgItem(kShowSources)->setEnabled(true);
    GetDlgItem(kText)->setFocus();
    return true;
}

void CReportSumDlg::DoDataExchange(bool save) {
    ExchangeText(save, kText, m_strEdit);
    ExchangeCheck(save, kClearTarget, m_bClearTarget);
    if (save) {
        // The edit gives its lines with LF; the program keeps the CR LF it was written with, so
        // that a program the user did not touch compares equal to the stored one.
        m_strEdit.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        // Pairs were reduced to a single LF first; without that step an existing CR LF would
        // become CR CR LF here.
        m_strEdit.replace(u'\n', QStringLiteral("\r\n"));
        return;
    }
    // The fields from here on are output only: the target name is fixed, and the spin handlers
    // change m_nScale and m_nDecimals directly. m_nScale is used as an index unchecked, so it must
    // already lie in 0 to 6.
    ExchangeText(false, kTarget, m_strTarget);
    GetDlgItemAs<QLineEdit>(kScaleName)->setText(m_scaleNames[m_nScale]);
    GetDlgItemAs<QLineEdit>(kDecimals)->setText(QString::number(m_nDecimals));
}

// Stores the visible text under the old mode, then shows the text of the new one. Called with the
// current mode, it simply saves what the user has typed.
void CReportSumDlg::SetMode(int mode) {
    // The box must be read while m_nMode still holds the old mode; otherwise an edited program
    // would land in the source list, or the reverse.
    UpdateData(true);
    (m_nMode == 0 ? m_strProgram : m_strSources) = m_strEdit;
    m_nMode = mode;
    GetDlgItem(kShowProgram)->setEnabled(mode == 1);
    GetDlgItem(kShowSources)->setEnabled(mode == 0);
    m_strEdit = mode == 0 ? m_strProgram : m_strSources;
    ExchangeText(false, kText, m_strEdit);
}

void CReportSumDlg::OnGenerate() {
    SetMode(m_nMode);
    m_strSources.clear();
    QStringList list;
    // After a program error the sources found by the blocks before it are still listed.
    CSummaryProgram::Parse(m_strProgram, Context(), list);
    // In mode 1 the box still shows the previous list at this point, and the next SetMode stores
    // it back into m_strSources.
    if (list.isEmpty()) return;
    for (const QString& entry : list) m_strSources += entry + QStringLiteral("\r\n");
    // SetMode below first reads the box into m_strSources. If the list is already on screen, the
    // box must get the new entries beforehand, or the old ones would overwrite them.
    if (m_nMode == 1) {
        m_strEdit = m_strSources;
        ExchangeText(false, kText, m_strEdit);
    }
    SetMode(1);
}

void CReportSumDlg::OnScaleStep(int delta) {
    if (delta < 0) {
        if (m_nScale >= 6) return QApplication::beep();
        ++m_nScale;
    } else {
        if (m_nScale <= 0) return QApplication::beep();
        --m_nScale;
    }
    GetDlgItemAs<QLineEdit>(kScaleName)->setText(m_scaleNames[m_nScale]);
}

void CReportSumDlg::OnDecimalsStep(int delta) {
    // Steps past either end are clamped without a beep: 6 plus 1 stays 6, and 0 minus 1 stays 0.
    m_nDecimals = qBound(0, m_nDecimals + (delta > 0 ? 1 : -1), 6);
    GetDlgItemAs<QLineEdit>(kDecimals)->setText(QString::number(m_nDecimals));
}

bool CReportSumDlg::ValidateData() {
    SetMode(1);
    const QStringList entries = CSummaryProgram::SplitSources(m_strSources);
    if (entries.isEmpty()) {
        Message(QStringLiteral("无可汇总的报表！"), QString(), MB_OK, MB_ICONSTOP);
        return false;
    }
    // An earlier attempt may have stopped after adding some sources. Starting again from the
    // opening cells keeps those from being counted twice.
    m_target = m_targetAtOpening;
    const QList<CIntPair>& formats = m_pDoc->GetData().cellNumFmt;
    // Only numbers in cells with a format of 0 or more are emptied. With format 0 a cell holding
    // 12 is cleared and a heading stays; with format -1 the 12 stays too. Cells beyond the end of
    // the format list are left alone.
    if (m_bClearTarget)
        for (int i = 0; i < m_target.m_cells.size() && i < formats.size(); ++i)
            if (formats[i].x >= 0 && IsNumberText(m_target.m_cells[i])) m_target.m_cells[i].clear();
    if (!m_pDoc->bDatabase || m_pDoc->nNo < 0 || m_pDoc->sSubNo.isEmpty()) {
        Message(QStringLiteral("目标表号有误！"), QString(), MB_OK, MB_ICONSTOP);
        return false;
    }
    for (const QString& entry : entries)
        if (!AddSource(entry)) return false;
    // Reached only when no source stopped the run, so a refused attempt leaves the document's
    // program as it was.
    SaveProgram(false);
    return true;
}

// Returns 1 to let the loop in ValidateData go on and 0 to end it. A report that cannot be opened
// also gives 1 if the user agrees to continue, and then adds nothing.
int CReportSumDlg::AddSource(const QString& entry) {
    CReportRef source;
    if (!source.Open(entry))
        return Message(entry + QStringLiteral("\n无法打开此报表！继续吗？"), QString(), MB_YESNO,
                       MB_ICONQUESTION) == IDYES;
    if (source.m_nRows != m_target.m_nRows || source.m_nColumns != m_target.m_nColumns) {
        const QString question =
            QStringLiteral("源 报 表：") + entry +
            QStringLiteral("\n\t%1行\t%2栏\n").arg(source.m_nRows).arg(source.m_nColumns) +
            QStringLiteral("目标报表：") + m_strTarget +
            QStringLiteral("\n\t%1行\t%2栏\n").arg(m_target.m_nRows).arg(m_target.m_nColumns) +
            QStringLiteral("本报表和目标报表的行、栏不相等，\n") +
            QStringLiteral("\t本报表参与汇总吗？");
        if (Message(question, QString(), MB_YESNO, MB_ICONQUESTION) != IDYES) return 0;
    }
    m_target.AddFrom(source, m_pDoc->GetData().cellNumFmt, m_nScale, m_nDecimals);
    return 1;
}

// With ask false the changed program is stored without a question; with ask true a refusal leaves
// the document unmarked and its program unchanged.
void CReportSumDlg::SaveProgram(bool ask) {
    if (m_nMode == 0) {
        UpdateData(true);
        m_strProgram = m_strEdit;
    }
    const QString stored =
        CSummaryProgram::WithSettings(m_strProgram, m_nScale, m_nDecimals, m_bClearTarget);
    if (stored == m_strOriginal) return;
    if (ask && Message(QStringLiteral("汇总程序被改变，认可吗？"), QString(), MB_YESNO,
                       MB_ICONQUESTION) != IDYES)
        return;
    m_pDoc->changeCount[9] = 1;
    const QString trimmed = CSummaryProgram::TrimProgram(stored);
    const QString templ = CSummaryProgram::TrimProgram(CSummaryProgram::Template(Extension()));
    // A program equal to the template, apart from letter case and what trimming removes, is stored
    // as an empty string. OnInitDialog puts the template back when it finds the program blank.
    m_pDoc->GetData().sSumProgram =
        trimmed.compare(templ, Qt::CaseInsensitive) == 0 ? QString() : trimmed;
}

// The visible text is stored first so that the comparison sees the latest typing. The dialog
// closes whatever the user answers about the program.
void CReportSumDlg::OnCancel() {
    SetMode(m_nMode);
    SaveProgram(true);
    CQvDlg::OnCancel();
}
