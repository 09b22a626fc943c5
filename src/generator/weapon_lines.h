#pragma once

#include <array>
#include <string_view>

namespace quorvex::generator {

// How a weapon attribute line ends after its value.
enum class Closing : char {
    Quoted = 'Q', // value in double quotes
    Bare = 'B',   // value as it stands
    Sound = 'S',  // file name of a sound array with volume and speed 1
    List = 'L',   // the one element of a list
};

// One weapon attribute line: eight blanks, the opening, the value of `field`, the closing.
struct WeaponLine {
    std::string_view field;
    std::string_view opening;
    Closing closing;
};

// The weapon attribute lines in writing order, which is neither the record's order nor the
// page's list order. Four openings are spelt unlike their fields.
// clang-format off
inline constexpr std::array<WeaponLine, 42> kWeaponLines{{
    {"Ammo", "Ammo=\"", Closing::Quoted},
    {"AutoFire", "Autofire=", Closing::Bare},
    {"AutoReload", "AutoReload=", Closing::Bare},
    {"Burst", "Burst=", Closing::Bare},
    {"CanLock", "CanLock=", Closing::Bare},
    {"Count", "Count=", Closing::Bare},
    {"Dispersion", "Dispersion=", Closing::Bare},
    {"DisplayName", "Displayname=\"", Closing::Quoted},
    {"DisplayNameMagazine", "Displaynamemagazine=\"", Closing::Quoted},
    {"DistanceZoomMax", "DistanceZoomMax=", Closing::Bare},
    {"DistanceZoomMin", "DistanceZoomMin=", Closing::Bare},
    {"DrySound", "DrySound[]={\"", Closing::Sound},
    {"Flash", "Flash=\"", Closing::Quoted},
    {"Flashsize", "FlashSize=", Closing::Bare},
    {"InitSpeed", "InitSpeed=", Closing::Bare},
    {"MagazineReloadTime", "MagazineReloadTime=", Closing::Bare},
    {"Magazines", "Magazines[]={\"", Closing::List},
    {"Model", "Model=\"", Closing::Quoted},
    {"ModelOptics", "ModelOptics=\"", Closing::Quoted},
    {"ModelSpecial", "ModelSpecial=\"", Closing::Quoted},
    {"Modes", "Modes[]={\"", Closing::List},
    {"NameSound", "NameSound=\"", Closing::Quoted},
    {"Optics", "Optics=", Closing::Bare},
    {"OpticsZoomMin", "OpticsZoomMin=", Closing::Bare},
    {"OpticsZoomMax", "OpticsZoomMax=", Closing::Bare},
    {"Recoil", "Recoil=\"", Closing::Quoted},
    {"ReloadAction", "ReloadAction=\"", Closing::Quoted},
    {"ReloadSound", "ReloadSound[]={\"", Closing::Sound},
    {"ReloadMagazineSound", "ReloadMagazineSound[]={\"", Closing::Sound},
    {"ReloadTime", "ReloadTime=", Closing::Bare},
    {"ScopeWeapon", "ScopeWeapon=", Closing::Bare},
    {"ScopeMagazine", "ScopeMagazine=", Closing::Bare},
    {"Sound", "Sound[]={\"", Closing::Sound},
    {"SoundContinuous", "SoundContinuous=", Closing::Bare},
    {"Access", "Access=", Closing::Bare},
    {"ValueWeapon", "ValueWeapon=", Closing::Bare},
    {"ValueMagazine", "ValueMagazine=", Closing::Bare},
    {"Picture", "Picture=", Closing::Bare},
    {"uiPicture", "uiPicture=", Closing::Bare},
    {"Cursor", "Cursor=", Closing::Bare},
    {"CursorAim", "CursorAim=", Closing::Bare},
    {"ModelMagazine", "ModelMagazine=", Closing::Bare},
}};
// clang-format on

} // namespace quorvex::generator
