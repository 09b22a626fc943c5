//Config Created By Quorvex
//Config Created On: 14/12/2024 at 13:18:05
//Test pack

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
        class TST_Pack
        { 
                units[] = {TST_Car};
                weapons[] = {};
                requiredaddons[] = {};
                requiredVersion = 1.75;
        };
};


class CfgSounds
{
    class Alarm1
    {
        sound[] = {"sound\alarm.wss",db+0,1.000000};
        name = "Alarm";
        titles[]={};
    };
};

class CfgMusic
{
    class Track1
    {
        sound[] = {"music\theme.ogg",1.000000,1.000000};
        name = "Theme";
    };
};
