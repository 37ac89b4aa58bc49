#pragma once
// Print settings kept as key/value rows of SysCsTab: Cs = the settings group, CsN = the print id,
// CsNA = the key as decimal text, CsVal = the value as text (numbers in decimal, byte members of a
// font as unsigned numbers). Font k of a settings record takes the keys 100·(k+1) + m, member m
// from 0 height to 12 pitch and family in the order of LogFont, 13 the face name.
//
// A record collects the values to store in key order (numbers only where they differ from the
// constructed settings) and replaces the print id's rows with them in one transaction, so that a
// refused value leaves the stored settings as they were.

#include <QList>
#include <QString>
#include <utility>
#include <vector>

#include "core/system/LogFont.h"

namespace platform::db {
class Database;
}

class PrintSettingRows {
public:
    // The (key, value) pairs of the print id, numbers read with Val and values right-trimmed.
    static QList<std::pair<int, QString>> Read(platform::db::Database& database, int group,
                                               int printId);
    // Sets the member of a font by its font key; false when the key belongs to no font of the
    // `count` fonts.
    static bool ApplyFontKey(LogFont* fonts, int count, int key, const QString& value);

    void AddText(int key, const QString& text);
    // Only when the value differs from the default.
    void AddNumber(int key, int value, int defaultValue);
    // The members of font `part` that differ from the default font's.
    void AddFont(int part, const LogFont& font, const LogFont& defaultFont);

    // Deletes the print id's rows and inserts the collected ones; DbException on a refusal, with
    // nothing changed.
    void Write(platform::db::Database& database, int group, int printId) const;

private:
    struct Value {
        int key;
        QString text;
        bool isText;
    };
    std::vector<Value> m_values;
};
