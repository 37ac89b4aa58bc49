#pragma once
// CFrd: one customer or group of the business data file's customer catalogue (table Frd), one
// coded hierarchy per customer type. The type "0" to "3" is the business kind of the documents
// that name the customer as their party: a change of code follows into the goods lines (P3), the
// goods documents (GdDir), the settlements (MoneySheetDir) and their lines (MoneySheet) of the
// same kind only, and only those refuse a delete.

#include "core/catalog/QvData.h"

class CFrd : public CQvData {
public:
    // Text columns, after the one long (the level).
    enum { kType = 0, kCode = 1, kName = 2, kEntity = 3, kFno = 4, kFirstNote = 5 };
    static constexpr int kNoteCount = 10;

    CFrd() { AllocateFields(); }
    CFrd(const QString& type, const QString& code);

    void GetTableDefinition(QString& table, CTextArray& definitions) const override;
    void AllocateFields() override;
    void GetReferenceQueries(CTextArray& queries) const override;
    void TransferReferences(platform::db::Database& database, const CQvData& source) override;
    void GetFieldRules(CFieldRuleArray& rules) const override;
    QString GetOrderByClause(const TableDescription& table, int mode) const override;
    std::unique_ptr<CQvData> CreateObject() const override;

    QString Type() const { return m_textValues[kType]; }
    void SetType(const QString& type) { m_textValues[kType] = type; }
    QString Code() const { return m_textValues[kCode]; }
    void SetCode(const QString& code) { m_textValues[kCode] = code; }
    QString Name() const { return m_textValues[kName]; }
    void SetName(const QString& name) { m_textValues[kName] = name; }
    // "1" for a customer; any other value marks a group.
    bool IsCustomer() const { return m_textValues[kEntity] == QLatin1String("1"); }
    void SetEntity(bool customer) {
        m_textValues[kEntity] = customer ? QStringLiteral("1") : QStringLiteral("0");
    }
    QString Note(int i) const { return m_textValues[kFirstNote + i]; }
    void SetNote(int i, const QString& note) { m_textValues[kFirstNote + i] = note; }
    int Level() const { return m_longValues[0]; }
};

// Inserts "ISGOODS," after "Order By " of a children listing, so that groups ("0") come first.
QString GroupsFirst(const QString& orderBy, int mode);
// The texts of the customer types, by their index.
QStringList CustomerTypeTexts();
// Reads a code segment as "%d" reads it: the leading decimal digits, 0 when there are none.
int LeadingNumber(const QString& text);
