/*
 * Makes one voucher from a date, number and attachment count the user types and from lines a
 * subclass computes. ValidateData checks the fields, fills m_header and calls Save, which empties
 * m_lines, has FillLines fill them, lets CheckLines merge, order and check them, and hands both to
 * the ledger's save rule. The ledger is reached only through the functions in VoucherMaking, and
 * each one is tested before it is called. A false at any step ends the attempt; the next one
 * rebuilds header and lines from the start.
 */
#include "shell/makevoucher/MakeVoucherDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/months/BusinessMonths.h"
#include "core/months/ClosedMonths.h"
#include "core/text/AmountDigits.h"
#include "core/text/DateHelpers.h"
#include "platform/app/Message.h"
#include "platform/db/Database.h"
#include "shell/app/CurrentSession.h"
#include "shell/app/SystemApp.h"
#include "shell/makevoucher/VoucherMaking.h"
#include "ui/dialogs/CMaskedEdit.h"
#include "ui/dialogs/CWaitPopup.h"
#include "ui/dialogs/DialogLayout.h"
#include "ui/dialogs/EngineErrorStop.h"

using namespace platform::app;

namespace {

// A date part rewritten with `width` digits; false for an empty, zero, negative or too long part.
bool PadPart(QString& text, int width) {
    // With width 2, "7" becomes "07", while "123" is too long and "0" is not positive. A refused
    // part is left as typed, so the user sees his own input.
    bool number = false;
    const int value = text.trimmed().toInt(&number);
    if (!number || value <= 0 || text.trimmed().size() > width) return false;
    text = QString::number(value).rightJustified(width, u'0');
    return true;
}

// The ledger's rules, each empty until the ledger installs them.
QString NextVoucherNumber(const QString& category, const QString& month,
                          platform::db::Database& database) {
    const VoucherMaking& rules = GetVoucherMaking();
    return rules.nextNumber ? rules.nextNumber(category, month, database) : QString();
}

QString CategoryOfVoucherNumber(const QString& number, platform::db::Database& database) {
    const VoucherMaking& rules = GetVoucherMaking();
    return rules.categoryOf ? rules.categoryOf(number, database) : QString();
}

// Without the ledger's rule the answer is 0, which CheckLines reports as an account that does not
// exist.
int AccountRows(const QString& code, platform::db::Database& database) {
    const VoucherMaking& rules = GetVoucherMaking();
    return rules.accountRows ? rules.accountRows(code, database) : 0;
}

// A quantity alone is enough: a line with amount 0 still counts if its quantity is not 0.
bool IsStoredLine(const VoucherLineRecord& line) {
    return line.MY != 0 || line.NU != 0;
}

}  // namespace

