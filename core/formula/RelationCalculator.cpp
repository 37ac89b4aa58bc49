/*
 * Answers a formula's variable names from two tables: values the owner has set, then the stored
 * QVVAR formulas, with the base evaluator as the last resort. A stored formula is computed by a
 * nested calculator, which can meet further variables and so come back through the same lookup.
 * New calculators come from one process-wide factory, so nested ones are of the installed kind
 * too. LoadVariables must run before the stored names can be found.
 */
#include "core/formula/RelationCalculator.h"

#include <QFileInfo>

#include "core/data/QvDbset.h"
#include "core/session/CurrentLogin.h"
#include "platform/db/Database.h"

namespace {

RelationCalculatorFactory& Factory() {
    static RelationCalculatorFactory factory;
    return factory;
}

}  // namespace

std::unique_ptr<CCaculate> CRelationCalculator::CreateObject() const {
    return CreateRelationCalculator();
}

bool CRelationCalculator::OpenDataFile(const QString& path) {
    const platform::db::Database* database = LoggedInDataFile();
    return database &&
           QFileInfo(path).absoluteFilePath().compare(
               QFileInfo(database->Name()).absoluteFilePath(), Qt::CaseInsensitive) == 0;
}

void CRelationCalculator::LoadVariables(platform::db::Database& database) {
    m_variables.clear();
    // The column buffers are bound by name and position, so they must match the SELECT below: text
    // 0 is the name, text 1 the formula, long 0 the type.
    QV_Dbset rows(1, 0, 2, database);
    rows.m_longNames[0] = QStringLiteral("NTYPE");
    rows.m_textNames[0] = QStringLiteral("EXpr1000");
    rows.m_textNames[1] = QStringLiteral("EXpr1001");
    rows.Open(
        QStringLiteral("SELECT RTRIM(SVAR),RTRIM(SEXP),NTYPE FROM QVVAR "
                       "Where nSoft=0 And nNo=0 Order By SVAR"));
    // When a name occurs twice, the first row read stays and later ones are ignored.
    for (; !rows.IsEOF(); rows.MoveNext())
        if (!m_variables.contains(rows.m_textValues[0]))
            m_variables.insert(rows.m_textValues[0],
                               Variable{rows.m_textValues[1], rows.m_longValues[0]});
}

void CRelationCalculator::SetOwnerValue(const QString& name, const QString& value, int type) {
    m_ownerValues.insert(name, OwnerValue{value, type});
}

bool CRelationCalculator::FindOwnerValue(const QString& name, QString& value, int& type,
                                         bool& found) {
    const auto owner = m_ownerValues.constFind(name);
    found = owner != m_ownerValues.constEnd();
    if (!found) return false;
    // A blank number passes as the empty text: "  " is answered as "", " 12 " as "12", and "1x"
    // fails.
    if (owner->type == kNumber && !owner->value.trimmed().isEmpty()) {
        bool number = false;
        owner->value.trimmed().toDouble(&number);
        if (!number) {
            SetError(kErrVariable);
            return false;
        }
    }
    value = owner->type == kNumber ? owner->value.trimmed() : owner->value;
    type = owner->type;
    return true;
}

bool CRelationCalculator::GetVariableValue(const QString& name, QString& value, int& type) {
    bool owned = false;
    const bool answered = FindOwnerValue(name, value, type, owned);
    // A refused owner value ends the search as well; a stored variable of the same name must not
    // hide the error.
    if (owned) return answered;
    const auto found = m_variables.constFind(u'#' + name);
    if (found == m_variables.constEnd()) return CCaculate::GetVariableValue(name, value, type);
    const Nested nested = CreateNested();
    nested->m_bComments = 1;
    if (!NestedCalculate(*nested, found->formula, value, type)) return false;
    // A variable declared 4 whose formula gives a text (5) fails here, while type 100 takes either
    // result.
    if ((found->type == kNumber || found->type == kText) && found->type != type) {
        SetError(kErrType);
        return false;
    }
    return true;
}

void CRelationCalculator::CopyContextTo(CCaculate& nested) {
    // A nested calculator of another kind receives nothing.
    if (auto* calculator = dynamic_cast<CRelationCalculator*>(&nested)) {
        calculator->m_variables = m_variables;
        calculator->m_ownerValues = m_ownerValues;
        calculator->m_nYear = m_nYear;
        calculator->m_nMonth = m_nMonth;
        calculator->m_nDay = m_nDay;
    }
}

void SetRelationCalculatorFactory(RelationCalculatorFactory factory) {
    Factory() = std::move(factory);
}

std::unique_ptr<CRelationCalculator> CreateRelationCalculator() {
    return Factory() ? Factory()() : std::make_unique<CRelationCalculator>();
}
