/*
 * Asks for the posting date and memo of an interest entry. Each edit reaches the members through
 * OnEdited, which also decides whether the confirm button is enabled; ValidateData then makes the
 * stricter checks and stores the finished date. GetDateAndMemo is meant to be called after that
 * has succeeded.
 */
#include "books/interest/InterestPostDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/months/BusinessMonths.h"
#include "core/text/DateHelpers.h"
#include "platform/app/Message.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/MessageCaption.h"

using namespace platform::app;

namespace {}  // namespace

// The date parts pass through numbers to lose their leading zeros: "20240305" shows as 2024, 3 and
// 5. An empty default date shows 0 in all three, which ValidateData refuses.
CInterestPostDlg::CInterestPostDlg(platform::db::Database& database, const QString& defaultDate,
                                   QWidget* parent)
    : CQvDlg(kTemplateId, parent),
      m_database(database),
      m_year(QString::number(defaultDate.left(4).toInt())),
      m_month(QString::number(defaultDate.mid(4, 2).toInt())),
      m_day(QString::number(defaultDate.mid(6, 2).toInt())),
      m_memo(QStringLiteral("利息")) {
    setWindowTitle(QStringLiteral("Qelmar软件(利息记账)"));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("记账日期:"), this), 0, 0);
    const struct {
        int id, length;
        const char16_t* unit;
    } parts[] = {{kYear, 4, u"年"}, {kMonth, 2, u"月"}, {kDay, 2, u"日"}};
    // Each part takes two columns, edit and unit, so after the loop column is 7: the stretching
    // column, and also the span that carries the memo across columns 1 to 7.
    int column = 1;
    for (const auto& part : parts) {
        auto* edit = new CMaskedEdit(this);
        ui::WithId(edit, part.id);
        edit->SetFilter(QStringLiteral("STRING DIGIT"), part.length);
        edit->setMaxLength(part.length);
        edit->setMaximumWidth(part.length == 4 ? 56 : 36);
        grid->addWidget(edit, 0, column++);
        grid->addWidget(new QLabel(QString::fromUtf16(part.unit), this), 0, column++);
    }
    grid->setColumnStretch(column, 1);
    grid->addWidget(new QLabel(QStringLiteral("摘    要:"), this), 1, 0);
    auto* memo = new CMaskedEdit(this);
    ui::WithId(memo, kMemo);
    // The memo goes into the entries: no quote, bar or brackets.
    memo->SetFilter(QStringLiteral("STRING NOT |[]'\""), 40);
    memo->setMaxLength(40);
    grid->addWidget(memo, 1, 1, 1, column);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(ui::MakeButtonRow(
        this, {{kConfirm, QStringLiteral("&S.确认")}, {IDCANCEL, QStringLiteral("&X.取消")}}));
    connect(GetDlgItemAs<QPushButton>(kConfirm), &QPushButton::clicked, this, [this] { OnOK(); });
    SetDefaultId(kConfirm);
    for (int id : {int(kYear), int(kMonth), int(kDay), int(kMemo)})
        connect(GetDlgItemAs<QLineEdit>(id), &QLineEdit::textChanged, this, [this] { OnEdited(); });
}

bool CInterestPostDlg::OnInitDialog() {
    CQvDlg::OnInitDialog();
    // Changes made while the edits are being loaded are ignored, so the state of the confirm
    // button must be worked out once here.
    OnEdited();
    return true;
}

void CInterestPostDlg::DoDataExchange(bool save) {
    const bool wasLoading = m_loading;
    // Without this mark, loading the first edit would trigger OnEdited, which would save the still
    // unloaded edits over their members.
    m_loading = !save || wasLoading;
    ExchangeText(save, kYear, m_year);
    ExchangeText(save, kMonth, m_month);
    ExchangeText(save, kDay, m_day);
    ExchangeText(save, kMemo, m_memo);
    m_loading = wasLoading;
}

// Saves first, then tests the members. Blanks count as filled here; a memo of blanks alone is
// caught by ValidateData.
void CInterestPostDlg::OnEdited() {
    if (m_loading) return;
    DoDataExchange(true);
    const bool filled =
        !m_year.isEmpty() && !m_month.isEmpty() && !m_day.isEmpty() && !m_memo.isEmpty();
    GetDlgItem(kConfirm)->setEnabled(filled);
}

bool CInterestPostDlg::ValidateData() {
    const auto refuse = [this](const char16_t* text, int id) {
        return RefuseAt(id, QString::fromUtf16(text), MB_ICONSTOP, kCaption);
    };
    const int year = m_year.trimmed().toInt();
    const int month = m_month.trimmed().toInt();
    const int day = m_day.trimmed().toInt();
    if (year < 1990 || year > 9999) return refuse(u"记账日期的年度不合理，请重输!", kYear);
    if (month < 1 || month > 12) return refuse(u"记账日期的月份不合理，请重输!", kMonth);
    // Needs the year and month already checked, since the length of the month depends on both.
    if (day < 1 || day > DaysInMonth(year, month))
        return refuse(u"记账日期的日不合理，请重输!", kDay);
    const QString date = FormatDateText(year, month, day);
    // The dates are compared as texts, so all must share one fixed layout for text order to equal
    // date order. The first day of business month 1 and the last of month 12 are themselves
    // allowed.
    if (date < GetBusinessMonthDateText(m_database, 1, false) ||
        date > GetBusinessMonthDateText(m_database, 12, true))
        return refuse(u"记账日期已不在当前注册年度内，请重输!", kYear);
    if (m_memo.trimmed().isEmpty()) return refuse(u"摘要不能为空，请重输!", kMemo);
    // Stored only after every check, so a refused attempt leaves the earlier value in place.
    m_date = date;
    return true;
}

// The memo is returned as typed, with outer blanks kept; the date is the one last accepted by
// ValidateData.
void CInterestPostDlg::GetDateAndMemo(QString& date, QString& memo) const {
    date = m_date;
    memo = m_memo;
}
