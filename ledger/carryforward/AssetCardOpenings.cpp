/*
 * Keeps the one installed writer in a function-local static, empty until InstallAssetCardOpenings
 * moves one in; a later install replaces it.
 */
#include "ledger/carryforward/AssetCardOpenings.h"

namespace {

AssetCardOpenings& Installed() {
    static AssetCardOpenings write;
    return write;
}

}  // namespace

void InstallAssetCardOpenings(AssetCardOpenings write) {
    Installed() = std::move(write);
}

const AssetCardOpenings& GetAssetCardOpenings() {
    return Installed();
}
