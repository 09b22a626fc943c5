// Hand-made pack, for the open test
#define ARMOR_HEAVY 900

class CfgPatches
{
    class HandPack
    {
        units[] = {"HandTank"};
        weapons[] = {"HandGun"};
        requiredAddons[] = {};
        requiredVersion = 1.96;
        author = "someone";
    };
};

class CfgVehicles
{
    class Land; class M1Abrams;
    class Tank: Land {};
    class HandTank: M1Abrams
    {
        armor = 800;
        armorStructural = ARMOR_HEAVY;
        displayName = "Hand Tank";
        weapons[] = {"HandGun"};
        class Turret {};
        class EventHandlers
        {
            init = "hint ""in""";
            getIn = "hint ""on""";
        };
    };
};

class CfgWeapons
{
    class Default {}; class M21;
    class HandGun: M21
    {
        displayName = "Hand Gun";
        magazines[] = {"HandMag", "OtherMag"};
        reloadTime = 0.125;
        sound[] = {"gun.wss", 1, 1};
    };
};

class CfgSounds
{
    class HandBeep
    {
        sound[] = {"beep.wss", db-5, 1};
        name = "Beep";
        titles[] = {};
    };
};

class CfgFoo {};
