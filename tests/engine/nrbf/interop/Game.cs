// Game save records (the game's own library), plus one record holding engine vectors.
using System;

namespace Game.Scripts.Runtime.Saving {

public abstract class ItemsSave {
    [Serializable]
    public class ItemSave {
        public bool opened;
    }
}

public abstract class RoomsSave {
    [Serializable]
    public class OpenableContentSave {
        public int progress;
    }
}

[Serializable]
public class TransformSave {
    public engine.Vector3 position;
    public engine.Quaternion rotation;
    public engine.Vector3[] path;
    public string label;
}

}

namespace Game.Scripts.Runtime.Characters.Stats {

public abstract class StatsSave {
    [Serializable]
    public class StatSave {
        public int level = 1;
    }
}

}
