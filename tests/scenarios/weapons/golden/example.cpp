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


class CfgWeapons
{
    class Default{};
    class Gwn: Default{};
    class Riffle: Gwn{};
    class M16: Riffle {};

    class MyRifle:M16
    {
        Ammo="MyBullet";
        Autofire=true;
        Displayname="My Rifle";
        Sound[]={"rifle.wss",1,1};
    };
};

