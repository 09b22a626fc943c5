//Config Created By Quorvex
//Config Created On: 14/12/2024 at 13:18:05
//Test pack

class CfgPatches
{
        class TST_Pack
        { 
                units[] = {};
                weapons[] = {};
                requiredaddons[] = {};
                requiredVersion = 1.75;
        };
};


class CfgModels
{
    class Default
    {
        sections[] = {};
        sectionsInherit="";
    };
    class tank1: Default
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
        class Static: Land {};
        class Building: Static {};
        class NonStrategic: Building {};
        class House: NonStrategic {};
        class LandVehicle: Land{};
        class Tank: LandVehicle{};
        class APC: Tank{};
        class M113:APC{};


    class MyAPC: M113
    {
        Armor="200";
        DisplayName="My APC";

        Class EventHandlers
        {
        Init = "hint 'up'";
        };
    };

    class MyHut: House
    {
    };
};

