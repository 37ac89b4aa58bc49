#include "core/text/EnteredText.h"

#include "platform/io/Gbk.h"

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
