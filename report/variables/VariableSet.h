#pragma once
// Formula variables: "#" and a name stand in any formula for the value of the variable's own
// formula. Variables come in sets, one per module (nSoft) and number (nNo), stored as the rows of
// QVVAR in the year data file:
//
//   CVariableSet set;                 // nSoft 0, nNo 0, no variables
//   set.nSoft = 1;                    // the general ledger's entry-template variables
//   set.Load(database);               // appends the stored rows, in name order
//   ...edit a copy in dialog 820, then, when !copy.IsEqual(set): copy.Save(database);
//
// Load and Save let the engine's errors (platform::db::DbException) pass to the caller; Save
// runs in one transaction, so a failed save leaves the old rows in place.

#include <QList>
#include <QString>

namespace platform::db {
class Database;
}

// One variable: its name ("#" and letters or digits), its formula, its result type (4 number,
// 5 text, 100 either) and the note shown to the user.
class CVariable {
public:
    CVariable() = default;
    CVariable(const QString& varName, const QString& varFormula, int varType,
              const QString& varNote)
        : name(varName), formula(varFormula), type(varType), note(varNote) {}
    virtual ~CVariable() = default;
    CVariable(const CVariable&) = default;
    CVariable& operator=(const CVariable&) = default;

    // All four members equal, texts compared exactly.
    bool operator==(const CVariable& other) const {
        return name == other.name && formula == other.formula && type == other.type &&
               note == other.note;
    }

    QString name;
    QString formula;
    int type = kAutomatic;
    QString note;

    static constexpr int kNumber = 4;
    static constexpr int kText = 5;
    static constexpr int kAutomatic = 100;
};

// The variables of a set in order, owning copies.
class CVariableArray {
public:
    int GetSize() const { return int(m_items.size()); }
    // Appends a copy and returns its index.
    int Add(const CVariable& variable) {
        m_items.append(variable);
        return int(m_items.size()) - 1;
    }
    const CVariable& operator[](int index) const { return m_items[index]; }
    CVariable& operator[](int index) { return m_items[index]; }
    void SetAt(int index, const CVariable& variable) { m_items[index] = variable; }
    void RemoveAt(int index) { m_items.removeAt(index); }
    void RemoveAll() { m_items.clear(); }

private:
    QList<CVariable> m_items;
};

class CVariableSet {
public:
    // The columns of QVVAR, in GBK bytes.
    static constexpr int kNameBytes = 10;
    static constexpr int kFormulaBytes = 200;
    static constexpr int kNoteBytes = 60;

    CVariableSet() = default;
    virtual ~CVariableSet() = default;
    CVariableSet(const CVariableSet&) = default;
    CVariableSet& operator=(const CVariableSet&) = default;

    // Appends the stored rows of (nSoft, nNo) in the order of their names; the variables already
    // held stay (loading twice gives every variable twice).
    void Load(platform::db::Database& database);
    // Replaces the stored rows of (nSoft, nNo) by the variables, in one transaction.
    void Save(platform::db::Database& database) const;
    // Appends the default variables of the module: for module 0 the relation check's three (and
    // nNo becomes 0), for another module what its data type gives. Defined with the report
    // module's services, since it asks the registered data types.
    void SetDefaults();
    // 1 when both hold equal variables at equal positions (nSoft and nNo are not compared).
    int IsEqual(const CVariableSet& other) const;
    // 1 and a copy of the first variable whose name equals the name exactly, else 0.
    int Find(const QString& name, CVariable& variable) const;

    int nSoft = 0;
    int nNo = 0;
    CVariableArray variables;
};

// The default variables of module 0 (the data-relation check), appended to the set.
void AppendRelationCheckDefaults(CVariableSet& set);
// The report module's 25 default variables, appended to the set.
void AppendReportDefaults(CVariableSet& set);
