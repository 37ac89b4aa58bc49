/*
 * Moves a variable set between memory and its QVVAR rows, and compares and searches sets in
 * memory. Load and Save pick the rows by the set's nSoft and nNo, so both must be set before
 * either call. The position in the array is not stored: Load brings the rows back ordered by name,
 * whatever order Save wrote them in.
 */
#include "report/variables/VariableSet.h"

#include "core/data/QvDbset.h"
#include "platform/db/Database.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transaction.h"

using platform::db::QuoteText;

void CVariableSet::Load(platform::db::Database& database) {
    QV_Dbset rows(1, 0, 3, database);
    // One number and three text slots, as the recordset is constructed. The unnamed RTRIM columns
    // are numbered in SELECT order: name, formula, note. The loop below reads the slots in that
    // same order.
    rows.m_longNames[0] = QStringLiteral("NTYPE");
    rows.m_textNames[0] = QStringLiteral("EXpr1000");
    rows.m_textNames[1] = QStringLiteral("EXpr1001");
    rows.m_textNames[2] = QStringLiteral("EXpr1002");
    rows.Open(QStringLiteral("SELECT RTRIM(SVAR),RTRIM(SEXP),RTRIM(SNOTE),NTYPE FROM QVVAR "
                             "\t\tWhere nSoft=%1 And nNo=%2 Order By SVAR")
                  .arg(nSoft)
                  .arg(nNo));
    for (; !rows.IsEOF(); rows.MoveNext())
        variables.Add(CVariable(rows.m_textValues[0], rows.m_textValues[1],
                                int(rows.m_longValues[0]), rows.m_textValues[2]));
    rows.Close();
}

void CVariableSet::Save(platform::db::Database& database) const {
    // Quotes are doubled so that a formula holding an apostrophe comes back as it was; a row
    // the engine refuses (a text too long for its column) rolls the whole save back.
    platform::db::Transaction transaction(database);
    // The delete must come before the inserts, or it would remove the new rows too. It also drops
    // variables taken out of the set; an empty set leaves no rows.
    database.Execute(
        QStringLiteral("DELETE FROM QVVAR Where nSoft=%1 And nNo=%2").arg(nSoft).arg(nNo));
    for (int i = 0; i < variables.GetSize(); ++i) {
        const CVariable& variable = variables[i];
        database.Execute(QStringLiteral("INSERT INTO QVVAR(nSoft,nNo,SVAR,SEXP,SNOTE,NTYPE) "
                                        "\t\t\tVALUES(%1,%2,'%3','%4','%5',%6)")
                             .arg(nSoft)
                             .arg(nNo)
                             .arg(QuoteText(variable.name), QuoteText(variable.formula),
                                  QuoteText(variable.note))
                             .arg(variable.type));
    }
    // An exception from an Execute above skips this line, so the new rows are not committed.
    transaction.Commit();
}

int CVariableSet::IsEqual(const CVariableSet& other) const {
    // Equal sizes also keep the index into the other set within range below.
    if (variables.GetSize() != other.variables.GetSize()) return 0;
    for (int i = 0; i < variables.GetSize(); ++i)
        if (!(variables[i] == other.variables[i])) return 0;
    return 1;
}

// Searches from the front and is case-sensitive: "#Y" does not find "#y". Without a match the
// caller's variable stays untouched.
int CVariableSet::Find(const QString& name, CVariable& variable) const {
    for (int i = 0; i < variables.GetSize(); ++i) {
        if (variables[i].name == name) {
            variable = variables[i];
            return 1;
        }
    }
    return 0;
}
