#pragma once
// The print commands every list offers (the list control base and the list-view base call them
// with their print identity: print id and default title, and the path of their settings
// database):
//   57607 print        PrintList: the list as a ruled table (CListPrintJob) with the print dialog
//   57605 page setup   ShowListPageSetup: dialog 947 on the list's stored settings
//   57606 printer      ShowPrinterSetup: the application's printer setup
// A settings database that cannot be opened is reported with the engine's message.

#include <QString>

class ListPrintSource;
class QWidget;

void PrintList(const ListPrintSource& list, int printId, const QString& title,
               const QString& settingsDatabasePath);
void ShowListPageSetup(int printId, const QString& title, const QString& settingsDatabasePath,
                       QWidget* parent);
void ShowPrinterSetup(QWidget* parent);
