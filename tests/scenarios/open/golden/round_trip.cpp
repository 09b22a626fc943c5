//Config Created By Quorvex
//Config Created On: 14/12/2024 at 13:18:05
//Round trip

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
        class RT_Pack
        { 
                units[] = {RT_Car};
                weapons[] = {RT_Gun};
                requiredaddons[] = {"BIS_Resistance"};
                requiredVersion = 1.91;
        };
};


class CfgModels
{
    class Default
    {
        sections[] = {};
        sectionsInherit="";
    };
    class rtModel: Default
    {
        sectionsInherit="Vehicle";
        sections[] = {"zasleh"};
    };
};

class CfgVehicles
{
        class All {};
        class AllVehicles: All {};
        class Land: AllVehicles {};
        class LandVehicle: Land{};
        class Tank: LandVehicle{};
        class APC: Tank{};
        class M113:APC{};


    class RT_Car: M113
    {
        Armor="250";

        Class EventHandlers
        {
        Init = "hint 'in'";
        Engine = _this exec "e.sqs";
        };
    };
};


class CfgSounds
{
    class rtBeep
    {
        sound[] = {"sound\beep.wss",db-5,1.000000};
        name = "Beep";
        titles[]={0, "beep"};
    };
};

class CfgMusic
{
    class rtTheme
    {
        sound[] = {"music\theme.ogg",1.000000,1.000000};
        name = "Theme";
    };
};

class CfgAmmo
{
    class Default{};


    class BulletSingle: Default {};
    class BulletBurst: BulletSingle {};
    class KozliceShell: BulletBurst {};
    class Grenade: Default{};
    class BulletSilencedSingle: BulletSingle {};
    class BulletSilencedSingleW: BulletSilencedSingle {};
    class BulletSilencedBurst: BulletBurst {};
    class BulletSilencedBurstW: BulletSilencedBurst {};
    class AT3: Default {};
    class CarlGustav: AT3 {};
    class Bullet7_6: BulletSingle {};
    class Bullet7_6W: Bullet7_6 {};
    class Shell: Default {};
    class Shell73: Shell {};
    class Shell105: Shell73 {};
    class Shell120: Shell105 {};

    class RT_Shell: Shell105
    {
        Airlock="1";
    };
};


class CfgWeapons
{
    class Default{};
    class Gwn: Default{};
    class Riffle: Gwn{};
    class M16: Riffle {};

    class RT_Gun:M16
    {
        Autofire=true;
        Burst=1234;
    };
};

