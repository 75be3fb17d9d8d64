// Reads the game's four save files with .NET's binary formatter and prints them, one line an
// entry; or writes four such files, for the game to load.
using System;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using Game.Scripts.Runtime.Characters.Stats;
using Game.Scripts.Runtime.Saving;
using quorvel.Runtime.Saving;

static class GameSaves {
    static string Show(object value) {
        if (value == null) return "null";
        if (value is string) return "string " + value;
        if (value is ItemsSave.ItemSave) return "ItemSave opened " + (((ItemsSave.ItemSave)value).opened ? "true" : "false");
        if (value is StatsSave.StatSave) return "StatSave level " + ((StatsSave.StatSave)value).level;
        if (value is RoomsSave.OpenableContentSave) return "OpenableContentSave progress " + ((RoomsSave.OpenableContentSave)value).progress;
        return value.GetType().FullName;
    }

    static void Write(string path, AdaptableSave.Entry[] entries) {
        using (var file = File.Create(path)) new BinaryFormatter().Serialize(file, entries);
    }

    static AdaptableSave.Entry E(string key, object value) { return new AdaptableSave.Entry(key, value); }

    static int Main(string[] args) {
        if (args.Length == 6 && args[0] == "write") {
            // items, inventory, stats, rooms file paths, then the GUID of the weapon to own and hold.
            string weapon = args[5];
            Write(args[1], new[] { E(weapon, new ItemsSave.ItemSave { opened = true }) });
            Write(args[2], new[] { E("weapon", weapon) });
            Write(args[3], new[] { E("50000000-0000-4000-8000-000000000002", new StatsSave.StatSave { level = 6 }) });
            Write(args[4], new[] { E("wall", new RoomsSave.OpenableContentSave { progress = 9 }) });
            return 0;
        }
        for (int i = 1; i < args.Length; ++i) {
            try {
                using (var file = File.OpenRead(args[i])) {
                    var entries = (AdaptableSave.Entry[])new BinaryFormatter().Deserialize(file);
                    Console.WriteLine(Path.GetFileName(args[i]) + ": entries " + entries.Length);
                    foreach (var e in entries) Console.WriteLine("  " + e.key + " = " + Show(e.value));
                }
            } catch (Exception e) {
                Console.WriteLine(Path.GetFileName(args[i]) + ": " + e.GetType().Name + ": " + e.Message);
                return 1;
            }
        }
        return 0;
    }
}
