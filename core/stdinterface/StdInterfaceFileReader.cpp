#include "core/stdinterface/StdInterfaceFileReader.h"

#include <QCryptographicHash>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>

#include "core/stdinterface/StdInterfaceFault.h"
#include "core/stdinterface/StdInterfaceOpen.h"
#include "core/text/NumberText.h"
#include "core/text/TextHelpers.h"
#include "platform/io/Gbk.h"

namespace {

const QString kFieldBlanks = QStringLiteral(" \t\r\n");
const QString kUtf16 = QStringLiteral("是UTF-16编码的文本，不是GBK编码的文本");
const QString kUtf8 = QStringLiteral("是UTF-8编码的文本，不是GBK编码的文本");
const QString kNotGbk = QStringLiteral("不是GBK编码的文本");
const QString kBinary = QStringLiteral("含有二进制数据，不是文本");

// Appends the next block of the file to the bytes; FALSE at the end of the file. A file that
// cannot be read on is refused: what was read of it is not the file.
bool ReadBlock(QFile& file, QByteArray& bytes) {
    const qsizetype kept = bytes.size();
    bytes.resize(kept + kStdInterfaceReadBlock);
    const qint64 read = file.read(bytes.data() + kept, kStdInterfaceReadBlock);
    bytes.resize(kept + std::max<qint64>(read, 0));
    if (read < 0) {
        throw StdInterfaceFault(
            QStringLiteral("读标准接口文件“%1”时出错，不能导入！\n%2")
                .arg(QFileInfo(file.fileName()).fileName(), file.errorString()));
    }
    return read > 0;
}

// Text that is UTF-8 rather than GBK: every byte of the file reads as UTF-8 and so read it holds
// Chinese characters. A GBK text seldom reads as UTF-8 at all (the reading ends at its first
// Chinese character), and then not as several Chinese characters; a few are asked for so that a
// short GBK name that happens to read is not refused.
bool IsUtf8File(QFile& file) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    int chinese = 0;
    QByteArray block;
    while (ReadBlock(file, block)) {
        const QString text = utf8.decode(block);
        if (utf8.hasError()) return false;
        for (QChar ch : text) chinese += ch.unicode() >= 0x4E00 && ch.unicode() <= 0x9FFF ? 1 : 0;
        block.resize(0);
    }
    return chinese >= 3;
}

// Text in UTF-16 without a byte-order mark: a quarter or more of the bytes of the file are zero,
// nearly all of them at even or nearly all at odd offsets (the high bytes of ASCII characters).
bool IsUtf16File(const QString& path) {
    QFile file;
    if (OpenStdInterfaceFile(path, file) != StdInterfaceFileKind::Regular) return false;
    qint64 even = 0, odd = 0, size = 0;
    QByteArray block;
    while (ReadBlock(file, block)) {
        for (qsizetype i = 0; i < block.size(); ++i)
            if (block[i] == '\0') ++((size + i) % 2 ? odd : even);
        size += block.size();
        block.resize(0);
    }
    const qint64 zeros = even + odd;
    return zeros > 0 && zeros * 4 >= size && std::max(even, odd) * 10 >= zeros * 9;
}

int TabsBefore(const QByteArray& bytes, qsizetype start, qsizetype at) {
    int tabs = 0;
    for (qsizetype i = start; i < at; ++i) tabs += bytes[i] == '\t' ? 1 : 0;
    return tabs;
}

bool IsBlankText(const QString& text) {
    for (QChar ch : text)
        if (!kFieldBlanks.contains(ch)) return false;
    return true;
}

bool IsAsciiDigitText(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar ch : text)
        if (ch < u'0' || ch > u'9') return false;
    return true;
}

}  // namespace

bool IsStdInterfaceDate(const QString& text) {
    if (text.size() != 8 || !IsAsciiDigitText(text)) return false;
    const QStringView digits(text);
    return QDate(digits.left(4).toInt(), digits.mid(4, 2).toInt(), digits.mid(6).toInt()).isValid();
}

StdInterfaceFileReader::StdInterfaceFileReader(const QString& path, const QStringList& fieldNames)
    : m_path(path), m_name(QFileInfo(path).fileName()), m_fieldNames(fieldNames) {}

