/*
 * Shows the texts the generator has collected, one stop message after another; with no refusals
 * the count is 0 or -1 and nothing appears.
 */
#include "business/generator/dialogs/GeneratorRefusals.h"

#include "business/generator/VoucherGenerator.h"
#include "ui/dialogs/Messages.h"

void SayGeneratorRefusals(const CVoucherGenerator& generator, bool last) {
    const QStringList& refusals = generator.Refusals();
    const qsizetype count = last ? refusals.size() : refusals.size() - 1;
    for (qsizetype i = 0; i < count; ++i) ui::Stop(refusals[i]);
}
