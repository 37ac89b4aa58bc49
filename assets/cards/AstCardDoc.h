#pragma once
// CAstCardDoc: the document of the fixed-asset cards (template 111, "固定资产卡片"). It shows the
// cards below one asset group account: the list on the left (CAstCardListView) picks the card,
// the form on the right (CAstCardFrmView) edits, saves and prints it. The document holds the card
// shown and its copy as last loaded or saved, decides whether it may be edited (right "30" of
// module 1) and builds the printed card.
//
// Its frame, CAstCardChildFrm, splits the client area into the list (120) and the form (662).
// The template keeps two parameters: the group account (default "171") and the card shown last.

#include "assets/cards/model/AssetCardRecord.h"
#include "forms/cards/QvCardDoc.h"
#include "forms/frame/FormChildFrm.h"
#include "ledger/accounts/ZwSubt.h"

class CAstCardListView;
class CAstCardFrmView;

class CAstCardDoc : public CQvCardDoc {
    Q_OBJECT

public:
    static constexpr int kTemplateNo = 111;

    CAstCardDoc();

    void OnCloseDocument() override;
    void InitParameters() override;
    bool IsReadOnly() override { return !HasEditRight(); }
    bool QueryConditions(int openMode) override;
    void LoadRows() override;
    bool SaveRows(int saveAs) override;
    bool GetSavePrompt(QString& question) override;
    void OnCardHook(QWidget* window, int x, int y) override;
    QString GetCardTitle(int) override { return QStringLiteral("固定资产卡片"); }
    int GetCardTitleSize(int) override { return 10; }

    // Which value items of the card carry the current card's values: every one (the printout),
    // or only those no control lies on (the screen: the card's name, its cost, the names of its
    // two depreciation accounts and the accumulated depreciation).
    enum class CardValues { kAll, kWithoutControl };
    // The 44 items of the card into the array.
    void BuildCardItems(std::vector<CardItemRecord>& items, CardValues values);
    // The list (kind 0) or the form (kind 1) of this document.
    platform::app::View* FindView(int kind) const;
    CAstCardListView* ListView() const;
    CAstCardFrmView* FormView() const;
    static bool HasEditRight();

    CZwSubt m_group{1};       // the asset group account
    AssetCardRecord m_card;   // the card shown
    AssetCardRecord m_saved;  // the card as last loaded or saved
    CTextArray m_codes;       // the list's card codes
    CTextArray m_names;       // and their accounts' names
};

class CAstCardChildFrm : public CFormChildFrm {
    Q_OBJECT

public:
    bool OnCreateClient(platform::app::Document* document,
                        platform::app::DocTemplate* docTemplate) override;
};

// The method's name on the printed card ("年数和法" for 2), empty for another code.
QString PrintedMethodName(int code);
// Installs template 111's document, list and frame.
void InstallAssetCards();
