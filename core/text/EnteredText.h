#pragma once
// What every entry path does to a text before it may go into the year file: a field, a grid cell,
// a paste, an input method's commit or an import. A backup writes the file's texts in GBK, so a
// character GBK cannot hold ("€", "😀") would make every later backup fail; it is refused where
// it is entered, by name. Number fields take the full-width forms an input method gives
// ("１２。５", "－３") as the ASCII ones, so that "12。5" is 12.5 and never 125.
//
//   if (const QString refusal = OutsideGbkRefusal(memo); !refusal.isEmpty()) return refusal;
//   const QString typed = WithAsciiNumberForms(filter, keyText);

#include <QString>

// The refusal naming the first character of the text that GBK cannot hold; empty when the text
// can be stored.
QString OutsideGbkRefusal(const QString& text);

// True for the type filters of fields that take numbers: "NUMBER ..." and "TIMESTRING", and a
// "STRING" filter that admits digits and nothing but points and signs besides ("STRING DIGIT" for
// years, months, days and counts, "STRING 0123456789.-" for amounts, "STRING 0123456789" for
// days, "STRING 012" for a flag of digits). Text filters, codes with wildcards
// ("STRING 0123456789-;*?") and catalogue numbers ("CLASSNOSTRING") are no number filters.
bool IsNumberFilter(const QString& filter);

// The text with the full-width digits, full stops ("。", "．") and minus ("－") of input methods
// as ASCII digits, "." and "-"; everything else as it is.
QString WithAsciiNumberForms(const QString& text);

// WithAsciiNumberForms for a number filter, the text unchanged for any other.
QString WithAsciiNumberForms(const QString& filter, const QString& text);

// What a field of the filter takes from an input method: a number filter the ASCII forms of
// WithAsciiNumberForms; a filter that admits only some ASCII characters (account code patterns
// "STRING 0123456789-;?*", identifiers, catalogue numbers) the ASCII form of each full-width
// character it admits ("１００１；１００２" is "1001;1002", "。" is "." where "." is admitted);
// a filter of texts the text as it is, full-width digits included.
QString WithAsciiFormsFor(const QString& filter, const QString& text);
