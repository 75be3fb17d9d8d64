// Writes the interop fixture graphs with .NET's binary formatter ("write DIR": DIR/NAME.bin) and
// reads back the files our writer made ("check DIR": DIR/NAME.ours.bin), comparing each with the
// graph it should hold. The C++ tests build the same graphs; keep the two in step.
using System;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.CompilerServices;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using engine;
using Game.Scripts.Runtime.Characters.Stats;
using Game.Scripts.Runtime.Saving;
using quorvel.Runtime.Saving;
using Entry = quorvel.Runtime.Saving.AdaptableSave.Entry;

static class Fixtures {
    static readonly string[] Names = {
        "generic_entries", "item_records", "package", "nulls_and_empties", "vectors", "primitives", "shared_graph",
    };

    static object Build(string name) {
        switch (name) {
        case "generic_entries": {
            string player = "Spieler \u00dc \u2713 \u65e5\u672c";
            return new Entry[] {
                new Entry("coins", 150),
                new Entry("volume", 0.75f),
                new Entry("player", player),
                new Entry("music", true),
                new Entry("long", new string('x', 300) + "\u2026"),
                new Entry("nothing", null),
                new Entry("again", player),
                new Entry("offset", -1.5f),
                new Entry("huge", new string('y', 20000)),
            };
        }
        case "item_records":
            return new Entry[] {
                new Entry("0b1f8c52-3f4e-4a8e-9d6c-1a2b3c4d5e6f", new ItemsSave.ItemSave { opened = true }),
                new Entry("7d9e0a13-5b6c-4d7e-8f90-a1b2c3d4e5f6", new ItemsSave.ItemSave { opened = false }),
                new Entry("c4d5e6f7-0819-4a2b-bc3d-4e5f60718293", new StatsSave.StatSave { level = 7 }),
                new Entry("e1f2a3b4-c5d6-4e7f-8091-a2b3c4d5e6f7", new RoomsSave.OpenableContentSave { progress = 3 }),
                new Entry("skin_slot", "0b1f8c52-0000-4a8e-9d6c-1a2b3c4d5e6f"),
            };
        case "package": {
            var mono = new GenericSave.MonoSaveEntry { key = "door", value = new ItemsSave.ItemSave { opened = false } };
            var generic = new object[] { 1, 1, 0.5f, 3, "gold", true, new Vector3(1, 2, 3), mono };
            return new Entry[] {
                new Entry("settings", new Entry[] { new Entry("sfx", 0.25f), new Entry("haptics", false) }),
                new Entry("scene", generic),
                new Entry("empty", new Entry[0]),
            };
        }
        case "nulls_and_empties": {
            string a = "a";
            return new object[] {
                new object[0], new string[0], new Entry[0], new int[0], null,
                new string[] { a, null, null, a, "b" },
                new object[3], new object[255], new object[256],
                new Entry[] { new Entry(null, null) },
            };
        }
        case "vectors":
            return new TransformSave {
                position = new Vector3(1.5f, -2f, 3.25f),
                rotation = new Quaternion(0f, 0.7071068f, 0f, 0.7071068f),
                path = new Vector3[] { new Vector3(0, 0, 0), new Vector3(10, 0, -5) },
                label = "door",
            };
        case "primitives":
            return new object[] {
                true, (byte)200, (sbyte)-100, '\u00e9', (short)-12345, (ushort)54321, -2000000000, 4000000000u,
                -9000000000000000000L, 18000000000000000000UL, -0.0f, 3.141592653589793, 2.50m, -79228162514264337593543950335m,
                new DateTime(638000000000000000L, DateTimeKind.Utc), TimeSpan.FromTicks(-36000000000L),
                new int[] { 1, -2, 3 }, new byte[] { 0, 255 }, new double[] { 0.1, -1e300 },
                new char[] { 'a', '\uD83D', '\uDE00', '\u00e9' }, new bool[] { true, false },
                new float[] { 1.0f, float.PositiveInfinity }, new string[] { "one", "two" },
                new decimal[] { 1.0m }, new DateTime[] { new DateTime(1L, DateTimeKind.Local) },
            };
        case "shared_graph": {
            var first = new GenericSave.MonoSaveEntry { key = "first" };
            var second = new GenericSave.MonoSaveEntry { key = "second", value = first };
            first.value = second;
            var item = new ItemsSave.ItemSave { opened = true };
            return new object[] { first, new Entry("x", item), new Entry("y", item), second };
        }
        }
        throw new ArgumentException(name);
    }

