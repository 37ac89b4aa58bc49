/*
 * Keeps a print style in three tables under the key of nFlag and the blank-trimmed form text: one
 * QVPAGESET row, one QVFONT row per page area and one FIELDWIDTH row per column. Load reads them
 * in that order and falls back on defaults for a missing page row; Save deletes and rewrites the
 * whole set in one transaction. The column name lists and the member pointer lists are matched by
 * index, so they must change together.
 */
#include "ui/print/CPrintStyle.h"

#include <QStringList>
#include <array>
#include <utility>

#include "core/data/QvDbset.h"
#include "core/files/FileTools.h"
#include "core/text/TextHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/SqlText.h"
#include "platform/db/Transaction.h"
#include "ui/print/ColorRef.h"

using platform::db::Database;
using platform::db::QuoteText;

namespace {

// The page columns after nFlag and sFieldMode, in member order.
const QStringList& PageColumns() {
    // The same order as PageMembers, index for index. Save also relies on PageWidth and PageLength
    // standing at 6 and 7.
    static const QStringList columns = {
        QStringLiteral("AllPage"),    QStringLiteral("SelectPage"), QStringLiteral("MaxPage"),
        QStringLiteral("FromPage"),   QStringLiteral("ToPage"),     QStringLiteral("PageRow"),
        QStringLiteral("PageWidth"),  QStringLiteral("PageLength"), QStringLiteral("PageLeft"),
        QStringLiteral("PageTop"),    QStringLiteral("PageRight"),  QStringLiteral("PageBottom"),
        QStringLiteral("PageCopies"), QStringLiteral("TopicColor"), QStringLiteral("HeadColor"),
        QStringLiteral("TextColor"),  QStringLiteral("TailColor"),  QStringLiteral("OutBox"),
        QStringLiteral("FormLine")};
    return columns;
}

// The font columns after nFlag, sFieldMode and nOrd, face name last.
const QStringList& FontColumns() {
    // The first kNumericFontMembers names match FontMembers by index. The face name must stay
    // last, since table creation gives the final column the text type.
    static const QStringList columns = {
        QStringLiteral("lfHeight"),         QStringLiteral("lfWidth"),
        QStringLiteral("lfEscapement"),     QStringLiteral("lfOrientation"),
        QStringLiteral("lfWeight"),         QStringLiteral("lfItalic"),
        QStringLiteral("lfUnderline"),      QStringLiteral("lfStrikeOut"),
        QStringLiteral("lfCharSet"),        QStringLiteral("lfOutPrecision"),
        QStringLiteral("lfClipPrecision"),  QStringLiteral("lfQuality"),
        QStringLiteral("lfPitchAndFamily"), QStringLiteral("lfFaceName")};
    return columns;
}

constexpr int kNumericFontMembers = 13;
constexpr int kIntegerFontMembers = 5;  // the rest are bytes

// Every column of a list is LONG except the form text.
QString LongColumns(const QString& list) {
    // A type is added at each comma, so the last column stays bare and the caller appends its
    // type. "nFlag,sFieldMode,AllPage" first becomes "nFlag LONG,sFieldMode LONG,AllPage", then
    // the form text's LONG is replaced by CHAR(20).
    return ReplaceAll(ReplaceAll(list, QStringLiteral(","), QStringLiteral(" LONG,")),
                      QStringLiteral("sFieldMode LONG"), QStringLiteral("sFieldMode CHAR(20)"));
}

// The 19 page settings in column order.
std::array<int*, 19> PageMembers(CPrintStyle& s) {
    // The pointers lead into s itself, so Load can assign through them, and they are valid as long
    // as s exists.
    return {&s.AllPage,   &s.SelectPage, &s.MaxPage,    &s.FromPage,   &s.ToPage,
            &s.PageRow,   &s.PageWidth,  &s.PageLength, &s.PageLeft,   &s.PageTop,
            &s.PageRight, &s.PageBottom, &s.PageCopies, &s.TopicColor, &s.HeadColor,
            &s.TextColor, &s.TailColor,  &s.OutBox,     &s.FormLine};
}

// The cast lets one pointer list serve const styles too; the members are read here and not
// written.
std::array<int, 19> PageValues(const CPrintStyle& s) {
    std::array<int, 19> values{};
    const auto members = PageMembers(const_cast<CPrintStyle&>(s));
    for (size_t i = 0; i < members.size(); ++i) values[i] = *members[i];
    return values;
}

// The 13 numeric members of a font in column order; the byte members as stored (0 to 255).
std::array<int*, kNumericFontMembers> FontMembers(LogFont& f) {
    return {&f.lfHeight,        &f.lfWidth,        &f.lfEscapement,    &f.lfOrientation,
            &f.lfWeight,        &f.lfItalic,       &f.lfUnderline,     &f.lfStrikeOut,
            &f.lfCharSet,       &f.lfOutPrecision, &f.lfClipPrecision, &f.lfQuality,
            &f.lfPitchAndFamily};
}

// Applied on loading and on saving, so both directions agree. Index 4 (lfWeight) keeps 700 as it
// is, while from index 5 on the low byte counts: -122 at lfCharSet becomes 134.
int StoredFontValue(int index, int value) {
    return index < kIntegerFontMembers ? value : (value & 0xFF);
}

// Expects a key already trimmed, because the column side is trimmed as well to drop the padding of
// CHAR(20). Both values go into one arg call, which replaces in a single pass, so a "%1" inside
// the form text is left as text.
QString KeyCondition(int nFlag, const QString& key) {
    return QStringLiteral(" WHERE nFlag=%1 AND Trim(sFieldMode)='%2'")
        .arg(QString::number(nFlag), QuoteText(key));
}

// A static inside the function is built on first use, so a hook can be installed during the
// start-up of another source file.
CPrintStyle::DefaultsHook& DefaultsHookSlot() {
    static CPrintStyle::DefaultsHook hook;
    return hook;
}

// Windows' standard window-text colour. The desktop's own theme is not asked: a dark theme would
// make printouts on white paper unreadable.
constexpr int kWindowTextColor = RgbColorRef(0, 0, 0);

}  // namespace

