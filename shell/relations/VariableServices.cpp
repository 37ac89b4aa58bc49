/*
 * Holds the one installed CVariableServices in a function-local static; it is owned here and lent
 * as a plain pointer.
 */
#include "shell/relations/VariableServices.h"

namespace {

std::unique_ptr<CVariableServices>& Installed() {
    static std::unique_ptr<CVariableServices> services;
    return services;
}

}  // namespace

void SetVariableServices(std::unique_ptr<CVariableServices> services) {
    Installed() = std::move(services);
}

CVariableServices* GetVariableServices() {
    return Installed().get();
}
