/*
 * Evaluates one report function per call: the dispatcher builds a short-lived object over the
 * caller's argument text and output references, and the method matching the name does the work.
 * Arguments arrive as unevaluated formula text, so a method first checks their number, then runs
 * those it needs through a nested calculator. Methods that read cells must select a report before
 * touching the calculator's current report. The group column and row are shared state: summing and
 * counting set them for each visited cell, and a condition formula reads them back.
 */
#include "report/functions/ReportFunctions.h"

#include <QList>

#include "core/data/SingleQueries.h"
#include "core/files/FileTools.h"
#include "core/formula/CaculateValue.h"
#include "core/text/DelimitedTokens.h"
#include "core/text/IntegerText.h"
#include "core/text/NumberFormat.h"
#include "core/text/NumberText.h"
#include "core/text/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrorText.h"
#include "platform/db/SqlText.h"
#include "report/calculator/CaculateChild.h"

namespace {

// The methods of ReportCall return one of these two; 0 is left to the dispatcher for a name it
// does not know.
constexpr int kFailed = -1;
constexpr int kDone = 1;
const QString kBlankChars = QStringLiteral(" \t\r\n");

// A block of cells with zero-based, inclusive bounds. The corners may come in either order, so
// code that loops over a block has to sort them first.
struct CellRange {
    int firstColumn = 0;
    int firstRow = 0;
    int lastColumn = 0;
    int lastRow = 0;
};

bool IsBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

// Paths may mix both separators, so the later one counts: "a/b\c" gives 3. Without a separator
// both searches give -1, and so does the result.
qsizetype LastSeparator(const QString& path) {
    return qMax(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
}

// Functions of one calculator call.
class ReportCall {
public:
    ReportCall(CCaculateChild& calculator, const QString& arguments, QString& result, int& type)
        : c_(calculator), arguments_(arguments), result_(result), type_(type) {}

    int Dir(int mode);
    int Bbna();
    int Position(int which);
    int Char();
    int SumOrCount(bool count);
    int Get();
    int Placeholder(char16_t code);

private:
    // Lets a caller set the error and leave in one statement. Methods return kFailed directly
    // where the called step has already reported its own error.
    int Fail(int code) {
        c_.SetError(code);
        return kFailed;
    }
    // An argument evaluated in a nested calculator; FALSE with its error taken over.
    bool Evaluate(const QString& formula, QString& value, int& type) {
        const CCaculate::Nested nested = c_.CreateNested();
        return c_.NestedCalculate(*nested, formula, value, type);
    }
    bool EvaluateInteger(const QString& formula, int& value);
    // The reference of an argument: blank means the default report's name.
    bool Reference(const QString& argument, QString& reference);
    // dir's text for the arguments.
    bool DirText(QString& text);
    // An evaluated range argument read as a block of cells.
    bool Range(const QString& formula, CellRange& range);

    CCaculateChild& c_;
    // Held by reference like the outputs below, so the caller's strings must outlive this object;
    // the dispatcher keeps it on the stack for one call.
    const QString& arguments_;
    // Result and type are assigned only on the way to kDone, so a failed call leaves the caller's
    // values as they were.
    QString& result_;
    int& type_;
};

bool ReportCall::EvaluateInteger(const QString& formula, int& value) {
    QString text;
    int type = CCaculate::kNumber;
    if (!Evaluate(formula, text, type)) return false;
    // Text is refused even if it looks like a number: the type reported by the nested calculation
    // decides.
    if (type != CCaculate::kNumber) {
        c_.SetError(CCaculate::kErrType);
        return false;
    }
    value = int(caculate::ReadNumber(text));
    return true;
}

// The default report's name is returned without checking that the report is open; a caller that
// goes on to read cells has to check this itself.
bool ReportCall::Reference(const QString& argument, QString& reference) {
    if (IsBlank(argument)) {
        reference = c_.m_defaultReport.m_strName;
        return true;
    }
    // The type is dropped after the evaluation, so a formula giving a number is accepted and its
    // text used as the reference.
    int type = CCaculate::kText;
    return Evaluate(argument, reference, type);
}

bool ReportCall::DirText(QString& text) {
    if (!c_.CheckArgCountRange(arguments_, 0, 2)) return false;
    int levels = 0;
    const QString levelArgument = CCaculate::GetArgument(arguments_, 0);
    if (!IsBlank(levelArgument) && !EvaluateInteger(levelArgument, levels)) return false;
    if (!Reference(CCaculate::GetArgument(arguments_, 1), text)) return false;
    // Each level cuts the last part of the path: with 1, "a\b\c" becomes "a\b", with 2 "a". More
    // levels than parts give empty text rather than an error, and zero or negative levels leave
    // the path whole.
    for (int i = 0; i < levels && !text.isEmpty(); ++i) {
        const qsizetype separator = LastSeparator(text);
        text = separator < 0 ? QString() : text.left(separator);
    }
    return true;
}

// mode 0 dir, 1 dirt, 2 dirn.
int ReportCall::Dir(int mode) {
    QString text;
    if (!DirText(text)) return kFailed;
    // Without a separator the search gives -1, so the cut starts at 0 and the whole text is kept.
    if (mode != 0) text = text.mid(LastSeparator(text) + 1);
    // The check follows the cut because only the last part must be digits: "a\12" passes as 12,
    // although the whole path is not a number.
    if (mode == 2 && !IsAllDigits(text)) return Fail(CCaculate::kErrType);
    result_ = text;
    type_ = mode == 2 ? CCaculate::kNumber : CCaculate::kText;
    return kDone;
}

// Looks up the name stored for a sub-table. The reference is completed and split into data file,
// number and sub-table path, then the file is selected and its database queried.
int ReportCall::Bbna() {
    if (!c_.CheckArgCountRange(arguments_, 0, 1)) return kFailed;
    QString reference;
    const QString argument = CCaculate::GetArgument(arguments_, 0);
    if (IsBlank(argument)) {
        // The report the default report belongs to.
        reference = c_.m_defaultReport.m_strName;
        const qsizetype separator = LastSeparator(reference);
        reference = separator < 0 ? QString() : reference.left(separator);
    } else {
        int type = CCaculate::kText;
        if (!Evaluate(argument, reference, type)) return kFailed;
    }
    reference = c_.CompleteReference(reference);
    // Trailing separators are dropped before the path is parsed. The test for empty text is needed
    // because an empty reference has both its last separator and its size minus one at -1.
    while (LastSeparator(reference) == reference.size() - 1 && !reference.isEmpty())
        reference.chop(1);
    QString file;
    QString subTable;
    int number = 0;
    if (CFileTools::ParseYearFilePath(reference, file, number, subTable) != 1 || file.isEmpty() ||
        LastSeparator(reference) < 0)
        return Fail(CCaculateChild::kErrArea);
    // Must come before the query, which uses the data database of the file selected here.
    if (!c_.SelectDataFile(file)) return kFailed;
    // The query compares sSubNo with a path written with backslashes, so forward slashes are
    // converted first.
    subTable.replace(u'/', u'\\');
    try {
        // An aggregate without grouping gives one row even when nothing matches, so an unknown
        // sub-table yields empty text, not a failure; if several rows match, the greatest name is
        // taken. The quoted path is filled in last, so a percent sign in it is not taken for a
        // placeholder.
        result_ = QuerySingleText(
            *c_.GetDataDatabase(),
            QStringLiteral("Select iif(Count(*)>0,Max(sNa),'') From bbinfo7 Where nNo=%1 And "
                           "sSubNo='%2'")
                .arg(number)
                .arg(platform::db::QuoteText(subTable)));
    } catch (const platform::db::DbException& error) {
        c_.FailWithMessage(platform::db::EngineErrorText(error));
        return kFailed;
    }
    type_ = CCaculate::kText;
    return kDone;
}

// which: 0 horz, 1 vert, 2 col, 3 row.
int ReportCall::Position(int which) {
    if (!c_.CheckArgCountRange(arguments_, 0, 0)) return kFailed;
    // The order must match the numbers passed by the dispatcher. Positions are stored from zero
    // and reported from one, so a stored column 0 gives "1".
    const int values[] = {c_.m_groupColumn, c_.m_groupRow, c_.m_defaultReport.m_nColumn,
                          c_.m_defaultReport.m_nRow};
    result_ = QString::number(values[which] + 1);
    type_ = CCaculate::kNumber;
    return kDone;
}

int ReportCall::Char() {
    if (!c_.CheckArgCount(arguments_, 1)) return kFailed;
    int column = 0;
    if (!EvaluateInteger(CCaculate::GetArgument(arguments_, 0), column)) return kFailed;
    // Formulas count columns from 1, the helper from 0: argument 1 passes index 0. Zero or a
    // negative number gives empty text instead of an error.
    result_ = column < 1 ? QString() : ColumnIndexToLetters(column - 1);
    type_ = CCaculate::kText;
    return kDone;
}

// The argument is a formula whose text result names the block, so it is evaluated first and only
// the trimmed result is parsed. The corners are passed on in the order given.
bool ReportCall::Range(const QString& formula, CellRange& range) {
    QString text;
    int type = CCaculate::kText;
    if (!Evaluate(formula, text, type)) return false;
    return c_.ParseCellRange(TrimCharSet(text, kBlankChars), range.firstColumn, range.firstRow,
                             range.lastColumn, range.lastRow);
}

// Adds up cells, or counts them, over each pairing of a range with a report. The arguments are a
// range list, an optional report list and an optional condition; lists are separated by
// semicolons.
int ReportCall::SumOrCount(bool count) {
    if (!c_.CheckArgCountRange(arguments_, 1, 3)) return kFailed;
    const QString rangeList = CCaculate::GetArgument(arguments_, 0);
    const QString referenceList = CCaculate::GetArgument(arguments_, 1);
    const QString conditionText = CCaculate::GetArgument(arguments_, 2);

    // Every range and reference is evaluated once, then every pair is visited.
    QList<CellRange> ranges;
    const int rangeCount = CountDelimitedFields(rangeList, u';', u'"');
    for (int i = 0; i < rangeCount; ++i) {
        CellRange range;
        if (!Range(GetDelimitedField(rangeList, i, u';', u'"'), range)) return kFailed;
        // Sorted corners let the loops below run upwards; a block given from column 4 to column 1
        // would otherwise visit nothing.
        if (range.firstColumn > range.lastColumn) std::swap(range.firstColumn, range.lastColumn);
        if (range.firstRow > range.lastRow) std::swap(range.firstRow, range.lastRow);
        ranges.append(range);
    }
    QStringList references;
    // A blank list still counts as one field, whose empty reference stands for the default report
    // further down.
    const int referenceCount =
        IsBlank(referenceList) ? 1 : CountDelimitedFields(referenceList, u';', u'"');
    for (int i = 0; i < referenceCount; ++i) {
        const QString field = GetDelimitedField(referenceList, i, u';', u'"');
        QString reference;
        int type = CCaculate::kText;
        if (!IsBlank(field) && !Evaluate(field, reference, type)) return kFailed;
        references.append(TrimCharSet(reference, kBlankChars));
    }
    // A condition that is just 1 is treated like a missing one, which saves a nested calculation
    // for each cell.
    const bool always = IsBlank(conditionText) || conditionText.trimmed() == u"1";

    double total = 0;
    // One nested calculator serves all cells; its context is refreshed after each report selection
    // instead of being rebuilt per cell.
    const CCaculate::Nested nested = c_.CreateNested();
    auto* conditionCalculator = dynamic_cast<CCaculateChild*>(nested.get());
    for (const QString& reference : references) {
        QString name = reference;
        if (name.isEmpty()) {
            if (!c_.m_defaultReport.m_bOpen) return Fail(CCaculateChild::kErrNoDefaultReport);
            name = c_.m_defaultReport.m_strName;
        }
        // Selection comes before the context copy and before the current report is read, since
        // both depend on the report chosen here.
        if (!c_.SelectReport(name)) return kFailed;
        // The condition reads the reports as this calculator holds them now.
        if (!always) c_.CopyContextTo(*nested);
        const CReportRef& report = c_.m_currentReport;
        for (const CellRange& range : ranges) {
            // Ranges are clipped to the report instead of failing: columns 0 to 9 on a report with
            // 5 columns stop at 4. A range wholly outside adds nothing.
            const int lastColumn = qMin(range.lastColumn, report.m_nColumns - 1);
            const int lastRow = qMin(range.lastRow, report.m_nRows - 1);
            for (int row = qMax(range.firstRow, 0); row <= lastRow; ++row)
                for (int column = qMax(range.firstColumn, 0); column <= lastColumn; ++column) {
                    // The visited cell is set in this calculator and in the nested one, because
                    // horz and vert inside the condition read the calculator that evaluates them.
                    c_.m_groupColumn = column;
                    c_.m_groupRow = row;
                    if (!always) {
                        if (conditionCalculator) {
                            conditionCalculator->m_groupColumn = column;
                            conditionCalculator->m_groupRow = row;
                        }
                        double test = 0;
                        if (!c_.NestedCalculateNumber(*nested, conditionText, test)) return kFailed;
                        // The cast cuts the fraction, so a condition result of 0.5 skips the cell
                        // while 1 or -1 keeps it.
                        if (int(test) == 0) continue;
                    }
                    // Counting does not look at the content, so empty cells count too. A cell
                    // lying in two of the ranges is added twice.
                    total += count ? 1 : TextToDouble(report.CellValue(column, row));
                }
        }
    }
    // Fixed notation with six decimals applies to counts as well: 3 cells give "3.000000".
    result_ = QString::number(total, 'f', 6);
    type_ = CCaculate::kNumber;
    return kDone;
}

// Reads one cell of one report. Lists that sum and count accept are refused here, as is a block of
// more than one cell.
int ReportCall::Get() {
    if (!c_.CheckArgCountRange(arguments_, 1, 2)) return kFailed;
    const QString cellArgument = CCaculate::GetArgument(arguments_, 0);
    if (CountDelimitedFields(cellArgument, u';', u'"') > 1) return Fail(CCaculateChild::kErrArea);
    CellRange cell;
    if (!Range(cellArgument, cell)) return kFailed;
    if (cell.firstColumn != cell.lastColumn || cell.firstRow != cell.lastRow)
        return Fail(CCaculateChild::kErrArea);
    const QString referenceArgument = CCaculate::GetArgument(arguments_, 1);
    if (CountDelimitedFields(referenceArgument, u';', u'"') > 1)
        return Fail(CCaculateChild::kErrTwoFiles);
    QString reference;
    // Checked before the reference is resolved, because a blank argument would otherwise give the
    // default report's name even when that report is not open.
    if (IsBlank(referenceArgument) && !c_.m_defaultReport.m_bOpen)
        return Fail(CCaculateChild::kErrNoDefaultReport);
    if (!Reference(referenceArgument, reference)) return kFailed;
    if (!c_.SelectReport(TrimCharSet(reference, kBlankChars))) return kFailed;
    const CReportRef& report = c_.m_currentReport;
    // A cell past the last column or row is an error here, whereas sum and count just clip their
    // ranges.
    if (cell.firstColumn >= report.m_nColumns || cell.firstRow >= report.m_nRows)
        return Fail(CCaculateChild::kErrArea);
    const QString text = report.CellValue(cell.firstColumn, cell.firstRow);
    // The content decides the result type: numeric text is reformatted as a number and freed of
    // commas, anything else is returned unchanged as text.
    if (IsNumberText(text)) {
        result_ = FormatNumber(TextToDouble(text), 0, 0, 6);
        result_.remove(u',');
        type_ = CCaculate::kNumber;
    } else {
        result_ = text;
        type_ = CCaculate::kText;
    }
    return kDone;
}

// The result is a single control character, not a page number, which is why its type is text.
int ReportCall::Placeholder(char16_t code) {
    if (!c_.CheckArgCountRange(arguments_, 0, 0)) return kFailed;
    result_ = QString(QChar(code));
    type_ = CCaculate::kText;
    return kDone;
}

}  // namespace

int CallReportFunction(CCaculateChild& calculator, const QString& name, const QString& arguments,
                       QString& result, int& type) {
    // Needed before the switch, which reads the first character.
    if (name.isEmpty()) return 0;
    ReportCall call(calculator, arguments, result, type);
    // The first letter only narrows the comparisons; the whole name must still match, in lower
    // case. A new function has to be added under its own first letter or it is reported as
    // unknown.
    switch (name[0].unicode()) {
        case u'b':
            if (name == u"bbna") return call.Bbna();
            break;
        case u'c':
            if (name == u"col") return call.Position(2);
            if (name == u"char") return call.Char();
            if (name == u"count") return call.SumOrCount(true);
            break;
        case u'd':
            if (name == u"dir") return call.Dir(0);
            if (name == u"dirt") return call.Dir(1);
            if (name == u"dirn") return call.Dir(2);
            break;
        case u'g':
            if (name == u"get") return call.Get();
            break;
        case u'h':
            if (name == u"horz") return call.Position(0);
            break;
        case u'p':
            if (name == u"page") return call.Placeholder(0x14);
            break;
        case u'r':
            if (name == u"row") return call.Position(3);
            break;
        case u's':
            if (name == u"sum") return call.SumOrCount(false);
            break;
        case u't':
            if (name == u"totalpage") return call.Placeholder(0x15);
            break;
        case u'v':
            if (name == u"vert") return call.Position(1);
            break;
        default:
            break;
    }
    return 0;
}
