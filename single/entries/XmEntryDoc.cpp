/*
 * Maps field numbers to the cells of an entry form, keeps quantity, rate and amounts consistent
 * while a row is edited, and runs the checked save. Cells are found through the position of their
 * field among the shown columns, so a hidden field reads as empty and takes no text. In a save,
 * the derived form's CollectRows turns the cells into rows and counts failures, SavePxRows stores
 * them only when there are none, and the log row comes last. Progress goes to the information box
 * where there is one.
 */
#include "single/entries/XmEntryDoc.h"

#include <QListWidget>
#include <algorithm>
#include <cmath>

#include "core/text/NumberFormat.h"
#include "core/text/NumberText.h"
#include "forms/view/CForthView.h"
#include "ledger/accounts/ChartRules.h"
#include "platform/app/Message.h"
#include "shell/app/CurrentSession.h"
#include "shell/log/LogEntry.h"

using namespace platform::app;

namespace {

// Amounts and quantities no larger than this count as zero while editing; ReadAmount has its own,
// coarser limits.
constexpr double kThreshold = 0.0000001;

QString NumberCell(double value, int maxDecimals) {
    return FormatNumber(value, 0, 0, maxDecimals).remove(u',');
}

}  // namespace

void CXmEntryDoc::OnLayoutReady(CFormStructure& layout) {
    // A head of two or more rows is left alone.
    if (layout.m_nTopNum < 2) BuildDefaultHeadCells(layout);
}

bool CXmEntryDoc::IsReadOnly() {
    // The size is tested first because a document may have fewer than four parameters; it is then
    // editable.
    return m_params.GetSize() > 3 && m_params[3] == u"1";
}

QString CXmEntryDoc::Cell(int row, int field) const {
    const int position = GetShownColumnIndex(field);
    if (row < 0 || row >= m_rows.GetSize() || position < 0) return QString();
    return m_rows[row].GetAt(position);
}

void CXmEntryDoc::SetCell(int row, int field, const QString& text) {
    const int position = GetShownColumnIndex(field);
    if (row < 0 || row >= m_rows.GetSize() || position < 0) return;
    m_rows[row].SetAtGrow(position, text);
}

bool CXmEntryDoc::SaveCheckedRows(const QString& account, const QString& period, bool byAccount,
                                  int moduleNo, int operation, const QString& logNote,
                                  std::vector<CarriedMark>* carried) {
    if (UpdateReadOnly()) {
        Inform(QStringLiteral("该文档是只读的，不能存盘！"));
        Inform(QStringLiteral("存盘失败！"));
        Message(QStringLiteral("该文档是只读的，不能存盘！"), QString(), MB_OK, MB_ICONSTOP);
        return true;
    }
    if (!m_pDatabase) return false;
    // Cleared before the rows are collected, because their reports go into this box.
    if (QListWidget* box = CForthView::GetInfoListBox()) box->clear();
    OnSaveStarted();
    PxRowArray rows;
    int problems = 0;
    // Two different counts: the result decides whether anything is saved, while the counted
    // problems only feed the summary line. Failed rows without counted problems still block the
    // save.
    const int failed = CollectRows(rows, true, &problems);
    if (failed == 0)
        Inform(QStringLiteral("全部记录行正确！"));
    else if (problems > 0)
        Inform(QStringLiteral("一共有 %1 行记录有问题").arg(problems));
    // A row that fails its checks would be lost by replacing the stored rows: nothing is
    // written until every row passes.
    QString told;
    // The && keeps SavePxRows from being called at all after a failed row. An empty set of rows
    // has no failures and is still passed on, so clearing the form is a valid save.
    const bool saved = failed == 0 && SavePxRows(account, period, rows, SessionOf(*m_pDatabase),
                                                 byAccount, told, carried);
    // Also the engine error of a save the file nevertheless holds: the rows count as saved.
    if (!told.isEmpty())
        platform::app::Message(told, QString(), platform::app::MB_OK, platform::app::MB_ICONSTOP);
    if (!saved) {
        Inform(QStringLiteral("存盘失败！"));
        return false;
    }
    Inform(rows.GetSize() == 0 ? QStringLiteral("无有效记录！")
                               : QStringLiteral("有效记录：%1行").arg(rows.GetSize()));
    Inform(QStringLiteral("存盘成功！"));
    WriteLogRow(moduleNo, operation, logNote);
    return true;
}

void CXmEntryDoc::SetEntryTitle(CFormStructure& layout, const QString& title) {
    layout.m_sTitle = title;
    layout.m_nOpen = 0;
    // One head row is what makes OnLayoutReady rebuild the default head cells.
    layout.m_nTopNum = 1;
}