void StdInterfaceFileReader::Read(const std::function<void(const StdInterfaceLine&)>& take) {
    QFile file;
    QString error;
    const StdInterfaceFileKind kind = OpenStdInterfaceFile(m_path, file, &error);
    if (kind != StdInterfaceFileKind::Regular) {
        if (m_digest) RefuseChanged();
        throw StdInterfaceFault(QStringLiteral("标准接口文件“%1”%2，不能导入！")
                                    .arg(m_name, StdInterfaceFileProblem(kind, error)));
    }
    const QByteArray head = file.peek(3);
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF")) RefuseAt(1, 0, kUtf16);
    if (head.startsWith("\xEF\xBB\xBF")) RefuseAt(1, 0, kUtf8);
    // Whether the whole file reads as UTF-8 decides how each of its lines is refused.
    m_utf8 = IsUtf8File(file);
    if (!file.seek(0)) {
        throw StdInterfaceFault(QStringLiteral("读标准接口文件“%1”时出错，不能导入！\n%2")
                                    .arg(m_name, file.errorString()));
    }

    QByteArray bytes;  // from the start of the line under way to the end of what was read
    qsizetype start = 0;
    bool atEnd = false;
    int number = 0;
    StdInterfaceLine line;
    std::optional<StdInterfaceFault> refusal;  // of the first line the importer refused
    QCryptographicHash digest(kStdInterfaceDigest);
    for (;;) {
        qsizetype end = start;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r') ++end;
        // The line ends beyond what was read, or in a CR whose LF may begin the next block.
        if (!atEnd && (end == bytes.size() || (bytes[end] == '\r' && end + 1 == bytes.size()))) {
            if (end - start > kMaxDataLineBytes) CheckBytes(bytes, start, end, number + 1);
            bytes.remove(0, start);
            start = 0;
            const qsizetype kept = bytes.size();
            atEnd = !ReadBlock(file, bytes);
            digest.addData(QByteArrayView(bytes).sliced(kept));
            continue;
        }
        if (start >= bytes.size()) break;
        ++number;
        if (CheckLine(bytes, start, end, number, line) && !refusal) {
            try {
                take(line);
            } catch (const StdInterfaceFault& fault) {
                refusal = fault;
            }
        }
        start =
            end + (end + 1 < bytes.size() && bytes[end] == '\r' && bytes[end + 1] == '\n' ? 2 : 1);
    }
    const QByteArray read = digest.result();
    if (m_digest && *m_digest != read) RefuseChanged();
    // Before the store that follows is committed: the bytes the check took are the bytes read.
    if (const StdInterfaceCheckedFiles* checked = StdInterfaceCheckedFiles::Active();
        checked && checked->Held() && checked->Digest(m_path) != read)
        RefuseChanged();
    m_digest = read;
    if (refusal) throw *refusal;
}

void StdInterfaceFileReader::RefuseChanged() const {
    throw StdInterfaceFault(
        QStringLiteral("标准接口文件“%1”在导入过程中被其他程序改动，不能导入！").arg(m_name));
}

QString StdInterfaceFileReader::ReadText(int lineNumber, int position) {
    struct Found {};  // ends the reading at the line
    QString text;
    try {
        Read([&](const StdInterfaceLine& line) {
            if (line.number < lineNumber) return;
            if (line.number == lineNumber) text = Text(line, position);
            throw Found();
        });
    } catch (const Found&) {
    }
    return text;
}

bool StdInterfaceFileReader::CheckLine(const QByteArray& bytes, qsizetype start, qsizetype end,
                                       int number, StdInterfaceLine& line) const {
    CheckBytes(bytes, start, end, number);
    const QString text = platform::io::FromGbk(bytes.constData() + start, int(end - start));
    if (const qsizetype bad = text.indexOf(QChar(0xFFFD)); bad >= 0)
        RefuseAt(number, int(text.left(bad).count(u'\t')), m_utf8 ? kUtf8 : kNotGbk);
    if (m_utf8) {
        for (qsizetype i = start; i < end; ++i)
            if (uchar(bytes[i]) & 0x80) RefuseAt(number, TabsBefore(bytes, start, i), kUtf8);
    }
    if (IsBlankText(text)) return false;
    line.number = number;
    line.fields = text.split(u'\t');
    if (line.fields.size() != m_fieldNames.size()) {
        throw StdInterfaceFault(m_name, number, QStringLiteral("字段数"),
                                QStringLiteral("为%1，格式文件中为%2")
                                    .arg(line.fields.size())
                                    .arg(m_fieldNames.size()));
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
            RefuseAt(number, TabsBefore(bytes, start, i), IsUtf16File(m_path) ? kUtf16 : kBinary);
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
