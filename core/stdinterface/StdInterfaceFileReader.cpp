#include "core/stdinterface/StdInterfaceFileReader.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "core/stdinterface/StdInterfaceFault.h"
#include "core/stdinterface/StdInterfaceText.h"
#include "core/text/DelimitedTokens.h"
#include "core/text/IntegerText.h"
#include "core/text/NumberText.h"
#include "core/text/TextHelpers.h"
#include "platform/io/Gbk.h"

namespace {

const QString kFieldBlanks = QStringLiteral(" \t\r\n");
const QString kUtf16 = QStringLiteral("是UTF-16编码的文本，不是GBK编码的文本");
const QString kUtf8 = QStringLiteral("是UTF-8编码的文本，不是GBK编码的文本");
const QString kNotGbk = QStringLiteral("不是GBK编码的文本");
const QString kBinary = QStringLiteral("含有二进制数据，不是文本");

// Text that is UTF-8 rather than GBK: every byte reads as UTF-8 and so read it holds Chinese
// characters. A GBK text seldom reads as UTF-8 at all, and then not as several Chinese
// characters; a few are asked for so that a short GBK name that happens to read is not refused.
bool IsUtf8Text(const QByteArray& bytes) {
    bool beyondAscii = false;
    for (char byte : bytes) beyondAscii = beyondAscii || (uchar(byte) & 0x80);
    if (!beyondAscii) return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError()) return false;
    int chinese = 0;
    for (QChar ch : text) chinese += ch.unicode() >= 0x4E00 && ch.unicode() <= 0x9FFF ? 1 : 0;
    return chinese >= 3;
}

// Text in UTF-16 without a byte-order mark: a quarter or more of the bytes are zero, nearly all
// of them at even or nearly all at odd offsets (the high bytes of ASCII characters).
bool IsUtf16Text(const QByteArray& bytes) {
    qsizetype even = 0, odd = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\0') ++(i % 2 ? odd : even);
    const qsizetype zeros = even + odd;
    return zeros > 0 && zeros * 4 >= bytes.size() && std::max(even, odd) * 10 >= zeros * 9;
}

int TabsBefore(const QByteArray& bytes, qsizetype start, qsizetype at) {
    int tabs = 0;
    for (qsizetype i = start; i < at; ++i) tabs += bytes[i] == '\t' ? 1 : 0;
    return tabs;
}

bool IsAsciiDigitText(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar ch : text)
        if (ch < u'0' || ch > u'9') return false;
    return true;
}

}  // namespace

QStringList StdInterfaceFieldNames(const QString& section, int fieldCount) {
    QStringList names;
    for (int i = 0; i < fieldCount; ++i) names << QStringLiteral("第%1个字段").arg(i + 1);
    std::vector<bool> named(size_t(std::max(fieldCount, 0)), false);
    for (int i = 0; i < fieldCount; ++i) {
        const QString line = GetIniValue(section, QStringLiteral("字段"), i);
        const qsizetype comma = line.indexOf(u',');
        if (comma < 0) continue;
        const int position =
            TextToInt(GetDelimitedField(line.mid(comma + 1), 0, u',', QChar()).trimmed());
        if (position < 0 || position >= fieldCount || named[size_t(position)]) continue;
        named[size_t(position)] = true;
        names[position] = line.left(comma).trimmed();
    }
    return names;
}

bool IsStdInterfaceDate(const QString& text) {
    return text.size() == 8 && IsAsciiDigitText(text) &&
           QDate::fromString(text, QStringLiteral("yyyyMMdd")).isValid();
}

StdInterfaceFileReader::StdInterfaceFileReader(const QString& path, const QStringList& fieldNames)
    : m_path(path), m_name(QFileInfo(path).fileName()), m_fieldNames(fieldNames) {}

