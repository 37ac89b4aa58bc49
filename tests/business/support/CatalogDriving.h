#pragma once
// Driving the catalogue dialogs of the business data file: dialogs that open one after another
// (an add that repeats while its dialog ends with OK) are driven in turn, and log notes are read
// back for the checks.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include "tests/business/support/BusinessDataFile.h"

// Runs `run` and hands each modal dialog that appears meanwhile to the next driver; a driver
// must close its dialog. Fails when fewer dialogs appeared than drivers were given.
inline void WithModalDialogs(const std::function<void()>& run,
                             std::vector<std::function<void(QWidget*)>> drivers) {
    size_t next = 0;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->property("kavoDriven").toBool() || next >= drivers.size()) return;
        modal->setProperty("kavoDriven", true);
        drivers[next++](modal);
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (dialog && dialog->isVisible() && ::testing::Test::HasFailure()) dialog->reject();
    });
    poll.start();
    run();
    poll.stop();
    EXPECT_EQ(next, drivers.size()) << "fewer modal dialogs appeared than expected";
}

class CatalogFixture : public BusinessFixture {
protected:
    // The notes of the log rows written since the work started, in order.
    QStringList LogNotes() {
        QStringList notes;
        for (const auto& row : app.LogRows()) notes << row.second;
        return notes;
    }
    QStringList Column(const QString& sql) {
        QStringList texts;
        platform::db::Recordset rows(Data(), sql);
        for (; !rows.IsEOF(); rows.MoveNext()) texts << rows.GetText(0);
        return texts;
    }
};
