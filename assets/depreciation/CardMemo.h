#pragma once
// How a line of the ledger says which fixed-asset card it belongs to: its memo ends with the
// card's code in brackets. The depreciation run writes "计提03月折旧(1601-1)" on each card's
// credit; a person naming a card in a correction by hand writes "出售转销(1601-2)", the brackets
// half- or full-width ("（1601-2）"). The run writes and a card's accumulated depreciation reads
// by this one rule.
//
//   CardDepreciationMemo("03", "1601-1")   // "计提03月折旧(1601-1)"
//   CardNamedInMemo(QByteArrayView("出售转销（１６０１－２） "), scratch)  // "1601-2"

#include <QByteArrayView>
#include <QString>

// The memo of a month's depreciation run: "计提03月折旧".
QString DepreciationMemo(const QString& month);

// The memo of the run's credit line of one card: the month's memo and the card's code in
// brackets, within the memo's 40 bytes for every code of 25 characters.
QString CardDepreciationMemo(const QString& month, const QString& code);

// The Like pattern of the memos CardDepreciationMemo gives in a month: "计提03月折旧(*".
QString CardDepreciationMemoPattern(const QString& month);

// The code of the card a memo names, empty when it names none: on the memo's UTF-8 bytes as the
// engine gives them, the code's bytes within them. A card's code is an account's: digits in
// groups joined by "-"; trailing blanks of the memo do not count. Full-width digits and "－", as
// an input method types them, stand for their ASCII twins: the code is then spelt in `scratch`.
QByteArrayView CardNamedInMemo(QByteArrayView memo, QByteArray& scratch);
