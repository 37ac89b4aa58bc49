/*
 * Builds selects over GdDir and P3 and copies their rows into header and line records. For headers
 * the number of note columns is read first, because it sets the select list, the size of the
 * record set and the number of notes filled. Lines go through a prepared statement instead, with
 * their amounts read by ReadDataFileNumber. The two select functions append to the caller's array
 * and do not clear it.
 */
#include "business/documents/GoodsDocuments.h"

#include "business/documents/DataFileNumber.h"
#include "core/data/ParamRow.h"
#include "core/data/QvDbset.h"
#include "core/text/IntegerText.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/SqlText.h"

using platform::db::QuoteText;

namespace {

constexpr int kHeaderTexts = 17;

// The first 17 columns stand in the order in which FillHeader copies them; a change to one needs
// the same change in the other and in kHeaderTexts. With 2 notes the list ends in Nt0 and Nt1, and
// the text stops after "Where " for the caller's condition.
QString HeaderSelect(int notes) {
    QString sql = QStringLiteral(
        "Select Rtrim(Yw),Rtrim(GNo),Rtrim(PTT),Rtrim(PT),Rtrim(TT),Rtrim(T),Rtrim(Cer),"
        "Rtrim(STT),Rtrim(ST),Rtrim(SCer),Rtrim(DPY),Rtrim(DNo),Rtrim(FNo),Rtrim(Op0),"
        "Rtrim(Op1),Rtrim(Op2),Rtrim(Op3)");
    for (int i = 0; i < notes; ++i) sql += QStringLiteral(",RTrim(Nt%1)").arg(i);
    return sql + QStringLiteral(" From GdDir Where ");
}

void NameColumns(QV_Dbset& set, int count) {
    for (int i = 0; i < count; ++i) set.m_textNames[i] = QStringLiteral("Expr%1").arg(1000 + i);
}

void FillHeader(const QV_Dbset& set, int notes, GoodsDocHeaderRecord& header) {
    QString* fields[kHeaderTexts] = {
        &header.Yw,  &header.GNo, &header.PTT, &header.PT,   &header.TT,  &header.T,
        &header.Cer, &header.STT, &header.ST,  &header.SCer, &header.DPY, &header.DNo,
        &header.FNo, &header.Op0, &header.Op1, &header.Op2,  &header.Op3};
    for (int i = 0; i < kHeaderTexts; ++i) *fields[i] = set.m_textValues[i];
    header.notes.clear();
    for (int i = 0; i < notes; ++i) header.notes << set.m_textValues[kHeaderTexts + i];
}

}  // namespace

void GoodsDocHeaderRecord::Clear() {
    // Taken before the assignment below, which empties the notes too.
    const qsizetype notesKept = notes.size();
    *this = GoodsDocHeaderRecord();
    for (qsizetype i = 0; i < notesKept; ++i) notes << QString();
}

int GoodsDocNoteCount(int type, platform::db::Database& database) {
    const double count = CParamRow(&database).GetValueNumber(5, 40 + type);
    return count < 0 ? 0 : int(count);
}

int SelectGoodsDocHeaders(int type, const QString& extraCondition, CGoodsDocHeaderArray& headers,
                          platform::db::Database& database) {
    const int notes = GoodsDocNoteCount(type, database);
    QV_Dbset set(0, 0, kHeaderTexts + notes, database);
    NameColumns(set, kHeaderTexts + notes);
    // Only the type goes through arg; the extra condition is joined afterwards, so a percent sign
    // in it stays, and it enters the SQL unchanged.
    set.Open(HeaderSelect(notes) + QStringLiteral("Yw='%1'").arg(type) + extraCondition +
             QStringLiteral(" Order By GNo"));
    int count = 0;
    for (; !set.IsEOF(); set.MoveNext(), ++count) {
        GoodsDocHeaderRecord header;
        FillHeader(set, notes, header);
        headers.append(header);
    }
    return count;
}

int LoadGoodsDocHeader(int type, const QString& number, GoodsDocHeaderRecord& header,
                       platform::db::Database& database) {
    const int notes = GoodsDocNoteCount(type, database);
    QV_Dbset set(0, 0, kHeaderTexts + notes, database);
    NameColumns(set, kHeaderTexts + notes);
    set.Open(HeaderSelect(notes) +
             QStringLiteral("Yw='%1' And GNo='%2'").arg(type).arg(QuoteText(number)));
    if (set.IsEOF()) return 0;
    FillHeader(set, notes, header);
    // FillHeader has not moved the set, so this count starts at the first row and includes the one
    // already copied.
    int count = 0;
    for (; !set.IsEOF(); set.MoveNext()) ++count;
    return count;
}

int SelectGoodsDocLines(int type, const QString& number, CGoodsDocLineArray& lines,
                        platform::db::Database& database) {
    QString select = QStringLiteral("Select Trim(CNo),Trim(KNo),Trim(MRY),Trim(FNO),F");
    for (const char* column : {"Nu", "My", "Mym", "MyPercent", "Mys", "Tax"})
        select += u',' + DataFileNumberColumns(QLatin1String(column));
    platform::db::PreparedStatement rows(
        database, select + QStringLiteral(" From P3 Where Yw=? And GNo=? Order By Rn"));
    rows.BindText(1, QString::number(type));
    rows.BindText(2, number);
    int count = 0;
    for (; rows.Step(); ++count) {
        GoodsDocLineRecord line;
        line.CNo = rows.GetText(0);
        line.KNo = rows.GetText(1);
        line.MRY = rows.GetText(2);
        line.FNO = rows.GetText(3);
        line.F = rows.GetLong(4);
        double* numbers[] = {&line.Nu, &line.My, &line.Mym, &line.MyPercent, &line.Mys, &line.Tax};
        // Each amount takes two columns, type and value, after the five leading ones: Nu starts at
        // 5, My at 7, Tax at 15. Only the value is kept, so an empty amount and one that is no
        // number both become 0 here; a caller that must tell them apart has to read the state
        // itself.
        for (int i = 0; i < 6; ++i) *numbers[i] = ReadDataFileNumber(rows, 5 + 2 * i).value;
        lines.append(line);
    }
    return count;
}

int GetGoodsDocNoteNames(const QString& type, QStringList& names,
                         platform::db::Database& database) {
    CTextArray values;
    const int count = CParamRow(&database).GetValueList(40 + TextToInt(type), values);
    names.clear();
    for (int i = 0; i < values.GetSize(); ++i) names << values.GetAt(i);
    return count;
}
