/*
 * Records a run's pointer input frame by frame, stores it as JSON, and repeats its restarts at the
 * same frames. Recorder and Restarter both hang on the engine's end-of-frame event for as long as
 * they live, so a sample's index and a restart's number both count frames. The seed, frame time
 * and save identifiers travel with the samples, because the same input gives the same run only
 * from the same start.
 */
#include "Replay.h"

#include "foundation/data/IntObject.h"
#include "foundation/data/StringObject.h"
#include "foundation/events/EventObject.h"
#include "foundation/extensions/CollectionExt.h"
#include "foundation/extensions/VectorExt.h"
#include "game/economy/items/Weapon.h"
#include "game/saving/InventorySave.h"
#include "game/saving/ItemsSave.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>

namespace Replay {

// Replaces the state of both shared generators, so it belongs before the run draws from either.
// The second gets seed + 1 so the two don't produce the same sequence; at the largest seed the sum
// wraps to 0.
void Seed(uint64_t seed) {
    quorvel::Extensions::CollectionExt::Generator() = engine::Random(seed);
    quorvel::Extensions::VectorExt::Generator() = engine::Random(seed + 1);
}

// Joins the saved state into one line, such as "level G completed 4 coins 120 weapon W". An asset
// that isn't found, or no current weapon, drops its part without an error.
std::string SaveIdentifiers(engine::AssetDatabase& assets) {
    std::string out;
    if (auto* level = assets.Find<quorvel::Runtime::StringObject>("data/CurrentLevelGUID"))
        out += "level " + level->Value();
    if (auto* completed = assets.Find<quorvel::Runtime::IntObject>("data/CompletedLevels"))
        out += " completed " + std::to_string(completed->Value());
    if (auto* coins = assets.Find<quorvel::Runtime::IntObject>("data/Coins"))
        out += " coins " + std::to_string(coins->Value());
    auto* inventory = assets.Find<Game::Scripts::Runtime::Saving::InventorySave>("saving/InventorySave");
    if (auto* weapon = inventory ? inventory->CurrentWeapon() : nullptr)
        out += " weapon " + weapon->GetGUID();
    return out;
}

// The callback keeps a reference to `recording`, which must therefore outlive this object.
Restarter::Restarter(engine::Engine& engine, engine::AssetDatabase& assets, const Recording& recording)
    : _engine(engine) {
    auto* restart = assets.Find<quorvel::Runtime::EventObject<>>("events/Restart");
    _token = engine.onFrameEnd.Add([this, restart, &recording] {
        // A loop, because one frame can hold several restarts: with 10, 10, 25 both entries fire
        // at frame 10. The list must be in ascending order, since an entry already behind `_frame`
        // would never match and would hold back the rest.
        while (_next < recording.restarts.size() && recording.restarts[_next] == _frame) {
            // Moves on before the event is invoked, and also when the event asset was not found.
            ++_next;
            if (restart) restart->Invoke();
        }
        ++_frame;
    });
}

// The callback captures `this`, so it has to be removed before the object goes; the engine must
// still be alive here.
Restarter::~Restarter() {
    _engine.onFrameEnd.Remove(_token);
}

Recorder::Recorder(engine::Engine& engine, Recording& recording) : _engine(engine), _recording(recording) {
    // Adds one sample at each frame end, held or not, so the list's length is the number of frames
    // recorded.
    _token = engine.onFrameEnd.Add([this] {
        _recording.pointer.push_back(
            {engine::InputState::PointerPosition(), engine::InputState::PointerHeld()});
    });
}

Recorder::~Recorder() {
    _engine.onFrameEnd.Remove(_token);
}

bool Write(const std::string& path, const Recording& r, std::string& error) {
    nlohmann::json pointer = nlohmann::json::array();
    for (const engine::PointerSample& s : r.pointer)
        pointer.push_back({s.position.x, s.position.y, s.pressed ? 1 : 0});
    nlohmann::json j = {{"seed", r.seed},         {"frameTime", r.frameTime},
                        {"save", r.save},         {"frames", r.pointer.size()},
                        {"restarts", r.restarts}, {"pointer", pointer}};
    std::ofstream out(path);
    out << j.dump() << "\n";
    // Also catches a path that could not be opened, since writing to an unopened stream fails.
    if (!out) error = "cannot write '" + path + "'";
    return bool(out);
}

// A recording is untrusted input: every field is checked before it is used.
bool Read(const std::string& path, Recording& r, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read '" + path + "'";
        return false;
    }
    // With exceptions off, broken JSON yields a discarded value, which the object test below
    // refuses.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    auto bad = [&](const char* what) {
        error = "'" + path + "' is not a recording: " + what;
        return false;
    };
    if (!j.is_object()) return bad("not a JSON object");
    if (!j.contains("seed") || !j["seed"].is_number_unsigned()) return bad("no seed");
    if (!j.contains("frameTime") || !j["frameTime"].is_number()) return bad("no frame time");
    if (!j.contains("save") || !j["save"].is_string()) return bad("no save identifiers");
    if (!j.contains("pointer") || !j["pointer"].is_array()) return bad("no pointer samples");
    // The required fields have been checked for presence and type before `r` is first changed. A
    // later failure can still leave it partly filled, so it is for use only after true.
    r.seed = j["seed"].get<uint64_t>();
    const double frameTime = j["frameTime"].get<double>();
    if (!(frameTime > 0) || !(frameTime <= 1)) return bad("the frame time is out of range");
    r.frameTime = float(frameTime);
    r.save = j["save"].get<std::string>();
    // Restarts are optional; clearing first keeps those of an earlier read out of a reused
    // Recording.
    r.restarts.clear();
    if (j.contains("restarts")) {
        if (!j["restarts"].is_array()) return bad("the restarts are not a list");
        for (const auto& f : j["restarts"]) {
            if (!f.is_number_unsigned()) return bad("a restart is not a frame number");
            // Equal neighbours pass, since a frame may restart twice: 10, 10 is accepted and 10, 9
            // is refused. Restarter depends on this order.
            if (!r.restarts.empty() && f.get<uint64_t>() < r.restarts.back())
                return bad("the restarts are out of order");
            r.restarts.push_back(f.get<uint64_t>());
        }
    }
    r.pointer.clear();
    for (const auto& s : j["pointer"]) {
        if (!s.is_array() || s.size() != 3 || !s[0].is_number() || !s[1].is_number() || !s[2].is_number())
            return bad("a pointer sample is not [x, y, held]");
        // Read wide first: a number beyond a float's range must not be narrowed blindly.
        const double x = s[0].get<double>(), y = s[1].get<double>();
        if (!(std::abs(x) < 1e7) || !(std::abs(y) < 1e7)) return bad("a pointer sample is not finite");
        // Write stores the button as 1 or 0; here any number other than zero counts as held.
        r.pointer.push_back({{float(x), float(y)}, s[2].get<double>() != 0});
    }
    return true;
}

} // namespace Replay
