/*
 * Keeps a list of codes and tells which codes of a column they choose, in three ways that have to
 * agree: Condition writes it as SQL, Contains tests one code in memory, and Pick returns positions
 * in a sorted list. Add prepares the forms of each code that all three work from. A change to how
 * one of them matches has to be made in the others too.
 */
#include "report/fetch/CodeSelection.h"

#include <algorithm>

#include "platform/db/Collation.h"
#include "platform/db/LikePattern.h"
#include "platform/db/SqlText.h"

namespace {

using platform::db::LikeResult;
using platform::db::utf8::Byte;

const Byte* Bytes(const QByteArray& text) {
    return reinterpret_cast<const Byte*>(text.constData());
}

bool HoldsPatternCharacter(const QString& text) {
    for (QChar ch : text)
        if (ch == u'*' || ch == u'?' || ch == u'#' || ch == u'[') return true;
    return false;
}

LikeResult Like(const QByteArray& pattern, const QByteArray& text, qsizetype length) {
    return platform::db::MatchLike(Bytes(pattern), int(pattern.size()), Bytes(text), int(length));
}

}  // namespace

// The key holds each text after its length: a code may hold any character.
CCodeSelection::CCodeSelection(const QString& separator)
    : separator_(separator), key_(QString::number(separator.size()) + u':' + separator) {}

void CCodeSelection::Add(const QString& code) {
    // With separator "-", the code "1001" makes the key "1:-4:1001". Without the lengths, "12" and
    // "3" would give the same key as "1" and "23".
    key_ += QString::number(code.size()) + u':' + code;
    Piece piece;
    piece.code = code;
    piece.utf8 = code.toUtf8();
    // "1001" with "-" becomes "1001-*", which leaves out 1001 itself; with no separator it becomes
    // "1001*", which takes it in. That is why the code's own test is made only when there is a
    // separator.
    piece.subCodes = piece.utf8 + separator_.toUtf8() + '*';
    // Narrower than literal: a code with "#" or "[" is still compared by "=" for itself, but its
    // sub-codes go through Like, so it is not literal.
    piece.wildcard = code.contains(u'*') || code.contains(u'?');
    piece.literal = !HoldsPatternCharacter(code) && !HoldsPatternCharacter(separator_);
    pieces_.append(piece);
}

// Needs at least one code, since an empty selection would give "()", which is no condition.
QString CCodeSelection::Condition(const QString& codeColumn) const {
    QString condition;
    for (qsizetype i = 0; i < pieces_.size(); ++i) {
        // A code comes from a formula: its quotes must not end the SQL literal.
        const QString quoted = platform::db::QuoteText(pieces_[i].code);
        if (i > 0) condition += QStringLiteral(" OR ");
        // "=" overlooks trailing blanks but Like does not, so the column is trimmed for a wildcard
        // code.
        if (!separator_.isEmpty()) {
            if (pieces_[i].wildcard)
                condition += QStringLiteral("Rtrim(%1) Like '%2' Or ").arg(codeColumn, quoted);
            else
                condition += QStringLiteral("%1='%2' Or ").arg(codeColumn, quoted);
        }
        // This form of arg fills all markers in one pass, so a "%3" inside a code is not replaced
        // in turn.
        condition += QStringLiteral("%1 Like '%2%3*'")
                         .arg(codeColumn, quoted, platform::db::QuoteText(separator_));
    }
    return u'(' + condition + u')';
}

bool CCodeSelection::PatternsValid() const {
    for (const Piece& piece : pieces_) {
        if (Like(piece.subCodes, QByteArray(), 0) == LikeResult::BadPattern) return false;
        // The code's own pattern is checked only where Condition writes it.
        if (!separator_.isEmpty() && piece.wildcard &&
            Like(piece.utf8, QByteArray(), 0) == LikeResult::BadPattern)
            return false;
    }
    return true;
}

bool CCodeSelection::Contains(const QByteArray& code, bool codeNull) const {
    // Every comparison with NULL is unknown, and so the whole condition.
    if (codeNull) return false;
    // Rtrim takes the blanks off the end only.
    qsizetype trimmed = code.size();
    while (trimmed > 0 && code[trimmed - 1] == ' ') --trimmed;
    for (const Piece& piece : pieces_) {
        if (!separator_.isEmpty()) {
            if (piece.wildcard) {
                // The trimmed length stands for the Rtrim in Condition; the sub-code test below
                // gets the code with its blanks, as the SQL does.
                if (Like(piece.utf8, code, trimmed) == LikeResult::Match) return true;
            } else if (platform::db::CompareText(Bytes(code), int(code.size()), Bytes(piece.utf8),
                                                 int(piece.utf8.size())) == 0) {
                return true;
            }
        }
        if (Like(piece.subCodes, code, code.size()) == LikeResult::Match) return true;
    }
    return false;
}

std::vector<qsizetype> CCodeSelection::Pick(
    qsizetype count, const std::function<const QByteArray&(qsizetype)>& codeAt) const {
    std::vector<qsizetype> picked;
    const bool literal =
        std::all_of(pieces_.cbegin(), pieces_.cend(), [](const Piece& p) { return p.literal; });
    // One code with a pattern character sends the whole selection through Contains, position by
    // position, which already gives ascending order.
    if (!literal) {
        for (qsizetype i = 0; i < count; ++i)
            if (Contains(codeAt(i), false)) picked.push_back(i);
        return picked;
    }
    // The first position from which on the comparison is no longer below zero.
    const auto firstNotBelow = [&](const auto& compare) {
        qsizetype low = 0;
        qsizetype high = count;
        // Everything before low compares below zero and nothing from high on does. This holds only
        // if the codes stand in the order the comparison follows.
        while (low < high) {
            const qsizetype middle = low + (high - low) / 2;
            if (compare(codeAt(middle)) < 0)
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    };
    // The codes the comparison puts at zero, which stand together.
    const auto range = [&](const auto& compare) {
        const qsizetype first = firstNotBelow(compare);
        // Counting zero as below makes the same search stop just past the range: results -1, 0, 0,
        // 1 give first 1 and end 3, so positions 1 and 2 are picked.
        const qsizetype end = firstNotBelow([&](const QByteArray& code) {
            const int order = compare(code);
            return order <= 0 ? -1 : order;
        });
        for (qsizetype i = first; i < end; ++i) picked.push_back(i);
    };
    const QByteArray separator = separator_.toUtf8();
    for (const Piece& piece : pieces_) {
        // With a separator a code takes itself as "=" compares; both ways its sub-codes, the
        // codes Like "code<separator>*" takes: those that begin with code and separator.
        if (!separator_.isEmpty())
            range([&](const QByteArray& code) {
                return platform::db::CompareText(Bytes(code), int(code.size()), Bytes(piece.utf8),
                                                 int(piece.utf8.size()));
            });
        const QByteArray prefix = piece.utf8 + separator;
        range([&](const QByteArray& code) {
            return platform::db::ComparePrefix(Bytes(code), int(code.size()), Bytes(prefix),
                                               int(prefix.size()));
        });
    }
    // Codes can overlap, as "1001" and "1001-1" do, and their ranges come in the order the codes
    // were added. Sorting comes first because unique drops only neighbouring duplicates.
    std::sort(picked.begin(), picked.end());
    picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
    return picked;
}
