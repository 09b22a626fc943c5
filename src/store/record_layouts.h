#pragma once

// The five record types of the working files, each described once as an ordered field
// table. Offsets and sizes follow from the tables; the sizes are fixed by the files that
// earlier runs and other tools have written, so they are checked while compiling.

#include "field_layout.h"

#include <array>
#include <string_view>

namespace quorvex::store {

namespace detail {
template <std::size_t P, std::size_t A>
consteval std::array<FieldSpec, P + A>
withAttributes(const std::array<FieldSpec, P>& prefix,
               const std::array<std::string_view, A>& names) {
    std::array<FieldSpec, P + A> out{};
    for (std::size_t i = 0; i < P; ++i)
        out[i] = prefix[i];
    for (std::size_t i = 0; i < A; ++i)
        out[P + i] = FieldSpec{names[i], kShortStr255};
    return out;
}
} // namespace detail

// clang-format off
// ---- TSoundRec: sounds ("CfgInfoTemp.DAT") and music ("CfgMusicTemp.DAT") ----
inline constexpr std::array<FieldSpec, 5> kSoundFields{{
    {"EntryName", kShortStr255},
    {"InGameName", kShortStr255},
    {"SoundLevel", kShortStr255},
    {"FileName", kShortStr255},
    {"Titles", kShortStr255},
}};

// ---- TModelRec ----
inline constexpr std::array<FieldSpec, 3> kModelFields{{
    {"EntryName", kShortStr255},
    {"SectionsInherit", kShortStr255},
    {"SectionName", kShortStr255},
}};

// ---- TAmmoRec: name, type text, type code, then the 29 attributes in list order ----
inline constexpr std::array<std::string_view, 29> kAmmoAttributes{
    "airLock",        "audibleFire",    "cartridge",        "explosive",      "hit",
    "hitArmor",       "hitBuilding",    "hitGround",        "hitMan",         "indirectHit",
    "indirectHitRange", "maneuvrability", "manualControl",  "maxControlRange", "maxRange",
    "maxRangeProbab", "maxSpeed",       "midRange",         "midRangeProbab", "minRange",
    "minRangeProbab", "model",          "simulation",       "thrustTime",     "thrust",
    "tracerColor",    "tracerColorR",   "visibleFire",      "visibleFireTime",
};
inline constexpr auto kAmmoFields = detail::withAttributes(
    std::array<FieldSpec, 3>{{{"EntryName", kShortStr255},
                              {"EntryTypeText", kShortStr255},
                              {"EntryType", kShortStr255}}},
    kAmmoAttributes);

// ---- TWeaponRec: record order differs from the attribute list's order ----
inline constexpr std::array<FieldSpec, 46> kWeaponFields{{
    {"EntryName", kShortStr255},
    {"EntryTypeText", kShortStr255},
    {"EntryType", 3},
    {"ScopeWeapon", kShortStr255},
    {"ScopeMagazine", kShortStr255},
    {"Ammo", kShortStr255},
    {"Reserved", 256, FieldKind::Raw},
    {"DisplayName", kShortStr255},
    {"DisplayNameMagazine", kShortStr255},
    {"NameSound", kShortStr255},
    {"Count", 50},
    {"Burst", 4},
    {"MagazineReloadTime", 4},
    {"ReloadTime", 4},
    {"Sound", kShortStr255},
    {"SoundContinuous", kShortStr255},
    {"DrySound", kShortStr255},
    {"ReloadSound", kShortStr255},
    {"ReloadMagazineSound", kShortStr255},
    {"InitSpeed", kShortStr255},
    {"Flash", kShortStr255},
    {"Flashsize", kShortStr255},
    {"Dispersion", kShortStr255},
    {"CanLock", kShortStr255},
    {"Recoil", kShortStr255},
    {"Model", kShortStr255},
    {"ModelSpecial", kShortStr255},
    {"ModelOptics", kShortStr255},
    {"Optics", kShortStr255},
    {"OpticsZoomMin", kShortStr255},
    {"OpticsZoomMax", kShortStr255},
    {"DistanceZoomMin", kShortStr255},
    {"DistanceZoomMax", kShortStr255},
    {"AutoFire", kShortStr255},
    {"AutoReload", kShortStr255},
    {"ReloadAction", kShortStr255},
    {"Magazines", kShortStr255},
    {"Modes", kShortStr255},
    {"Access", kShortStr255},
    {"ValueWeapon", kShortStr255},
    {"ValueMagazine", kShortStr255},
    {"Picture", kShortStr255},
    {"uiPicture", kShortStr255},
    {"Cursor", kShortStr255},
    {"CursorAim", kShortStr255},
    {"ModelMagazine", kShortStr255},
}};

// An item of an attribute list and the record field it stands for.
struct AttributeItem {
    std::string_view item;
    std::string_view field;
};

// The weapon page's attribute list, in list order. "AutoFire " carries a trailing blank
// in the list but names the field AutoFire.
inline constexpr std::array<AttributeItem, 42> kWeaponAttributeList{{
    {"Access", "Access"},
    {"Ammo", "Ammo"},
    {"AutoFire ", "AutoFire"},
    {"AutoReload", "AutoReload"},
    {"Burst", "Burst"},
    {"CanLock", "CanLock"},
    {"Count", "Count"},
    {"Cursor", "Cursor"},
    {"CursorAim", "CursorAim"},
    {"Dispersion", "Dispersion"},
    {"DisplayName", "DisplayName"},
    {"DisplayNameMagazine", "DisplayNameMagazine"},
    {"DistanceZoomMax", "DistanceZoomMax"},
    {"DistanceZoomMin", "DistanceZoomMin"},
    {"DrySound", "DrySound"},
    {"Flash", "Flash"},
    {"Flashsize", "Flashsize"},
    {"InitSpeed", "InitSpeed"},
    {"MagazineReloadTime", "MagazineReloadTime"},
    {"Magazines", "Magazines"},
    {"Model", "Model"},
    {"ModelMagazine", "ModelMagazine"},
    {"ModelOptics", "ModelOptics"},
    {"ModelSpecial", "ModelSpecial"},
    {"Modes", "Modes"},
    {"NameSound", "NameSound"},
    {"Optics", "Optics"},
    {"OpticsZoomMin", "OpticsZoomMin"},
    {"OpticsZoomMax", "OpticsZoomMax"},
    {"Picture", "Picture"},
    {"Recoil", "Recoil"},
    {"ReloadAction", "ReloadAction"},
    {"ReloadSound", "ReloadSound"},
    {"ReloadMagazineSound", "ReloadMagazineSound"},
    {"ReloadTime", "ReloadTime"},
    {"ScopeWeapon", "ScopeWeapon"},
    {"ScopeMagazine", "ScopeMagazine"},
    {"Sound", "Sound"},
    {"SoundContinuous", "SoundContinuous"},
    {"uiPicture", "uiPicture"},
    {"ValueMagazine", "ValueMagazine"},
    {"ValueWeapon", "ValueWeapon"},
}};

// ---- TVehicleRec: name, five event handlers, type code, then 116 attributes ----
inline constexpr std::array<std::string_view, 116> kVehicleAttributes{
    "Accuracy", "Armor", "ArmorLights", "ArmorStructural", "Audible", "BrakeDistance",
    "Camouflage", "CargoAction", "CargoIsCoDriver", "CastCargoShadow", "CastCommanderShadow",
    "CastDriverShadow", "CastGunnerShadow", "CommanderAction", "CommanderCanSee",
    "CommanderInAction", "CommanderOpticsColor", "CommanderOpticsModel", "Cost", "Crew",
    "DestrType", "DisplayName", "DriverAction", "DriverCanSee", "DriverInAction",
    "DriverIsCommander", "DriverOpticsColor", "DriverOpticsModel", "EjectDeadCargo",
    "EjectDeadCommander", "EjectDeadDriver", "EjectDeadGunner", "ExtCameraPosition",
    "FormationTime", "FormationX", "FormationZ", "FuelCapacity", "GetInAction", "GetInRadius",
    "GetOutAction", "GunnerAction", "GunnerCanSee", "GunnerInAction", "GunnerOpticsColor",
    "GunnerOpticsModel", "HasCommander", "HasDriver", "HasGunner", "HideProxyInCombat",
    "HideUnitInfo", "HideWeaponsCargo", "HideWeaponsCommander", "HideWeaponsDriver",
    "HideWeaponsGunner", "Icon", "InsideSoundCoef", "IrScanGround", "IrScanRangeMax",
    "IrScanRangeMin", "IrScanToEyeFactor", "IrTarget", "LaserScanner", "LaserTarget", "Magazines",
    "MapSize", "MaxSpeed", "MinFireTime", "Model", "NameSound", "NightVision", "OutGunnerMayFire",
    "Picture", "Precision", "PredictTurnPlan", "PredictTurnSimul", "PreferRoads", "Scope",
    "SecondaryExplosion", "Sensitivity", "SensitivityEar", "Side", "Simulation", "SoundCrash",
    "SoundDammage", "SoundEngine", "SoundEnviron", "SoundGetIn", "SoundGetOut", "SoundLandCrash",
    "SoundServo", "SoundWaterCrash", "SpotableNightLightsOff", "SpotableNightLightsOn",
    "SteerAheadPlan", "SteerAheadSimu", "Threat", "TransportAmmo", "TransportFuel",
    "TransportMaxMagazines", "TransportMaxWeapons", "TransportMagazines", "TransportRepair",
    "TransportSoldier", "TransportVehiclesCount", "TransportVehiclesMass", "TransportWeapons",
    "Type", "TypicalCargo", "UnitInfoType", "UnloadInCombat", "VehicleClass",
    "ViewGunnerInExternal", "VisibleNightLightsOff", "VisibleNightLightsOn", "Weapons",
    "WeaponSlots",
};
inline constexpr auto kVehicleFields = detail::withAttributes(
    std::array<FieldSpec, 7>{{{"EntryName", kShortStr255},
                              {"Init", kShortStr255},
                              {"Killed", kShortStr255},
                              {"Hit", kShortStr255},
                              {"Fired", kShortStr255},
                              {"Engine", kShortStr255},
                              {"EntryType", kShortStr255}}},
    kVehicleAttributes);

// clang-format on

static_assert(recordSize(kSoundFields) == 1280);
static_assert(recordSize(kModelFields) == 768);
static_assert(recordSize(kAmmoFields) == 8192);
static_assert(recordSize(kWeaponFields) == 10566);
static_assert(recordSize(kVehicleFields) == 31488);

// TSoundRec's fields by name, for the pages and writers that use them.
namespace sound_field {
inline constexpr std::size_t kEntryName = fieldIndex(kSoundFields, "EntryName");
inline constexpr std::size_t kInGameName = fieldIndex(kSoundFields, "InGameName");
inline constexpr std::size_t kSoundLevel = fieldIndex(kSoundFields, "SoundLevel");
inline constexpr std::size_t kFileName = fieldIndex(kSoundFields, "FileName");
inline constexpr std::size_t kTitles = fieldIndex(kSoundFields, "Titles");
} // namespace sound_field

// TModelRec's fields by name.
namespace model_field {
inline constexpr std::size_t kEntryName = fieldIndex(kModelFields, "EntryName");
inline constexpr std::size_t kSectionsInherit = fieldIndex(kModelFields, "SectionsInherit");
inline constexpr std::size_t kSectionName = fieldIndex(kModelFields, "SectionName");
} // namespace model_field

// TVehicleRec's fields by name; attribute k (from 0) of kVehicleAttributes is field
// kFirstAttribute + k.
namespace vehicle_field {
inline constexpr std::size_t kEntryName = fieldIndex(kVehicleFields, "EntryName");
// The event handlers, in the order of the record and of the generated block.
inline constexpr std::array<std::size_t, 5> kEventHandlers{
    fieldIndex(kVehicleFields, "Init"), fieldIndex(kVehicleFields, "Killed"),
    fieldIndex(kVehicleFields, "Hit"), fieldIndex(kVehicleFields, "Fired"),
    fieldIndex(kVehicleFields, "Engine")};
inline constexpr std::size_t kEntryType = fieldIndex(kVehicleFields, "EntryType");
inline constexpr std::size_t kFirstAttribute = kEntryType + 1;
static_assert(kVehicleFields.size() == kFirstAttribute + kVehicleAttributes.size());
} // namespace vehicle_field

// TAmmoRec's fields by name; attribute k (from 0) of kAmmoAttributes is field
// kFirstAttribute + k.
namespace ammo_field {
inline constexpr std::size_t kEntryName = fieldIndex(kAmmoFields, "EntryName");
inline constexpr std::size_t kEntryTypeText = fieldIndex(kAmmoFields, "EntryTypeText");
inline constexpr std::size_t kEntryType = fieldIndex(kAmmoFields, "EntryType");
inline constexpr std::size_t kFirstAttribute = kEntryType + 1;
static_assert(kAmmoFields.size() == kFirstAttribute + kAmmoAttributes.size());
} // namespace ammo_field

// TWeaponRec's fields by name; kAttributes[i] is the field of item i of
// kWeaponAttributeList.
namespace weapon_field {
inline constexpr std::size_t kEntryName = fieldIndex(kWeaponFields, "EntryName");
inline constexpr std::size_t kEntryTypeText = fieldIndex(kWeaponFields, "EntryTypeText");
inline constexpr std::size_t kEntryType = fieldIndex(kWeaponFields, "EntryType");
consteval std::array<std::size_t, kWeaponAttributeList.size()> attributeFields() {
    std::array<std::size_t, kWeaponAttributeList.size()> fields{};
    for (std::size_t i = 0; i < fields.size(); ++i)
        fields[i] = fieldIndex(kWeaponFields, kWeaponAttributeList[i].field);
    return fields;
}
inline constexpr auto kAttributes = attributeFields();
} // namespace weapon_field

// The layouts that the record files and the generator work with.
const RecordLayout& TSoundRec();
const RecordLayout& TModelRec();
const RecordLayout& TAmmoRec();
const RecordLayout& TWeaponRec();
const RecordLayout& TVehicleRec();

} // namespace quorvex::store
