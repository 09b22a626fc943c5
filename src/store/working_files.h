#pragma once

#include "block_writer.h"
#include "record_file.h"
#include "record_layouts.h"
#include "record_list.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace quorvex::store {

// The seven working files, in the order in which they are created.
enum class WorkingFile { Sounds, Music, Weapons, Temporary, Ammo, Models, Vehicles };

struct WorkingFileSpec {
    WorkingFile file;
    std::string_view name;
    const RecordLayout& (*layout)(); // null for the generated text
};

inline constexpr std::array<WorkingFileSpec, 7> kWorkingFiles{{
    {WorkingFile::Sounds, "CfgInfoTemp.DAT", &TSoundRec},
    {WorkingFile::Music, "CfgMusicTemp.DAT", &TSoundRec},
    {WorkingFile::Weapons, "CfgWeaponTemp.DAT", &TWeaponRec},
    {WorkingFile::Temporary, "Temporary.cpp", nullptr},
    {WorkingFile::Ammo, "CfgAmmoTemp.DAT", &TAmmoRec},
    {WorkingFile::Models, "CfgModelsTemp.DAT", &TModelRec},
    {WorkingFile::Vehicles, "CfgVehiclesTemp.DAT", &TVehicleRec},
}};

// The order in which a confirmed close deletes them.
inline constexpr std::array<WorkingFile, 7> kDeletionOrder{
    WorkingFile::Temporary, WorkingFile::Sounds, WorkingFile::Music,    WorkingFile::Weapons,
    WorkingFile::Ammo,      WorkingFile::Models, WorkingFile::Vehicles,
};

static_assert(
    [] {
        for (std::size_t i = 0; i < kWorkingFiles.size(); ++i)
            if (kWorkingFiles[i].file != static_cast<WorkingFile>(i))
                return false;
        return true;
    }(),
    "the table is indexed by WorkingFile");

// The lock file that keeps a second copy of the program out of the folder (DirectoryLock).
inline constexpr char kLockFileName[] = ".quorvex.lock";

const WorkingFileSpec& spec(WorkingFile file);
// The working file of that name, if any (the names as the table spells them).
const WorkingFileSpec* findWorkingFile(std::string_view name);

// The working directory and the seven paths, fixed once when the main window is made.
class WorkingPaths {
public:
    // `workDir` is the directory as the system reports it; "/" is added.
    explicit WorkingPaths(const std::string& workDir);

    const std::string& workDir() const { return workDir_; }
    const std::string& path(WorkingFile file) const;
    RecordFile recordFile(WorkingFile file) const;

    // Creates one of them empty, or cuts it to length 0.
    void create(WorkingFile file) const;
    // Creates all seven empty, in table order; the first failure throws.
    void createAll() const;
    // Deletes all seven in deletion order; a file that cannot be deleted stays.
    void deleteAll() const noexcept;
    // Writes all seven anew and puts them in place together (ReplacementBatch): the
    // generated text empty, each record file with the records `records` gives for it
    // (none for null). Any failure leaves every one as it was. A file that is empty and
    // is to stay empty is left as it is: there is nothing to put in its place.
    void replaceAll(const std::function<const RecordList*(WorkingFile)>& records) const;

    // Refuses `path` as the file that `operation` writes, with StoreError, when it is one
    // of the six record files or the lock file of this folder, found as the file system
    // finds them (links followed, names compared as it compares them).
    void refuseAsTarget(const char* operation, const std::string& path) const;

private:
    std::string workDir_;
    std::array<std::string, 7> paths_;
};

} // namespace quorvex::store
