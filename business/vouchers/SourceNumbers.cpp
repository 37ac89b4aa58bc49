/*
 * Checks that the values a voucher will add up are numbers, and words the refusal when one is not.
 * The row functions say where the lines of a document or a month are found, the column functions
 * which fields a voucher kind books. SourceNumbersRefusal joins the two into one select and stops
 * at the first unfit value. The builder runs it before it reads the same lines to add them up.
 */
#include "business/vouchers/SourceNumbers.h"

#include "business/documents/DataFileNumber.h"
#include "platform/db/PreparedStatement.h"

namespace {

SourceNumberColumn Quantity() {
    return {QStringLiteral("Nu"), QStringLiteral("数量(Nu)"), false};
}
SourceNumberColumn Amount() {
    return {QStringLiteral("My"), QStringLiteral("金额(My)"), true};
}
SourceNumberColumn SellingAmount() {
    return {QStringLiteral("Mys"), QStringLiteral("售价金额(Mys)"), true};
}
SourceNumberColumn Tax() {
    return {QStringLiteral("Tax"), QStringLiteral("税额(Tax)"), false};
}

}  // namespace

SourceRows GoodsDocumentRows(int type, const QString& number) {
    return {QStringLiteral("P3"),
            QStringLiteral("GNo"),
            QStringLiteral("Yw=? And GNo=?"),
            {QString::number(type), number},
            QStringLiteral("Rn")};
}

SourceRows SettlementRows(int type, const QString& number) {
    // The order in which the settlement's lines are read.
    return {QStringLiteral("MoneySheet"),
            QStringLiteral("JNo"),
            QStringLiteral("Yw=? And JNo=?"),
            {QString::number(type), number},
            QStringLiteral("GNo")};
}

// A month can hold several documents, so no document number is asked for. The values must stand in
// the order of the question marks, here the month first.
SourceRows CostMonthRows(int type, const QString& month) {
    return {QStringLiteral("P3"),
            QStringLiteral("GNo"),
            QStringLiteral("PTT=? And Yw=?"),
            {month, QString::number(type)},
            QStringLiteral("Rn")};
}

// The columns follow what BuildLines books: kind 6 takes Mys and the tax, so My is not looked at.
// An amount newly booked there needs its column here too.
QList<SourceNumberColumn> GoodsLineNumbers(int kind) {
    switch (kind) {
        case 0:
            return {Quantity(), Amount(), Tax()};
        case 5:
            return {Quantity(), Amount()};
        case 6:
            return {Quantity(), SellingAmount(), Tax()};
        default:
            return {};
    }
}

QList<SourceNumberColumn> CostRowNumbers(int kind) {
    switch (kind) {
        case 1:
        case 3:
        case 4:
            return {Quantity(), Amount()};
        case 2:
            // Transfers book the selling value too.
            return {Quantity(), Amount(), SellingAmount()};
        default:
            return {};
    }
}

QList<SourceNumberColumn> SettlementLineNumbers() {
    return {Amount()};
}

QString SourceNumbersRefusal(platform::db::Database& dataSet,
                             const QList<SourceNumberColumn>& columns, const SourceRows& rows) {
    if (columns.isEmpty()) return QString();
    QString select = QStringLiteral("Select Trim(%1)").arg(rows.documentColumn);
    for (const SourceNumberColumn& column : columns)
        select += u',' + DataFileNumberColumns(column.column);
    platform::db::PreparedStatement lines(
        dataSet, select + QStringLiteral(" From %1 Where %2 Order By %3,%4")
                              .arg(rows.table, rows.where, rows.documentColumn, rows.lineOrder));
    for (int i = 0; i < rows.values.size(); ++i) lines.BindText(i + 1, rows.values[i]);
    QString document;
    int line = 0;
    while (lines.Step()) {
        const QString number = lines.GetText(0);
        line = number == document ? line + 1 : 1;
        document = number;
        for (int i = 0; i < columns.size(); ++i) {
            // Column 0 is the document number and each checked field takes two columns after it,
            // so the third field (i = 2) starts at 5.
            const DataFileNumber::State value = ReadDataFileNumber(lines, 1 + 2 * i).state;
            if (value == DataFileNumber::kNumber ||
                (value == DataFileNumber::kEmpty && !columns[i].required))
                continue;
            // One pass of the arguments: a document number holding "%2" stays as it is.
            return QStringLiteral("单据“%1”第%2行的%3%4，不能生成凭证！")
                .arg(number, QString::number(line), columns[i].caption,
                     value == DataFileNumber::kEmpty ? QStringLiteral("为空")
                                                     : QStringLiteral("不是数字"));
        }
    }
    return QString();
}
