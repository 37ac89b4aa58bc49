#pragma once
// CQvDocTemplate: the document template of one form template number (nFlag) of a module, with
// the form entries the user can pick and the query parameters of its last document. Opening an
// entry runs the form contract of CQvDoc in its fixed order: the document is made and given the
// entry, reads its saved parameters, asks its query, loads its layout, gets its frame and title,
// loads its rows (one blank row when there are none), evaluates its column formulas and formats
// its numbers, is shown, and the opening is logged.
//
//   auto books = std::make_unique<CQvDocTemplate>(314, [] { return new CBookDoc; },
//       [] { return new CFormChildFrm; }, [] { return new CBookView; }, 102, 1);
//   books->m_nModule = 1;
//   books->AddFormEntry(0, "总账", "", 0, "0114", 130, nullptr);
//   AddDocTemplate(books.get());
//
// The template's menus (DocTemplate::SetMenus) are the module's popups; the form frame wraps them
// in the form menu when the first document shows.

#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <functional>
#include <memory>
#include <vector>

#include "core/text/TextArray.h"
#include "forms/templates/FormEntryInfo.h"
#include "platform/app/DocTemplate.h"

class CQvDoc;

class CQvDocTemplate : public platform::app::DocTemplate {
public:
    // One toolbar button of the template's frames (id 0: a separator); a key, when given,
    // reaches the command anywhere in the frame.
    struct ToolButton {
        int id = 0;
        QString tip;
        QIcon icon;
        QKeySequence key = {};
    };

    CQvDocTemplate(int resourceId, DocumentFactory makeDocument, FrameFactory makeFrame,
                   ViewFactory makeView, int flag, int listVariants);
    ~CQvDocTemplate() override;

    // Appends an entry, valid; an empty caption takes the name.
    void AddFormEntry(int form, const QString& name, const QString& caption, int kind,
                      const QString& rightCode, int iconId, const CTextArray* params);

    // Opens the entry: open mode 1 opened, 0 new; properties only shows the document's
    // properties without a window and gives null. The document, or null.
    CQvDoc* OpenForm(FormEntryInfo entry, int openMode, bool visible, bool propertiesOnly);
    // Drill-down: opened with the parameters, the query shown only when the document refuses them.
    CQvDoc* OpenFormWithParams(FormEntryInfo entry, CTextArray params, bool visible);
    // The second half of opening: frame, title, rows, formulas, initial update, menus, log.
    CQvDoc* ShowDocument(int openMode, CQvDoc* document, bool visible);

    // The toolbar of a module's form windows: the file and edit buttons every one begins with
    // (new, open, save, print preview, print, cut, copy, paste, undo, redo), then the module's.
    static std::vector<ToolButton> FormToolButtons(std::vector<ToolButton> moduleButtons);

    // The frames' toolbar, as the template's resource gives it.
    void SetToolButtons(std::vector<ToolButton> buttons) { m_toolButtons = std::move(buttons); }
    const std::vector<ToolButton>& GetToolButtons() const { return m_toolButtons; }

    // Menus built for the template's frames, kept as long as the template.
    void AdoptMenus(QList<QMenu*> menus);

    // Whether documents can be made now: a module may register a template whose document is built
    // by a later folder, which installs it at start-up; until then new and open stay disabled.
    bool IsAvailable() const { return !m_available || m_available(); }
    void SetAvailability(std::function<bool()> available) { m_available = std::move(available); }

    qint32 m_nModule = 0;
    qint32 m_nFlag = 0;
    qint32 m_bListVariants = 0;
    QList<FormEntryInfo> m_entries;
    CTextArray m_params;

private:
    std::function<bool()> m_available;
    std::vector<ToolButton> m_toolButtons;
    std::vector<std::unique_ptr<QMenu>> m_ownedMenus;
};
