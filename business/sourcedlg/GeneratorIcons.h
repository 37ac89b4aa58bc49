#pragma once
// The pictures of the generator dialogs' list rows, drawn in code: 645 a voucher kind (a voucher
// with a gear), 666 a relation category (two linked sheets), 665 a relation row (a link).

namespace generator_icons {

constexpr unsigned kVoucherKind = 645;
constexpr unsigned kRelation = 665;
constexpr unsigned kCategory = 666;

// Gives the three ids their pictures; called when the module installs.
void Register();

}  // namespace generator_icons
