/*
 * Keeps one registered factory and has it make a link whenever an operation on a generated voucher
 * needs one. The free functions first turn away vouchers without a source or mark, then load a
 * link, pass the call on and release the link on return. With no factory registered, checks pass
 * and changes do nothing.
 */
#include "ledger/generator/VoucherGeneratorLink.h"

namespace {

// A static inside the function is built on first use, so registering works even during the
// start-up of other static objects.
VoucherGeneratorLinkFactory& RegisteredFactory() {
    static VoucherGeneratorLinkFactory factory;
    return factory;
}

}  // namespace

void RegisterVoucherGeneratorLink(VoucherGeneratorLinkFactory factory) {
    RegisteredFactory() = std::move(factory);
}

// Gives null when no factory is registered; callers must test for it.
std::unique_ptr<VoucherGeneratorLink> LoadVoucherGeneratorLink(
    platform::db::Database& yearDatabase) {
    const VoucherGeneratorLinkFactory& factory = RegisteredFactory();
    if (!factory) return nullptr;
    return factory(yearDatabase);
}

// Blanks are trimmed first, so "0 " counts as unmarked just like "0" or an empty letter. A refused
// check sets "0", which makes the later moves and clears skip that voucher.
bool IsGeneratedVoucherMark(const QString& letter) {
    const QString mark = letter.trimmed();
    return !mark.isEmpty() && mark != QLatin1String("0");
}

bool CheckGeneratedVoucherLinks(const GeneratedVoucherSource& source, QString& letter,
                                platform::db::Database& yearDatabase) {
    if (source.IsEmpty()) return true;
    std::unique_ptr<VoucherGeneratorLink> link = LoadVoucherGeneratorLink(yearDatabase);
    if (!link) return true;
    if (link->CheckVoucherLinks(source.kind, source.linkText, letter)) return true;
    letter = QStringLiteral("0");
    return false;
}

void WriteGeneratedVoucherLinks(const GeneratedVoucherSource& source, const QString& month,
                                const QString& number, platform::db::Database& yearDatabase) {
    if (source.IsEmpty()) return;
    if (std::unique_ptr<VoucherGeneratorLink> link = LoadVoucherGeneratorLink(yearDatabase))
        link->WriteVoucherLinks(source.kind, source.linkText, month, number);
}

void MoveGeneratedVoucherLinks(const QString& letter, const QString& oldMonth,
                               const QString& oldNumber, const QString& newMonth,
                               const QString& newNumber, platform::db::Database& yearDatabase) {
    // An unchanged key needs no move, so no link is loaded for it.
    if (!IsGeneratedVoucherMark(letter) || (oldMonth == newMonth && oldNumber == newNumber)) return;
    if (std::unique_ptr<VoucherGeneratorLink> link = LoadVoucherGeneratorLink(yearDatabase))
        link->UpdateVoucherLinks(letter, oldMonth, oldNumber, newMonth, newNumber);
}

void ClearGeneratedVoucherLinks(const QString& letter, const QString& month, const QString& number,
                                platform::db::Database& yearDatabase) {
    if (!IsGeneratedVoucherMark(letter)) return;
    if (std::unique_ptr<VoucherGeneratorLink> link = LoadVoucherGeneratorLink(yearDatabase))
        link->ClearVoucherLinks(letter, month, number);
}
