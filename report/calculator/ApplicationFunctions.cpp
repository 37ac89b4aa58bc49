// The application functions of the calculator: day, zw, the report names (bb, qxr, bsj, rownum,
// colnum), the unit information co and the single-value query sql.

#include "core/data/QvDbset.h"
#include "core/data/SingleQueries.h"
#include "core/files/FileTools.h"
#include "core/formula/CaculateValue.h"
#include "core/session/CurrentLogin.h"
#include "core/text/DateHelpers.h"
#include "core/text/NumberFormat.h"
#include "core/text/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/EngineErrorText.h"
#include "platform/db/ReadOnlyQuery.h"
#include "report/calculator/CaculateChild.h"

namespace {

bool IsBlankText(const QString& text) {
    return text.trimmed().isEmpty();
}

// The last component of a path and the one before it, "\" and "/" both separating.
QString Component(const QString& path, int fromEnd) {
    QString text = path;
    text.replace(u'/', u'\\');
    const QStringList parts = text.split(u'\\');
    // For "2007.kvd\12\5" there are three parts: fromEnd 0 takes index 2, "5", and fromEnd 1 takes
    // index 1, "12". A path without a separator has one part, so fromEnd 1 gives index -1 and an
    // empty string.
    const qsizetype index = parts.size() - 1 - fromEnd;
    return index >= 0 ? parts[index] : QString();
}

}  // namespace

// Both arguments, year and then month, are formulas of their own and are evaluated before either
// range is checked, so an evaluation error in the month is reported ahead of a negative year.
bool CCaculateChild::CallDay(const QString& arguments, QString& value, int& type) {
    if (!CheckArgCount(arguments, 2)) return false;
    int numbers[2] = {0, 0};
    const Nested nested = CreateNested();
    for (int i = 0; i < 2; ++i) {
        QString text;
        int argumentType = kNumber;
        if (!NestedCalculate(*nested, CCaculate::GetArgument(arguments, i), text, argumentType))
            return false;
        // A text result is refused even if it holds digits; the test must come before ReadNumber
        // turns it into a number.
        if (argumentType != kNumber) {
            SetError(kErrType);
            return false;
        }
        // The cast cuts off decimals before the range checks: a month of 12.9 passes as 12, while
        // 0.5 becomes 0 and is refused.
        numbers[i] = int(caculate::ReadNumber(text));
    }
    if (numbers[0] < 0) {
        SetError(kErrDayYear);
        return false;
    }
    if (numbers[1] < 1 || numbers[1] > 12) {
        SetError(kErrDayMonth);
        return false;
    }
    value = QString::number(DaysInMonth(numbers[0], numbers[1]));
    type = kNumber;
    return true;
}

// Answers from the login's open file, not from m_pDataDb, so a fetch that selected another file
// does not change the result. With no file open the text is empty and the call still succeeds.
bool CCaculateChild::CallZw(const QString& arguments, QString& value, int& type) {
    if (!CheckArgCountRange(arguments, 0, 0)) return false;
    const platform::db::Database* open = LoggedInDataFile();
    value = open ? open->Name() : QString();
    type = kText;
    return true;
}

// Naming a report also selects it: SelectReport changes m_currentReport and, when there is no
// default report yet, makes this one the default for later calls.
bool CCaculateChild::CallReportName(const QString& name, const QString& arguments, QString& value,
                                    int& type) {
    if (!CheckArgCountRange(arguments, 0, 1)) return false;
    QString reference = m_defaultReport.m_strName;
    const QString argument = CCaculate::GetArgument(arguments, 0);
    if (CountArguments(arguments) == 1) {
        // Counted on the argument as written, before evaluation, so only a semicolon outside
        // quotes makes a second file.
        if (CountDelimitedFields(argument, u';', u'"') > 1) {
            SetError(kErrTwoFiles);
            return false;
        }
        if (!IsBlankText(argument)) {
            // The result's type is not tested here: a plain "5" serves as a relative reference,
            // which SelectReport completes against the default report's name.
            int argumentType = kText;
            const Nested nested = CreateNested();
            if (!NestedCalculate(*nested, argument, reference, argumentType)) return false;
        }
    }
    // Without a default report and a name there is nothing to select: the names are empty and
    // no report is opened, so that a later report function still misses its default report.
    CReportRef none;
    const CReportRef* report = &none;
    // An open default report counts even if its name is empty, because SelectReport then finds it
    // by that empty name.
    if (!reference.isEmpty() || m_defaultReport.m_bOpen) {
        if (!SelectReport(reference)) return false;
        report = &m_currentReport;
    }
    // The counts do not depend on how the report is stored, so they are answered before the
    // extension is looked at.
    if (name == u"rownum" || name == u"colnum") {
        value = QString::number(name == u"rownum" ? report->m_nRows : report->m_nColumns);
        type = kNumber;
        return true;
    }
    type = kText;
    const QString& selected = report->m_strName;
    if (name == u"bb") {
        value = selected;
        return true;
    }
    const QString extension = CFileTools::GetExtension(selected);
    const bool wantsReportFile = name == u"qxr";
    // A report selected by its QXR file has no name to give for bsj, which answers with an empty
    // text instead of an error.
    if (extension == u"QXR") {
        value = wantsReportFile ? selected : QString();
    } else if (extension == u"BSJ") {
        value = wantsReportFile ? CFileTools::FindReportFile(selected) : selected;
    } else if (extension.isEmpty()) {
        // Without an extension the name is a database reference: for "2007.kvd\12\3" qxr gives
        // "12" and bsj gives "3".
        value = Component(selected, wantsReportFile ? 1 : 0);
    } else {
        SetError(kErrDefaultFile);
        return false;
    }
    return true;
}