int CXmEntryDoc::EntryColumnVisibility(const CFormStructure& layout, int column,
                                       std::initializer_list<int> fixedFields, bool quantityShown) {
    const int field = layout.m_columns[column].FieldId();
    if (field == kDebitField || field == kCreditField) return 1;
    if (field == kQuantityField || field == kRateField) return quantityShown ? 1 : 0;
    return std::find(fixedFields.begin(), fixedFields.end(), field) != fixedFields.end() ? 1 : 2;
}

bool CXmEntryDoc::ReadAmount(int row, PxRow& px) const {
    const double debit = CellValue(Cell(row, kDebitField));
    const double credit = CellValue(Cell(row, kCreditField));
    // The debit wins when both are filled: debit 100 with credit 50 gives F 1 and MY 100. Only the
    // size is tested, so negative amounts keep their sign, and anything up to 0.001 counts as
    // empty.
    if (std::fabs(debit) > 0.001) {
        px.F = 1;
        px.MY = debit;
    } else if (std::fabs(credit) > 0.001) {
        px.F = -1;
        px.MY = credit;
    } else if (std::fabs(px.NU) > 1e-6) {
        px.F = 1;
        px.MY = credit;
    } else {
        return false;
    }
    return true;
}

bool CXmEntryDoc::SignsMismatch(const PxRow& px, int auxKind, bool report, const QString& prefix) {
    // An empty text means that the signs agree. The result is the same whether or not the refusal
    // is reported.
    const QString refusal = AuxiliarySignRefusal(QString::number(auxKind), px.MY, px.NU);
    if (refusal.isEmpty()) return false;
    if (report) Inform(prefix + refusal);
    return true;
}

double CXmEntryDoc::CellValue(const QString& text) {
    // "1,234.50" is read as 1234.5; the copy is needed because remove changes the string it works
    // on.
    return TextToDouble(QString(text).remove(u',').trimmed());
}

void CXmEntryDoc::Inform(const QString& line) {
    if (QListWidget* box = CForthView::GetInfoListBox()) box->addItem(line);
}

// The row must exist, as it is indexed here without the check that Cell makes. An edited rate of
// 30 with quantity 4 writes 120 to the credit if that holds an amount, otherwise to the debit,
// provided both columns are shown.
void CXmEntryDoc::ApplyAmountEdit(int row, int edited, const QString& text, int quantityCell) {
    // The edited field is taken from the new text, as its cell may still hold the old one.
    const auto value = [&](int field) {
        if (GetShownColumnIndex(field) < 0) return 0.0;
        return CellValue(field == edited ? text : Cell(row, field));
    };
    const auto write = [&](int field, double number, int decimals) {
        const int position = GetShownColumnIndex(field);
        if (position >= 0) m_rows[row].SetAtGrow(position, NumberCell(number, decimals));
    };
    const bool debitShown = GetShownColumnIndex(kDebitField) >= 0;
    const bool creditShown = GetShownColumnIndex(kCreditField) >= 0;
    const bool rateShown = GetShownColumnIndex(kRateField) >= 0;
    const double q = value(kQuantityField);
    double p = value(kRateField);
    double d = value(kDebitField);
    double c = value(kCreditField);
    // Done first, so that an amount derived from the rate uses the positive value.
    if (p < 0) {
        p = -p;
        write(kRateField, p, 6);
    }
    // The local value is cleared with the cell, or the rate below would be worked out from the old
    // amount. Typing zero clears nothing on the other side.
    if (edited == kDebitField && creditShown && std::fabs(d) > kThreshold) {
        c = 0;
        SetCell(row, kCreditField, QString());
    }
    if (edited == kCreditField && debitShown && std::fabs(c) > kThreshold) {
        d = 0;
        SetCell(row, kDebitField, QString());
    }
    // Debit 100 over quantity 4 gives 25; changing the quantity to 5 gives 20 and leaves the
    // amount. A zero quantity is skipped to avoid the division, and opposite signs give rate 0.
    if ((edited == kQuantityField || edited == kDebitField || edited == kCreditField) &&
        rateShown && std::fabs(q) > kThreshold) {
        p = (std::fabs(d) > kThreshold ? d : c) / q;
        if (p < 0) p = 0;
        write(kRateField, p, 6);
    }
    // Editing an amount or a quantity keeps the amount; editing the rate derives it.
    if (edited == kRateField && debitShown && creditShown)
        write(std::fabs(c) > kThreshold ? kCreditField : kDebitField, p * q, 2);
    // The extra cells lie behind the shown columns, so this index moves with the number of columns
    // shown.
    if (edited == kQuantityField)
        m_rows[row].SetAtGrow(m_nShownColumns + quantityCell, NumberCell(q, 6));
}
