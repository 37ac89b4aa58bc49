#pragma once
// The documents a module installs into another module's templates. A module registers its
// templates (number, right, caption) while folders built after it make the documents they show:
// the general ledger's account books come from books/, the single-entry ledger shows the same
// books under its own template numbers. Each folder installs its factories at start-up under the
// template number, and the registering module makes its documents through this table:
//
//   InstallDocument(102, [] { return new CZwSanLDoc; }, [] { return new CZwSanLView; });
//   Document* made = MakeInstalledDocument(102);   // nullptr while nothing is installed
//
// Template numbers are unique across the modules, so one table serves them all.

#include "platform/app/DocTemplate.h"

// Installs (or replaces) the document, view and, for a frame other than the form frame, the frame
// of a template; empty factories leave the template without a document.
void InstallDocument(int templateNo, platform::app::DocTemplate::DocumentFactory makeDocument,
                     platform::app::DocTemplate::ViewFactory makeView,
                     platform::app::DocTemplate::FrameFactory makeFrame = {});
// TRUE once a document factory is installed for the template.
bool IsDocumentInstalled(int templateNo);

// What the installed factories make; nullptr when nothing (or no frame, no view) is installed.
platform::app::Document* MakeInstalledDocument(int templateNo);
platform::app::View* MakeInstalledView(int templateNo);
platform::app::ChildFrame* MakeInstalledFrame(int templateNo);