// The file chosen here stays selected in m_pDataDb after the call.
bool CCaculateChild::CallCo(const QString& arguments, QString& value, int& type) {
    if (!CheckArgCountRange(arguments, 0, 2)) return false;
    const Nested nested = CreateNested();
    double kind = 0;
    const QString kindText = CCaculate::GetArgument(arguments, 0);
    // A blank first argument leaves kind at 0, which ends in the default branch below.
    if (!IsBlankText(kindText) && !NestedCalculateNumber(*nested, kindText, kind)) return false;
    QString file = CCaculate::GetArgument(arguments, 1);
    // The variable is put in as a formula, so it passes through the same evaluation as a written
    // argument.
    if (IsBlankText(file)) file = QStringLiteral("#z");
    int fileType = kText;
    QString path;
    if (!NestedCalculate(*nested, file, path, fileType)) return false;
    if (!SelectDataFile(path)) return false;
    try {
        QV_Dbset header(0, 0, 3, *m_pDataDb);
        // The select list has no aliases, so its columns go by generated names, numbered from 1000
        // in list order; changing the order of the list changes what each m_textValues index
        // holds.
        header.m_textNames[0] = QStringLiteral("Expr1000");
        header.m_textNames[1] = QStringLiteral("Expr1001");
        header.m_textNames[2] = QStringLiteral("Expr1002");
        header.Open(QStringLiteral("SELECT rtrim(NA),rtrim(KJ),rtrim(T1) FROM SYSTAB"));
        type = kText;
        value.clear();
        // An empty SYSTAB is no error: every kind, the operator's name included, then gives an
        // empty text.
        if (header.IsEOF()) return true;
        switch (int(kind)) {
            case 1:
                value = header.m_textValues[1];
                break;
            case 2:
                value = header.m_textValues[2];
                break;
            case 3:
                // Comes from the login, whichever file was selected.
                value = LoggedInOperatorName();
                break;
            default:
                value = header.m_textValues[0];
                break;
        }
    } catch (const platform::db::DbException& error) {
        FailWithMessage(platform::db::EngineErrorText(error));
        return false;
    }
    return true;
}

bool CCaculateChild::CallSql(const QString& arguments, QString& value, int& type) {
    if (!CheckArgCountRange(arguments, 1, 3)) return false;
    const Nested nested = CreateNested();
    QString texts[3];
    for (int i = 0; i < 3; ++i) {
        const QString argument = CCaculate::GetArgument(arguments, i);
        // Only the kind and the file may be left blank; a blank query still goes to evaluation.
        if (i > 0 && IsBlankText(argument)) continue;
        int argumentType = kText;
        if (!NestedCalculate(*nested, argument, texts[i], argumentType)) return false;
    }
    const QString& query = texts[0];
    if (IsBlankText(query)) {
        SetError(kErrTooFewArguments);
        return false;
    }
    // The kind is compared as text: "0", also when omitted, reads an integer, "1" a decimal
    // number, and anything else a text.
    const QString kind = texts[1].isEmpty() ? QStringLiteral("0") : texts[1];
    QString file = texts[2];
    if (IsBlankText(file)) {
        int fileType = kText;
        if (!NestedCalculate(*nested, QStringLiteral("#z"), file, fileType)) return false;
    }
    if (!SelectDataFile(file)) return false;

    platform::db::Database& database = *m_pDataDb;
    // Declared outside the try block so that the handler can still ask whether it refused the
    // query.
    platform::db::ReadOnlyQuery readOnly(database);
    try {
        if (kind == u"0" || kind == u"1") {
            value = kind == u"0" ? FormatInteger(QuerySingleLong(database, query), 0)
                                 : FormatNumber(QuerySingleDouble(database, query), 0, 0, 6);
            // Grouping commas must not stay in a numeric value: "1,234" becomes "1234".
            value.remove(u',');
            type = kNumber;
        } else {
            value = QuerySingleText(database, query);
            type = kText;
        }
    } catch (const platform::db::DbException& error) {
        // A refused statement gets its own message with the query appended; other failures show
        // the engine's text.
        FailWithMessage(readOnly.Refused()
                            ? QStringLiteral("sql函数只能查询数据，不能修改数据！\n") + query
                            : platform::db::EngineErrorText(error));
        return false;
    }
    return true;
}