// Returns the hook that was set before, so a caller can put it back.
CPrintStyle::DefaultsHook CPrintStyle::SetDefaultsHook(DefaultsHook hook) {
    return std::exchange(DefaultsHookSlot(), std::move(hook));
}

// The built-in values without the hook, which needs a key and runs in LoadDefaults.
CPrintStyle::CPrintStyle() {
    ResetDefaults();
}

// FieldMode takes no part, so styles of different forms can be equal. Comparing the sizes first
// keeps the index loop within both width lists, and the order of the widths matters.
bool CPrintStyle::operator==(const CPrintStyle& other) const {
    if (PageValues(*this) != PageValues(other)) return false;
    if (ColumnWidths.GetSize() != other.ColumnWidths.GetSize()) return false;
    for (int i = 0; i < ColumnWidths.GetSize(); ++i)
        if (ColumnWidths[i] != other.ColumnWidths[i]) return false;
    for (int i = 0; i < kFontCount; ++i)
        if (!(Fonts[i] == other.Fonts[i])) return false;
    return true;
}

// Leaves ColumnWidths and FieldMode as they are.
void CPrintStyle::ResetDefaults() {
    AllPage = 1;
    SelectPage = 0;
    MaxPage = 5;
    FromPage = 1;
    ToPage = 1;
    PageRow = 25;
    PageWidth = 2100;
    PageLength = 2970;
    PageLeft = PageTop = PageRight = PageBottom = 200;
    PageCopies = 1;
    TopicColor = HeadColor = TextColor = TailColor = kWindowTextColor;
    OutBox = FormLine = kWindowTextColor;

    // The row index is the font's place in Fonts and its nOrd in QVFONT. Negative heights follow
    // the Windows convention of giving the character height rather than the cell height.
    static const struct {
        int height;
        const char16_t* face;
    } areas[kFontCount] = {
        {-29, u"黑体"}, {-14, u"楷体_GB2312"}, {-14, u"宋体"}, {-14, u"楷体_GB2312"}};
    for (int i = 0; i < kFontCount; ++i) {
        // Fills the whole font, so height and face have to be set after it.
        CFileTools::GetDefaultLogFont(Fonts[i]);
        Fonts[i].lfHeight = areas[i].height;
        Fonts[i].lfFaceName = QString::fromUtf16(areas[i].face);
    }
}

