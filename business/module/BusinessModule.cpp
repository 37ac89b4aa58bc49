#include "business/module/BusinessModule.h"

#include "business/generator/VoucherGenerator.h"
#include "business/vouchers/DocVoucherBuilder.h"
#include "ledger/generator/VoucherGeneratorLink.h"
#include "platform/db/Database.h"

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
    bool BuildVoucherLines(int& kind, QString& linkText, CVoucherLineArray& lines) override {
        std::unique_ptr<platform::db::Database> dataSet;
        if (!m_generator.CheckInUse(dataSet)) return false;
        kind = m_generator.GetCurrentKind();
        // The builder reads the documents of the built-in data set only.
        if (m_generator.m_kinds[kind].dataSetIndex != 0) return false;
        CDocVoucherBuilder builder(&m_generator, dataSet.get());
        if (builder.Build(kind) != 1) return false;
        linkText = builder.GetSourceKey();
        lines = builder.GetLines();
        return true;
    }

private:
    CVoucherGenerator m_generator;
};

}  // namespace

void InstallVoucherGenerator() {
    RegisterVoucherGeneratorLink([](platform::db::Database& yearDatabase) {
        return std::make_unique<GeneratorLink>(yearDatabase);
    });
}
