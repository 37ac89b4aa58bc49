#pragma once
// What the book views add to their grid's context menu, and the switches those items run.
//
//   ContextMenuItems items(menu);
//   items.AddOption(books::ID_NEXT_LEVEL, QStringLiteral("下级同级账户"));
//   items.AddSeparator();
//   items.AddBeforeSelectAll(ID_REFRESH, QStringLiteral("刷新"));
//
//   const DocumentSwitches<CBookDoc> switches([this] { return Doc(); }, [this] { Reload(); });
//   OnContextCommand(books::ID_ALL_LEVELS,
//                    switches.Apply([](CBookDoc& d) { d.m_allLevels = 1; }),
//                    switches.Checked([](const CBookDoc& d) { return d.m_allLevels == 1; }));
//   switches.OnFlagCommand(*this, books::ID_SKIP_ZERO, &CBookDoc::m_skipZero);

#include <QString>
#include <functional>
#include <utility>

#include "forms/view/CThirdView.h"

class QMenu;

// Items go before the menu's Cut item (at the end when there is none), in the order added.
class ContextMenuItems {
public:
    explicit ContextMenuItems(QMenu& menu) : m_menu(menu) {}

    void Add(int id, const QString& text);
    // A checkable item: its command switches a listing option on or off.
    void AddOption(int id, const QString& text);
    void AddSeparator();
    // An item before Select All (at the end when there is none).
    void AddBeforeSelectAll(int id, const QString& text);

private:
    QMenu& m_menu;
};

// The handlers and checks of a view's option switches over its document of type Doc: Apply's
// handler changes the document and then refreshes the view, Checked's check tests the document.
// Without a document the handler does nothing and the check says no.
template <typename Doc>
class DocumentSwitches {
public:
    DocumentSwitches(std::function<Doc*()> document, std::function<void()> refresh)
        : m_document(std::move(document)), m_refresh(std::move(refresh)) {}

    template <typename Change>
    std::function<void()> Apply(Change change) const {
        return [document = m_document, refresh = m_refresh, change] {
            if (Doc* doc = document()) {
                change(*doc);
                refresh();
            }
        };
    }

    template <typename Test>
    std::function<bool()> Checked(Test test) const {
        return [document = m_document, test] {
            const Doc* doc = document();
            return doc && test(*doc);
        };
    }

    // Lists in the view the command that turns the document's flag on and off, its item
    // checked while the flag is set.
    template <typename Flag>
    void OnFlagCommand(CThirdView& view, int id, Flag Doc::*flag) const {
        view.OnContextCommand(id, Apply([flag](Doc& doc) { doc.*flag = !(doc.*flag); }),
                              Checked([flag](const Doc& doc) { return doc.*flag != 0; }));
    }

private:
    std::function<Doc*()> m_document;
    std::function<void()> m_refresh;
};
