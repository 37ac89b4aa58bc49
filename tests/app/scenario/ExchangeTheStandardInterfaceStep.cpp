// The accountant exports 2007 through the standard interface, makes a second account set with a
// year file of 2007, logs in there and imports the folder, as a program taking the books over
// would: the chart, the currency, the opening balances and every voucher line arrive, and the
// login list tells the two sets of one name apart. Then he logs in to the books of 示例公司 again.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <map>

#include "platform/app/Message.h"
#include "platform/io/Paths.h"
#include "shell/app/SystemCommands.h"
#include "shell/login/LoginDlg.h"
#include "shell/login/YearFileList.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/app/scenario/Steps.h"
#include "tests/support/DialogDriving.h"

using namespace platform::app;

namespace {

QString ExchangeFolder() {
    return platform::io::DataRoot() + QStringLiteral("/标准接口");
}
QString TakeOverSet() {
    return platform::io::DataRoot() + QStringLiteral("/示例公司接管");
}

QStringList Texts(const QString& yearFile, const QString& sql) {
    QStringList texts;
    for (const QVariantList& row : Scenario::FileRows(yearFile, sql)) {
        QStringList values;
        for (const QVariant& value : row)
            values << (value.typeId() == QMetaType::Double
                           ? QString::number(value.toDouble(), 'f', 6)
                           : value.toString());
        texts << values.join(u'|');
    }
    texts.sort();
    return texts;
}

// What the interface carries of a year file, as comparable texts per kind.
struct Books {
    QStringList chart, currencies, openings, lines;
    int vouchers = 0;
    QStringList header;  // unit name, closed months and the business months' start days
};

Books Read(const QString& yearFile) {
    Books books;
    books.chart = Texts(yearFile, QStringLiteral("SELECT RTRIM(KNO),RTRIM(NA),CLAS,FZ,RTRIM(FZN) "
                                                 "FROM SUBT"));
    books.currencies = Texts(yearFile, QStringLiteral("SELECT RTRIM(WNO),RTRIM(NA) FROM WBT"));
    // Opening balances of the lowest-level accounts, debit positive, with tonnes or dollars.
    books.openings =
        Texts(yearFile, QStringLiteral("SELECT RTRIM(KNO),ROUND(SUM(F*MY),2),ROUND(SUM(F*NU),6) "
                                       "FROM P0 WHERE (CER='' OR CER IS NULL) AND MK='4' "
                                       "GROUP BY RTRIM(KNO) HAVING ABS(SUM(F*MY))>0.00001 OR "
                                       "ABS(SUM(F*NU))>0.0000001"));
    // Voucher lines by month and date; numbers are given anew by an import.
    books.lines = Texts(
        yearFile, QStringLiteral("SELECT TT,T,RTRIM(MRY),RTRIM(KNO),F,ROUND(MY,2),ROUND(NU,6),MK "
                                 "FROM P0 WHERE CER<>''"));
    books.header = Texts(yearFile, QStringLiteral("SELECT RTRIM(NA),MM FROM SYSTAB")) +
                   Texts(yearFile, QStringLiteral("SELECT CSN,CSVAL FROM SYSCSTAB WHERE CS=4"));
    books.vouchers =
        int(Scenario::FileRows(yearFile, QStringLiteral("SELECT * FROM CERDIR")).size());
    return books;
}

// Once the import is done, both sets carry the unit name of the books: the login list shows
// each with its folder.
void ExpectSetsToldApart(QWidget* login, const QString& unit) {
    auto* files = qobject_cast<CYearFileList*>(Control(login, CLoginDlg::kFileList));
    ASSERT_NE(files, nullptr);
    std::map<QString, QString> shown;  // path -> name
    for (int row = 0; row < files->GetItemCount(); ++row)
        shown[QFileInfo(files->GetItemText(row, 2)).absoluteFilePath()] =
            files->GetItemText(row, 0);
    EXPECT_EQ(shown[QFileInfo(Scenario::YearPath(2007)).absoluteFilePath()],
              unit + QStringLiteral("（示例公司）"));
    EXPECT_EQ(shown[QFileInfo(TakeOverSet() + QStringLiteral("/2007.kvd")).absoluteFilePath()],
              unit + QStringLiteral("（示例公司接管）"));
}

}  // namespace

void ExchangeTheStandardInterface(Scenario& scenario) {
    Scenario::SetToday(QDate(2007, 3, 28));
    ASSERT_TRUE(QDir().mkpath(ExchangeFolder()));

    const QString unit = scenario.Text(QStringLiteral("Select RTrim(NA) From SYSTAB"));
    ScriptedMessages messages;
    scenario.InDialog(shell::ID_EXPORT_STD_INTERFACE, [](QWidget* browser) {
        Scenario::AnswerFolderBrowser(browser, ExchangeFolder());
    });
    for (const char* file : {"Format.int", "会计科目.txt", "货币.txt", "凭证.txt", "余额.txt"})
        EXPECT_TRUE(QFileInfo::exists(QDir(ExchangeFolder()).filePath(QString::fromUtf8(file))))
            << file;
    EXPECT_EQ(messages.Texts(),
              QStringList{QStringLiteral("标准接口数据已导出到：\n") + ExchangeFolder()});

    // A second account set takes the books over.
    ASSERT_TRUE(scenario.MakeYearFile(TakeOverSet(), 2007));
    ASSERT_TRUE(scenario.LogIn(2007, TakeOverSet()));
    messages.Clear();
    messages.Answer(IDYES);
    WithModalDialogs(
        [&] { ASSERT_TRUE(scenario.Command(shell::ID_IMPORT_STD_INTERFACE)); },
        {[](QWidget* browser) { Scenario::AnswerFolderBrowser(browser, ExchangeFolder()); },
         [&unit](QWidget* login) {
             ExpectSetsToldApart(login, unit);
             Scenario::AnswerLogin(login, 2007, TakeOverSet());
         }});
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts()[0].startsWith(QStringLiteral("单位名称：") + unit +
                                               QStringLiteral("\n数据年度：2007\n原用软件：")))
        << messages.Texts()[0].toStdString();

    const Books kept = Read(Scenario::YearPath(2007));
    const Books taken = Read(TakeOverSet() + QStringLiteral("/2007.kvd"));
    EXPECT_EQ(taken.chart, kept.chart);
    EXPECT_EQ(taken.currencies, kept.currencies);
    EXPECT_EQ(taken.openings, kept.openings);
    EXPECT_EQ(taken.lines, kept.lines);
    EXPECT_EQ(taken.vouchers, kept.vouchers);
    EXPECT_GT(kept.lines.size(), 0);
    EXPECT_EQ(taken.header, kept.header);
    EXPECT_EQ(taken.header.size(), 14);

    ASSERT_TRUE(scenario.LogIn(2007));
}
