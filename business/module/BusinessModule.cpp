/*
 * Lets the ledger and the Settings menu reach the voucher generator without knowing its classes.
 * The ledger gets a link object that owns one generator, loaded on the year data file; calls pass
 * through to it, and its refusals are then shown as messages. Building voucher lines takes more
 * steps: pending links are completed, the data set is checked, and a chooser dialog supplies the
 * lines. InstallVoucherGenerator only registers factories and callbacks, so no generator is loaded
 * and no dialog opens until one of them is called.
 */
#include "business/module/BusinessModule.h"

#include "business/cash/dialogs/CashAccountDlgs.h"
#include "business/comparison/PzMakerMyDoc.h"
#include "business/customers/dialogs/CustomerDlgs.h"
#include "business/generator/VoucherGenerator.h"
#include "business/generator/dialogs/GeneratorRefusals.h"
#include "business/goods/dialogs/GoodsDlgs.h"
#include "business/relationdlg/GeneratorRelationDlg.h"
#include "business/relationdlg/GeneratorRelationItemDlg.h"
#include "business/sourcedlg/GeneratorIcons.h"
#include "business/sourcedlg/GeneratorSelectDlg.h"
#include "business/sourcedlg/GeneratorSourceDlg.h"
#include "business/vouchers/dialogs/DocVoucherChooser.h"
#include "business/warehouses/dialogs/WarehouseDlgs.h"
#include "ledger/generator/GeneratedLinkChange.h"
#include "platform/db/Database.h"
#include "platform/db/DbException.h"
#include "platform/db/EngineErrorText.h"
#include "shell/app/CurrentSession.h"
#include "shell/app/SettingsDialogs.h"
#include "ui/dialogs/Messages.h"

namespace {

// The ledger's view of one descriptor loaded on the year data file; what the descriptor refuses
// is said here.
class GeneratorLink : public VoucherGeneratorLink {
public:
    // Loading happens in the constructor, so the other methods can use the generator without
    // testing whether it has been loaded.
    explicit GeneratorLink(platform::db::Database& yearDatabase) {
        m_generator.Load(SessionOf(yearDatabase));
    }

