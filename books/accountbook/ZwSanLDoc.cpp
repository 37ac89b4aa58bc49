/*
 * Builds the page of one account's book, or of a group of accounts, as rows of text cells under a
 * form layout. The query conditions and the account's kind choose one of four formats: amounts,
 * quantities, foreign currency or multi-column. LoadRows drives the work: ReadAccountKind settles
 * format, title and detail mode, LoadBookRows queries the rows and hands them to the page builder
 * of that format, and the year is put into the head last. The layout builders use the same format,
 * so it has to be set before a layout is loaded. In the multi-column format the query comes before
 * the layout, because the query decides which columns exist.
 */
#include "books/accountbook/ZwSanLDoc.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include "books/accountbook/ZwSanLView.h"
#include "books/queries/BookRow.h"
#include "books/queries/MultiColumnBook.h"
#include "books/queries/QtyBookRow.h"
#include "core/months/BusinessMonths.h"
#include "core/text/NumberFormat.h"
#include "forms/templates/InstalledDocuments.h"
#include "ledger/accounts/ZwSubt.h"
#include "platform/app/MessageCodes.h"
#include "platform/io/Gbk.h"
#include "shell/app/AccountDialogs.h"
#include "shell/app/SystemApp.h"
#include "ui/dialogs/CWaitPopup.h"

namespace {

// The length of m_params, whose positions InitParameters reads and QueryConditions writes: first
// month, last month, account, output mode, detail mode, two flags, multi-column option, hide-empty
// option. A new parameter must be added in both and in the defaults.
constexpr int kParamCount = 9;

// One dialog serves all documents. It is empty until SetQueryDialog is called, and QueryConditions
// then falls back on RunQueryDialog. As a static inside the function it is built at the first
// call, whatever the order of start-up.
CZwSanLDoc::QueryDialog& QueryDialogHook() {
    static CZwSanLDoc::QueryDialog dialog;
    return dialog;
}

// Works on a copy of the conditions and writes them to the document only after the query was
// confirmed, so a refused query changes nothing.
bool RunQueryDialog(CZwSanLDoc& doc) {
    AccountBookQuery query = doc.BookQuery();
    if (!QueryAccountBook(doc.IsGeneralLedger() ? 1 : 0, doc.m_pDatabase, query)) return false;
    doc.m_firstMonth = query.startMonth;
    doc.m_lastMonth = query.endMonth;
    doc.m_accountCode = query.account;
    doc.m_firstFlag = query.flagA;
    doc.m_secondFlag = query.flagB;
    doc.m_multiColumnOption = query.multiColumn;
    doc.m_hideEmptyColumns = query.hideEmpty;
    return true;
}

// One line of the standard column list; BuildDefaultColumns turns it into a layout record, adding
// 100 to the field number when shown is set.
struct DefaultColumn {
    int field;
    const char16_t* title;  // nullptr: the quantity (Q) or price (P) word of the format
    const char16_t* kind;
    bool shown;
    int widths;
    int less, more;
};

// The order here is the order in the layout. The field numbers carry meaning: 30 to 49 exist only
// in the quantity and currency formats, and a column there without a title takes the quantity word
// below 40 and the price word from 40 on.
constexpr DefaultColumn kDefaultColumns[] = {
    {2, u"年", u"/STRING/MID", false, 404, 0, 0},
    {3, u"月", u"/STRING/MID", true, 202, 0, 0},
    {4, u"日", u"/STRING/MID", true, 202, 0, 0},
    {5, u"凭证\\号码", u"/STRING/MID", false, 404, 0, 0},
    {6, u"摘        要", u"/STRING/LEFT", true, 4040, 0, 0},
    {30, nullptr, u"/NUMBER/RIGHT", true, 1010, 0, 4},
    {40, nullptr, u"/NUMBER/RIGHT", true, 1010, 2, 4},
    {20, u"借方发生额", u"/NUMBER/RIGHT", false, 1212, 2, 2},
    {32, nullptr, u"/NUMBER/RIGHT", true, 1010, 0, 4},
    {42, nullptr, u"/NUMBER/RIGHT", true, 1010, 2, 4},
    {22, u"贷方发生额", u"/NUMBER/RIGHT", false, 1212, 2, 2},
    {23, u"余额方向", u"/STRING/MID", false, 303, 0, 0},
    {34, nullptr, u"/NUMBER/RIGHT", true, 1010, 0, 4},
    {44, nullptr, u"/NUMBER/RIGHT", true, 1010, 2, 4},
    {24, u"余      额", u"/NUMBER/RIGHT", false, 1212, 2, 2},
    {50, u"操\\作\\员", u"/STRING/MID", false, 303, 0, 0},
};

// One standard note of the page's head or foot. A null text stands for the caption that
// BuildDefaultNotes picks by format, the currency or the unit of quantity.
struct DefaultNote {
    int foot, row, position;
    const char16_t* name;
    const char16_t* text;
    bool auxiliary;  // formats 1 and 2 only
};

constexpr DefaultNote kDefaultNotes[] = {
    {0, 0, 1, u"账户代码前导", u"账户代码：", false}, {0, 0, 10, u"账户代码", u"系统生成", false},
    {0, 1, 1, u"账户名称前导", u"账户名称：", false}, {0, 1, 10, u"账户名称", u"系统生成", false},
    {0, 0, 45, u"日期", u"系统生成", false},          {0, 0, 80, u"辅助核算类型名", nullptr, true},
    {0, 0, 88, u"辅助核算", u"系统生成", true},       {0, 1, 88, u"页码", u"第 #pp 页", false},
    {0, 1, 89, u"套打页码", u"#pp", false},           {1, 0, 0, u"主管前导", u"会计主管：", false},
    {1, 0, 10, u"主管名", u"系统生成", false},        {1, 0, 80, u"制表员前导", u"制表：", false},
    {1, 0, 88, u"操作员(制表)", u"", false},
};

// The memo without blanks, line feeds, tabs and returns.
QString Squeezed(const QString& memo) {
    // Lets memos be compared by their words alone: "  结 转 下 年" becomes "结转下年".
    QString text = memo;
    text.remove(QRegularExpression(QStringLiteral("[ \\n\\t\\r]")));
    return text;
}

// Total rows of the year and the carry line show no direction and no balance.
bool HasNoBalance(const QString& voucherNo, const QString& memo) {
    // A row with a voucher number is an entry and keeps its balance, even if its memo happens to
    // use the same words as a total row.
    if (!voucherNo.isEmpty()) return false;
    const QString text = Squeezed(memo);
    return text == u"本年累计" || text == u"结转下年";
}

// Unit price or rate: amount / quantity when the quantity is not zero and of the amount's sign.
double PriceOf(double amount, double quantity) {
    // The product is positive only when both signs agree: -50 over -10 gives 5, while 50 over -10
    // gives 0, which BookNumberText then leaves blank. The first test keeps the division away from
    // a quantity of zero.
    if (std::fabs(quantity) > 0.00001 && quantity * amount > 0.0001) return amount / quantity;
    return 0;
}

// HasNoBalance recognises the carry line by these words without their blanks. If they change here
// alone, the carry line gets a direction word in its balance cell.
const QString kCarryMemo = QStringLiteral("  结 转 下 年");

}  // namespace

