//Config Created By Quorvex
//Config Created On: 14/12/2024 at 13:18:05
// Hand-made pack, for the open test

#define TEast 0
#define TWest 1
#define TGuerrila 2
#define TCivilian 3
#define TSideUnknown 4
#define TEnemy 5
#define TFriendly 6
#define TLogic 7
#define true 1
#define false 0
#define private 0
#define protected 1
#define public 2

#define true 1
#define false 0

// type scope
#define private 0
#define protected 1
#define public 2

#define WeaponNoSlot 0// dummy weapons
#define WeaponSlotPrimary 1// primary weapons
#define WeaponSlotSecondary 16// secondary weapons
#define WeaponSlotItem 256// items
#define WeaponSlotBinocular 4096// binocular
#define WeaponHardMounted 65536

#define CanSeeRadar 1
#define CanSeeEye 2
#define CanSeeOptics 4
#define CanSeeEar 8
#define CanSeeCompass 16
#define CanSeeRadarC CanSeeRadar+CanSeeCompass
#define CanSeeAll 31

class CfgPatches
{
        class HandPack
        { 
                units[] = {"HandTank"};
                weapons[] = {"HandGun"};
                requiredaddons[] = {};
                requiredVersion = 1.96;
        };
};


class CfgVehicles
{
        class All {};
        class AllVehicles: All {};
        class Land: AllVehicles {};
        class LandVehicle: Land {};
        class Tank: LandVehicle {};
        class M1Abrams: Tank {};


    class HandTank: M1Abrams
    {
        Armor="800";
        DisplayName="Hand Tank";

        Class EventHandlers
        {
        Init = "hint ""in""";
        };
    };
};


class CfgSounds
{
    class HandBeep
    {
        sound[] = {"beep.wss",db-5,1.000000};
        name = "Beep";
        titles[]={};
    };
};

class CfgWeapons
{
    class Default{};
    class Gwn: Default{};
    class Riffle: Gwn{};
    class M21: Riffle {};

    class HandGun:M21
    {
        Displayname="Hand Gun";
        Sound[]={"gun.wss",1,1};
    };
};

