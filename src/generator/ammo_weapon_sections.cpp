// CfgAmmo and CfgWeapons. Their output arrives with the ammunition and weapon pages; until
// then a ticked section writes nothing.

#include "sections.h"

namespace quorvex::generator {

void writeCfgAmmo(const store::WorkingPaths&, store::LineSink&) {}

void writeCfgWeapons(const store::WorkingPaths&, store::LineSink&) {}

} // namespace quorvex::generator
