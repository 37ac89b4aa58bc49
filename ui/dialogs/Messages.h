#pragma once
// The toolkit's ways of speaking to the user, all through platform::app::Message (so tests script
// the answers). Use these rather than spelling out buttons and icons:
//
//   if (!file.open(...)) return ui::Stop(QStringLiteral("打开文档失败。"));
//   if (!ui::Ask(QStringLiteral("删除吗？"))) return;
//
// A dialog that refuses a value at one of its controls uses CQvDlg::RefuseAt.

#include <QString>

namespace ui {

// A refusal or failure the user acknowledges: OK with the stop icon.
void Stop(const QString& text, const QString& caption = {});
// A warning: OK with the exclamation icon.
void Warn(const QString& text, const QString& caption = {});
// A plain note: OK without an icon.
void Tell(const QString& text, const QString& caption = {});
// A report of success: OK with the information icon.
void Inform(const QString& text, const QString& caption = {});
// A question: Yes and No with the question icon; true for Yes.
bool Ask(const QString& text, const QString& caption = {});
// The same question where Enter answers No (for a step that cannot be undone).
bool AskDefaultNo(const QString& text, const QString& caption = {});

}  // namespace ui
