// Content registrations of the game's saves and binder, and the records their files hold.
#include "engine/core/Reflection.h"
#include "engine/nrbf/TypeRegistry.h"
#include "game/economy/items/StorePageSettings.h"
#include "game/economy/stats/Stat.h"
#include "game/saving/InventorySave.h"
#include "game/saving/ItemsSave.h"
#include "game/saving/RoomsSave.h"
#include "game/saving/SerializationBinder.h"
#include "game/saving/StatsSave.h"
#include "saving/AdaptableRecord.h"
#include "saving/SaveCore.h"

namespace G = Game::Scripts::Runtime::Saving;
namespace S = Game::Scripts::Runtime::Characters::Stats;
namespace Sv = quorvel::Runtime::Saving;

// _items and _itemsDictionary are left out because Register rebuilds them from the store settings.
QUORVEL_TYPE_NAMED(G::ItemsSave, "ItemsSave") {
    type.Base<Sv::AdaptableSave>()
        .Field<&G::ItemsSave::_storeSettings>("_storeSettings")
        .Field<&G::ItemsSave::_openAllItemsByDefault>("_openAllItemsByDefault")
        .Method<&G::ItemsSave::OpenAllItems>("OpenAllItems");
}
// Registered as a type of its own because three fields of InventorySave are entries of this kind.
QUORVEL_TYPE_NAMED(G::InventorySave::ItemEntry, "InventorySave.ItemEntry") {
    type.Field<&G::InventorySave::ItemEntry::key>("key").Field<&G::InventorySave::ItemEntry::item>("item");
}
QUORVEL_TYPE_NAMED(G::InventorySave, "InventorySave") {
    type.Base<Sv::AdaptableSave>()
        .Field<&G::InventorySave::_itemsSave>("_itemsSave")
        .Field<&G::InventorySave::_currentWeapon>("_currentWeapon")
        .Field<&G::InventorySave::_currentSkin>("_currentSkin")
        .Field<&G::InventorySave::_currentOpeningItem>("_currentOpeningItem");
}
// RoomsSave declares no fields of its own, so naming the base is enough.
QUORVEL_TYPE_NAMED(G::RoomsSave, "RoomsSave") {
    type.Base<Sv::AdaptableSave>();
}
QUORVEL_TYPE_NAMED(S::StatsSave, "StatsSave") {
    type.Base<Sv::AdaptableSave>().Field<&S::StatsSave::_stats>("_stats");
}
// The next three registrations nest: the binder object holds a CustomBinder, which holds a list of
// these conversions.
QUORVEL_TYPE_NAMED(G::AssemblyConversion, "AssemblyConversion") {
    type.Field<&G::AssemblyConversion::oldAssemblies>("oldAssemblies")
        .Field<&G::AssemblyConversion::newAssembly>("newAssembly");
}
QUORVEL_TYPE_NAMED(G::CustomBinder, "CustomBinder") {
    type.Field<&G::CustomBinder::_conversions>("_conversions");
}
QUORVEL_TYPE_NAMED(G::SerializationBinder, "SerializationBinder") {
    type.Base<Sv::SerializationBinderObject>().Field<&G::SerializationBinder::_binder>("_binder");
}

namespace {

using Sv::AdaptableRecord;
using Sv::AdaptedValueAttribute;

// The records are written under the game's library; a member an older file lacks takes the value
// declared here.
void RegisterGameRecords(engine::nrbf::TypeRegistry& r) {
    // The library name comes from the registry, so all three records are registered under the same
    // one.
    const std::string game = r.GameLibrary();
    // The plus sign is how .NET writes a nested type. CustomBinder replaces only the library and
    // passes the type name through, so changing this text would leave records in existing files
    // without a match.
    AdaptableRecord<G::ItemsSave::ItemSave>({game, "Game.Scripts.Runtime.Saving.ItemsSave+ItemSave"})
        .Field<&G::ItemsSave::ItemSave::opened>("opened", AdaptedValueAttribute(false))
        .Register(r);
    // The fallback of 0 equals the struct's own initial value, so a record without the member and
    // a content without a record both mean no progress.
    AdaptableRecord<G::RoomsSave::OpenableContentSave>(
        {game, "Game.Scripts.Runtime.Saving.RoomsSave+OpenableContentSave"})
        .Field<&G::RoomsSave::OpenableContentSave::progress>("progress", AdaptedValueAttribute(0))
        .Register(r);
    // The fallback of 1 must stay equal to the initial value in StatSave, which StatsSave uses for
    // a stat that has no record at all.
    AdaptableRecord<S::StatsSave::StatSave>(
        {game, "Game.Scripts.Runtime.Characters.Stats.StatsSave+StatSave"})
        .Field<&S::StatsSave::StatSave::level>("level", AdaptedValueAttribute(1))
        .Register(r);
}

// The comma expression calls AddRecords while static objects are initialised and then yields true.
// The constant exists only for that call, hence maybe_unused.
[[maybe_unused]] const bool REGISTERED = (Sv::SaveCore::AddRecords(RegisterGameRecords), true);

} // namespace