CMakeVoucherDlg::CMakeVoucherDlg(platform::db::Database& database, const QString& month,
                                 const QString& title, QWidget* parent)
    : CPosMemoryDlg(kTemplateId, parent), m_database(database), m_month(month), m_title(title) {
    setWindowTitle(QStringLiteral("生成会计记账凭证"));
    auto edit = [this](int id, const QString& filter, int length, int width) {
        auto* field = ui::WithId(new CMaskedEdit(this), id);
        field->SetFilter(filter, length);
        field->setFixedWidth(width);
        return field;
    };
    auto* year = edit(kYear, QStringLiteral("STRING DIGIT"), 4, 50);
    auto* monthEdit = edit(kMonth, QStringLiteral("STRING DIGIT"), 2, 30);
    auto* day = edit(kDay, QStringLiteral("STRING DIGIT"), 2, 30);
    auto* number =
        edit(kNumber, QStringLiteral("STRING 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"), 4, 60);
    auto* attachments = edit(kAttachments, QStringLiteral("STRING DIGIT"), 4, 60);
    auto* next = ui::WithId(new QPushButton(QStringLiteral("&B.最大号"), this), kNextNumber);
    // Push buttons in a QDialog are auto-default, so Enter could otherwise press this one instead
    // of 确认.
    next->setAutoDefault(false);
    auto* explanation = ui::WithId(new QPlainTextEdit(this), kExplanation);
    explanation->setReadOnly(true);
    explanation->setMinimumSize(300, 90);

    auto* date = ui::MakeDateRow(this, year, monthEdit, day);
    auto* numberRow = new QHBoxLayout;
    numberRow->addWidget(number);
    numberRow->addWidget(next);
    numberRow->addStretch(1);
    auto* fields = new QGridLayout;
    // The buddy makes the label's mnemonic, such as Alt+1, move the focus to the field.
    const auto label = [this](const QString& text, QWidget* buddy) {
        auto* made = new QLabel(text, this);
        made->setBuddy(buddy);
        return made;
    };
    fields->addWidget(label(QStringLiteral("&1.制作时间："), year), 0, 0);
    fields->addLayout(date, 0, 1);
    fields->addWidget(label(QStringLiteral("&2.凭 证 号："), number), 1, 0);
    fields->addLayout(numberRow, 1, 1);
    fields->addWidget(label(QStringLiteral("&3.附 件 数："), attachments), 2, 0);
    fields->addWidget(attachments, 2, 1, Qt::AlignLeft);
    fields->addWidget(explanation, 3, 0, 1, 2);
    auto* ok = ui::WithId(new QPushButton(QStringLiteral("确认(&S)"), this), IDOK);
    auto* cancel = ui::WithId(new QPushButton(QStringLiteral("取消(&X)"), this), IDCANCEL);
    auto* buttons = ui::MakeButtonColumn({ok, cancel});
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addSpacing(10);
    layout->addLayout(buttons);

    connect(next, &QPushButton::clicked, this, [this] { ProposeNextNumber(); });
}

// Proposes a number for the passed month with no category given. Day and attachments start empty,
// and ValidateData refuses both until they are typed. Without an application object the year is
// "0", which PadPart refuses later.
bool CMakeVoucherDlg::OnInitDialog() {
    if (!m_title.isEmpty()) setWindowTitle(m_title);
    m_number = NextVoucherNumber(QString(), m_month, m_database);
    m_year = QString::number(AfxGetApp() ? AfxGetApp()->GetSession().GetYear() : 0);
    m_monthText = m_month;
    m_day.clear();
    m_attachments.clear();
    CPosMemoryDlg::OnInitDialog();
    return true;
}

void CMakeVoucherDlg::DoDataExchange(bool save) {
    ExchangeText(save, kYear, m_year);
    ExchangeText(save, kMonth, m_monthText);
    ExchangeText(save, kDay, m_day);
    ExchangeText(save, kNumber, m_number);
    ExchangeText(save, kAttachments, m_attachments);
    // The explanation goes only to the control: it is read-only, so there is nothing to take back.
    if (!save) ExchangeText(false, kExplanation, m_explanation);
}

void CMakeVoucherDlg::ProposeNextNumber() {
    // Reads the controls first, because the category comes from the number as typed now and the
    // month may have been changed too.
    UpdateData(true);
    const QString category = CategoryOfVoucherNumber(m_number, m_database);
    bool number = false;
    const int month = m_monthText.trimmed().toInt(&number);
    // The rule gets the month in two digits, "3" as "03"; text that is not a number is passed on
    // as typed.
    if (number) m_monthText = QString::number(month).rightJustified(2, u'0');
    m_number = NextVoucherNumber(category, m_monthText, m_database);
    UpdateData(false);
    GetDlgItem(kNumber)->setFocus();
}

// Without an override no voucher is made: Save stops here.
bool CMakeVoucherDlg::FillLines() {
    return false;
}

void CMakeVoucherDlg::AfterVoucherSaved() {}

// The line break keeps account and side apart: joined directly, account "10" with 11 and account
// "101" with 1 would both give "1011". An override decides which lines CheckLines adds together.
QString CMakeVoucherDlg::MergeKey(const VoucherLineRecord& line) const {
    return line.KNO + u'\n' + QString::number(line.F);
}

