#pragma once
// The fixed-asset cards (固定资产卡片, template 111) opened as the ledger opens a form, the group
// account chosen in the account browser that asks for it, by a click on its row and 打开.
//
//   CAstCardDoc* cards = OpenCardsOfGroup(Ledger(), QStringLiteral("161"));

#include <QString>

class CAstCardDoc;
class CZwDataType;

// Null when the cards did not open.
CAstCardDoc* OpenCardsOfGroup(CZwDataType& ledger, const QString& group);
