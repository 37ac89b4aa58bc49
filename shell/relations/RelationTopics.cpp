/*
 * Stores the topics as parameter rows of one group, turns them into clipboard text and back, and
 * judges a formula by its value. The storage functions reach the rows through CParamRow, except
 * for the next number, which is a direct query. No state is kept between calls.
 */
#include "shell/relations/RelationTopics.h"

#include <cmath>

#include "core/data/ParamRow.h"
#include "core/data/SingleQueries.h"
#include "core/formula/RelationCalculator.h"
#include "platform/db/Database.h"
#include "platform/io/Gbk.h"

void ReadRelationTopics(platform::db::Database& database, CParamRowArray& topics) {
    topics.RemoveAll();
    CParamRow(&database).ReadParams(kRelationTopicGroup, topics);
}

int NextRelationTopicNumber(platform::db::Database& database) {
    // Max over no rows gives Null, so the iif supplies 0 and the first topic gets 1. Gaps are not
    // refilled: after 1, 2 and 5 comes 6.
    return QuerySingleLong(database,
                           QStringLiteral("Select iif(Count(*)>0,max(CsN),0) From SysCsTab Where "
                                          "Cs=%1")
                               .arg(kRelationTopicGroup)) +
           1;
}

bool RelationTopicExists(platform::db::Database& database, int number) {
    CParamRow row;
    return CParamRow(&database).ReadParam(kRelationTopicGroup, number, row) == 1;
}

void InsertRelationTopic(platform::db::Database& database, int number, const QString& topic,
                         const QString& formula) {
    CParamRow row;
    // The cut counts GBK bytes, not characters: a Chinese character takes two, so the limit of 200
    // leaves room for 100 of them.
    row.Set(kRelationTopicGroup, number, platform::io::GbkLeft(topic, kRelationTextLimit),
            platform::io::GbkLeft(formula, kRelationTextLimit));
    CParamRow(&database).InsertParam(row, nullptr, platform::db::Database::FailOnError);
}

void DeleteRelationTopic(platform::db::Database& database, int number) {
    CParamRow(&database).DeleteParam(kRelationTopicGroup, number);
}

QString RelationTopicsText(const QList<std::pair<QString, QString>>& topics) {
    QString text;
    for (const auto& [topic, formula] : topics) text += topic + u'\n' + formula + u'\n';
    return text;
}

QList<std::pair<QString, QString>> ParseRelationTopicsText(const QString& text) {
    QString rest = text;
    // Without this a carriage return would stay at the end of each topic and formula.
    rest.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QList<std::pair<QString, QString>> topics;
    // A single leftover character, such as an extra line feed at the end, is not taken for a
    // topic.
    while (rest.size() > 1) {
        const qsizetype topicEnd = rest.indexOf(u'\n');
        if (topicEnd < 0) break;
        const QString topic = rest.left(topicEnd);
        rest = rest.mid(topicEnd + 1);
        const qsizetype formulaEnd = rest.indexOf(u'\n');
        // A missing last line feed is accepted: "A", line feed, "B" still gives the pair (A, B).
        topics.append({topic, formulaEnd < 0 ? rest : rest.left(formulaEnd)});
        rest = formulaEnd < 0 ? QString() : rest.mid(formulaEnd + 1);
    }
    return topics;
}

RelationState CheckRelationFormula(CRelationCalculator& calculator, const QString& formula) {
    double value = 0;
    if (!calculator.CalculateNumber(formula, value)) return kEvaluationFailed;
    // The sign does not matter and the limit itself is outside: -0.05 holds, 0.1 is broken.
    return std::fabs(value) < 0.1 ? kRelationHolds : kRelationBroken;
}
