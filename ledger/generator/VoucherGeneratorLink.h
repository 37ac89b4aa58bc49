#pragma once
// The ledger's side of the voucher generator. The generator (built in business/, which the ledger
// never links) makes vouchers from the documents of a business data file and keeps links both
// ways: each source document (or the month's cost sheet) holds the month and number of the voucher
// made from it, and the voucher's header holds the back-link letter `LY` of its kind ("0" for an
// ordinary voucher). The ledger calls the generator around such vouchers: check before a save,
// write after it, move after a voucher changed month or number, clear after a delete.
//
// The generator registers a factory at start-up. With none registered a voucher never gets a link
// text, and the helpers below have nothing to check, write, move or clear:
//
//   GeneratedVoucherSource source = document.generatorSource;  // kind and link text, or empty
//   QString letter = header.LY;
//   if (!CheckGeneratedVoucherLinks(source, letter, db)) ...    // the generator said why
//   ... save the voucher ...
//   WriteGeneratedVoucherLinks(source, header.TT, header.CER, db);
//   ClearGeneratedVoucherLinks(deleted.LY, deleted.TT, deleted.CER, db);  // after a delete
//
// The generator shows its own messages (stop icon). Engine errors of the business data file reach
// the caller as platform::db::DbException; the business data file is another database, so what
// the generator wrote there is never part of the ledger's transaction. The helpers below make one
// change on their own; the voucher save (ledger/vouchers/VoucherSave.h) and the browser's delete
// keep the two files in step through GeneratedLinkChange (GeneratedLinkChange.h), which records
// each change in the year data file.

#include <QString>
#include <functional>
#include <memory>

#include "core/data/VoucherRecords.h"

namespace platform::db {
class Database;
}

// What the voucher document holds between the generator command and the next save that stores
// lines: the generator kind in use (0..8) and the source key text the builder made (the numbers of
// the chosen documents, each 6 characters, or the month of a cost sheet). Empty otherwise.
struct GeneratedVoucherSource {
    int kind = 0;
    QString linkText;

    bool IsEmpty() const { return linkText.isEmpty(); }
    void Clear() {
        kind = 0;
        linkText.clear();
    }
};

// The generator's descriptor bound to one year data file (it reads its settings there). One is
// made per operation through LoadVoucherGeneratorLink.
class VoucherGeneratorLink {
public:
    virtual ~VoucherGeneratorLink() = default;

    // Opens the data file the links live in and holds its write lock until EndLinkChanges (or the
    // end of the descriptor): the checks and link changes in between are one transaction of that
    // file. False when it cannot be opened or stays busy; said when `report`.
    virtual bool BeginLinkChanges(bool report) = 0;
    // Commits or rolls back what was changed since BeginLinkChanges and lets the file go.
    virtual void EndLinkChanges(bool commit) = 0;
    // True when the documents named by `linkText` may receive a voucher of `kind`; `letter` gets
    // the kind's back-link letter whenever the kind's data set could be opened. False (with the
    // generator's message) for an unknown kind, a data set that cannot be opened, a document
    // already linked or missing, or a cost sheet already used for the kind.
    virtual bool CheckVoucherLinks(int kind, const QString& linkText, QString& letter) = 0;
    // Writes the saved voucher's month and number into its source documents.
    virtual void WriteVoucherLinks(int kind, const QString& linkText, const QString& month,
                                   const QString& number) = 0;
    // Moves the links of a generated voucher (back-link letter `letter`) that got another month or
    // number.
    virtual void UpdateVoucherLinks(const QString& letter, const QString& oldMonth,
                                    const QString& oldNumber, const QString& newMonth,
                                    const QString& newNumber) = 0;
    // Frees the source documents of a deleted generated voucher.
    virtual void ClearVoucherLinks(const QString& letter, const QString& month,
                                   const QString& number) = 0;
    // Makes the lines of a voucher of the kind in use from the sources the user chooses. True
    // with the kind, the link text naming the sources and the lines (possibly none); false when
    // no kind is in use, its data file cannot be opened, the user cancelled or the sources were
    // refused (the generator said why, or the user knows).
    virtual bool BuildVoucherLines(int& kind, QString& linkText, CVoucherLineArray& lines) = 0;
};

// Makes a generator descriptor loaded on the year data file's database.
using VoucherGeneratorLinkFactory =
    std::function<std::unique_ptr<VoucherGeneratorLink>(platform::db::Database& yearDatabase)>;

// Registers the generator (an empty factory removes it); the last registration wins.
void RegisterVoucherGeneratorLink(VoucherGeneratorLinkFactory factory);
// The registered generator loaded on the year database; null when none is registered.
std::unique_ptr<VoucherGeneratorLink> LoadVoucherGeneratorLink(
    platform::db::Database& yearDatabase);

// A back-link letter that names a generator kind: not empty and not "0".
bool IsGeneratedVoucherMark(const QString& letter);

// Before a save: true when the source is empty or no generator is registered (nothing to check);
// otherwise the generator's check, which may set `letter` to the kind's back-link letter. On
// refusal `letter` is "0".
bool CheckGeneratedVoucherLinks(const GeneratedVoucherSource& source, QString& letter,
                                platform::db::Database& yearDatabase);
// After a save: writes the links of a non-empty source.
void WriteGeneratedVoucherLinks(const GeneratedVoucherSource& source, const QString& month,
                                const QString& number, platform::db::Database& yearDatabase);
// After a saved voucher got another month or number: moves its links when `letter` marks a
// generated voucher and the key changed.
void MoveGeneratedVoucherLinks(const QString& letter, const QString& oldMonth,
                               const QString& oldNumber, const QString& newMonth,
                               const QString& newNumber, platform::db::Database& yearDatabase);
// After a delete: frees the source documents when `letter` marks a generated voucher.
void ClearGeneratedVoucherLinks(const QString& letter, const QString& month, const QString& number,
                                platform::db::Database& yearDatabase);
