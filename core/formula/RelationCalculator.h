#pragma once
// CRelationCalculator: the calculator the data-relation check and the forms' computed columns
// evaluate their formulas with. On top of the core evaluator it answers the application's formula
// variables (the QVVAR rows of module 0, number 0) and the values its owner supplies, and keeps
// the date the fetch functions work for. It knows no function of its own: the modules' fetch
// functions need a fetch context, which the report module's application calculator, derived from
// this one, offers them.
//
// The check creates it through CreateRelationCalculator; the report module installs a factory of
// its application calculator when it registers.

#include <QHash>
#include <QString>
#include <functional>
#include <memory>

#include "core/formula/Caculate.h"

namespace platform::db {
class Database;
}

class CRelationCalculator : public CCaculate {
public:
    // A formula variable: "#" and its name, its formula and its type (4 number, 5 text, 100
    // either).
    struct Variable {
        QString formula;
        int type = 100;
    };

    std::unique_ptr<CCaculate> CreateObject() const override;

    // The year data file the fetch functions read: here only the open year data file
    // (LoggedInDataFile); a path naming another file, or none open, is refused (FALSE).
    virtual bool OpenDataFile(const QString& path);
    // Replaces the variables by the QVVAR rows of module 0, number 0 of the database.
    virtual void LoadVariables(platform::db::Database& database);
    // The preparation before a series of evaluations.
    virtual bool PrepareEvaluation() { return Prepare(); }
    // A series of evaluations that fetch many figures brackets them with these: a calculator
    // whose fetch functions can keep what they read answers the later fetches from it until the
    // series ends (answers as each call would give on its own). Here they do nothing.
    virtual void BeginFetchRun() {}
    virtual void EndFetchRun() {}
    // Calls `compute` within the run; when it throws (the run's memory refused, anything), the
    // run ends first, its reads given back and what it read let go as by EndFetchRun, and the
    // exception goes on: whoever tells the user then holds no read of any file.
    template <class Compute>
    decltype(auto) EndFetchRunOnFailure(Compute&& compute) {
        try {
            return compute();
        } catch (...) {
            EndFetchRun();
            throw;
        }
    }

    // The first variable of that name ("#" included) evaluates its formula in a nested
    // calculator with comments removed; a type of 4 or 5 must match the result's type.
    bool GetVariableValue(const QString& name, QString& value, int& type) override;
    // A nested calculator sees the same variables, owner values and date.
    void CopyContextTo(CCaculate& nested) override;

    // Values the owner supplies for the evaluations that follow, by variable name without "#"
    // (the cells "c1", "c2", ... of the form row being computed). They are answered as they
    // are, before the formula variables, and reach nested calculators. A value of type 4 must
    // read as a number (blank counts as empty); a text of type 5 may hold any character, quotes
    // included. A derived calculator that answers variables itself asks FindOwnerValue first
    // and copies the values on through CopyContextTo.
    void SetOwnerValue(const QString& name, const QString& value, int type);
    void ClearOwnerValues() { m_ownerValues.clear(); }
    // TRUE when the owner supplied the name; a type-4 value that is not a number fails with
    // kErrVariable (the result is FALSE with found set).
    bool FindOwnerValue(const QString& name, QString& value, int& type, bool& found);

    // The date the fetch functions work for (the check's month, day 1).
    int m_nYear = 0;
    int m_nMonth = 0;
    int m_nDay = 0;

private:
    struct OwnerValue {
        QString value;
        int type = kNumber;
    };

    QHash<QString, Variable> m_variables;
    QHash<QString, OwnerValue> m_ownerValues;
};

using RelationCalculatorFactory = std::function<std::unique_ptr<CRelationCalculator>()>;

// Installs the calculator the check uses from now on; an empty factory restores this one.
void SetRelationCalculatorFactory(RelationCalculatorFactory factory);
std::unique_ptr<CRelationCalculator> CreateRelationCalculator();
