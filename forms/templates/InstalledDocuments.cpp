/*
 * Keeps one table from template number to document factories, filled by installing and read
 * whenever a template makes a document, view or frame. Lookups share one helper, so a number
 * without a document factory counts as not installed throughout.
 */
#include "forms/templates/InstalledDocuments.h"

#include <map>

using platform::app::DocTemplate;

namespace {

struct InstalledDocument {
    DocTemplate::DocumentFactory makeDocument;
    DocTemplate::ViewFactory makeView;
    DocTemplate::FrameFactory makeFrame;
};

std::map<int, InstalledDocument>& Installed() {
    static std::map<int, InstalledDocument> installed;
    return installed;
}

// An entry whose document factory is empty is treated as missing, so its view and frame factories
// are not used either. The pointer leads into the table itself.
const InstalledDocument* FindInstalled(int templateNo) {
    const auto found = Installed().find(templateNo);
    return found == Installed().end() || !found->second.makeDocument ? nullptr : &found->second;
}

}  // namespace

void InstallDocument(int templateNo, DocTemplate::DocumentFactory makeDocument,
                     DocTemplate::ViewFactory makeView, DocTemplate::FrameFactory makeFrame) {
    // All three factories are replaced together: installing again without a frame factory drops
    // the earlier one.
    Installed()[templateNo] = {std::move(makeDocument), std::move(makeView), std::move(makeFrame)};
}

bool IsDocumentInstalled(int templateNo) {
    return FindInstalled(templateNo) != nullptr;
}

platform::app::Document* MakeInstalledDocument(int templateNo) {
    const InstalledDocument* installed = FindInstalled(templateNo);
    return installed ? installed->makeDocument() : nullptr;
}

platform::app::View* MakeInstalledView(int templateNo) {
    const InstalledDocument* installed = FindInstalled(templateNo);
    return installed && installed->makeView ? installed->makeView() : nullptr;
}

platform::app::ChildFrame* MakeInstalledFrame(int templateNo) {
    const InstalledDocument* installed = FindInstalled(templateNo);
    return installed && installed->makeFrame ? installed->makeFrame() : nullptr;
}