// Rewrites m_lines in two steps, merging and then ordering, and checks only the result. The lines
// are therefore already changed when it returns false, which does no harm as Save empties them
// before each attempt.
bool CMakeVoucherDlg::CheckLines() {
    // One line per key: amounts and quantities of the later lines added to the first, which
    // keeps its memo. A run of many cards makes many lines: each is looked at once.
    {
        CVoucherLineArray merged;
        merged.SetSize(0, m_lines.GetSize());  // room for every line at once
        QHash<QString, int> firstOfKey;
        for (int i = 0; i < m_lines.GetSize(); ++i) {
            const VoucherLineRecord& line = m_lines[i];
            const QString key = MergeKey(line);
            const auto found = firstOfKey.constFind(key);
            if (found == firstOfKey.constEnd()) {
                // Remembers where the key's first line went. The positions stay valid because
                // merged only grows at its end. Debit 100 on A, credit 150 on B and debit 50 on A
                // become two lines of 150 each.
                firstOfKey.insert(key, merged.Add(line));
            } else {
                merged[*found].MY += line.MY;
                merged[*found].NU += line.NU;
            }
        }
        m_lines = merged;
    }
    CVoucherLineArray ordered;
    ordered.SetSize(0, m_lines.GetSize());
    // Two passes, debit first, keep the order within each side. A line whose F is 0 counts as
    // credit.
    for (bool debit : {true, false})
        for (int i = 0; i < m_lines.GetSize(); ++i)
            if ((m_lines[i].F > 0) == debit) ordered.Add(m_lines[i]);
    m_lines = ordered;
    QHash<QString, int> rowsOf;  // an account's rows in the chart, looked up once
    for (int i = 0; i < m_lines.GetSize(); ++i) {
        auto known = rowsOf.constFind(m_lines[i].KNO);
        if (known == rowsOf.constEnd())
            known = rowsOf.insert(m_lines[i].KNO, AccountRows(m_lines[i].KNO, m_database));
        const int rows = *known;
        // Exactly one row means a lowest-level account; 0 means the chart does not have it, and
        // more than one that it is not the lowest level.
        if (rows != 1) {
            Message(QStringLiteral("会计科目") +
                        (rows == 0 ? QStringLiteral("(%1)不存在") : QStringLiteral("(%1)非最低级"))
                            .arg(m_lines[i].KNO) +
                        QStringLiteral("！"),
                    QString(), MB_OK, MB_ICONSTOP);
            return false;
        }
        // What the modules computed (depreciation, the generator) is held to the books' digits.
        const bool amountFits = IsAmountInRange(m_lines[i].MY);
        if (!amountFits || !IsQuantityInRange(m_lines[i].NU)) {
            Message(
                QStringLiteral("会计科目(%1)：").arg(m_lines[i].KNO) +
                    QString::fromUtf16(amountFits ? kQuantityTooLargeText : kAmountTooLargeText),
                QString(), MB_OK, MB_ICONSTOP);
            return false;
        }
    }
    // The loop above passes when there are no lines at all, so the empty voucher needs a refusal
    // of its own.
    if (m_lines.GetSize() == 0) {
        const QString reason = NoLinesReason();
        return RefuseAt(kYear, QStringLiteral("未生成有效的会计分录行！") +
                                   (reason.isEmpty() ? QString() : u'\n' + reason));
    }
    return true;
}

