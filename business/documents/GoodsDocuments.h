#pragma once
// The goods documents of the business data file: headers in GdDir, lines in P3, both written by
// the program that keeps the file. This system reads them to choose and build vouchers and writes
// only their voucher links (CVoucherGenerator). Document types (Yw): 0 purchase, 1 sales,
// 2 internal transfer, 3 consumption, 4 stock move, 5 stock gain and loss; (Yw, GNo) identifies
// a document, GNo has 6 characters. P3 rows without a document number are the goods opening
// balances per warehouse and are never read as lines of a document.

#include <QList>
#include <QString>
#include <QStringList>

namespace platform::db {
class Database;
}

// One GdDir row. The notes are the columns Nt0, Nt1, ... as many as the business data file's
// parameter (5, 40 + type) says.
struct GoodsDocHeaderRecord {
    QString Yw, GNo, PTT, PT, TT, T, Cer, STT, ST, SCer, DPY, DNo, FNo, Op0, Op1, Op2, Op3;
    QStringList notes;

    // Empties every text; the number of notes stays.
    void Clear();
};

// One P3 line of a document.
struct GoodsDocLineRecord {
    QString CNo, KNo, FNO, MRY;
    double Nu = 0;
    int F = 0;
    double My = 0, Mym = 0, MyPercent = 0, Mys = 0, Tax = 0;

    void Clear() { *this = GoodsDocLineRecord(); }
};

using CGoodsDocHeaderArray = QList<GoodsDocHeaderRecord>;
using CGoodsDocLineArray = QList<GoodsDocLineRecord>;

// The number of notes of the document type: (5, 40 + type), a missing or negative one 0.
int GoodsDocNoteCount(int type, platform::db::Database& database);

// Appends the headers of the type (and the extra condition, beginning with " And " when given) in
// document number order; returns their number.
int SelectGoodsDocHeaders(int type, const QString& extraCondition, CGoodsDocHeaderArray& headers,
                          platform::db::Database& database);
// Reads the document; 1 when it exists, 0 otherwise (the record then unchanged).
int LoadGoodsDocHeader(int type, const QString& number, GoodsDocHeaderRecord& header,
                       platform::db::Database& database);
// Appends the document's lines in line order; returns their number.
int SelectGoodsDocLines(int type, const QString& number, CGoodsDocLineArray& lines,
                        platform::db::Database& database);
// The captions of the type's notes (code list 40 + type); a text that is no number counts as 0.
int GetGoodsDocNoteNames(const QString& type, QStringList& names, platform::db::Database& database);