// A positive balance is debit, a negative one credit. The narrow band around zero absorbs the
// remainders of floating-point sums, so that 0.000001 still reads as settled.
QString BalanceDirectionWord(double balance) {
    if (balance > 0.00001) return QStringLiteral("借");
    if (balance < -0.00001) return QStringLiteral("贷");
    return QStringLiteral("平");
}

// Text of a figure for a cell, empty for one that rounds to zero at the given decimals. The commas
// are taken out so that the cell holds a plain number.
QString BookNumberText(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // Tests the rounded value, not the raw one: with two decimals 0.004 scales to 0.4 and leaves
    // the cell empty, while 0.006 scales to 0.6, rounds to 1 and is written.
    if (std::llround(value * scale) == 0) return QString();
    return FormatNumber(value, 0, 0, decimals).remove(u',');
}

// Replaces the dialog for every document at once; an empty one brings RunQueryDialog back.
void CZwSanLDoc::SetQueryDialog(QueryDialog dialog) {
    QueryDialogHook() = std::move(dialog);
}

void CZwSanLDoc::OnCloseDocument() {
    // The layout follows the account; the parameters belong to the template's first form.
    m_entry.nForm = 0;
    // Called last, so that the base class already finds form 0 when it closes the document.
    CQvDoc::OnCloseDocument();
}

// With the year 2024, months 03 and 03 give "2024 年 03 月", and months 03 and 05 give "2024 年 03 月至
// 05 月".
void CZwSanLDoc::UpdatePeriodText() {
    m_periodText = m_yearText + QStringLiteral(" 年 ") + m_firstMonth;
    if (m_firstMonth == m_lastMonth)
        m_periodText += QStringLiteral(" 月");
    else
        m_periodText += QStringLiteral(" 月至 ") + m_lastMonth + QStringLiteral(" 月");
}

void CZwSanLDoc::InitParameters() {
    CSystemApp* app = AfxGetApp();
    m_yearText = app && app->GetSession().IsOpen() ? QString::number(app->GetSession().GetYear())
                                                   : QString();
    // Names the whole year whatever months the parameters hold; ReadAccountKind replaces it
    // through UpdatePeriodText when the rows are loaded.
    m_periodText = m_yearText + QStringLiteral(" 年 01 月至 12 月");
    m_nExtraColumns = kExtraCells;
    m_outputMode = 0;
    m_detailMode = 1;
    m_multiColumnCount = 0;
    m_debitColumnCount = 0;
    // A list of another length is replaced whole, because its positions could not be matched to
    // the fields read below.
    if (m_params.GetSize() != kParamCount) {
        m_params.RemoveAll();
        // In order: months 01 to 12, no account, output mode 0, detail mode 1, first flag off,
        // second flag on, multi-column off, empty columns hidden.
        for (const char* text : {"01", "12", "", "0", "1", "0", "1", "0", "1"})
            m_params.Add(QString::fromLatin1(text));
    }
    m_firstMonth = m_params[0];
    m_lastMonth = m_params[1];
    m_accountCode = m_params[2];
    m_outputMode = m_params[3].toInt();
    m_detailMode = m_params[4].toInt();
    m_firstFlag = m_params[5].toInt();
    m_secondFlag = m_params[6].toInt();
    m_accountName.clear();
    m_multiColumnOption = m_params[7].toInt();
    m_hideEmptyColumns = m_params[8].toInt();
}

