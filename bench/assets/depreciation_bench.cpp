// The fixed assets as a user meets them with many cards on one accumulated-depreciation account:
// the monthly depreciation run (设置 → 计提固定资产折旧: the lines of December, and the whole of
// the dialog's 确认 that checks and saves them as a voucher) and the opening of a card in the
// card form (its cost and its 已提折旧), each the first question of a fresh process of the whole
// program, operator 101 logged in to a fresh copy of the year file.
// The cards were bought over ten years (January 1997 to December 2006) and are depreciated by
// straight line, the sum of the years' digits and double declining balance; each opened 2007
// with what its method gave it before, and each month from January to November has its posted
// run, a credit line naming each card. Each figure is the processor time of the question, the
// median of --runs runs (default 5).
//
// With --other, a build of the program from another commit (its own copy of this benchmark)
// answers the same questions on the same files, the sides taking turns.
//
//     depreciation_bench [cards ...] [--runs N] [--dir PATH] [--other PROGRAM]
//                                                default 1000 10000
//
// The year file of a size is made in PATH/<cards> (default: a temporary folder) unless it is
// there already, by `depreciation_bench --prepare FOLDER CARDS`; the child side of a run is
// `depreciation_bench --child FOLDER`.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/ProductModules.h"
#include "assets/cards/model/AssetCardRecord.h"
#include "assets/depreciation/Depreciation.h"
#include "assets/depreciation/DepreciationRun.h"
#include "assets/depreciation/dialogs/DepreciationDlg.h"
#include "bench/support/BenchTiming.h"
#include "bench/support/ChildProcess.h"
#include "bench/support/FreshRunOptions.h"
#include "bench/support/PrivateHome.h"
#include "bench/support/ProgramApp.h"
#include "bench/support/YearCopies.h"
#include "core/text/NumberFormat.h"
#include "platform/app/MessageCodes.h"
#include "platform/app/ScriptedMessages.h"
#include "platform/db/Database.h"
#include "platform/db/PreparedStatement.h"
#include "platform/db/Transaction.h"

using platform::db::Database;
using platform::db::PreparedStatement;

