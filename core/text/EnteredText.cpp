/*
 * Brings typed text to the characters its input filter accepts, and words the refusal of
 * characters that GBK cannot hold. Number filters get a fixed set of replacements; for other
 * filters WithAsciiFormsFor builds a test from the filter and changes a full-width character only
 * when its ASCII form passes. Replacement is one for one, so the text keeps its length.
 */
#include "core/text/EnteredText.h"

#include <functional>

#include "core/text/TypedInput.h"
#include "platform/io/Gbk.h"

// An empty result means that nothing is refused.
QString OutsideGbkRefusal(const QString& text) {
    const QString character = platform::io::FirstNonGbkCharacter(text);
    if (character.isEmpty()) return QString();
    return QStringLiteral(
               "字符“%1”不能用GBK编码表示，数据文件的备份无法保存它，不能输入！"
               "\n请改用其他字符。")
        .arg(character);
}

bool IsNumberFilter(const QString& filter) {
    const QString type = filter.trimmed();
    if (type.startsWith(QLatin1String("NUMBER")) || type.startsWith(QLatin1String("TIMESTRING")))
        return true;
    if (!type.startsWith(QLatin1String("STRING "))) return false;
    // The class is the first word after "STRING"; what follows it is refused, never admitted.
    const QString charClass = type.mid(7).trimmed().section(QLatin1Char(' '), 0, 0);
    if (charClass.startsWith(QLatin1String("DIGIT"))) return true;
    // At least one digit is required: "STRING 0123456789.-" is a number filter, "STRING .-" is
    // not, and a letter in the class rules it out at once.
    bool digit = false;
    for (const QChar ch : charClass) {
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            digit = true;
        else if (ch != QLatin1Char('.') && ch != QLatin1Char('-') && ch != QLatin1Char('+'))
            return false;
    }
    return digit;
}

QString WithAsciiNumberForms(const QString& text) {
    QString result = text;
    for (QChar& ch : result) {
        const char16_t unit = ch.unicode();
        if (unit >= u'０' && unit <= u'９')
            ch = QChar(u'0' + (unit - u'０'));
        else if (unit == u'。' || unit == u'．')
            ch = QLatin1Char('.');
        else if (unit == u'－')
            ch = QLatin1Char('-');
    }
    return result;
}

QString WithAsciiNumberForms(const QString& filter, const QString& text) {
    return IsNumberFilter(filter) ? WithAsciiNumberForms(text) : text;
}

namespace {

// The ASCII character of which the character is the full-width form (the ideographic full stop
// standing for "."), or a null character.
QChar AsciiFormOf(QChar ch) {
    const char16_t unit = ch.unicode();
    // The full-width block runs parallel to ASCII from "!" to "~", so one offset serves all:
    // U+FF21 becomes U+0041, "A". The ideographic full stop lies outside the block and needs its
    // own line.
    if (unit >= u'！' && unit <= u'～') return QChar(char16_t(unit - u'！' + u'!'));
    if (unit == u'。') return QLatin1Char('.');
    return QChar();
}

}  // namespace

QString WithAsciiFormsFor(const QString& filter, const QString& text) {
    if (IsNumberFilter(filter)) return WithAsciiNumberForms(text);
    const TypedInputFilter read = ReadTypedInputFilter(filter);
    std::function<bool(QChar)> admits;
    if (read.type == QLatin1String("CLASSNOSTRING")) {
        // The first non-blank character after the type is the separator, or "-" when there is
        // none.
        const QString separators = QString(read.rest).remove(QLatin1Char(' '));
        const QChar separator = separators.isEmpty() ? QLatin1Char('-') : separators.front();
        admits = [separator](QChar ch) {
            return (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == separator;
        };
    } else if (read.type == QLatin1String("STRING")) {
        const StringClassWords words = ReadStringClass(read.rest);
        // A class of every character (a text field) keeps full-width characters as typed.
        if (words.charClass.isEmpty() || words.charClass.startsWith(QLatin1String("NOT")))
            return text;
        // The words are captured by copy because the test is called after this block, where they
        // no longer exist.
        admits = [words](QChar ch) {
            return IsCharOfClass(words.charClass, ch) && !words.refused.contains(ch);
        };
    } else {
        return text;
    }
    QString result = text;
    for (QChar& ch : result) {
        const QChar ascii = AsciiFormOf(ch);
        // The ASCII form is tested, not the typed character. With digits and "-" admitted, "１０－２"
        // becomes "10-2", while "Ａ" stays full-width.
        if (!ascii.isNull() && admits(ascii)) ch = ascii;
    }
    return result;
}