// Takes first month, last month and account from a caller instead of the dialog. All checks come
// before the first assignment, so a refused list leaves the document as it was. m_params is not
// updated here.
bool CZwSanLDoc::ApplyParameters(CTextArray params) {
    if (params.GetSize() != 3) return false;
    const QString first = params[0], last = params[1], code = params[2];
    // The months are compared as text, which gives the right order only for two digits: "02" comes
    // before "10", but "2" comes after it. Callers must pass the leading zero.
    if (code.isEmpty() || first > last || first < u"01" || last > u"12") return false;
    m_firstMonth = first;
    m_lastMonth = last;
    m_accountCode = code;
    return true;
}

bool CZwSanLDoc::QueryConditions(int) {
    // The choice yields a copy of the hook, kept alive by the reference, so the dialog stays valid
    // even if the hook is replaced while it runs.
    const QueryDialog& dialog = QueryDialogHook() ? QueryDialogHook() : QueryDialog(RunQueryDialog);
    if (!dialog(*this)) return false;
    m_params.SetSize(kParamCount);
    m_params[0] = m_firstMonth;
    m_params[1] = m_lastMonth;
    m_params[2] = m_accountCode;
    // Positions 3 and 4, the output and detail modes, are not written here and keep what they
    // held.
    m_params[5] = QString::number(m_firstFlag);
    m_params[6] = QString::number(m_secondFlag);
    m_params[7] = QString::number(m_multiColumnOption);
    m_params[8] = QString::number(m_hideEmptyColumns);
    return true;
}

// Writes the title into the loaded layout, so it has to run after LoadFormDefinition, as both of
// its callers do.
void CZwSanLDoc::BuildBookTitle(int format) {
    QString title;
    if (!IsGeneralLedger() || format == kQuantity || format == kCurrency) {
        title = QStringLiteral("会 计 账 页");
    } else {
        static const char16_t* const kNumerals[] = {u"二", u"三", u"四", u"五",   u"六",   u"七",
                                                    u"八", u"九", u"十", u"十一", u"十二", u"十三"};
        // The level is the number of hyphens plus one: 1001-01-003 has two, so it is level 3 and
        // takes kNumerals[1], "三". The list starts at level 2 and ends at 13, hence the offset of
        // 2 and the bound below.
        const int levels = int(m_accountCode.count(u'-')) + 1;
        if (levels <= 1)
            title = QStringLiteral("总 分 类 账");
        else if (levels <= 13)
            title = QString::fromUtf16(kNumerals[levels - 2]) + QStringLiteral(" 级 分 类 账");
        else
            title = QStringLiteral("明 细 账");
    }
    m_structure.m_sTitle = title;
}

void CZwSanLDoc::BuildDefaultTitle(CFormStructure& layout) {
    layout.m_sTitle = QStringLiteral("会计账簿");
    layout.m_nOpen = 0;
    // Three head rows let BuildDefaultHeadCells put a group caption in row 1 and the column words
    // in rows 2 and 3, and are the fewest for which SplitColumnTitle divides a title.
    layout.m_nTopNum = 3;
}

// Filters the standard list by ledger and format. GetColumnVisibility repeats the same conditions
// for layouts that already exist, so the two must change together.
void CZwSanLDoc::BuildDefaultColumns(CFormStructure& layout) {
    const int format = Format();
    const bool auxiliary = format == kQuantity || format == kCurrency;
    const QString quantityWord =
        format == kCurrency ? QStringLiteral("外币数") : QStringLiteral("数  量");
    const QString priceWord =
        format == kCurrency ? QStringLiteral("汇  率") : QStringLiteral("单  价");
    layout.m_columns.RemoveAll();
    for (const DefaultColumn& column : kDefaultColumns) {
        if (column.field == 5 && !IsGeneralLedger()) continue;
        if (column.field >= 30 && column.field < 50 && !auxiliary) continue;
        // The multi-column format shows the amounts in the columns that OnLayoutReady inserts, so
        // the plain debit and credit columns are left out.
        if ((column.field == 20 || column.field == 22) && format == kMultiColumn) continue;
        const QString title = column.title        ? QString::fromUtf16(column.title)
                              : column.field < 40 ? quantityWord
                                                  : priceWord;
        FormColumnRecord record;
        // The month, field 3 and shown, is stored as 103; the year, field 2 and not marked shown,
        // is stored as 2.
        record.Set(column.field + (column.shown ? 100 : 0), column.widths, column.less, column.more,
                   title + QString::fromUtf16(column.kind));
        layout.m_columns.Add(record);
    }
    NormalizeColumns(layout);
}

