/*
 * Gives catalogue tests two record classes and a new database in a temporary folder to run them
 * on. The records describe their columns through GetTableDefinition, and their value arrays must
 * be sized to match, since columns are assigned to longs, doubles and texts by position. A test
 * fills the tables by plain SQL with AddAccounts and AddEntries, runs an operation of a record,
 * and compares the lists from Accounts and Entries. CatalogFixture can be a member of a test or a
 * base class of it.
 */
#pragma once
// A small catalogue shaped like the chart of accounts (table SUBT: level CLAS, code KNO with
// separator "-", name NA) with a referring entry table P0, and a customer-like catalogue KH whose
// rows also carry a long key YW and whose code may hold any character. Messages of core are
// recorded instead of shown.

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

#include "core/catalog/QvData.h"
#include "platform/db/Database.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlText.h"
#include "tests/support/MessageRecorder.h"

// An account: longs CLAS, DLW; double RATE; texts KNO, NA, FZ.
class TestAccount : public CQvData {
public:
    // The fields are sized here because a base constructor cannot reach this class's override. The
    // other constructor delegates to this one, so SetCode and SetName find their elements.
    TestAccount() { AllocateFields(); }
    explicit TestAccount(const QString& code, const QString& name = {}) : TestAccount() {
        SetCode(code);
        SetName(name);
    }

    // Longs come first, then doubles, then texts, in the counts AllocateFields sets. "|" marks the
    // level, "#-#" the code, which is a key with separator "-", and "?" the name; the blanks
    // around "?NA" must not matter.
    void GetTableDefinition(QString& table, CTextArray& definitions) const override {
        table = QStringLiteral("Subt");
        const char* columns[] = {"|CLAS", "DLW", "RATE", "#-#KNO", " ?NA ", "FZ"};
        for (int i = 0; i < 6; ++i) definitions[i] = QString::fromLatin1(columns[i]);
    }
    void AllocateFields() override {
        m_longValues.SetSize(2);
        m_doubleValues.SetSize(1);
        m_textValues.SetSize(3);
    }
    // The separator stands before the "*", so "1001" finds "1001" and "1001-1" but not "10011".
    void GetReferenceQueries(CTextArray& queries) const override {
        const QString code = platform::db::QuoteText(Code());
        queries.Add("P0 Where KNO='" + code + "' Or KNO Like '" + code + "-*'");
    }
    // This record holds the new code and `source` the old one. Each reference keeps what follows
    // the old code: from "1001" to "1003", Mid(KNO,5) turns "1001-1" into "1003-1" and "1001"
    // itself into "1003".
    void TransferReferences(platform::db::Database& database, const CQvData& source) override {
        const QString from = platform::db::QuoteText(source.m_textValues[0]);
        // The length is taken from the raw code, not from the quoted `from`, because Mid counts
        // characters as they are stored.
        database.Execute("Update P0 Set KNO='" + platform::db::QuoteText(Code()) + "'+Mid(KNO," +
                         QString::number(source.m_textValues[0].size() + 1) + ") Where KNO='" +
                         from + "' Or KNO Like '" + from + "-*'");
    }
    // Rules are indexed by column as in GetTableDefinition, so rules[3] belongs to KNO; FZ at
    // index 5 gets none.
    void GetFieldRules(CFieldRuleArray& rules) const override {
        rules[0].Set(QStringLiteral("级次"), QStringLiteral("NUMBER 1 13"), 2, 0);
        rules[1].Set(QStringLiteral("栏宽"), QStringLiteral("NUMBER 0 99"), 2, 0);
        rules[2].Set(QStringLiteral("利率"), QStringLiteral("NUMBER 0"), 0, 4);
        rules[3].Set(QStringLiteral("账户代码"), QStringLiteral("CLASSNOSTRING"), 13, 25, 0);
        rules[4].Set(QStringLiteral("账户名称"), QStringLiteral("MDBSTRING"), 30, 0, 0);
    }
    std::unique_ptr<CQvData> CreateObject() const override {
        return std::make_unique<TestAccount>();
    }

    QString Code() const { return m_textValues[0]; }
    void SetCode(const QString& code) { m_textValues[0] = code; }
    QString Name() const { return m_textValues[1]; }
    void SetName(const QString& name) { m_textValues[1] = name; }
    int Level() const { return m_longValues[0]; }
};

