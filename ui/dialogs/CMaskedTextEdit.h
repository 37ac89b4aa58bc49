#pragma once
// CMaskedTextEdit: the multi-line form of CMaskedEdit, for notes and formulas. While the field
// holds more than one line keystrokes are not checked one by one, but every change still is: a
// change that breaks the filter sets the field back to its last valid text. A refusal shows its
// note at the field, a number field beeps besides, and F12 opens the calculator, as in
// CMaskedEdit.

#include <QPlainTextEdit>

#include "ui/dialogs/MaskedInputGuard.h"

class CMaskedTextEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit CMaskedTextEdit(QWidget* parent = nullptr);

    void SetFilter(const QString& filter, int firstLimit = -1, int secondLimit = -1);
    const QString& GetFilter() const { return m_guard.Filter(); }
    const QString& GetLastValidText() const { return m_guard.LastValidText(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void CheckChange();
    void OpenCalculator();
    bool AllowsInput(const QString& typed, int inputMethodOffset = 0,
                     int inputMethodLength = 0) const;

    ui::MaskedInputGuard m_guard;
    bool m_reverting = false;
    bool m_inserting = false;  // a paste or drop of the user's is going in
};
