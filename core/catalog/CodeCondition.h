#pragma once
// The conditions on codes that the system's SQL texts need again and again, written once: "this
// code and its descendants", "its descendants only", and a Like pattern that matches a text
// literally. A condition is the SQL fragment with "?" in place of each value and the values to
// bind, in order:
//
//   const SqlCondition subtree = CodeAndDescendants(QStringLiteral("KNO"), code);
//   PreparedStatement count(db, "Select Count(*) From SUBT Where " + subtree.sql);
//   BindAll(count, subtree.values);
//
// Where the condition goes into a text that is run without bound values (a list's filter, a
// condition stored with a window, a query whose Like on an entry table must keep its index range),
// Inline() writes the values in as quoted literals. Descendants are the codes that continue the
// code with the separator ("1001-*" for "1001"); the code's own wildcard characters match only
// themselves.

#include <QString>
#include <QStringList>

namespace platform::db {
class PreparedStatement;
}

struct SqlCondition {
    QString sql;
    QStringList values;

    // The fragment with each "?" replaced by its value between quotes, the quotes doubled.
    QString Inline() const;
};

// "(col=? Or col Like ?)": the code itself and every code below it.
SqlCondition CodeAndDescendants(const QString& column, const QString& code,
                                const QString& separator = QStringLiteral("-"));
// "col Like ?": every code below the code, not the code itself.
SqlCondition DescendantsOf(const QString& column, const QString& code,
                           const QString& separator = QStringLiteral("-"));

// The text as the literal part of a Like pattern: the wildcard characters "*", "?", "#" and "["
// bracketed, so that it matches only itself. Unquoted, for a bound value.
QString LikeLiteral(const QString& text);

// The Like pattern of the code's descendants: the code and the separator literally, then "*".
QString DescendantsPattern(const QString& code, const QString& separator = QStringLiteral("-"));

// Binds the texts to the statement's parameters from `first` on and gives the next parameter.
int BindAll(platform::db::PreparedStatement& statement, const QStringList& values, int first = 1);
