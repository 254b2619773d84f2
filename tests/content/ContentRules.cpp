#include "ContentRules.h"

namespace content {

const Rules& ShippedRules() {
    static const Rules rules{
        // Data files arrive with their readers; each adds its rows here.
        .dataReferences =
            {
                {"data/upgrades.xml", "upgrade", "string_title", Kind::Label},
                {"data/upgrades.xml", "upgrade", "string_body", Kind::Label},
            },
        .numberedNames =
            {
                {"audio/sfx/sfx_typing_%02d.ogg", 1, 4},
                {"data/shop_%d.xml", 1, 1},
                {"data/shop_%d_endless.xml", 1, 1},
                {"upgrades/treats_mk3_shop%d", 1, 5},
            },
        .assetFolders = {"audio/", "backgrounds/", "comics/", "cursors/", "customers/", "data/", "fonts/", "intros/", "particles/",
                         "screens/", "scripts/", "ui/", "upgrades/", "xsell/"},
        // The particle descriptions come with the game's content; until they do, emitters run
        // without pictures.
        .optionalNames = {"xsell/xsell.lua", "xsell/xsell.xml", "particles/solid_star_anim.xml",
                          "particles/dollar_anim.xml", "particles/heart_anim.xml", "particles/dust_anim.xml",
                          "particles/heart_particle.xml", "particles/dollar_particle.xml",
                          "particles/spark_particle.xml", "particles/cloud.xml", "particles/poof.xml",
                          // Items, buttons and the speed trail's stars come with the stations'
                          // content; until they do, items and buttons are not defined and the trail
                          // draws nothing.
                          "data/items.xml", "data/buttons.xml", "particles/star_mk2", "particles/star_mk3",
                          // The screens after a day come with their own work; until then a day's end
                          // opens an empty screen over the paused day.
                          "scripts/comicstate.lua",
                          // The map, the hiscores and the machines' sounds come with their own work;
                          // until then the upgrade and results screens lead to empty screens.
                          "scripts/mapstate.lua", "scripts/hiscores.lua", "audio/sfx/patternizer_finished.ogg"},
        .requiredSettings = {"vsync", "encryptionkey"},
        .cursors =
            {
                {"arrow", 3, 4, true},
                {"hand_click_down", 2, 3, true},
                {"hand_click_up", 4, 2, true},
                {"hand_closed", 11, 10, false},
                {"hand_open", 17, 23, false},
            },
        .documents = {"GENERATED.txt", "LICENSES.md", "README.md"},
        // Text never becomes Lua source (safety decision): scripts do not compile strings.
        .forbiddenScriptCalls = {"dostring", "loadstring"},
        .budgetBytes = 20'000'000,
    };
    return rules;
}

}  // namespace content