// A customer: longs YW (a key), CLAS; texts KNO, NA. No rule restricts the code.
class TestCustomer : public CQvData {
public:
    TestCustomer() { AllocateFields(); }
    TestCustomer(int yw, const QString& code, const QString& name = {}) : TestCustomer() {
        m_longValues[0] = yw;
        m_textValues[0] = code;
        m_textValues[1] = name;
    }

    // With two longs and no doubles, the texts begin at index 2. YW is a key besides the code, so
    // conditions on a row must name both.
    void GetTableDefinition(QString& table, CTextArray& definitions) const override {
        table = QStringLiteral("KH");
        definitions[0] = QStringLiteral("#YW");
        definitions[1] = QStringLiteral("|CLAS");
        definitions[2] = QStringLiteral("#-#KNO");
        definitions[3] = QStringLiteral("?NA");
    }
    void AllocateFields() override {
        m_longValues.SetSize(2);
        m_textValues.SetSize(2);
    }
    void GetFieldRules(CFieldRuleArray& rules) const override {
        // Index 3 is NA: two longs, then KNO, then the name.
        rules[3].Set(QStringLiteral("名称"), QString(), 0, 0, 0);
    }
    std::unique_ptr<CQvData> CreateObject() const override {
        return std::make_unique<TestCustomer>();
    }

    QString Code() const { return m_textValues[0]; }
    QString Name() const { return m_textValues[1]; }
};

struct CatalogFixture {
    CatalogFixture() : db(OpenNew(QStringLiteral("2024.kvd"))) {}

    // Creates another database with the same empty tables beside `db`, for tests that need two.
    // The caller owns it and should release it before the fixture goes, because `dir` removes its
    // files.
    std::unique_ptr<platform::db::Database> OpenNew(const QString& fileName) {
        auto database = platform::db::Database::Create(dir.filePath(fileName));
        database->Execute(QStringLiteral(
            "CREATE TABLE SUBT(CLAS LONG,DLW LONG,RATE DOUBLE,KNO CHAR(25),NA CHAR(30),FZ "
            "CHAR(1))"));
        database->Execute(QStringLiteral("CREATE INDEX SUBT ON SUBT(KNO)"));
        database->Execute(QStringLiteral("CREATE TABLE P0(KNO CHAR(25),JE DOUBLE)"));
        database->Execute(
            QStringLiteral("CREATE TABLE KH(YW LONG,CLAS LONG,KNO CHAR(20),NA CHAR(30))"));
        return database;
    }

    // Stores accounts directly, bypassing the catalogue.
    static void AddAccounts(platform::db::Database& database, const QStringList& codes) {
        // The level is the number of separators plus one, so "1001-1-1" is stored with 3. Codes go
        // into the SQL unquoted and must not contain a single quote. Nothing requires the parent
        // to be present.
        for (const QString& code : codes) {
            database.Execute("Insert Into Subt(CLAS,DLW,RATE,KNO,NA,FZ) Values (" +
                             QString::number(code.count('-') + 1) + ",0,0,'" + code + "','名" +
                             code + "','0')");
        }
    }
    void AddAccounts(const QStringList& codes) { AddAccounts(*db, codes); }
    void AddEntries(const QStringList& codes) {
        for (const QString& code : codes) {
            db->Execute("Insert Into P0(KNO,JE) Values ('" + code + "',1)");
        }
    }

    // Every stored code with its level ("1001:1"), in code order.
    static QStringList Accounts(platform::db::Database& database) {
        // The level is listed with the code so that a move which changes one without the other
        // shows up in a comparison.
        return Column(database, QStringLiteral("Select KNO,CLAS From Subt Order By KNO"));
    }
    QStringList Accounts() const { return Accounts(*db); }
    // The codes the entries refer to, in code order.
    QStringList Entries() const {
        // Column needs two columns, so a constant 1 fills the second and is cut off again at the
        // first ":".
        QStringList codes;
        for (const QString& row : Column(*db, QStringLiteral("Select KNO,1 From P0 Order By KNO")))
            codes << row.section(':', 0, 0);
        return codes;
    }
    // The first two columns of every row as "first:second".
    static QStringList Column(platform::db::Database& database, const QString& sql) {
        QStringList rows;
        for (platform::db::Recordset set(database, sql); !set.IsEOF(); set.MoveNext()) {
            rows << set.GetText(0) + ':' + set.GetText(1);
        }
        return rows;
    }

    // Declared before `db`, which is created inside it: members are built in this order and
    // destroyed in reverse, so the database is released before its folder is removed.
    QTemporaryDir dir;
    std::unique_ptr<platform::db::Database> db;
    MessageRecorder messages;
};
