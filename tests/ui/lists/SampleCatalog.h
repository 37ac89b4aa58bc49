#pragma once
// A catalogue browser over the test chart of accounts (table SUBT of CatalogFixture): codes of
// up to three levels, so that any item above the third level can be opened as a level, even an
// empty one. Edits come from a script; items can be marked as not deletable; commands can be
// disallowed.

#include <QHBoxLayout>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

#include "core/catalog/QvDataArray.h"
#include "tests/core/catalog/CatalogFixture.h"
#include "ui/lists/CCatalogDlg.h"
#include "ui/lists/CCatalogListCtrl.h"

// An account whose code may be any digits and dashes, so that codes like 01-02 pass.
class BrowserAccount : public TestAccount {
public:
    using TestAccount::TestAccount;
    void GetFieldRules(CFieldRuleArray& rules) const override {
        TestAccount::GetFieldRules(rules);
        rules[3].Set(QStringLiteral("账户代码"), QStringLiteral("STRING 0123456789-"), 25, 25, 0);
    }
    std::unique_ptr<CQvData> CreateObject() const override {
        return std::make_unique<BrowserAccount>();
    }
};

class AccountBrowser : public CCatalogDlg {
public:
    static constexpr unsigned kTemplateId = 7301;

    AccountBrowser(platform::db::Database* database, int chooseMode, QWidget* parent = nullptr)
        : CCatalogDlg(kTemplateId, 1002, database, chooseMode, parent) {
        setWindowTitle(QStringLiteral("账户目录"));
        auto* layout = new QVBoxLayout(this);
        GetList().setMinimumSize(360, 200);
        layout->addWidget(&GetList());
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(ui::WithId(new QPushButton(QStringLiteral("确认(&S)"), this), 1));
        buttons->addWidget(ui::WithId(new QPushButton(QStringLiteral("取消(&X)"), this), 2));
        layout->addLayout(buttons);
    }

    QStringList newCodes;       // what EditItem adds, one per call
    QSet<QString> undeletable;  // codes CanDelete refuses
    QSet<int> disallowed;       // commands IsCommandAllowed refuses

    // The codes the list shows, top to bottom.
    QStringList Rows() const {
        QStringList rows;
        for (int i = 0; i < GetList().GetItemCount(); ++i) rows << GetList().GetItemText(i, 0);
        return rows;
    }
    QStringList SelectedRows() const {
        QStringList rows;
        GetList().GetSelectedTexts(rows);
        return rows;
    }

    bool IsCommandAllowed(int id) override { return !disallowed.contains(id); }
    void InitColumns() override {
        GetList().InsertColumns({QStringLiteral("代码"), QStringLiteral("名称")}, {120, 200});
    }
    void FillList() override {
        CQvDataArray rows;
        BrowserAccount(GetCurrentCode()).LoadAll(Db(), rows, CQvData::kWhereChildren);
        for (int i = 0; i < rows.GetSize(); ++i) {
            GetList().AppendRow({rows[i].m_textValues[0], rows[i].m_textValues[1]});
        }
    }
    bool CodeExists(const QString& code) override {
        return BrowserAccount(code).LoadFirst(Db(), CQvData::kWhereKey, false) > 0;
    }
    bool IsReferenced(const QString& code) override {
        return BrowserAccount(code).IsReferenced(Db());
    }
    bool IsLowestLevel(const QString& code) override {
        CQvDataArray children;
        return BrowserAccount(code).LoadAll(Db(), children, CQvData::kWhereChildren) == 0;
    }
    bool HasLowerLevel(const QString& code) override { return code.count('-') < 2; }
    bool EditItem(QString& code, bool isNew) override {
        if (!isNew || newCodes.isEmpty()) return false;
        code = newCodes.takeFirst();
        return BrowserAccount(code, QStringLiteral("新") + code).Insert(Db(), true);
    }
    bool CanDelete(const QString& code) override {
        return !undeletable.contains(code) && !IsReferenced(code);
    }
    void DeleteItem(const QString& code) override {
        BrowserAccount account(code);
        if (account.LoadFirst(Db(), CQvData::kWhereKey, false) > 0) account.Delete(Db(), true);
    }
    bool CopyItem(platform::db::Database& source, const QString& code, QString& newCode,
                  bool cut) override {
        BrowserAccount old(code);
        if (cut) {
            if (old.LoadFirst(Db(), CQvData::kWhereKey, false) == 0) return false;
            BrowserAccount moved;
            moved.Copy(old);
            moved.SetCode(newCode);
            return moved.Modify(Db(), old, true);
        }
        BrowserAccount target(newCode);
        if (!target.PasteSubtree(Db(), source, old, true)) return false;
        newCode = target.Code();
        return true;
    }

private:
    platform::db::Database& Db() const { return *GetDatabase(); }
};
