#pragma once
// The topics of the data-relation check: numbered formulas that give (nearly) zero while the
// figures they compare agree, kept as rows of SysCsTab group 9005 in the year data file (CsN the
// number, CsNa the topic, CsVal the formula), and the check of one formula.

#include <QList>
#include <QString>
#include <utility>

class CParamRowArray;
class CRelationCalculator;

namespace platform::db {
class Database;
}

constexpr int kRelationTopicGroup = 9005;
// Topic and formula hold at most this many GBK bytes.
constexpr int kRelationTextLimit = 200;

// Check states of a topic, which are also the image indexes of its row.
enum RelationState {
    kNotChecked = 0,
    kEvaluationFailed = 1,
    kRelationHolds = 2,
    kRelationBroken = 3,
};

// Every topic row in number order.
void ReadRelationTopics(platform::db::Database& database, CParamRowArray& topics);
// The highest topic number plus 1 (1 for none).
int NextRelationTopicNumber(platform::db::Database& database);
bool RelationTopicExists(platform::db::Database& database, int number);
// Inserts a topic; texts longer than the limit are cut to it.
void InsertRelationTopic(platform::db::Database& database, int number, const QString& topic,
                         const QString& formula);
void DeleteRelationTopic(platform::db::Database& database, int number);

// The clipboard text of topics: topic, line feed, formula, line feed for each.
QString RelationTopicsText(const QList<std::pair<QString, QString>>& topics);
// The topics of such a text: while more than one character remains, a topic runs to the next
// line feed (none left: the end) and its formula to the following one or to the end.
QList<std::pair<QString, QString>> ParseRelationTopicsText(const QString& text);

// The state of one formula: failed when it does not give a number, holding when its absolute
// value is below 0.1, broken otherwise.
RelationState CheckRelationFormula(CRelationCalculator& calculator, const QString& formula);
