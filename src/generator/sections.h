#pragma once

#include "generation_run.h"

#include "store/text_file.h"
#include "store/working_files.h"

namespace quorvex::generator {

// One writer per section. Each begins with its own empty line and reads its records from
// the first to the last; the vehicle and weapon writers read them twice.
void writeCfgModels(const RecordSource& records, store::LineSink& out);
void writeCfgVehicles(const RecordSource& records, store::LineSink& out);
void writeCfgSounds(const RecordSource& records, store::LineSink& out);
void writeCfgMusic(const RecordSource& records, store::LineSink& out);
void writeCfgAmmo(const RecordSource& records, store::LineSink& out);
void writeCfgWeapons(const RecordSource& records, store::LineSink& out);

// The same, reading the section's working file.
void writeCfgModels(const store::WorkingPaths& paths, store::LineSink& out);
void writeCfgVehicles(const store::WorkingPaths& paths, store::LineSink& out);
void writeCfgSounds(const store::WorkingPaths& paths, store::LineSink& out);
void writeCfgMusic(const store::WorkingPaths& paths, store::LineSink& out);
void writeCfgAmmo(const store::WorkingPaths& paths, store::LineSink& out);
void writeCfgWeapons(const store::WorkingPaths& paths, store::LineSink& out);

} // namespace quorvex::generator