// An empty list keeps the present widths and returns 0; otherwise the old widths are replaced and
// the new count is returned.
int CPrintStyle::SetColumnWidths(const std::vector<int>& widths) {
    if (widths.empty()) return 0;
    ColumnWidths.RemoveAll();
    for (int width : widths) ColumnWidths.Add(width);
    return int(widths.size());
}

// The reset comes first, so the hook need set just what differs for this form.
void CPrintStyle::LoadDefaults(int nFlag, const QString& sFieldMode) {
    ResetDefaults();
    if (const DefaultsHook& hook = DefaultsHookSlot()) hook(nFlag, sFieldMode, *this);
}

QString CPrintStyle::TrimmedKey(const QString& sFieldMode) {
    return TrimCharSet(sFieldMode, QStringLiteral(" "));
}

void CPrintStyle::Load(Database& database, int nFlag, const QString& sFieldMode) {
    const QString key = TrimmedKey(sFieldMode);
    {
        // The enclosing block ends this recordset before the font queries open theirs.
        QV_Dbset page(int(PageColumns().size()), 0, 0, database);
        for (int i = 0; i < PageColumns().size(); ++i) page.m_longNames[i] = PageColumns()[i];
        page.Open(QStringLiteral("SELECT ") + PageColumns().join(u',') +
                  QStringLiteral(" FROM QVPAGESET") + KeyCondition(nFlag, key));
        if (page.IsEOF()) {
            LoadDefaults(nFlag, sFieldMode);
        } else {
            const auto members = PageMembers(*this);
            for (size_t i = 0; i < members.size(); ++i) *members[i] = page.m_longValues[int(i)];
            // The row holds the paper as listed, and PageCopies 0 means the members hold it
            // turned: 2100 by 2970 becomes a width of 2970 and a length of 2100. The swap waits
            // until the loop has filled PageCopies too. Defaults are taken as they come, without a
            // swap.
            if (PageCopies == 0) std::swap(PageWidth, PageLength);
        }
    }

    QStringList selected = FontColumns().mid(0, kNumericFontMembers);
    // Trimmed in the query because the face column is a CHAR(60).
    selected << QStringLiteral("rtrim(lfFaceName)");
    for (int ord = 0; ord < kFontCount; ++ord) {
        QV_Dbset font(kNumericFontMembers, 0, 1, database);
        for (int i = 0; i < kNumericFontMembers; ++i) font.m_longNames[i] = FontColumns()[i];
        // Has to match the name the engine gives the unaliased rtrim column, the fourteenth
        // selected, so a change to the select list can call for another name here.
        font.m_textNames[0] = QStringLiteral("Expr1013");
        font.Open(QStringLiteral("SELECT ") + selected.join(u',') + QStringLiteral(" FROM QVFONT") +
                  KeyCondition(nFlag, key) + QStringLiteral(" AND nOrd=%1").arg(ord));
        // A missing font row keeps the font the style already holds: the default if the page row
        // was missing too or the style is newly built, otherwise the one from before the call.
        if (font.IsEOF()) continue;
        const auto members = FontMembers(Fonts[ord]);
        for (int i = 0; i < kNumericFontMembers; ++i)
            *members[i] = StoredFontValue(i, font.m_longValues[i]);
        Fonts[ord].lfFaceName = font.m_textValues[0];
    }

    LoadColumnWidths(database, nFlag, sFieldMode);
}

// Can be called alone to exchange just the widths. The list is emptied first, so a form without
// rows ends up with none, and widths set by a defaults hook do not outlast Load. FieldMode keeps
// the text as given, untrimmed.
void CPrintStyle::LoadColumnWidths(Database& database, int nFlag, const QString& sFieldMode) {
    FieldMode = sFieldMode;
    ColumnWidths.RemoveAll();
    QV_Dbset widths(1, 0, 0, database);
    widths.m_longNames[0] = QStringLiteral("NWIDTH");
    widths.Open(QStringLiteral("SELECT NWIDTH FROM FIELDWIDTH WHERE NFLAG=%1 AND "
                               "Trim(SFIELDMODE)='%2' ORDER BY NFIELD")
                    .arg(QString::number(nFlag), QuoteText(TrimmedKey(sFieldMode))));
    // The order of the rows gives the index; NFIELD itself is not read, so a gap in its numbers
    // would close up.
    for (; !widths.IsEOF(); widths.MoveNext()) ColumnWidths.Add(widths.m_longValues[0]);
}

