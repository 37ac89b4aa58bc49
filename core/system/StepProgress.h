#pragma once
// The progress of a run over many items, told to whoever shows it: (0, total) once the number of
// items is known, then (n, total) as item n is taken. A rule that reports it shows nothing
// itself; an empty function is a run nobody watches.
//
//   ComputeInterestRows(..., popup.Steps());   // the window shows a progress popup
//   ComputeInterestRows(..., {});              // a test, a batch

#include <functional>

using StepProgress = std::function<void(int done, int total)>;
