#include "ledger/stdinterface/AccountFile.h"

#include <QDir>
#include <QStringList>
#include <algorithm>

#include "core/text/IntegerText.h"
#include "core/text/NumberText.h"
#include "ledger/stdinterface/StdInterfaceFiles.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Transaction.h"
#include "platform/io/Gbk.h"
#include "shell/stdinterface/StdInterfaceText.h"

using platform::db::Database;
using platform::db::PreparedStatement;

int GetAccountCodeStructure(std::vector<int>& widths, Database& database) {
    widths.clear();
    PreparedStatement codes(database, QStringLiteral("Select KNO From Subt"));
    while (codes.Step()) {
        const QStringList segments = codes.GetText(0).split(u'-');
        if (widths.size() < size_t(segments.size())) widths.resize(segments.size(), 0);
        for (qsizetype i = 0; i < segments.size(); ++i)
            widths[i] = std::max(widths[i], int(segments[i].size()));
    }
    return int(widths.size());
}

int ReadAccountCodeStructure(const QString& description, std::vector<int>& widths) {
    widths.clear();
    const QString section = GetIniSection(description, QStringLiteral("科目"));
    QString value = GetIniValue(section, QStringLiteral("科目结构"), 0);
    value.remove(u' ');
    if (value.isEmpty()) return 0;
    for (const QString& field : value.split(u',')) {
        const int width = TextToInt(field);
        if (width < 1 || width > 10) return 0;
        widths.push_back(width);
    }
    return int(widths.size());
}

QString PlainAccountCode(const QString& code, const std::vector<int>& widths) {
    const QStringList segments = code.split(u'-');
    QString plain;
    for (qsizetype i = 0; i < segments.size() && size_t(i) < widths.size(); ++i) {
        QString segment = segments[i];
        ZeroPadNumberText(segment, widths[i], false);
        plain += segment;
    }
    return plain;
}

QString ExpandPlainAccountCode(const QString& plain, const std::vector<int>& widths) {
    QString code;
    qsizetype at = 0;
    for (size_t level = 0; level < widths.size() && at < plain.size(); ++level) {
        if (level > 0) code += u'-';
        code += QString::number(TextToInt(plain.mid(at, widths[level])));
        at += widths[level];
    }
    return code;
}

bool ExportAccountFile(Database& database, const QString& folder) {
    StdInterfaceWriter file(QDir(folder).filePath(QString::fromUtf16(kAccountFileName)));
    if (!file.Open()) return false;
    std::vector<int> widths;
    GetAccountCodeStructure(widths, database);
    PreparedStatement accounts(
        database,
        QStringLiteral("Select Rtrim(KNO),CLAS,Rtrim(NA),FZ,Rtrim(FZN) From Subt Order By KNO"));
    while (accounts.Step()) {
        const QString kind = accounts.GetText(3);
        const QString attribute = accounts.GetText(4);
        file.WriteLine(QStringLiteral("%1\t%2\t%3\t资产\t借\t%4\t%5")
                           .arg(PlainAccountCode(accounts.GetText(0), widths),
                                QString::number(accounts.GetLong(1)), accounts.GetText(2),
                                kind == u"1" ? attribute : QString(),
                                kind == u"2" ? attribute : QString()));
    }
    return file.Commit();
}

void ImportAccountFile(const QString& description, const QString& folder, Database& database) {
    const QString section = GetIniSection(description, QStringLiteral("科目"));
    if (section.isEmpty()) return;
    const QString path = StdInterfaceDataFile(section, folder);
    if (path.isEmpty()) return;
    std::vector<int> widths;
    if (ReadAccountCodeStructure(description, widths) < 1) return;
    const int fieldCount = StdInterfaceFieldCount(section);
    if (fieldCount <= 0) return;
    const std::vector<int> at =
        StdInterfaceFieldPositions(section, fieldCount,
                                   {QStringLiteral("科目代码"), QStringLiteral("科目名称"),
                                    QStringLiteral("科目单位"), QStringLiteral("币别")});
    if (at[0] < 0) return;
    std::vector<QStringList> lines;
    if (!ReadStdInterfaceLines(path, lines)) return;

    platform::db::Transaction transaction(database);
    PreparedStatement insert(
        database, QStringLiteral("Insert Into SUBT(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,DLW,K0,K1,DW) "
                                 "Values(?,?,?,'0',?,?,'0',0,0,'','','')"));
    for (const QStringList& fields : lines) {
        if (fields.size() != fieldCount) continue;
        const QString code = ExpandPlainAccountCode(StdInterfaceField(fields, at[0]), widths);
        if (code.isEmpty()) continue;
        const QString name = at[1] < 0 ? QString() : platform::io::GbkLeft(fields[at[1]], 30);
        const QString unit = StdInterfaceField(fields, at[2]);
        QString currency;
        if (unit.isEmpty()) {
            currency = StdInterfaceField(fields, at[3]).left(4);
            if (!currency.isEmpty()) ZeroPadNumberText(currency, 4, false);
        }
        const QString kind = !unit.isEmpty()       ? QStringLiteral("1")
                             : !currency.isEmpty() ? QStringLiteral("2")
                                                   : QStringLiteral("0");
        insert.BindText(1, code);
        insert.BindText(2, name);
        insert.BindLong(3, qint32(code.count(u'-') + 1));
        insert.BindText(4, kind);
        insert.BindText(5, unit.isEmpty() ? currency : unit);
        insert.Execute();
    }
    database.Execute(
        QStringLiteral("Update SUBT Set FZ='0',FZN='' Where FZ='2' And FZN Not In "
                       "(Select WNO From Wbt)"));
    transaction.Commit();
}