// Answers 0 for a column that the ledger or the format does not have and 1 for one it does. Fields
// without a case, such as the year (2), the operator (50) and the inserted columns (0), get 2.
int CZwSanLDoc::GetColumnVisibility(CFormStructure& layout, int column) {
    const int field = layout.m_columns[column].FieldId();
    switch (field) {
        case 3:
        case 4:
        case 6:
        case 23:
        case 24:
            return 1;
        case 5:
            return IsGeneralLedger() ? 1 : 0;
        case 20:
        case 22:
            return Format() != kMultiColumn ? 1 : 0;
        case 30:
        case 32:
        case 34:
        case 40:
        case 42:
        case 44:
            return Format() == kQuantity || Format() == kCurrency ? 1 : 0;
        default:
            return 2;
    }
}

void CZwSanLDoc::BuildDefaultNotes(CFormStructure& layout) {
    const bool auxiliary = Format() == kQuantity || Format() == kCurrency;
    layout.m_notes.RemoveAll();
    for (const DefaultNote& note : kDefaultNotes) {
        if (note.auxiliary && !auxiliary) continue;
        QString text;
        // Only the caption of the auxiliary accounting has no text of its own, and it is reached
        // only in the quantity and currency formats.
        if (note.text)
            text = QString::fromUtf16(note.text);
        else
            text =
                Format() == kCurrency ? QStringLiteral("币    种：") : QStringLiteral("数量单位：");
        FormHeadNoteRecord record;
        record.Set(note.foot, note.row, note.position, 1, 0, QString::fromUtf16(note.name), text);
        layout.m_notes.Add(record);
    }
}

// Lays out the head in two bands, captions above and column words below. Columns that the layout
// has separated or hidden lose their common caption and get plain cells instead.
void CZwSanLDoc::BuildDefaultHeadCells(CFormStructure& layout) {
    const int h = int(layout.m_nTopNum);
    // A single row cannot hold a caption above its words, so the base class makes the plain head.
    if (h <= 1) {
        CQvDoc::BuildDefaultHeadCells(layout);
        return;
    }
    layout.m_headCells.RemoveAll();
    // The caption takes rows 1 to upper and the words the rest: of three rows 1 and 2 to 3, of
    // four rows 1 to 2 and 3 to 4.
    const int upper = h / 2;
    const int format = Format();
    const QString quantityWord =
        format == kCurrency ? QStringLiteral("外币数") : QStringLiteral("数  量");
    const QString priceWord =
        format == kCurrency ? QStringLiteral("汇  率") : QStringLiteral("单  价");
    // Takes display positions counted from zero and stores them counted from one, as the head
    // cells are; the rows are passed counted from one already.
    const auto add = [&](int left, int top, int right, int bottom, const QString& text) {
        FormHeadCellRecord cell;
        cell.Set(left + 1, top, right + 1, bottom, text);
        layout.m_headCells.Add(cell);
    };
    // Shared by the two lambdas below. Each call of AreShownColumnsAdjacent fills them anew, so
    // they have to be used before the next call.
    int first = 0;
    std::vector<int> ordered;
    // Puts the year over month and day, and over the year column too when all three stand
    // together. If only month and day do, the year column gets a cell of its own. The text #fy
    // stays until ReplaceYearPlaceholder fills in the year.
    const auto dateCells = [&](bool withYear) {
        if (withYear && AreShownColumnsAdjacent(layout, first, ordered, {2, 3, 4}) &&
            ordered.size() == 3) {
            add(first, 1, first + 2, upper, QStringLiteral("#fy"));
            add(first, upper + 1, first, h, QStringLiteral("年"));
            add(first + 1, upper + 1, first + 1, h, QStringLiteral("月"));
            add(first + 2, upper + 1, first + 2, h, QStringLiteral("日"));
        } else if (AreShownColumnsAdjacent(layout, first, ordered, {3, 4}) && ordered.size() == 2) {
            add(first, 1, first + 1, upper, QStringLiteral("#fy"));
            add(first, upper + 1, first, h, QStringLiteral("月"));
            add(first + 1, upper + 1, first + 1, h, QStringLiteral("日"));
            if (withYear) AddFieldHeadCells(layout, {2});
        } else {
            if (withYear)
                AddFieldHeadCells(layout, {2, 3, 4});
            else
                AddFieldHeadCells(layout, {3, 4});
        }
    };
    // A caption over the group's columns in the upper rows, one word per column below.
    const auto group = [&](const QString& caption, std::initializer_list<int> fields,
                           size_t minimum) {
        if (!AreShownColumnsAdjacent(layout, first, ordered, fields) || ordered.size() < minimum) {
            AddFieldHeadCells(layout, fields);
            return;
        }
        add(first, 1, first + int(ordered.size()) - 1, upper, caption);
        // Follows the order in which the columns are displayed, so each word stands over its own
        // column when the layout has rearranged the group.
        for (size_t i = 0; i < ordered.size(); ++i) {
            const int field = ordered[i];
            const QString word = field == 23                 ? QStringLiteral("方\\向")
                                 : field >= 40 && field < 50 ? priceWord
                                 : field >= 30 && field < 40 ? quantityWord
                                                             : QStringLiteral("金  额");
            add(first + int(i), upper + 1, first + int(i), h, word);
        }
    };
    if (format != kMultiColumn) {
        dateCells(true);
        AddFieldHeadCells(layout, {5, 6, 50});
        // The minimum of 3 asks for quantity, price and amount together. In the amount format the
        // debit side has only field 20, so it gets a plain cell. The balance needs just 2, since
        // direction and amount already make a group.
        group(QStringLiteral("借        方"), {30, 40, 20}, 3);
        group(QStringLiteral("贷        方"), {32, 42, 22}, 3);
        group(QStringLiteral("余      额"), {23, 34, 44, 24}, 2);
    } else {
        AddFieldHeadCells(layout, {2, 5, 6});
        if (AreShownColumnsAdjacent(layout, first, ordered, {23, 24}) && ordered.size() == 2)
            add(first, 1, first + 1, h, QStringLiteral("余  额"));
        else
            AddFieldHeadCells(layout, {23, 24});
        dateCells(false);
    }
}

