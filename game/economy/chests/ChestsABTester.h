// Which progression of keys-for-a-video the chests screen uses, by the variant of the running
// A/B test.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

#include <string>
#include <vector>

namespace quorvel::Runtime {
class StringObject;
}

namespace Game::Scripts::Runtime::UI::ChestsMenu {

// The identifier must equal the variant exactly; when two entries share one, the first in the list
// wins.
struct KeysProgression {
    std::string indentifier;
    std::vector<int32_t> steps;
};

class ChestsABTester : public engine::Behaviour {
public:
    // Raised on a match only. A listener added later has missed it and must read
    // IsProgressionFound() and Steps(). The argument refers to _steps, which the next selection
    // changes, so copy it to keep it.
    engine::Event<const std::vector<int32_t>&> progressionFound;

    const std::vector<int32_t>& Steps() const { return _steps; }
    bool IsProgressionFound() const { return _isProgressionFound; }
    void SelectProgression(const std::string& variant);

    void Start() override;
    void OnDestroy() override;

private:
    QUORVEL_REFLECTED
    engine::Ref<quorvel::Runtime::StringObject> _keysProgressionMode;
    std::vector<KeysProgression> _keysProgressions;
    std::vector<int32_t> _steps;
    // Tells a matched progression with no steps from no match at all.
    bool _isProgressionFound = false;
    bool _bound = false;
};

} // namespace Game::Scripts::Runtime::UI::ChestsMenu
