#pragma once
// Saying what the voucher generator (CVoucherGenerator) refused: each of its refusals in a
// message with the stop icon, in the order it made them.

class CVoucherGenerator;

// Says every refusal of the generator's last operation; without the last one (the operation's
// own failure, after the data file's missing tables) when `last` is false.
void SayGeneratorRefusals(const CVoucherGenerator& generator, bool last = true);