void CZwSanLDoc::LoadFormDefinition() {
    // Format 9 puts its columns in when the layout is ready (OnLayoutReady).
    CQvDoc::LoadFormDefinition();
}

// Divides a long title in two with a backslash. The length is counted in GBK bytes, where a
// Chinese character takes two, so up to ten bytes, or five such characters, stay whole.
QString CZwSanLDoc::SplitColumnTitle(const QString& name) const {
    const QByteArray bytes = platform::io::ToGbk(name);
    if (bytes.size() <= 10 || m_structure.m_nTopNum < 3) return name;
    const int half = int(bytes.size()) / 2;
    int high = 0;
    for (int i = 0; i < half; ++i)
        if (uchar(bytes[i]) & 0x80) ++high;
    // An odd count of high bytes means that the middle falls inside a character, so the cut moves
    // back by one. Seven characters of two high bytes each make 14 bytes: half is 7, the count is
    // 7, and the cut at 6 leaves three characters before it and four after.
    const int cut = (high % 2 == 1) ? half - 1 : half;
    return platform::io::FromGbk(bytes.left(cut)) + u'\\' + platform::io::FromGbk(bytes.mid(cut));
}

void CZwSanLDoc::OnLayoutReady(CFormStructure& layout) {
    if (Format() != kMultiColumn) return;
    // The column list follows the account and the hide option: it is put in for this load only
    // and never stored with the layout.
    int memo = GetColumnIndex(6, &layout);
    // The new columns follow the summary, or go to the end of a layout that has none.
    const int insertAt = memo >= 0 ? memo + 1 : layout.m_columns.GetSize();
    // Every column is inserted at the same place, so going from last to first leaves them in their
    // own order.
    for (int i = m_multiColumnCount - 1; i >= 0; --i) {
        FormColumnRecord record;
        // 100 marks a shown column with field 0, by which the search below tells the new columns
        // from the layout's own. A width of 14 is stored as 1412.
        record.Set(100, m_columnWidths.GetAt(i) * 100 + 12, 2, 2,
                   m_columnNames.GetAt(i) + QStringLiteral("/NUMBER/RIGHT"));
        layout.m_columns.InsertAt(insertAt, record);
    }
    ListShownColumns(layout);

    // The head cells of the columns right of the new ones move over them.
    int anchor = -1;
    // The first of summary, voucher number and day that is shown serves as the anchor from which
    // the head is moved.
    for (int field : {6, 5, 4}) {
        // The anchor's display position before the insertion.
        int position = 0;
        bool found = false;
        for (int i = 0; i < layout.m_columns.GetSize() && !found; ++i) {
            const FormColumnRecord& column = layout.m_columns[i];
            if (!column.IsShown() || column.FieldId() == 0) continue;
            if (column.FieldId() == field) {
                found = true;
                break;
            }
            ++position;
        }
        if (found) {
            anchor = position;
            break;
        }
    }
    // Without an anchor the head cells stay as they are and the new columns get none.
    if (anchor < 0) return;
    for (int i = 0; i < layout.m_headCells.GetSize(); ++i) {
        FormHeadCellRecord& cell = layout.m_headCells[i];
        // The anchor counts from zero and the cells from one. With the anchor at position 3, which
        // is column 4, cells from column 5 on move: with six new columns, 5 becomes 11.
        if (cell.nCol1 > anchor + 1) {
            cell.nCol1 += m_multiColumnCount;
            cell.nCol2 += m_multiColumnCount;
        }
    }
    const int h = std::max(1, int(layout.m_nTopNum));
    const int upper = h > 1 ? h / 2 : 1;
    const auto add = [&](int left, int top, int right, int bottom, const QString& text) {
        FormHeadCellRecord cell;
        cell.Set(left, top, right, bottom, text);
        layout.m_headCells.Add(cell);
    };
    // The column right after the anchor, counted from one. The add of this method stores its
    // columns unchanged, unlike the one in BuildDefaultHeadCells.
    const int firstColumn = anchor + 2;
    // Heads one side with a caption over all its columns and a title under it for each. A side
    // without columns gets no caption.
    const auto side = [&](int from, int count, const QString& caption) {
        if (count <= 0) return;
        add(firstColumn + from, 1, firstColumn + from + count - 1, upper, caption);
        for (int k = from; k < from + count; ++k)
            add(firstColumn + k, std::min(upper + 1, h), firstColumn + k, h,
                SplitColumnTitle(m_columnNames.GetAt(k)));
    };
    // Relies on the debit columns standing first: with five columns, three of them debit, the
    // credit side starts at 3 and has 2.
    side(0, m_debitColumnCount, QStringLiteral("借     方"));
    side(m_debitColumnCount, m_multiColumnCount - m_debitColumnCount, QStringLiteral("贷     方"));
}