    static BinaryFormatter Formatter() {
        var selector = new SurrogateSelector();
        var all = new StreamingContext(StreamingContextStates.All);
        selector.AddSurrogate(typeof(Vector3), all, new Vector3Surrogate());
        selector.AddSurrogate(typeof(Quaternion), all, new QuaternionSurrogate());
        return new BinaryFormatter { SurrogateSelector = selector };
    }

    static int Main(string[] args) {
        if (args.Length != 2) {
            Console.Error.WriteLine("usage: NrbfFixtures write|check DIR");
            return 2;
        }
        string dir = args[1];
        if (args[0] == "write") {
            foreach (string name in Names) {
                using (var file = File.Create(Path.Combine(dir, name + ".bin"))) Formatter().Serialize(file, Build(name));
            }
            return 0;
        }
        int failures = 0;
        foreach (string name in Names) {
            string path = Path.Combine(dir, name + ".ours.bin");
            if (!File.Exists(path)) continue;
            string problem;
            try {
                object read;
                using (var file = File.OpenRead(path)) read = Formatter().Deserialize(file);
                problem = Compare(Build(name), read, "root", new Dictionary<object, object>(new Identity()));
            } catch (Exception e) {
                problem = e.GetType().Name + ": " + e.Message;
            }
            if (problem == null) {
                Console.WriteLine("ok " + name);
            } else {
                Console.WriteLine("FAIL " + name + ": " + problem);
                failures++;
            }
        }
        return failures == 0 ? 0 : 1;
    }

    sealed class Identity : IEqualityComparer<object> {
        public new bool Equals(object a, object b) { return ReferenceEquals(a, b); }
        public int GetHashCode(object o) { return RuntimeHelpers.GetHashCode(o); }
    }

    // The first difference between what a graph should hold and what was read, or null.
    static string Compare(object want, object got, string path, Dictionary<object, object> seen) {
        if (want == null || got == null) return want == got ? null : path + ": null on one side only";
        Type type = want.GetType();
        if (type != got.GetType()) return path + ": " + type + " vs " + got.GetType();
        if (want is float) {
            return BitConverter.DoubleToInt64Bits((float)want) == BitConverter.DoubleToInt64Bits((float)got) ? null : path + ": " + want + " vs " + got;
        }
        if (want is double) {
            return BitConverter.DoubleToInt64Bits((double)want) == BitConverter.DoubleToInt64Bits((double)got) ? null : path + ": " + want + " vs " + got;
        }
        if (want is DateTime) {
            return ((DateTime)want).ToBinary() == ((DateTime)got).ToBinary() ? null : path + ": " + want + " vs " + got;
        }
        if (want is decimal) {
            return want.ToString() == got.ToString() ? null : path + ": " + want + " vs " + got;
        }
        if (type.IsPrimitive || want is string || want is TimeSpan) {
            return want.Equals(got) ? null : path + ": " + want + " vs " + got;
        }
        if (!type.IsValueType) {
            object earlier;
            if (seen.TryGetValue(want, out earlier)) return ReferenceEquals(earlier, got) ? null : path + ": shared differently";
            seen[want] = got;
        }
        if (want is Array) {
            var a = (Array)want;
            var b = (Array)got;
            if (a.Length != b.Length) return path + ": length " + a.Length + " vs " + b.Length;
            int i = 0;
            var eb = b.GetEnumerator();
            foreach (object element in a) {
                eb.MoveNext();
                string d = Compare(element, eb.Current, path + "[" + i++ + "]", seen);
                if (d != null) return d;
            }
            return null;
        }
        for (Type t = type; t != null && t != typeof(object) && t != typeof(ValueType); t = t.BaseType) {
            foreach (FieldInfo f in t.GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.DeclaredOnly)) {
                string d = Compare(f.GetValue(want), f.GetValue(got), path + "." + f.Name, seen);
                if (d != null) return d;
            }
        }
        return null;
    }
}
