/*
 * Reads operators and rights from OPR and PWR and converts between an operator's number, his
 * position in an array and his entry text. The queries trim the columns, so numbers padded with
 * blanks in the file still match the plain ones held in memory. Nothing here writes to the
 * database.
 */
#include "shell/operators/OperatorRecord.h"

#include <algorithm>

#include "core/data/QvDbset.h"
#include "core/data/SingleQueries.h"
#include "core/text/IntegerText.h"
#include "platform/db/Database.h"
#include "platform/db/SqlText.h"

using platform::db::Database;
using platform::db::QuoteText;

bool LoadOperator(const QString& number, OperatorRecord& record, Database& database) {
    record.number = number;
    QV_Dbset row(0, 0, 2, database);
    // Computed columns are addressed by the names Access gives them, counted from Expr1000 in the
    // order of the select list, so both orders must change together.
    row.m_textNames[0] = QStringLiteral("Expr1000");
    row.m_textNames[1] = QStringLiteral("Expr1001");
    row.Open(QStringLiteral("SELECT RTrim(Na),RTrim(Psd) FROM Opr Where RTrim(OPNO)='%1'")
                 .arg(QuoteText(number)));
    // For a missing operator the record already holds the requested number, while name and
    // password keep their earlier contents.
    if (row.IsEOF()) return false;
    record.name = row.m_textValues[0];
    record.password = row.m_textValues[1];
    return true;
}

// Appends without clearing, so the returned size also counts entries that were in the array
// before.
int LoadOperators(COperatorArray& operators, Database& database, bool withAdministrator) {
    QV_Dbset rows(0, 0, 3, database);
    for (int i = 0; i < 3; ++i) rows.m_textNames[i] = QStringLiteral("Expr%1").arg(1000 + i);
    rows.Open(QStringLiteral("SELECT RTrim(Opno),RTrim(Na),RTrim(Psd) FROM Opr Order By Opno"));
    for (; !rows.IsEOF(); rows.MoveNext()) {
        if (!withAdministrator && rows.m_textValues[0] == kAdministratorNo) continue;
        operators.Add({rows.m_textValues[0], rows.m_textValues[1], rows.m_textValues[2]});
    }
    return operators.GetSize();
}

// Returns 0 when the operator does not hold the right.
int CountOperatorRight(const QString& number, const QString& rightCode, Database& database) {
    return QuerySingleLong(database,
                           QStringLiteral("Select Count(*) From PWR Where TRIM(OPNO)='%1' And "
                                          "TRIM(PWR)='%2'")
                               .arg(QuoteText(number), QuoteText(rightCode)));
}

int FindOperatorIndex(const QString& number, const COperatorArray& operators) {
    for (int i = 0; i < operators.GetSize(); ++i)
        if (operators[i].number == number) return i;
    // An unknown number falls back to the first entry. The same 0 comes back for an empty array,
    // so check the size before using it as an index.
    return 0;
}

QString OperatorEntryText(const OperatorRecord& record) {
    return record.number + u'_' + record.name;
}

// Takes the text before the first underscore, so underscores in the name do no harm: 102_A_B gives
// 102. A text without one comes back whole.
QString OperatorNumberOfEntry(const QString& entry) {
    return entry.section(QLatin1Char('_'), 0, 0);
}

// Goes one above the highest number and pads to three digits, leaving gaps unfilled: 101 and 104
// give 105.
QString ProposeOperatorNumber(const COperatorArray& operators) {
    int highest = 0;
    for (int i = 0; i < operators.GetSize(); ++i)
        highest = std::max(highest, TextToInt(operators[i].number));
    return QStringLiteral("%1").arg(highest + 1, 3, 10, QChar(u'0'));
}
