#pragma once
// A stand-in for the calculators the shell hands out, recording where a fetch run begins and ends
// and each function asked for between, every function answering one number: a test sees whether
// a command's formulas fetch in one run. The stand-in serves until the probe goes.
//
//   FetchRunProbe probe(QStringLiteral("7"));
//   document->EvaluateFormulas();
//   EXPECT_EQ(probe.events, (std::vector<QString>{"begin", "qs", "qs", "end"}));

#include <QString>
#include <memory>
#include <vector>

#include "core/formula/RelationCalculator.h"

class FetchRunProbe {
public:
    explicit FetchRunProbe(const QString& value) {
        SetRelationCalculatorFactory([this, value] {
            auto calculator = std::make_unique<Recorder>();
            calculator->events = &events;
            calculator->value = value;
            return calculator;
        });
    }
    ~FetchRunProbe() { SetRelationCalculatorFactory({}); }
    FetchRunProbe(const FetchRunProbe&) = delete;
    FetchRunProbe& operator=(const FetchRunProbe&) = delete;

    std::vector<QString> events;

private:
    struct Recorder : CRelationCalculator {
        std::vector<QString>* events = nullptr;
        QString value;
        void BeginFetchRun() override { events->push_back(QStringLiteral("begin")); }
        void EndFetchRun() override { events->push_back(QStringLiteral("end")); }
        bool CallFunction(const QString& name, const QString&, QString& result,
                          int& type) override {
            events->push_back(name);
            result = value;
            type = kNumber;
            return true;
        }
    };
};
