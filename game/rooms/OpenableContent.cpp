/*
 * Takes payments into the nodes of a content tree and answers questions about that tree. A payment
 * that reaches the cost goes on to OnOpenInternal, which tells the onOpen listeners and then runs
 * the subclass's OnOpen. Queries that go downwards share Walk, whose visitor decides whether a
 * node's children are entered. GetRoot and GetGUID climb the _parent links instead; AssignParent
 * fills these at run time, so it has to run on the root first.
 */
#include "game/rooms/OpenableContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/rooms/RoomContent.h"

#include <algorithm>
#include <unordered_set>

namespace Game::Scripts::Runtime::Rooms {

// A cost of at least 1 keeps ProgressNormalized from dividing by zero and keeps an unpaid node
// from counting as open.
void OpenableContent::OnAfterDeserialize() {
    _cost = std::clamp(_cost, 1, MAX_COST);
}

// Overpayment is kept: cost 10, progress 9 and amount 3 leave 12. Each call that ends at or above
// the cost runs the opening again, so callers check for an open node first.
bool OpenableContent::AddToOpenProgress(int amount) {
    // Hammers are counted in int; a sum past the top stays at the top.
    const long long sum = static_cast<long long>(_currentProgress) + amount;
    _currentProgress = static_cast<int>(std::clamp<long long>(sum, -MAX_COST, MAX_COST));
    if (_currentProgress < _cost) return false;
    OnOpenInternal();
    // Compared again because a listener may have changed the progress during the opening.
    return _currentProgress >= _cost;
}

void OpenableContent::OnOpenInternal() {
    // The new progress is already stored here, so listeners see the node as open, but its own
    // OnOpen has not run yet.
    onOpen.Invoke(this);
    OnOpen();
}

engine::Vector3 OpenableContent::Position() const {
    const engine::Transform* at = _buttonPosition.Get();
    return at ? at->Position() : transform().Position();
}

IOpenableContent* OpenableContent::GetRoot() {
    OpenableContent* node = this;
    // Parents come from the content tree, which is finite; the bound guards a damaged scene.
    for (int i = 0; i < 4096 && node->_parent.Get(); ++i)
        node = node->_parent.Get();
    return node;
}

// Builds the path from the leaf upwards by prepending: "c" becomes "b.c", then "a.b.c". Changing
// one identifier therefore changes the path of the whole subtree below it.
std::string OpenableContent::GetGUID() const {
    std::string path = _saveId.ToString();
    const OpenableContent* node = _parent.Get();
    for (int i = 0; i < 4096 && node; ++i, node = node->_parent.Get())
        path = node->_saveId.ToString() + "." + path;
    return path;
}

// The tree comes from a scene file: walk it with a stack and visit each node once, so a node that
// lists an ancestor cannot loop.
template <typename Visit> static void Walk(OpenableContent& root, Visit&& visit) {
    std::vector<OpenableContent*> stack{&root};
    std::unordered_set<const OpenableContent*> seen;
    while (!stack.empty()) {
        OpenableContent* node = stack.back();
        stack.pop_back();
        if (!seen.insert(node).second) continue;
        // A visitor that returns false cuts off this node's subtree, not the rest of the walk.
        if (!visit(*node)) continue;
        const auto& children = node->Children();
        // Pushed in reverse so that the stack hands the children back in list order, each followed
        // by its own subtree.
        for (size_t i = children.size(); i-- > 0;)
            if (RoomContent* c = children[i].Get()) stack.push_back(c);
    }
}

std::vector<IOpenableContent*> OpenableContent::GetAllContent() {
    std::vector<IOpenableContent*> out;
    Walk(*this, [&](OpenableContent& node) {
        out.push_back(&node);
        return true;
    });
    return out;
}

// Collects the first closed node on each branch; a closed root gives just itself.
std::vector<IOpenableContent*> OpenableContent::GetReadyToOpenContent() {
    std::vector<IOpenableContent*> out;
    Walk(*this, [&](OpenableContent& node) {
        if (node.opened()) return true; // an open node offers its children
        out.push_back(&node);
        return false;
    });
    return out;
}

bool OpenableContent::IsAllContentOpened() {
    for (IOpenableContent* node : GetAllContent())
        if (node->CurrentProgress() < node->ProgressGoal()) return false;
    return true;
}

// Run on the root with null, this links the whole tree, since each visited node names itself as
// parent of its children.
void OpenableContent::AssignParent(OpenableContent* parent) {
    _parent = parent;
    Walk(*this, [](OpenableContent& node) {
        for (auto& child : node.Children())
            if (RoomContent* c = child.Get()) static_cast<OpenableContent*>(c)->_parent = &node;
        return true;
    });
}

void RegisterOpenableContent(engine::TypeInfo& type) {
    type.Base<engine::Behaviour>()
        .Field<&OpenableContent::_saveId>("_saveId")
        .Field<&OpenableContent::_cost>("_cost")
        .Field<&OpenableContent::_buttonPosition>("_buttonPosition")
        .Field<&OpenableContent::_currentProgress>("_currentProgress")
        .Field<&OpenableContent::_content>("_content");
}

} // namespace Game::Scripts::Runtime::Rooms

QUORVEL_TYPE_NAMED(Game::Scripts::Runtime::Rooms::OpenableContent, "OpenableContent") {
    Game::Scripts::Runtime::Rooms::RegisterOpenableContent(type);
}
