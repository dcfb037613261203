/*
 * Holds the installed lookup in an atomic pointer without owning it; release and acquire let other
 * threads see it fully set up.
 */
#include "services/data/catalogue_lookup.h"

#include <atomic>

namespace ovl {

namespace {
std::atomic<OVLCatalogueLookup*> installed{nullptr};
}

OVLCatalogueLookup* catalogueLookup() { return installed.load(std::memory_order_acquire); }

void setCatalogueLookup(OVLCatalogueLookup* lookup) { installed.store(lookup, std::memory_order_release); }

}  // namespace ovl
