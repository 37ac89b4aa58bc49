#include "business/module/BusinessModule.h"

#include "business/comparison/PzMakerMyDoc.h"
#include "business/generator/VoucherGenerator.h"
#include "business/relationdlg/GeneratorRelationDlg.h"
#include "business/sourcedlg/GeneratorIcons.h"
#include "business/sourcedlg/GeneratorSelectDlg.h"
#include "business/sourcedlg/GeneratorSourceDlg.h"
#include "ledger/generator/VoucherGeneratorLink.h"
#include "shell/app/SettingsDialogs.h"

namespace {

// The ledger's view of one descriptor loaded on the year data file.
class GeneratorLink : public VoucherGeneratorLink {
public:
    explicit GeneratorLink(platform::db::Database& yearDatabase) { m_generator.Load(yearDatabase); }

    bool CheckVoucherLinks(int kind, const QString& linkText, QString& letter) override {
        return m_generator.CheckVoucherLinks(kind, linkText, letter) == 1;
    }
    void WriteVoucherLinks(int kind, const QString& linkText, const QString& month,
                           const QString& number) override {
        m_generator.WriteVoucherLinks(kind, linkText, month, number);
    }
    void UpdateVoucherLinks(const QString& letter, const QString& oldMonth,
                            const QString& oldNumber, const QString& newMonth,
                            const QString& newNumber) override {
        m_generator.UpdateVoucherLinks(letter, oldMonth, oldNumber, newMonth, newNumber);
    }
    void ClearVoucherLinks(const QString& letter, const QString& month,
                           const QString& number) override {
        m_generator.ClearVoucherLinks(letter, month, number);
    }

private:
    CVoucherGenerator m_generator;
};

}  // namespace

void InstallVoucherGenerator() {
    RegisterVoucherGeneratorLink([](platform::db::Database& yearDatabase) {
        return std::make_unique<GeneratorLink>(yearDatabase);
    });
    generator_icons::Register();
    InstallBalanceComparison();
    SettingsDialogs& dialogs = GetSettingsDialogs();
    dialogs.generatorSource = [](platform::db::Database& db) { CGeneratorSourceDlg(db).DoModal(); };
    dialogs.generatorRelation = [](platform::db::Database& db) {
        CGeneratorRelationDlg(db).DoModal();
    };
    dialogs.generatorSelect = [](platform::db::Database& db) { CGeneratorSelectDlg(db).DoModal(); };
}
