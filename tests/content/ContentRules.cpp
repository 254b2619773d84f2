/*
 * Builds the one Rules table that the content checks read for the shipped game: asset references
 * from the data files, numbered name families, id links between data files, value ranges, cursor
 * hot spots, folder lists, the size budget and the upgrade readers. Almost every field is a
 * literal list. Only the goal band is computed: it asks the shop generator for each story shop's
 * goal percent and the least money its autopilot earned on each level, so the check measures the
 * goals against the numbers the generator aims them at. ShippedRules builds the table on its first
 * call, and every later call returns a reference to that same object.
 */
#include "ContentRules.h"

#include "tools/shopgen/StoryGoals.h"

namespace content {

namespace {

// The band of the goals and the table they are set from, as the shop generator keeps them.
GoalBand AutopilotGoalBand() {
    // Five story shops of ten levels each give both tables five rows of ten entries, one row per
    // shop in order, so a shop's level sits at row shop - 1 and entry level - 1: shop 2, level 3
    // lands at aimPercent[1][2]. CheckStoryGoals compares the row count with the number of story
    // files and reads a day's entry at index day - 1.
    constexpr int kShops = 5, kLevels = 10;
    // Aggregate initialization takes spreadPercent from the generator's constant and starts both
    // tables empty; the members after leastEarned get no initializer and are value-initialized, so
    // the ints are zero and the vectors empty.
    GoalBand band{shopgen::kGoalSpreadPercent, {}, {}};
    for (int shop = 1; shop <= kShops; ++shop) {
        // emplace_back returns a reference to the new, empty row, so the inner loop fills it in
        // place; the references stay valid through the inner loop because neither outer vector
        // grows again until the next shop.
        std::vector<int>& aim = band.aimPercent.emplace_back();
        std::vector<int>& least = band.leastEarned.emplace_back();
        for (int level = 1; level <= kLevels; ++level) {
            // The generator is asked with 1-based shop and level numbers, the same numbers 1 to 5
            // that numberedNames gives the shop file patterns.
            aim.push_back(shopgen::GoalPercent(shop, level));
            // Only the lowest figure of the autopilot's earnings for the level is kept, since
            // goals are measured against the least the autopilot earned.
            least.push_back(shopgen::AutopilotEarned(shop, level).lowest);
        }
    }
    return band;
}

}  // namespace

// Returns a reference to a function-local static, built the first time any caller asks; after that
// AutopilotGoalBand is never called again. C++ runs this construction once even if threads race to
// it, and the object lives until the program ends, so callers may keep the reference.
const Rules& ShippedRules() {
    // The designated initializers must name the fields in the order Rules declares them, or the
    // table does not compile. Rows whose file holds "%d" name a family of files, and the
    // numberedNames rows give both shop patterns the numbers 1 to 5. In idReferences the last
    // value is the one that names nothing: "" for most links, "0" for a customer type's item_id
    // and "-1" for a button's tint_id. The 6 in shops is mostQueuePlaces.
    static const Rules rules{
        // Data files arrive with their readers; each adds its rows here.
        .dataReferences =
            {
                {"data/customers.xml", "art", "anim", Kind::Picture},
                {"data/customers.xml", "sound", "checkout", Kind::Sound},
                {"data/customers.xml", "sound", "spawn", Kind::Sound},
                {"data/customers.xml", "sound", "drop", Kind::Sound},
                {"data/customers.xml", "sound", "ready", Kind::Sound},
                {"data/docks.xml", "upgrade", "asset", Kind::File},
                {"data/player.xml", "speed", "hands_empty", Kind::Picture},
                {"data/player.xml", "speed", "hands_hanger", Kind::Picture},
                {"data/clocks.xml", "art", "face", Kind::Picture},
                {"data/clocks.xml", "art", "hand", Kind::Picture},
                {"data/scoreboard.xml", "art", "backboard", Kind::Picture},
                {"data/shop_%d.xml", "background", "image", Kind::Picture},
                {"data/shop_%d.xml", "background", "floor", Kind::Picture},
                {"data/shop_%d.xml", "bag", "asset", Kind::Picture},
                {"data/shop_%d.xml", "small", "asset", Kind::Picture},
                {"data/shop_%d.xml", "medium", "asset", Kind::Picture},
                {"data/shop_%d.xml", "large", "asset", Kind::Picture},
                {"data/shop_%d.xml", "sound", "pick_up", Kind::Sound},
                {"data/shop_%d.xml", "sounds", "background", Kind::Sound},
                {"data/shop_%d_endless.xml", "background", "image", Kind::Picture},
                {"data/shop_%d_endless.xml", "background", "floor", Kind::Picture},
                {"data/shop_%d_endless.xml", "bag", "asset", Kind::Picture},
                {"data/shop_%d_endless.xml", "small", "asset", Kind::Picture},
                {"data/shop_%d_endless.xml", "medium", "asset", Kind::Picture},
                {"data/shop_%d_endless.xml", "large", "asset", Kind::Picture},
                {"data/shop_%d_endless.xml", "sound", "pick_up", Kind::Sound},
                {"data/shop_%d_endless.xml", "sounds", "background", Kind::Sound},
                {"data/buttons.xml", "art", "bg", Kind::Picture},
                {"data/buttons.xml", "art", "idle", Kind::Picture},
                {"data/buttons.xml", "art", "over", Kind::Picture},
                {"data/buttons.xml", "art", "down", Kind::Picture},
                {"data/buttons.xml", "art", "overlay", Kind::Picture},
                // Stations.
                {"data/machines.xml", "art", "asset", Kind::File},
                {"data/machines.xml", "upgrade", "asset", Kind::File},
                {"data/machines.xml", "sound", "working", Kind::Sound},
                {"data/machines.xml", "sound", "working_complete", Kind::Sound},
                {"data/accessories.xml", "art", "asset", Kind::Picture},
                {"data/accessories.xml", "art", "output", Kind::Picture},
                {"data/treats.xml", "art", "counter", Kind::Picture},
                // The mannequin, the racks and the recycling bin (whose "art" is an animation).
                {"data/mannequins.xml", "art", "asset", Kind::Picture},
                {"data/racks.xml", "art", "asset", Kind::Picture},
                {"data/recycle.xml", "sound", "name", Kind::Sound},
                {"data/upgrades.xml", "upgrade", "string_title", Kind::Label},
                {"data/tutorial.xml", "dialog", "string", Kind::Label},
                {"data/upgrades.xml", "upgrade", "string_body", Kind::Label},
            },
        .builtNames =
            {
                {"data/docks.xml", "art", "asset",
                 {"/pad_idle", "/pad_over", "/pad_down", "/overlay_idle", "/overlay_over", "/overlay_down"},
                 Kind::Picture},
            },
        .numberedNames =
            {
                {"audio/sfx/sfx_typing_%02d.ogg", 1, 4},
                {"data/shop_%d.xml", 1, 5},
                {"data/shop_%d_endless.xml", 1, 5},
                {"upgrades/treats_mk3_shop%d", 1, 5},
                {"treats/treat_shop%d", 1, 5},
                // Label families.
                {"shop%d", 1, 5},
                {"gamemode%d", 1, 4},
                {"endless_popup_shop%d", 1, 5},
                {"success_%d", 1, 5},
                {"failure_%d", 1, 5},
                {"failure_close_%d", 1, 5},
                {"shop%d_complete_title", 1, 5},
                {"shop%d_complete_body", 1, 5},
            },
        // Names that code or scripts put together from parts (a city's name, a button's look): each
        // must resolve, and none of them is an orphan.
        .computedNames = {"backgrounds/newyork", "backgrounds/hollywood", "backgrounds/london", "backgrounds/paris",
                          "backgrounds/milan", "map/level_complete", "map/level_complete_hover", "map/level_expert",
                          "map/level_expert_hover", "map/level_incomplete", "map/level_incomplete_hover"},
        .computedLabels = {"success_%d", "failure_%d", "failure_close_%d", "endless_success", "endless_failure", "shop%d_complete_title",
                           "shop%d_complete_body", "upgrade_body"},
        .assetFolders = {"audio/", "backgrounds/", "comics/", "cursors/", "customers/", "data/", "fonts/", "intros/",
                         "particles/", "screens/", "scripts/", "treats/", "ui/", "upgrades/", "xsell/"},
        .optionalNames = {"xsell/xsell.lua", "xsell/xsell.xml", "audio/sfx/patternizer_finished.ogg"},
        .requiredSettings = {"vsync", "encryptionkey"},
        .cursors =
            {
                {"arrow", 3, 4, true},
                {"hand_click_down", 2, 3, true},
                {"hand_click_up", 4, 2, true},
                {"hand_closed", 11, 10, false},
                {"hand_open", 17, 23, false},
            },
        .documents = {"GENERATED.txt", "LICENSES.md", "README.md", "fonts/license-dejavu.txt"},
        // Text never becomes Lua source (safety decision): scripts do not compile strings.
        .forbiddenScriptCalls = {"dostring", "loadstring"},
        // Folders whose pictures the code names as folder + data name (patterns, decorations, accessories, treats).
        .walkedFolders = {"audio/sfx/", "audio/music/", "items/styled/", "items/accessories/", "items/treats/"},
        // The icons `make install` puts in the desktop's icon theme (packaging/CMakeLists.txt).
        .desktopFolders = {"icons/"},
        .budgetBytes = 20'000'000,
        // Numbers whose other values the game guards against but the data never gives.
        .dataRanges =
            {
                {"data/customers.xml", "miscellaneous", "leave_penalty", -1'000'000, 0},
                {"data/customers.xml", "accessory", "request_percent", 0, 100},
                {"data/items.xml", "item", "mannequin_type", 0, 2},
            },
        .idReferences =
            {
                {"data/shop_%d.xml", "type", "id", "data/customers.xml", "customer", ""},
                {"data/shop_%d.xml", "type", "item_id", "data/items.xml", "item", "0"},
                {"data/shop_%d.xml", "machine", "id", "data/machines.xml", "machine", ""},
                {"data/shop_%d.xml", "button", "id", "data/buttons.xml", "button", ""},
                {"data/shop_%d.xml", "button", "tint_id", "data/tints.xml", "tint", "-1"},
                {"data/shop_%d.xml", "dock", "id", "data/docks.xml", "dock", ""},
                {"data/shop_%d.xml", "clock", "id", "data/clocks.xml", "clock", ""},
                {"data/shop_%d.xml", "scoreboard", "id", "data/scoreboard.xml", "scoreboard", ""},
                {"data/shop_%d.xml", "rack", "id", "data/racks.xml", "rack", ""},
                {"data/shop_%d.xml", "mannequin", "id", "data/mannequins.xml", "mannequin", ""},
                {"data/shop_%d.xml", "accessory_stand", "id", "data/accessories.xml", "accessory_stand", ""},
                {"data/shop_%d.xml", "player", "speed_id", "data/player.xml", "speed", ""},
                {"data/shop_%d_endless.xml", "type", "id", "data/customers.xml", "customer", ""},
                {"data/shop_%d_endless.xml", "type", "item_id", "data/items.xml", "item", "0"},
                {"data/shop_%d_endless.xml", "machine", "id", "data/machines.xml", "machine", ""},
                {"data/shop_%d_endless.xml", "button", "id", "data/buttons.xml", "button", ""},
                {"data/shop_%d_endless.xml", "button", "tint_id", "data/tints.xml", "tint", "-1"},
                {"data/shop_%d_endless.xml", "dock", "id", "data/docks.xml", "dock", ""},
                {"data/shop_%d_endless.xml", "clock", "id", "data/clocks.xml", "clock", ""},
                {"data/shop_%d_endless.xml", "scoreboard", "id", "data/scoreboard.xml", "scoreboard", ""},
                {"data/shop_%d_endless.xml", "rack", "id", "data/racks.xml", "rack", ""},
                {"data/shop_%d_endless.xml", "mannequin", "id", "data/mannequins.xml", "mannequin", ""},
                {"data/shop_%d_endless.xml", "accessory_stand", "id", "data/accessories.xml", "accessory_stand", ""},
                {"data/shop_%d_endless.xml", "player", "speed_id", "data/player.xml", "speed", ""},
            },
        .shops = {"data/shop_%d.xml", "data/shop_%d_endless.xml", 6},
        .goalBand = AutopilotGoalBand(),
        // The floor and decor previews: the grade at the end picks the picture.
        .nameEndings =
            {
                {"data/shop_%d.xml", "floor_upgrade", "asset", "", {"mk2", "mk3"}},
                {"data/shop_%d.xml", "plants_upgrade", "asset", "", {"mk2", "mk3"}},
                {"data/shop_%d_endless.xml", "floor_upgrade", "asset", "", {"mk2", "mk3"}},
                {"data/shop_%d_endless.xml", "plants_upgrade", "asset", "", {"mk2", "mk3"}},
                {"data/upgrades.xml", "upgrade", "texture", "floor_mk", {"mk2", "mk3"}},
                {"data/upgrades.xml", "upgrade", "texture", "decor_mk", {"mk2", "mk3"}},
            },
        .greyFolders = {"items/garments/"},
        .outlineInk = {0x3B, 0x2A, 0x40},
        .upgradeReaders =
            {
                {"data/player.xml", "upgrade", "key"},
                {"data/machines.xml", "upgrade", "key"},
                {"data/docks.xml", "upgrade", "key"},
                {"data/racks.xml", "upgrade", "key"},
                {"data/accessories.xml", "accessory", "upgrade_key"},
                {"data/treats.xml", "treat", "upgrade_key"},
                {"data/shop_%d.xml", "floor_upgrade", "key"},
                {"data/shop_%d.xml", "plants_upgrade", "key"},
                {"data/shop_%d_endless.xml", "floor_upgrade", "key"},
                {"data/shop_%d_endless.xml", "plants_upgrade", "key"},
            },
    };
    // Every call hands back this same object, and it is const, so no check can change the rules
    // that another check sees.
    return rules;
}

}  // namespace content
