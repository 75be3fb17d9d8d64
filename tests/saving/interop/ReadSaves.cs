// Reads save files with .NET's binary formatter and prints what they hold, one line a value, so a
// test can compare it with what the game saved.
using System;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using quorvel.Runtime.Saving;

static class ReadSaves {
    static string Show(object value) {
        if (value == null) return "null";
        if (value is float) return "float " + ((float)value).ToString("R", System.Globalization.CultureInfo.InvariantCulture);
        if (value is int) return "int " + value;
        if (value is bool) return "bool " + ((bool)value ? "true" : "false");
        if (value is string) return "string " + value;
        if (value is AdaptableSave.Entry[]) {
            var entries = (AdaptableSave.Entry[])value;
            var text = "entries " + entries.Length;
            foreach (var e in entries) text += "\n  " + e.key + " = " + Show(e.value).Replace("\n", "\n  ");
            return text;
        }
        if (value is object[]) {
            var items = (object[])value;
            var text = "objects " + items.Length;
            foreach (var o in items) text += "\n  " + Show(o).Replace("\n", "\n  ");
            return text;
        }
        return value.GetType().FullName;
    }

    static int Main(string[] args) {
        foreach (string path in args) {
            try {
                using (var file = File.OpenRead(path)) {
                    Console.WriteLine(Path.GetFileName(path) + ": " + Show(new BinaryFormatter().Deserialize(file)));
                }
            } catch (Exception e) {
                Console.WriteLine(Path.GetFileName(path) + ": " + e.GetType().Name + ": " + e.Message);
                return 1;
            }
        }
        return 0;
    }
}
