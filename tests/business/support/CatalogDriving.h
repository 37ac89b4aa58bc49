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
#include "tests/support/DialogDriving.h"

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