    // The generator answers with a number of which only 1 means success, here and in
    // CheckVoucherLinks; any other value becomes false for the ledger.
    bool BeginLinkChanges(bool report) override {
        if (m_generator.BeginLinkChanges() == 1) return true;
        // A data file that lacks a table is named even when the failure itself is not reported.
        SayGeneratorRefusals(m_generator, report);
        return false;
    }
    void EndLinkChanges(bool commit) override { m_generator.EndLinkChanges(commit); }
    bool CheckVoucherLinks(int kind, const QString& linkText, QString& letter) override {
        if (m_generator.CheckVoucherLinks(kind, linkText, letter) == 1) return true;
        SayGeneratorRefusals(m_generator);
        return false;
    }
    // Nothing is returned, so a refusal reaches the user as a message but not the caller. The same
    // holds for moving and clearing links.
    void WriteVoucherLinks(int kind, const QString& linkText, const QString& month,
                           const QString& number) override {
        m_generator.WriteVoucherLinks(kind, linkText, month, number);
        SayGeneratorRefusals(m_generator);
    }
    void UpdateVoucherLinks(const QString& letter, const QString& oldMonth,
                            const QString& oldNumber, const QString& newMonth,
                            const QString& newNumber) override {
        m_generator.UpdateVoucherLinks(letter, oldMonth, oldNumber, newMonth, newNumber);
        SayGeneratorRefusals(m_generator);
    }
    void ClearVoucherLinks(const QString& letter, const QString& month,
                           const QString& number) override {
        m_generator.ClearVoucherLinks(letter, month, number);
        SayGeneratorRefusals(m_generator);
    }
    // On false the caller must not rely on the output arguments: kind is already set before the
    // data set index is tested, while linkText and lines are filled only after a successful build.
    bool BuildVoucherLines(int& kind, QString& linkText, CVoucherLineArray& lines) override {
        // Documents a killed program left half linked are brought in step before any is offered.
        CompletePendingVoucherLinks(*m_generator.GetYearDatabase());
        // Declared before the builder, which keeps working on the raw pointer, so that the data
        // set is destroyed after it.
        std::unique_ptr<platform::db::Database> dataSet;
        if (!m_generator.CheckInUse(dataSet)) {
            SayGeneratorRefusals(m_generator);
            return false;
        }
        kind = m_generator.GetCurrentKind();
        // The builder reads the documents of the built-in data set only.
        if (m_generator.m_kinds[kind].dataSetIndex != 0) return false;
        CDocVoucherChooser builder(&m_generator, dataSet.get());
        try {
            // A result other than 1 ends the build without a message from here; only a database
            // exception is reported.
            if (builder.Build(kind) != 1) return false;
        } catch (const platform::db::DbException& error) {
            // What the engine refused of the business data file, said in its words.
            ui::Stop(platform::db::EngineErrorText(error));
            return false;
        }
        linkText = builder.GetSourceKey();
        lines = builder.GetLines();
        return true;
    }

private:
    CVoucherGenerator m_generator;
};

// The relation row's browse buttons open the data set's catalogues in choose mode.
bool BrowseCatalog(BusinessCatalog catalog, int customerType, platform::db::Database& dataSet,
                   QWidget* parent, QString& code) {
    // The dialogs name their result differently, GetCode or GetCurrentCode, so each case passes
    // its own getter. The code is read while the dialog still exists and is written only after OK;
    // after Cancel the caller keeps the code it passed in, which also served as the start
    // position.
    const auto choose = [&](auto& dialog, auto chosen) {
        if (dialog.DoModal() != platform::app::IDOK) return false;
        code = chosen(dialog);
        return true;
    };
    switch (catalog) {
        case BusinessCatalog::Warehouses: {
            CWarehouseListDlg dialog(&dataSet, code, 1, parent);
            return choose(dialog, [](auto& d) { return d.GetCode(); });
        }
        case BusinessCatalog::Goods: {
            // Argument order differs between the catalogues: here the mode comes before the start
            // code, while the warehouse dialog takes the code first.
            CGoodsListDlg dialog(&dataSet, 2, code, parent);
            return choose(dialog, [](auto& d) { return d.GetCurrentCode(); });
        }
        case BusinessCatalog::Customers: {
            CCustomerListDlg dialog(&dataSet, 2, customerType, code, parent);
            return choose(dialog, [](auto& d) { return d.GetCurrentCode(); });
        }
        case BusinessCatalog::CashAccounts: {
            CCashAccountListDlg dialog(&dataSet, code, true, parent);
            return choose(dialog, [](auto& d) { return d.GetCode(); });
        }
    }
    // Reached only by a value outside the four cases, and leaves the code unchanged.
    return false;
}

}  // namespace

void InstallVoucherGenerator() {
    // Each call of the factory makes a new link with its own generator, so the begin, write and
    // end calls of one change belong on the same link object.
    RegisterVoucherGeneratorLink([](platform::db::Database& yearDatabase) {
        return std::make_unique<GeneratorLink>(yearDatabase);
    });
    generator_icons::Register();
    InstallBalanceComparison();
    CGeneratorRelationItemDlg::SetCatalogBrowser(BrowseCatalog);
    // Taken by reference, so the openers are stored in the shared object itself. Each opener
    // builds a temporary dialog that lives until DoModal returns, and its result is not used.
    SettingsDialogs& dialogs = GetSettingsDialogs();
    dialogs.generatorSource = [](platform::db::Database& db) { CGeneratorSourceDlg(db).DoModal(); };
    dialogs.generatorRelation = [](platform::db::Database& db) {
        CGeneratorRelationDlg(db).DoModal();
    };
    dialogs.generatorSelect = [](platform::db::Database& db) { CGeneratorSelectDlg(db).DoModal(); };
}