// Settles what the later steps depend on: the account's name, whether it has sub-accounts, the
// format, the title and the detail mode.
void CZwSanLDoc::ReadAccountKind() {
    CZwSubt chart(IsGeneralLedger() ? 1 : 0);
    chart.SetCode(m_accountCode);
    m_accountName.clear();
    // A code with one of these signs can stand for several accounts, so no single name is looked
    // up and it is treated as having sub-accounts.
    const bool single = !m_accountCode.contains(u'*') && !m_accountCode.contains(u'?') &&
                        !m_accountCode.contains(u';');
    if (single) {
        CTextArray codes, names;
        const int subtree = chart.GetFullName(*m_pDatabase, m_accountName, codes, names);
        m_hasSubAccounts = subtree >= 2 ? 1 : 0;
    } else {
        m_hasSubAccounts = 1;
    }
    UpdatePeriodText();
    m_auxText.clear();
    int format = kAmount;
    // The account's own kind is read only when it has no sub-accounts. The multi-column option in
    // turn works only when there are some.
    if (m_hasSubAccounts) {
        format = m_multiColumnOption ? kMultiColumn : kAmount;
    } else if (chart.LoadFirst(*m_pDatabase, CQvData::kWhereKey, false) > 0) {
        const int kind = chart.Text(CZwSubt::kFz).trimmed().toInt();
        if (kind == 1) {
            format = kQuantity;
            m_auxText = chart.Text(CZwSubt::kFzn).trimmed();
        } else if (kind == 2) {
            format = kCurrency;
            m_auxText = GetCurrencyName(chart.Text(CZwSubt::kFzn).trimmed(), *m_pDatabase);
        }
    }
    // The form number is set before the load, because the layout builders ask Format(). The
    // multi-column layout is not loaded yet: LoadBookRows does that once the columns are known.
    if (format != Format() || format == kMultiColumn) {
        m_entry.nForm = format;
        if (format != kMultiColumn) LoadFormDefinition();
    }
    BuildBookTitle(format);
    // Output mode 1 forces the detail and 2 the monthly summary. Otherwise the multi-column format
    // and accounts without sub-accounts show detail, and accounts with sub-accounts show the
    // summary.
    if (m_outputMode == 1)
        m_detailMode = 1;
    else if (m_outputMode == 2)
        m_detailMode = 0;
    else
        m_detailMode = format == kMultiColumn || m_hasSubAccounts == 0 ? 1 : 0;
}

// The year goes in last, because both steps before it may load the layout again and bring the
// placeholder back.
void CZwSanLDoc::LoadRows() {
    ReadAccountKind();
    LoadBookRows();
    ReplaceYearPlaceholder();
}

void CZwSanLDoc::ReplaceYearPlaceholder() {
    const QString year = m_yearText + QStringLiteral("年");
    for (int i = 0; i < m_structure.m_headCells.GetSize(); ++i)
        m_structure.m_headCells[i].sWords.replace(QStringLiteral("#fy"), year);
}

int CZwSanLDoc::LoadBookRows() {
    m_multiColumnCount = 0;
    m_debitColumnCount = 0;
    int count = 0;
    if (Format() == kMultiColumn) {
        MultiColumnBookRowArray rows;
        // The order matters here: the query fills the column lists, loading the layout inserts
        // them, the title replaces the one loaded, and only then are the cell positions known for
        // the page.
        const int n = BuildMultiColumnRows(rows);
        LoadFormDefinition();
        BuildBookTitle(kMultiColumn);
        count = BuildMultiColumnPage(n, rows);
    } else if (Format() != kAmount) {
        QtyBookRowArray rows;
        QtyBookRow::QueryQuantity(m_firstFlag, m_secondFlag, m_accountCode, m_firstMonth,
                                  m_lastMonth, rows, *m_pDatabase, EntryTable());
        count = BuildQuantityPage(rows);
    } else {
        BookRow query(EntryTable());
        BookRowArray rows;
        if (m_detailMode == 1)
            query.QueryDetail(m_firstFlag, m_secondFlag, m_accountCode, m_firstMonth, m_lastMonth,
                              rows, *m_pDatabase);
        else
            query.QueryMonthlySummary(m_firstFlag, m_secondFlag, m_accountCode, m_firstMonth,
                                      m_lastMonth, rows, *m_pDatabase);
        count = BuildAmountPage(rows);
    }
    // The framework formats the cells by their columns once the rows are there.
    if (m_rows.IsEmpty()) AppendBlankRow();
    // A book without rows shows one blank row, yet the count returned stays 0.
    return count;
}

