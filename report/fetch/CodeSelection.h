#pragma once
// CCodeSelection: the codes a fetch function's code argument chose ("1001;1122", "10*"), each
// code with its sub-codes. The calculator writes the SQL condition on the code column from it,
// and a calculation run answering fetches from sums it read per account tests those accounts'
// codes against the same selection, so both ways pick exactly the same rows.
//
//   CCodeSelection accounts(QStringLiteral("-"));  // filled by CCaculateChild::BuildCodeSelection
//   accounts.Condition("KNO")         // (KNO='1001' Or KNO Like '1001-*') for "1001"
//   if (accounts.PatternsValid()) accounts.Contains(code, false)   // what it says of a code
//   accounts.Pick(codes.size(), [&](qsizetype i) -> const QByteArray& { return codes[i]; })

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <vector>

class CCodeSelection {
public:
    // The separator stands between a code and its sub-codes ("-" for accounts). Empty: a code
    // selects every code that begins with it, itself included.
    explicit CCodeSelection(const QString& separator = QString());

    // One more code, as the argument lists it (evaluated when it was a formula).
    void Add(const QString& code);
    bool IsEmpty() const { return pieces_.isEmpty(); }

    // "(...)" on the code column.
    QString Condition(const QString& codeColumn) const;
    // A text two selections share exactly when they hold the same codes with the same separator,
    // and so write the same condition: a key for what a selection picked, cheaper to make.
    const QString& Key() const { return key_; }
    // False when a code is no pattern the database accepts: the condition's query fails, and
    // Contains cannot tell.
    bool PatternsValid() const;
    // Whether a row with this code (UTF-8, or null) meets Condition(column): texts compare as
    // the database compares them (case and trailing blanks ignored), patterns match as its Like
    // matches.
    bool Contains(const QByteArray& code, bool codeNull) const;
    // The positions of the codes Contains takes among count codes (UTF-8, none null) in the
    // database's order, ascending. A code without pattern characters picks its
    // codes by binary search, so a run over thousands of accounts asks few of them.
    std::vector<qsizetype> Pick(qsizetype count,
                                const std::function<const QByteArray&(qsizetype)>& codeAt) const;

private:
    struct Piece {
        QString code;
        QByteArray utf8;
        QByteArray subCodes;  // the Like pattern of the code and its sub-codes
        bool wildcard = false;
        // Neither the code nor the separator holds a character Like reads as a pattern.
        bool literal = false;
    };
    QString separator_;
    QList<Piece> pieces_;
    QString key_;  // written as the codes are added
};
