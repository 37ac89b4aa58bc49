/*
 * Creates the print-style tables from plain lists of column names, which LongColumns turns into
 * typed SQL columns. Each caller closes the statement itself with the type of its last column.
 */
#include "shell/PrintStyleTables.h"

#include <QString>

#include "core/TextHelpers.h"
#include "platform/db/Database.h"

namespace {

// Every column of a list is LONG except the form text.
QString LongColumns(const QString& list) {
    // The inner replacement types every name that a comma follows, the outer one then corrects
    // sFieldMode: "nFlag,sFieldMode,nOrd" becomes "nFlag LONG,sFieldMode CHAR(20),nOrd". The last
    // name has no comma after it and stays untyped.
    return ReplaceAll(ReplaceAll(list, QStringLiteral(","), QStringLiteral(" LONG,")),
                      QStringLiteral("sFieldMode LONG"), QStringLiteral("sFieldMode CHAR(20)"));
}

}  // namespace

void CreatePrintPageTables(platform::db::Database& database) {
    const QString columns = QStringLiteral(
        "nFlag,sFieldMode,"
        "AllPage,SelectPage,MaxPage,FromPage,ToPage,"
        "PageRow,PageWidth,PageLength,PageLeft,PageTop,"
        "PageRight,PageBottom,PageCopies,TopicColor,HeadColor,"
        "TextColor,TailColor,OutBox,FormLine");
    database.Execute(QStringLiteral("CREATE TABLE QVPAGESET(") + LongColumns(columns) +
                     QStringLiteral(" LONG)"));
    database.Execute(QStringLiteral(
        "CREATE TABLE FIELDWIDTH(NFLAG LONG,SFIELDMODE CHAR(20),NFIELD LONG,NWIDTH LONG)"));
}

void CreatePrintFontTable(platform::db::Database& database) {
    const QString columns = QStringLiteral(
        "nFlag,sFieldMode,nOrd,"
        "lfHeight,lfWidth,lfEscapement,lfOrientation,"
        "lfWeight,lfItalic,lfUnderline,lfStrikeOut,"
        "lfCharSet,lfOutPrecision,lfClipPrecision,"
        "lfQuality,lfPitchAndFamily,"
        "lfFaceName");
    // lfFaceName has to stay last in the list, because the CHAR(60) appended here goes to
    // whichever column ends it.
    database.Execute(QStringLiteral("CREATE TABLE QVFONT(") + LongColumns(columns) +
                     QStringLiteral(" CHAR(60))"));
}