// Fills the column lists and the rows, then drops the columns without any amount if asked to.
// Codes, names, widths and each row's amounts share one index, so a column is removed from all of
// them together.
int CZwSanLDoc::BuildMultiColumnRows(MultiColumnBookRowArray& rows) {
    m_columnCodes.RemoveAll();
    m_columnNames.RemoveAll();
    m_columnWidths.RemoveAll();
    const bool ledger = IsGeneralLedger();
    m_debitColumnCount = BuildMultiColumnList(ledger, m_accountCode, m_columnCodes, m_columnNames,
                                              m_columnWidths, *m_pDatabase);
    m_multiColumnCount = m_columnCodes.GetSize();
    const int n = QueryMultiColumn(ledger, m_firstFlag, m_secondFlag, m_accountCode, m_columnCodes,
                                   m_debitColumnCount, m_firstMonth, m_lastMonth, rows,
                                   *m_pDatabase, m_detailMode == 0);
    if (m_hideEmptyColumns && m_multiColumnCount > 0) {
        // Goes backwards so that a removal does not shift the columns still to be examined. When
        // the query gave no rows, no column counts as used and all are dropped.
        for (int k = m_multiColumnCount - 1; k >= 0; --k) {
            bool used = false;
            for (int r = 0; r < rows.GetSize() && !used; ++r)
                used = k < rows[r].m_amounts.GetSize() && std::fabs(rows[r].m_amounts[k]) > 0.00001;
            if (used) continue;
            m_columnCodes.RemoveAt(k);
            m_columnNames.RemoveAt(k);
            m_columnWidths.RemoveAt(k);
            for (int r = 0; r < rows.GetSize(); ++r)
                if (k < rows[r].m_amounts.GetSize()) rows[r].m_amounts.RemoveAt(k);
            // Keeps the border between the sides: with three debit columns of five, dropping index
            // 1 leaves two debit columns, while dropping index 3 leaves three.
            if (k < m_debitColumnCount) --m_debitColumnCount;
        }
        m_multiColumnCount = m_columnCodes.GetSize();
    }
    return n;
}

// Null for a field that the layout does not show, which lets PutCell pass over it. The pointer
// goes into the row, so it must not be kept once the row is resized.
QString* CZwSanLDoc::Cell(CTextArray& row, int field) const {
    const int position = GetShownColumnIndex(field);
    return position >= 0 ? &row[position] : nullptr;
}

void CZwSanLDoc::PutCell(CTextArray& row, int field, const QString& text) const {
    if (QString* cell = Cell(row, field)) *cell = text;
}

void CZwSanLDoc::StartBookRow(const BookRowTexts& record, CTextArray& row, QString& flags) {
    MakeBlankRow(row, flags);
    // The date and the voucher number are written here without the test PutCell makes, so the row
    // carries them even when their columns are hidden.
    row[DateCell()] = record.m_year + record.m_month + record.m_day;
    row[VoucherCell()] = record.m_voucherNo;
    PutCell(row, 2, record.m_year);
    PutCell(row, 3, record.m_month);
    PutCell(row, 4, record.m_day);
    PutCell(row, 5, record.m_voucherNo);
    PutCell(row, 6, record.m_memo);
    PutCell(row, 50, record.m_operator);
}

// Rows and flags are matched by index, so they are added together here and cleared together by the
// page builders.
void CZwSanLDoc::AppendRow(CTextArray& row, const QString& flags) {
    m_rows.Add(row);
    m_rowFlags.Add(flags);
}

// Decides whether a page may end with the carry line. Either ledger qualifies when the session
// names a file for the adjacent year; the general ledger also does once twelve months are closed.
bool CZwSanLDoc::YearIsCarriedForward() {
    CSystemApp* app = AfxGetApp();
    if (!app || !app->GetSession().IsOpen()) return false;
    CDataFileSession& session = app->GetSession();
    if (!session.GetAdjacentYearFilePath(false).isEmpty()) return true;
    return IsGeneralLedger() && session.GetClosedMonths() >= 12;
}

int CZwSanLDoc::BuildAmountPage(BookRowArray& rows) {
    CWaitPopup wait;
    m_rows.RemoveAll();
    m_rowFlags.RemoveAll();
    // Taken before the carry line is added, so the number returned counts only the queried rows,
    // while the loop below asks for the size again and writes the carry line too.
    const int count = rows.GetSize();
    if (count == 0) return 0;
    if (std::fabs(rows[count - 1].m_balance) > 0.00001 && YearIsCarriedForward()) {
        BookRow carry(rows[count - 1].m_source);
        carry.SetDate(GetBusinessMonthDateText(*m_pDatabase, 12, true));
        carry.m_memo = kCarryMemo;
        rows.Add(carry);
    }
    for (int i = 0; i < rows.GetSize(); ++i) {
        const BookRow& record = rows[i];
        CTextArray row;
        QString flags;
        StartBookRow(record, row, flags);
        const auto put = [&](int field, const QString& text) { PutCell(row, field, text); };
        put(20, BookNumberText(record.m_debit, 2));
        put(22, BookNumberText(record.m_credit, 2));
        // Yearly totals and the carry line keep their debit and credit but leave both balance
        // cells blank.
        if (!HasNoBalance(record.m_voucherNo, record.m_memo)) {
            put(23, BalanceDirectionWord(record.m_balance));
            put(24, BookNumberText(std::fabs(record.m_balance), 2));
        }
        AppendRow(row, flags);
    }
    return count;
}