bool StdInterfaceFileReader::Read() {
    m_lines.clear();
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) RefuseAt(1, 0, kUtf16);
    if (bytes.startsWith("\xEF\xBB\xBF")) RefuseAt(1, 0, kUtf8);
    const bool utf8 = IsUtf8Text(bytes);
    int number = 0;
    qsizetype start = 0;
    while (start < bytes.size()) {
        ++number;
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
        CheckBytes(bytes, start, end, number);
        const QString text = platform::io::FromGbk(bytes.constData() + start, int(end - start));
        if (const qsizetype bad = text.indexOf(QChar(0xFFFD)); bad >= 0)
            RefuseAt(number, int(text.left(bad).count(u'\t')), utf8 ? kUtf8 : kNotGbk);
        if (utf8) {
            for (qsizetype i = start; i < end; ++i)
                if (uchar(bytes[i]) & 0x80) RefuseAt(number, TabsBefore(bytes, start, i), kUtf8);
        }
        start =
            end + (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n' ? 2 : 1);
        if (TrimCharSet(text, kFieldBlanks).isEmpty()) continue;
        StdInterfaceLine line{number, text.split(u'\t')};
        if (line.fields.size() != m_fieldNames.size()) {
            throw StdInterfaceFault(m_name, number, QStringLiteral("字段数"),
                                    QStringLiteral("为%1，格式文件中为%2")
                                        .arg(line.fields.size())
                                        .arg(m_fieldNames.size()));
        }
        m_lines.push_back(std::move(line));
    }
    return true;
}

void StdInterfaceFileReader::CheckBytes(const QByteArray& bytes, qsizetype start, qsizetype end,
                                        int number) const {
    if (end - start > kMaxDataLineBytes) {
        RefuseAt(number, TabsBefore(bytes, start, start + kMaxDataLineBytes),
                 QStringLiteral("过长（本行超过%1字节）").arg(kMaxDataLineBytes));
    }
    for (qsizetype i = start; i < end; ++i) {
        const uchar byte = uchar(bytes[i]);
        if (byte == 0)
            RefuseAt(number, TabsBefore(bytes, start, i), IsUtf16Text(bytes) ? kUtf16 : kBinary);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F)
            RefuseAt(number, TabsBefore(bytes, start, i), kBinary);
    }
}

QString StdInterfaceFileReader::FieldName(int position) const {
    return m_fieldNames.value(position, QStringLiteral("第%1个字段").arg(position + 1));
}

QString StdInterfaceFileReader::Text(const StdInterfaceLine& line, int position) const {
    return position < 0 ? QString() : TrimCharSet(line.fields.value(position), kFieldBlanks);
}

void StdInterfaceFileReader::Refuse(const StdInterfaceLine& line, int position,
                                    const QString& problem) const {
    RefuseAt(line.number, position, problem, Text(line, position));
}

void StdInterfaceFileReader::RefuseAt(int number, int position, const QString& problem,
                                      const QString& value) const {
    throw StdInterfaceFault(m_name, number, FieldName(position), problem, value);
}

double StdInterfaceFileReader::Amount(const StdInterfaceLine& line, int position,
                                      int decimals) const {
    const QString text = Text(line, position);
    if (!IsNumberText(text, kMaxAmountIntegerDigits, decimals)) {
        Refuse(line, position,
               QStringLiteral("不是至多%1位整数、%2位小数的数字")
                   .arg(kMaxAmountIntegerDigits)
                   .arg(decimals));
    }
    return TextToDouble(text);
}

int StdInterfaceFileReader::Integer(const StdInterfaceLine& line, int position, int low, int high,
                                    const QString& problem, bool emptyAllowed, int fallback) const {
    if (position < 0) return fallback;
    QString text = Text(line, position);
    if (text.isEmpty() && emptyAllowed) return fallback;
    if (!IsAsciiDigitText(text)) Refuse(line, position, problem);
    while (text.size() > 1 && text.startsWith(u'0')) text.remove(0, 1);
    const qint64 value = text.size() > 10 ? qint64(high) + 1 : text.toLongLong();
    if (value < low || value > high) Refuse(line, position, problem);
    return int(value);
}

QString StdInterfaceFileReader::Date(const StdInterfaceLine& line, int position) const {
    if (position < 0) return QString();
    const QString text = Text(line, position);
    if (!IsStdInterfaceDate(text))
        Refuse(line, position, QStringLiteral("不是有效的日期（yyyymmdd）"));
    return text;
}