namespace {

constexpr int kYear = 2007;
const QString kAccumulated = QStringLiteral("1602");

QString CardCode(int i) {
    return QStringLiteral("1601-%1").arg(i + 1);
}

// The month's amount of card i by its method; depreciation starts in the month after purchase.
double MonthAmount(int i, double cost, double residual, double life, int method, int year,
                   int month) {
    const int bought = 1997 * 12 + i % 120;  // months from year 0
    double amount = 0;
    ComputeDepreciation(cost, residual, life, method, amount, (bought + 1) / 12,
                        (bought + 1) % 12 + 1, year, month, 1);
    return RoundTo(amount, 2);
}

// The chart, the cards with their openings, their costs and the accumulated depreciation's
// opening balance, and the posted runs of January to November.
void Fill(Database& db, int cards) {
    platform::db::Transaction transaction(db);
    PreparedStatement account(db, QStringLiteral("Insert Into SUBT(KNO,NA,CLAS,OP,FZ,FZN,DL,DLF,"
                                                 "DLW) Values(?,?,?,'0','0','','0',0,0)"));
    const auto addAccount = [&](const QString& code, const QString& name, int level) {
        account.BindText(1, code);
        account.BindText(2, name);
        account.BindLong(3, level);
        account.Execute();
    };
    addAccount(QStringLiteral("1601"), QStringLiteral("固定资产"), 1);
    addAccount(kAccumulated, QStringLiteral("累计折旧"), 1);
    addAccount(QStringLiteral("6602"), QStringLiteral("管理费用"), 1);
    PreparedStatement card(db, QStringLiteral("Insert Into AST(KNO,MO,ZO,K,BT,uy,zt,zy,my,nu,dw) "
                                              "Values(?,?,'6602',?,?,?,1,?,?,1,'台')"));
    PreparedStatement line(db,
                           QStringLiteral("Insert Into P0(T,CER,RN,MRY,KNO,F,MY,NU,MK,TT,OPNO,"
                                          "LY,bz) Values(?,?,?,?,?,?,?,0,'4',?,'101','0','0')"));
    const auto addLine = [&](int month, const QString& number, int row, const QString& memo,
                             const QString& code, int side, double amount) {
        line.BindText(1, QStringLiteral("%1%2%3")
                             .arg(kYear)
                             .arg(month, 2, 10, QChar(u'0'))
                             .arg(month == 0 ? 1 : 28, 2, 10, QChar(u'0')));
        line.BindText(2, number);
        line.BindLong(3, row);
        line.BindText(4, memo);
        line.BindText(5, code);
        line.BindLong(6, side);
        line.BindDouble(7, amount);
        line.BindText(8, QStringLiteral("%1").arg(std::max(month, 1), 2, 10, QChar(u'0')));
        line.Execute();
    };
    struct Figures {
        double cost, residual, life;
        int method;
    };
    std::vector<Figures> figures;
    double openings = 0;
    for (int i = 0; i < cards; ++i) {
        const Figures f{10000.0 + (i % 97) * 100, 500, 10.0 + i % 11, (i % 3 == 0) ? 0 : i % 3 + 1};
        figures.push_back(f);
        addAccount(CardCode(i), QStringLiteral("设备%1").arg(i + 1), 2);
        double opening = 0;
        for (int m = 1997 * 12 + i % 120 + 1; m < kYear * 12; ++m)
            opening += MonthAmount(i, f.cost, f.residual, f.life, f.method, m / 12, m % 12 + 1);
        opening = RoundTo(std::min(opening, f.cost - f.residual), 2);
        openings += opening;
        const int bought = 1997 * 12 + i % 120;
        card.BindText(1, CardCode(i));
        card.BindText(2, kAccumulated);
        card.BindText(3, QString::number(f.method));
        card.BindText(
            4, QStringLiteral("%1%2").arg(bought / 12).arg(bought % 12 + 1, 2, 10, QChar(u'0')));
        card.BindDouble(5, f.life);
        card.BindDouble(6, f.residual);
        card.BindDouble(7, opening);
        card.Execute();
        addLine(0, QString(), 0, QStringLiteral("期 初 余 额"), CardCode(i), 1, f.cost);
    }
    addLine(0, QString(), 0, QStringLiteral("期 初 余 额"), kAccumulated, -1, openings);
    for (int month = 1; month <= 11; ++month) {
        const QString number = QStringLiteral("Z001");
        int row = 1;
        double total = 0;
        std::vector<std::pair<int, double>> charged;
        for (int i = 0; i < cards; ++i) {
            const Figures& f = figures[size_t(i)];
            const double amount =
                MonthAmount(i, f.cost, f.residual, f.life, f.method, kYear, month);
            if (amount < 0.01) continue;
            charged.push_back({i, amount});
            total += amount;
        }
        const QString memo = QStringLiteral("计提%1月折旧").arg(month, 2, 10, QChar(u'0'));
        addLine(month, number, row++, memo, QStringLiteral("6602"), 1, total);
        for (const auto& [i, amount] : charged)
            addLine(month, number, row++, memo + u'(' + CardCode(i) + u')', kAccumulated, -1,
                    amount);
        db.Execute(QStringLiteral("Insert Into CerDir(T,CER,TT,PN,MK,OPP,OPN) Values('%1%2%3',"
                                  "'%4','%2',0,'4','101','102')")
                       .arg(kYear)
                       .arg(month, 2, 10, QChar(u'0'))
                       .arg(28)
                       .arg(number));
    }
    transaction.Commit();
}

// ---------------------------------------------------------------------------------------------
// The child: one question asked of a fresh process.

// Prints "seconds figure" for the question: the run's lines and their amount, or the card's
// accumulated depreciation.
int Child(const QString& folder, const char* question) {
    bench::ProgramApp app(folder);
    if (!app.Start() || !app.LogIn(bench::RunYearPath(folder, kYear))) {
        std::fprintf(stderr, "cannot log in to %s\n",
                     qPrintable(bench::RunYearPath(folder, kYear)));
        return 2;
    }
    Database& db = *app.GetDataFileDatabase();
    if (std::strcmp(question, "run") == 0) {
        CVoucherLineArray lines;
        QStringList reasons;
        const double start = bench::ProcessSeconds();
        CollectDepreciationLines(QStringLiteral("12"), kYear, db, lines, reasons);
        const double seconds = bench::ProcessSeconds() - start;
        double credited = 0;
        for (int i = 0; i < lines.GetSize(); ++i)
            if (lines[i].F < 0) credited += lines[i].MY;
        std::printf("%.6f %.2f\n", seconds, credited);
    } else if (std::strcmp(question, "save") == 0) {
        // 确认 in the dialog, its message answered: the lines made, checked and saved.
        platform::app::ScriptedMessages messages;
        CDepreciationDlg dialog(db, QStringLiteral("12"));
        dialog.show();
        qobject_cast<QLineEdit*>(dialog.GetDlgItem(CMakeVoucherDlg::kDay))->setText("28");
        qobject_cast<QLineEdit*>(dialog.GetDlgItem(CMakeVoucherDlg::kAttachments))->setText("0");
        auto* ok = qobject_cast<QPushButton*>(dialog.GetDlgItem(platform::app::IDOK));
        const double start = bench::ProcessSeconds();
        ok->click();
        const double seconds = bench::ProcessSeconds() - start;
        const bool made =
            !messages.Texts().isEmpty() && messages.Texts().front().startsWith("凭证生成完毕！");
        PreparedStatement credited(
            db, QStringLiteral("Select Sum(MY) From P0 Where MK='0' And F=-1 And TT='12'"));
        if (!made || !credited.Step()) return 2;
        std::printf("%.6f %.2f\n", seconds, credited.GetDouble(0));
    } else {
        AssetCardRecord card;
        const double start = bench::ProcessSeconds();
        const bool loaded = card.Load(true, CardCode(0), db);
        const double seconds = bench::ProcessSeconds() - start;
        if (!loaded) return 2;
        std::printf("%.6f %.2f\n", seconds, card.depreciated);
    }
    return 0;
}

int Prepare(const QString& folder, int cards) {
    QDir(folder + QStringLiteral("/year")).removeRecursively();
    QDir().mkpath(folder + QStringLiteral("/year"));
    bench::ProgramApp app(folder);
    if (!app.Start()) return 2;
    auto db = Database::Create(bench::PreparedYearPath(folder, kYear));
    app.CreateDataFileTables(*db);
    app.InsertDefaultRows(*db, kYear);
    Fill(*db, cards);
    db->Close();
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The parent.

struct Side {
    std::string label;
    std::string program;
};

struct Answer {
    double seconds = 0;
    double figure = 0;
};

Answer Ask(const Side& side, const QString& folder, const char* question) {
    bench::FreshRunCopies(folder, {kYear});
    const bench::ChildRun child = bench::RunChild(
        {side.program, "--child", QFile::encodeName(folder).toStdString(), question});
    Answer answer;
    std::sscanf(child.output.c_str(), "%lf %lf", &answer.seconds, &answer.figure);
    return answer;
}

}  // namespace

int main(int argc, char** argv) {
    const bench::PrivateHome home("depreciation-bench");
    QApplication qt(argc, argv);
    InstallProductModules();
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0)
        return Child(QString::fromLocal8Bit(argv[2]), argv[3]);
    if (argc == 4 && std::strcmp(argv[1], "--prepare") == 0)
        return Prepare(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));

    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const bench::FreshRunOptions options(argc, argv, {1000, 10000}, 5, 10);
    const std::vector<int>& sizes = options.sizes;
    const int runs = options.runs;
    const QString& dir = options.dir;
    const std::string& other = options.other;
    const std::string& self = options.self;
    std::vector<Side> sides = {{"this", self}};
    if (!other.empty()) sides.push_back({"other", other});

    std::printf(
        "cards on one account, each question the first of a fresh process, processor "
        "time, median of %d runs\n",
        runs);
    std::printf("%7s %-6s %10s %14s %10s %10s %14s\n", "cards", "side", "run ms", "run credits",
                "save ms", "card ms", "card 已提折旧");
    bool allOk = true;
    for (int cards : sizes) {
        const QString folder = dir + QStringLiteral("/%1").arg(cards);
        if (!QFileInfo::exists(bench::PreparedYearPath(folder, kYear)))
            bench::RunChild({self, "--prepare", QFile::encodeName(folder).toStdString(),
                             std::to_string(cards)});
        const char* const questions[] = {"run", "save", "card"};
        // By side and question, the answers of the runs.
        std::vector<std::vector<std::vector<Answer>>> answers(
            sides.size(), std::vector<std::vector<Answer>>(std::size(questions)));
        for (int r = 0; r < runs; ++r)
            for (size_t k = 0; k < sides.size(); ++k) {
                const size_t s = (size_t(r) + k) % sides.size();
                for (size_t q = 0; q < std::size(questions); ++q)
                    answers[s][q].push_back(Ask(sides[s], folder, questions[q]));
            }
        for (size_t k = 0; k < sides.size(); ++k) {
            double ms[std::size(questions)];
            for (size_t q = 0; q < std::size(questions); ++q) {
                std::vector<double> seconds;
                for (const Answer& a : answers[k][q]) seconds.push_back(a.seconds * 1000);
                ms[q] = bench::Median(seconds);
            }
            const double credits = answers[k][0].front().figure;
            // The voucher saved credits what the run's lines do.
            allOk =
                allOk && credits > 0 && std::fabs(answers[k][1].front().figure - credits) < 0.01;
            std::printf("%7d %-6s %10.1f %14.2f %10.1f %10.1f %14.2f\n", cards,
                        sides[k].label.c_str(), ms[0], credits, ms[1], ms[2],
                        answers[k][2].front().figure);
        }
    }
    return allOk ? 0 : 1;
}
