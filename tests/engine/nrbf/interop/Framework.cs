// Framework save records (library quorvel.Runtime) in the shape the save files hold them.
using System;

namespace quorvel.Runtime.Saving {

public abstract class AdaptableSave {
    [Serializable]
    public struct Entry {
        public string key;
        public object value;
        public Entry(string key, object value) { this.key = key; this.value = value; }
    }
}

public abstract class GenericSave {
    [Serializable]
    public class MonoSaveEntry {
        public string key;
        public object value;
    }
}

}