void CPrintStyle::Save(Database& database, int nFlag, const QString& sFieldMode) const {
    const QString key = TrimmedKey(sFieldMode);
    const QString quotedKey = QuoteText(key);
    // Deletes and inserts belong together: an exception on the way skips the commit, so the old
    // style is not replaced by half a new one.
    platform::db::Transaction transaction(database);
    // One condition serves the three tables, although FIELDWIDTH spells its columns in capitals,
    // as SQL names ignore case here.
    for (const char* table : {"QVPAGESET", "QVFONT", "FIELDWIDTH"})
        database.Execute(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)) +
                         KeyCondition(nFlag, key));

    std::array<int, 19> page = PageValues(*this);
    // Undoes the swap made by Load, on the local copy, so the row holds the listed paper again
    // while this const style stays as it is.
    if (PageCopies == 0) std::swap(page[6], page[7]);  // PageWidth, PageLength as listed
    QString values = u'(' + QString::number(nFlag) + QStringLiteral(",'") + quotedKey + u'\'';
    for (int value : page) values += u',' + QString::number(value);
    database.Execute(QStringLiteral("INSERT INTO QVPAGESET(nFlag,sFieldMode,") +
                     PageColumns().join(u',') + QStringLiteral(") VALUES") + values + u')');

    for (int ord = 0; ord < kFontCount; ++ord) {
        // A copy, because FontMembers needs a font it may point into for writing.
        LogFont font = Fonts[ord];
        QString row = QStringLiteral("(%1,'%2',%3")
                          .arg(QString::number(nFlag), quotedKey, QString::number(ord));
        const auto members = FontMembers(font);
        for (int i = 0; i < kNumericFontMembers; ++i)
            row += u',' + QString::number(StoredFontValue(i, *members[i]));
        row += QStringLiteral(",'%1')").arg(QuoteText(font.lfFaceName));
        database.Execute(QStringLiteral("INSERT INTO QVFONT(nFlag,sFieldMode,nOrd,") +
                         FontColumns().join(u',') + QStringLiteral(") VALUES") + row);
    }

    // NFIELD is the position from 0, which gives LoadColumnWidths its order back. An empty list
    // writes no rows.
    for (int i = 0; i < ColumnWidths.GetSize(); ++i)
        database.Execute(QStringLiteral("INSERT INTO FIELDWIDTH(NFLAG,SFIELDMODE,NFIELD,NWIDTH) "
                                        "VALUES(%1,'%2',%3,%4)")
                             .arg(QString::number(nFlag), quotedKey, QString::number(i),
                                  QString::number(ColumnWidths[i])));
    transaction.Commit();
}

// The closing " LONG)" types FormLine, the last column, which LongColumns leaves without a type.
void CreatePrintPageTables(Database& database) {
    database.Execute(QStringLiteral("CREATE TABLE QVPAGESET(") +
                     LongColumns(QStringLiteral("nFlag,sFieldMode,") + PageColumns().join(u',')) +
                     QStringLiteral(" LONG)"));
    database.Execute(QStringLiteral(
        "CREATE TABLE FIELDWIDTH(NFLAG LONG,SFIELDMODE CHAR(20),NFIELD LONG,NWIDTH LONG)"));
}

// Here the column left bare is lfFaceName, which gets CHAR(60) from the closing text; nOrd and the
// thirteen numbers become LONG.
void CreatePrintFontTable(Database& database) {
    database.Execute(
        QStringLiteral("CREATE TABLE QVFONT(") +
        LongColumns(QStringLiteral("nFlag,sFieldMode,nOrd,") + FontColumns().join(u',')) +
        QStringLiteral(" CHAR(60))"));
}
