#pragma once
// CChSubt: one group or goods item of the business data file's goods catalogue (table CH), with
// its reference cost and tax rate. A change of code follows into the goods lines (P3), the price
// table (GdPrice) and the quantity table (GdNum); a group's tax rate can be handed down to every
// row below it.

#include "core/catalog/QvData.h"

class CChSubt : public CQvData {
public:
    // Doubles, after the one long (the level).
    enum { kCost = 0, kTaxRate = 1 };
    // Texts.
    enum { kCode = 0, kName = 1, kEntity = 2, kFirstNote = 3 };
    static constexpr int kNoteCount = 10;

    CChSubt() { AllocateFields(); }
    explicit CChSubt(const QString& code) : CChSubt() { SetCode(code); }

    void GetTableDefinition(QString& table, CTextArray& definitions) const override;
    void AllocateFields() override;
    void GetReferenceQueries(CTextArray& queries) const override;
    void TransferReferences(platform::db::Database& database, const CQvData& source) override;
    void GetFieldRules(CFieldRuleArray& rules) const override;
    QString GetOrderByClause(const TableDescription& table, int mode) const override;
    std::unique_ptr<CQvData> CreateObject() const override;

    // Every row below this group takes its tax rate.
    void HandDownTaxRate(platform::db::Database& database) const;

    QString Code() const { return m_textValues[kCode]; }
    void SetCode(const QString& code) { m_textValues[kCode] = code; }
    QString Name() const { return m_textValues[kName]; }
    void SetName(const QString& name) { m_textValues[kName] = name; }
    bool IsGoods() const { return m_textValues[kEntity] == QLatin1String("1"); }
    void SetGoods(bool goods) {
        m_textValues[kEntity] = goods ? QStringLiteral("1") : QStringLiteral("0");
    }
    double Cost() const { return m_doubleValues[kCost]; }
    void SetCost(double cost) { m_doubleValues[kCost] = cost; }
    double TaxRate() const { return m_doubleValues[kTaxRate]; }
    void SetTaxRate(double rate) { m_doubleValues[kTaxRate] = rate; }
    QString Note(int i) const { return m_textValues[kFirstNote + i]; }
    void SetNote(int i, const QString& note) { m_textValues[kFirstNote + i] = note; }
};

// The where text of the name filter: the goods items whose name holds the text literally.
QString GoodsNameFilter(const QString& text);
// Whether a tax rate in percent is one the catalogue accepts.
bool IsValidTaxRate(double rate);
