// Times .NET's binary formatter on the 1,000-entry items file the game's items save writes, and
// writes that file for bench_nrbf to read ("FormatterTimes.exe FILE"). Prints microseconds per file.
using System;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using Game.Scripts.Runtime.Saving;
using Entry = quorvel.Runtime.Saving.AdaptableSave.Entry;

static class FormatterTimes {
    static Entry[] Items() {
        var entries = new Entry[1000];
        for (int i = 0; i < entries.Length; ++i) {
            uint a = unchecked((uint)i * 2654435761u);
            string guid = string.Format("{0:x8}-{1:x4}-4{2:x3}-8{3:x3}-{4:x12}", a, i & 0xFFFF, i & 0xFFF,
                                        (i * 7) & 0xFFF, (long)i * 40503);
            entries[i] = new Entry(guid, new ItemsSave.ItemSave { opened = i % 3 == 0 });
        }
        return entries;
    }

    static double MicrosPerRun(int runs, Action run) {
        for (int i = 0; i < runs / 10 + 1; ++i) run(); // warm up the JIT
        var clock = Stopwatch.StartNew();
        for (int i = 0; i < runs; ++i) run();
        return clock.Elapsed.TotalMilliseconds * 1000.0 / runs;
    }

    static int Main(string[] args) {
        var formatter = new BinaryFormatter();
        Entry[] items = Items();
        byte[] file;
        using (var stream = new MemoryStream()) {
            formatter.Serialize(stream, items);
            file = stream.ToArray();
        }
        File.WriteAllBytes(args[0], file);
        const int runs = 300;
        double write = MicrosPerRun(runs, () => formatter.Serialize(new MemoryStream(file.Length), items));
        double read = MicrosPerRun(runs, () => formatter.Deserialize(new MemoryStream(file)));
        Console.WriteLine("file_bytes {0}", file.Length);
        Console.WriteLine("formatter_serialize_us {0:F1}", write);
        Console.WriteLine("formatter_deserialize_us {0:F1}", read);
        return 0;
    }
}
