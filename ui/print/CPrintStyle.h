#pragma once
// CPrintStyle: the print style of one form printout, keyed by the template number (nFlag) and a
// form text (sFieldMode; "0" for a template's default style). It holds the page settings, the
// fonts of the four page areas (title, page head, body, page foot) and the printed column
// widths, and keeps them in three tables of the year data file: QVPAGESET (one row per key),
// QVFONT (four rows per key, nOrd 0 to 3) and FIELDWIDTH (one row per column).
//
// In memory PageWidth and PageLength describe the page as oriented (landscape: the longer side
// is the width); QVPAGESET holds the paper as listed, so they are swapped on the way in and out
// when PageCopies is 0 (landscape). Sizes are tenths of a millimetre; colours are RGB values
// (red in the low byte).
//
// A key is the template number and the form text without leading and trailing blanks: a style is
// deleted, stored and read under that same trimmed key, so saving twice never leaves two styles.

#include <QString>
#include <functional>
#include <vector>

#include "core/system/LogFont.h"
#include "core/text/Containers.h"

namespace platform::db {
class Database;
}

class CPrintStyle {
public:
    // Page areas, in the order of the fonts (nOrd).
    static constexpr int kTitleFont = 0;
    static constexpr int kHeadFont = 1;
    static constexpr int kBodyFont = 2;
    static constexpr int kFootFont = 3;
    static constexpr int kFontCount = 4;

    // Lets the modules adjust a template's defaults (the application's print-style broadcast).
    using DefaultsHook =
        std::function<void(int templateNo, const QString& fieldMode, CPrintStyle& style)>;
    // Installs the hook LoadDefaults calls and returns the previous one; without a hook the
    // defaults stay as this class makes them.
    static DefaultsHook SetDefaultsHook(DefaultsHook hook);

    CPrintStyle();
    CPrintStyle(const CPrintStyle&) = default;
    CPrintStyle& operator=(const CPrintStyle&) = default;
    virtual ~CPrintStyle() = default;

    // Equal page settings, column widths and fonts; the field-mode text is not compared.
    bool operator==(const CPrintStyle& other) const;
    bool operator!=(const CPrintStyle& other) const { return !(*this == other); }

    // The page settings, colours and fonts after construction; widths and field mode stay.
    void ResetDefaults();
    // Makes the widths exactly the given ones and returns their count; no widths change nothing
    // and give 0.
    int SetColumnWidths(const std::vector<int>& widths);
    // ResetDefaults, then the modules' adjustments for the template.
    void LoadDefaults(int nFlag, const QString& sFieldMode);

    // Page settings (the defaults when the key has no page row), the fonts that have rows (the
    // others stay as they were), then the column widths. Engine errors throw DbException.
    void Load(platform::db::Database& database, int nFlag, const QString& sFieldMode);
    // Takes the form text as field mode and replaces the widths by the stored ones.
    void LoadColumnWidths(platform::db::Database& database, int nFlag, const QString& sFieldMode);
    // Replaces the key's rows by this style, all or nothing (one transaction).
    void Save(platform::db::Database& database, int nFlag, const QString& sFieldMode) const;

    // The key's form text as it is stored and looked up.
    static QString TrimmedKey(const QString& sFieldMode);

    // Page settings, named and ordered as the columns of QVPAGESET.
    int AllPage;
    int SelectPage;
    int MaxPage;
    int FromPage;
    int ToPage;
    int PageRow;  // printed line spacing
    int PageWidth;
    int PageLength;
    int PageLeft;
    int PageTop;
    int PageRight;
    int PageBottom;
    int PageCopies;  // orientation: 1 portrait, 0 landscape
    int TopicColor;  // text colours of title, page head, body and page foot
    int HeadColor;
    int TextColor;
    int TailColor;
    int OutBox;    // frame lines
    int FormLine;  // table lines

    LogFont Fonts[kFontCount];
    // The form text whose column widths were loaded last.
    QString FieldMode;
    // One printed width per column, in column order.
    CIntArray ColumnWidths;
};

// The print-style tables of a year data file; every statement fails on error.
void CreatePrintPageTables(platform::db::Database& database);
void CreatePrintFontTable(platform::db::Database& database);