int CZwSanLDoc::BuildQuantityPage(QtyBookRowArray& rows) {
    CWaitPopup wait;
    m_rows.RemoveAll();
    m_rowFlags.RemoveAll();
    const int count = rows.GetSize();
    if (count == 0) return 0;
    // Refers into the array, so it is read only before the carry line is added.
    const QtyBookRow& last = rows[count - 1];
    // The two sizes are added without their signs, so a quantity left over with an amount of zero
    // is still carried forward.
    if (std::fabs(last.m_balance) + std::fabs(last.m_balanceQuantity) > 0.000001 &&
        YearIsCarriedForward()) {
        QtyBookRow carry;
        carry.SetDate(GetBusinessMonthDateText(*m_pDatabase, 12, true));
        carry.m_memo = kCarryMemo;
        rows.Add(carry);
    }
    for (int i = 0; i < rows.GetSize(); ++i) {
        const QtyBookRow& record = rows[i];
        CTextArray row;
        QString flags;
        StartBookRow(record, row, flags);
        const auto put = [&](int field, const QString& text) { PutCell(row, field, text); };
        put(30, BookNumberText(record.m_debitQuantity, 4));
        // The price is worked out for each row from its amount and quantity: 500 over 20 shows as
        // 25.
        put(40, BookNumberText(PriceOf(record.m_debit, record.m_debitQuantity), 4));
        put(20, BookNumberText(record.m_debit, 2));
        put(32, BookNumberText(record.m_creditQuantity, 4));
        put(42, BookNumberText(PriceOf(record.m_credit, record.m_creditQuantity), 4));
        put(22, BookNumberText(record.m_credit, 2));
        if (!HasNoBalance(record.m_voucherNo, record.m_memo)) {
            put(23, BalanceDirectionWord(record.m_balance));
            put(34, BookNumberText(std::fabs(record.m_balanceQuantity), 4));
            // Uses the signed balances, since PriceOf needs matching signs: -500 over -20 still
            // gives 25. The cells beside it show sizes only, and the direction word tells the
            // side.
            put(44, BookNumberText(PriceOf(record.m_balance, record.m_balanceQuantity), 4));
            put(24, BookNumberText(std::fabs(record.m_balance), 2));
        }
        AppendRow(row, flags);
    }
    return count;
}

// The count passed in only tells whether there is anything to show. The number returned includes
// the carry line, unlike that of the other two page builders.
int CZwSanLDoc::BuildMultiColumnPage(int count, MultiColumnBookRowArray& rows) {
    m_rows.RemoveAll();
    m_rowFlags.RemoveAll();
    if (count == 0 || rows.GetSize() == 0) return 0;
    const MultiColumnBookRow& last = rows[rows.GetSize() - 1];
    // Looks at the account's columns rather than the balance: one amount left in the last row is
    // enough for a carry line.
    bool holdsValue = false;
    for (int k = 0; k < last.m_amounts.GetSize(); ++k)
        holdsValue = holdsValue || std::fabs(last.m_amounts[k]) > 0.000001;
    if (m_multiColumnCount > 0 && holdsValue && YearIsCarriedForward()) {
        MultiColumnBookRow carry = last;
        carry.Reset();
        carry.SetDate(GetBusinessMonthDateText(*m_pDatabase, 12, true));
        carry.m_memo = kCarryMemo;
        rows.Add(carry);
    }
    // The amounts are placed by counting on from the summary, where OnLayoutReady inserted their
    // columns; having field 0, they cannot be found by field number. With the summary hidden no
    // amounts are written, and the bound on shown columns keeps them out of the cells behind.
    const int memo = GetShownColumnIndex(6);
    for (int i = 0; i < rows.GetSize(); ++i) {
        const MultiColumnBookRow& record = rows[i];
        CTextArray row;
        QString flags;
        StartBookRow(record, row, flags);
        const auto put = [&](int field, const QString& text) { PutCell(row, field, text); };
        if (memo >= 0)
            for (int k = 0; k < record.m_amounts.GetSize() && k < m_multiColumnCount; ++k)
                if (memo + 1 + k < m_nShownColumns)
                    row[memo + 1 + k] = BookNumberText(record.m_amounts[k], 2);
        if (!HasNoBalance(record.m_voucherNo, record.m_memo)) {
            put(23, BalanceDirectionWord(record.m_balance));
            put(24, BookNumberText(std::fabs(record.m_balance), 2));
        }
        AppendRow(row, flags);
    }
    return m_rows.GetSize();
}

// The values are given by position and must follow the order of AccountBookQuery's members. The
// second joins year and months, so 2024 with 03 and 05 gives "20240305", which is a range of
// months and not a date.
AccountBookQuery CZwSanLDoc::BookQuery() const {
    return AccountBookQuery{m_accountCode,
                            m_yearText + m_firstMonth + m_lastMonth,
                            {},
                            {},
                            m_firstFlag,
                            m_secondFlag,
                            m_multiColumnOption,
                            m_hideEmptyColumns,
                            false,
                            {}};
}

// Both templates get the same document and view classes; the differences between the ledgers are
// decided inside the document by IsGeneralLedger.
void InstallAccountBook() {
    // Both ledgers show it: the general ledger's template and the single-entry ledger's.
    for (int number : {CZwSanLDoc::kTemplateNo, CZwSanLDoc::kSingleEntryTemplateNo})
        InstallDocument(
            number, [] { return new CZwSanLDoc; }, [] { return new CZwSanLView; });
}
