#pragma once
// CQvCardDoc: the document of a card form (a page of positioned boxes rather than a table). It
// keeps the generic form document's opening and saved parameters but no grid rows or column
// layout: the module fills the card layout's items. Both card views hand their context-menu
// requests to OnCardHook, where the module shows its own menu.

#include "forms/cards/CardLayout.h"
#include "forms/document/QvDoc.h"

class QWidget;

class CQvCardDoc : public CQvDoc {
    Q_OBJECT

public:
    CQvCardDoc();

    // --- Hooks of the card document ---
    virtual void OnCardHook(QWidget* /*window*/, int /*x*/, int /*y*/) {}
    virtual QString GetCardTitle(int /*card*/) { return m_entry.sName; }
    virtual int GetCardTitleSize(int /*card*/) { return 30; }

    // --- A card has no table ---
    bool CanShowProperties() override { return false; }
    void LoadFormDefinition() override {}
    void OnNewContent() override {}
    void LoadRows() override {}
    void EvaluateFormulas() override {}
    void FormatNumbers() override {}
    void AppendBlankRow() override {}

    CCardLayout m_layout;
};
