//Config Created By Quorvex
//Config Created On: 14/12/2024 at 13:18:05
//first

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