// Works on the members, so the controls must have been read into them before. All three date parts
// are padded and written back before the first refusal, so the user sees them completed whichever
// is wrong.
bool CMakeVoucherDlg::ValidateData() {
    const bool yearOk = PadPart(m_year, 4);
    const bool monthOk = PadPart(m_monthText, 2);
    const bool dayOk = PadPart(m_day, 2);
    UpdateData(false);
    const QString date = m_year + m_monthText + m_day;
    const int check = CheckDateText(date);
    // The day is judged first, then month and year: if day and month are both unusable, the day is
    // reported. The parts' own results are needed as well, because a part that failed padding
    // leaves the joined date malformed.
    if (!dayOk || check == -4) return RefuseAt(kDay, QStringLiteral("日期不合适！"));
    if (!monthOk || check == -3) return RefuseAt(kMonth, QStringLiteral("月份不合适！"));
    if (!yearOk || check == -1 || check == -2)
        return RefuseAt(kYear, QStringLiteral("年份不合适！"));
    // The voucher's month is looked up in the database, not cut from the date, so TT may differ
    // from the month digits in T.
    const int month = GetBusinessMonthOfDate(date, m_database);
    if (month < 1 || month > 12) return RefuseAt(kDay, QStringLiteral("时间不在本年度内！"));
    m_header.Clear();
    m_header.T = date;
    m_header.TT = QString::number(month).rightJustified(2, u'0');
    m_header.CER = m_number;
    // Only an empty field is refused; "0" is a valid answer for a voucher without attachments.
    if (m_attachments.isEmpty()) return RefuseAt(kAttachments, QStringLiteral("未录入附件数！"));
    m_header.PN = m_attachments.toInt();
    m_header.OPP = CurrentOperatorNo();
    return Save();
}

bool CMakeVoucherDlg::Save() {
    {
        // The block closes the wait popup before the later checks, messages and the store.
        CWaitPopup wait;
        // Without this a second OK after a refusal would add the new lines to those of the first
        // attempt.
        m_lines.RemoveAll();
        if (!FillLines()) return false;
        if (!CheckLines()) return false;
    }
    // Said before the lines are looked at; the save checks the month again under the file's lock.
    const int month = m_header.TT.toInt();
    CSystemApp* app = AfxGetApp();
    // If the session reports 3 closed months, a voucher of month 3 is refused and one of month 4
    // goes on.
    if (app && app->GetSession().GetClosedMonths(1) >= month)
        return RefuseAt(kDay, QString::fromUtf16(kClosedMonthText));
    // Lines of neither amount nor quantity are not stored: without one that is, nothing is.
    bool anyLine = false;
    // Looks at the merged lines: 100 and -100 on one key have become 0, and a voucher of only such
    // lines stops here.
    for (int i = 0; i < m_lines.GetSize(); ++i) anyLine |= IsStoredLine(m_lines[i]);
    if (!anyLine) {
        Message(QStringLiteral("没有生成有效的分录行！"), QString(), MB_OK, MB_ICONSTOP);
        return false;
    }
    const VoucherMaking& rules = GetVoucherMaking();
    // Without a save rule the dialog stays unsaved and shows no message of its own.
    if (!rules.save) return false;
    // Header and lines in one transaction: a refused number or line leaves nothing behind. After
    // an engine error the file says whether it holds the voucher, and one it holds is made.
    QString refusal;
    // The save rule answers with a refusal text, empty when it stored the voucher; that text is
    // handled further down. The second function is the question put to the file, and without a
    // holds rule its answer is no.
    if (!ui::IsStored(ui::ChangeOrTellWhatIsStored(
            [&] { refusal = rules.save(m_header, m_lines, m_database); },
            [&] { return rules.holds && rules.holds(m_header, m_lines, m_database); })))
        return false;
    // Another program may have closed the month since the check above.
    if (!refusal.isEmpty())
        return RefuseAt(refusal == QString::fromUtf16(kClosedMonthText) ? kDay : kNumber, refusal);
    // Runs before SavedNote is asked and the message shown, so the note can report on what the
    // subclass did here.
    AfterVoucherSaved();
    const QString note = SavedNote();
    Message(QStringLiteral("凭证生成完毕！") + (note.isEmpty() ? QString() : u'\n' + note),
            QString(), MB_OK, MB_ICONINFORMATION);
    return true;
}
