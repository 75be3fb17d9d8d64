// World graphs and the linear resolver over real graph assets: the chain of first connections,
// passages, saved GUIDs and open scene paths.
#include "SceneFixture.h"

#include "foundation/assets/MissingReferenceError.h"
#include "scenes/LinearResolver.h"
#include "scenes/SceneManagementError.h"
#include "scenes/WorldGraphObject.h"

#include <gtest/gtest.h>

namespace scenetest {
namespace {

using namespace quorvel::Runtime::SceneManagement;

class WorldGraphTest : public SceneTest {
protected:
    // The graphs are written as content first and read by Load at the end. Each Graph call names
    // the graph, its entry handle and its nodes with the handles they lead to.
    void SetUp() override {
        for (const char* h : {"A", "B", "C", "D"})
            content.Handle(h);
        content.Graph("Chain", "A", {{"A", {"B"}}, {"B", {"C"}}, {"C", {}}});
        content.Graph("EntryAlone", "A", {{"A", {}}, {"B", {"C"}}});
        content.Graph("NoEntry", "", {{"A", {"B"}}, {"B", {}}});
        content.Graph("EntryOutsideNodes", "D", {{"A", {"B"}}});
        // An unset node and a second node for A (leading elsewhere) are both left out.
        content.Graph("Duplicates", "A", {{"A", {"B"}}, {"", {}}, {"B", {"C"}}, {"A", {"D"}}, {"C", {}}});
        // B is reached through A's Exit passage, while the Side prefix makes the second connection
        // leave from A's Side passage to C.
        content.Graph("Fork", "A", {{"A", {"B", "Side>C"}}, {"B", {}}, {"C", {}}});
        content.Graph("Cycle", "A", {{"A", {"B"}}, {"B", {"A"}}});
        Load();
    }

    WorldGraphObject& Graph(const std::string& name) const {
        auto* g = Asset<WorldGraphObject>("graphs/" + name);
        EXPECT_NE(g, nullptr) << name;
        return *g;
    }
    SceneHandlePassage* PassageOf(const std::string& handle, const std::string& passage) const {
        return Asset<SceneHandlePassage>("handles/" + handle + "#" + passage);
    }
    // The limit is what ends the walk on a cycle, where the chain never reaches its end.
    static std::vector<std::string> Names(SceneChain chain, size_t limit = 10) {
        std::vector<std::string> out;
        for (auto it = chain.begin(); it != chain.end() && out.size() < limit; ++it)
            out.push_back(*it ? (*it)->Name() : "null");
        return out;
    }
};

TEST_F(WorldGraphTest, CollectScenesFollowsFirstConnectionsFromTheEntry) {
    struct Case {
        const char* graph;
        std::vector<std::string> expected;
    } cases[] = {
        {"Chain", {"A", "B", "C"}},
        {"EntryAlone", {}},        // an entry scene without a connection is not listed either
        {"NoEntry", {}},           // no entry connection at all
        {"EntryOutsideNodes", {}}, // the entry scene has no node
        {"Duplicates", {"A", "B", "C"}},
        {"Fork", {"A", "B"}}, // only first connections are followed
    };
    // The static call and a resolver's own method must give the same list. In Chain, C has no
    // connection of its own but is listed because B leads to it; in Fork, C is left out because
    // only A's second connection reaches it.
    for (const Case& c : cases) {
        EXPECT_EQ(Names(LinearResolver::CollectScenes(Graph(c.graph))), c.expected) << c.graph;
        LinearResolver resolver(Graph(c.graph));
        EXPECT_EQ(Names(resolver.CollectScenes()), c.expected) << c.graph;
    }
}

// The chain is worked out step by step as it is read; collecting the whole list up front would
// never return here.
TEST_F(WorldGraphTest, CollectScenesOnACycleKeepsGoingForAsLongAsItIsRead) {
    EXPECT_EQ(Names(LinearResolver::CollectScenes(Graph("Cycle")), 5),
              (std::vector<std::string>{"A", "B", "A", "B", "A"}));
}

TEST_F(WorldGraphTest, DuplicateNodesAreReportedOnceAtLoadAndTheFirstNodeWins) {
    // The graph was read when the content loaded; read it again to see the line.
    log.Clear();
    Graph("Duplicates").OnAfterDeserialize();
    // One line covers the second A node; the unset node is dropped without a message.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Info,
                     "There is duplicate entries of SceneHandle's in nodes list, they will be ignored"));

    std::vector<std::string> handles;
    for (SceneHandle* h : Graph("Duplicates").GetAllSceneHandles())
        handles.push_back(h->Name());
    EXPECT_EQ(handles, (std::vector<std::string>{"A", "B", "C"}));
    LinearResolver resolver(Graph("Duplicates"));
    // The kept A node leads to B; D would mean the later node had replaced it.
    EXPECT_EQ(resolver.Resolve(Handle("A")).connectedHandle.Get(), Handle("B"));
    EXPECT_EQ(resolver.AllSceneHandles().size(), 3u);
}

TEST_F(WorldGraphTest, ResolveFromAHandleTakesTheFirstConnectionAndFromAPassageItsOwn) {
    LinearResolver chain(Graph("Chain"));
    auto r = chain.Resolve(Handle("A"));
    ASSERT_TRUE(r);
    // The result holds the whole step: the passage left by, the scene reached and the passage
    // arrived at, here A's Exit, B and B's Entry.
    EXPECT_EQ(r.ownPassage.Get(), PassageOf("A", "Exit"));
    EXPECT_EQ(r.connectedHandle.Get(), Handle("B"));
    EXPECT_EQ(r.connectedPassage.Get(), PassageOf("B", "Entry"));
    EXPECT_FALSE(chain.Resolve(Handle("C"))) << "the last scene has no connection";
    EXPECT_FALSE(chain.Resolve(Handle("D"))) << "not in the graph";
    // The cast picks the overload for handles, as a bare null would fit the passage one as well.
    EXPECT_FALSE(chain.Resolve(static_cast<const SceneHandle*>(nullptr)));

    LinearResolver fork(Graph("Fork"));
    EXPECT_EQ(fork.Resolve(Handle("A")).connectedHandle.Get(), Handle("B"));
    // A passage resolves only to a connection that leaves from it, so Side gives C although A's
    // first connection leads to B.
    auto side = fork.Resolve(PassageOf("A", "Side"));
    ASSERT_TRUE(side);
    EXPECT_EQ(side.ownPassage.Get(), PassageOf("A", "Side"));
    EXPECT_EQ(side.connectedHandle.Get(), Handle("C"));
    EXPECT_FALSE(fork.Resolve(PassageOf("A", "Entry"))) << "no connection leaves from it";
    EXPECT_FALSE(fork.Resolve(PassageOf("D", "Exit"))) << "its scene has no node";
}

TEST_F(WorldGraphTest, ResolveGUIDNamesAHandleOfTheGraphElseFallsBackToTheEntry) {
    // Only the fallback names an arrival passage: guid-D is not in Chain, so the result is A with
    // its Entry passage, while guid-B gives B with none. NoEntry has nothing to fall back to, so
    // an unknown GUID there gives a false status and no handle.
    struct Case {
        const char* graph;
        const char* guid;
        bool status;
        const char* handle;
        bool withEntryPassage;
    } cases[] = {
        {"Chain", "guid-B", true, "B", false},
        {"Chain", "", true, "A", true},
        {"Chain", "guid-D", true, "A", true}, // D exists, but not in this graph
        {"Chain", "GUID-B", true, "A", true}, // GUIDs are compared exactly
        {"NoEntry", "guid-nope", false, nullptr, false},
        {"NoEntry", "guid-A", true, "A", false},
    };
    for (const Case& c : cases) {
        LinearResolver resolver(Graph(c.graph));
        auto r = resolver.ResolveGUID(c.guid);
        SCOPED_TRACE(std::string(c.graph) + " '" + c.guid + "'");
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.connectedHandle.Get(), c.handle ? Handle(c.handle) : nullptr);
        EXPECT_EQ(r.ownPassage.Get(), nullptr);
        EXPECT_EQ(r.connectedPassage.Get(), c.withEntryPassage ? PassageOf("A", "Entry") : nullptr);
    }
}

TEST_F(WorldGraphTest, GraphQueries) {
    WorldGraphObject& fork = Graph("Fork");
    EXPECT_TRUE(fork.ContainsNode(Handle("C")));
    EXPECT_FALSE(fork.ContainsNode(Handle("D")));
    EXPECT_EQ(fork.GetConnections(Handle("A")).size(), 2u);
    EXPECT_TRUE(fork.GetConnections(Handle("D")).empty());
    SceneHandlePassage* entry = nullptr;
    EXPECT_TRUE(fork.TryGetEntryPoint(entry));
    EXPECT_EQ(entry, PassageOf("A", "Entry"));
    // The variable still holds A's Entry passage from the call above, so the null after it shows
    // that a failed lookup clears the result.
    EXPECT_FALSE(Graph("NoEntry").TryGetEntryPoint(entry));
    EXPECT_EQ(entry, nullptr);
}

class ResolverContentTest : public SceneTest {};

TEST_F(ResolverContentTest, TryGetHandleFromScenePathIgnoresCaseButNeedsABuildReference) {
    content.Handle("A");
    // Ghost names A's scene but is not in the build, and comes first in the graph.
    content.Handle("Ghost", false);
    // Ghost now has the same scene path as A. If the build flag were ignored, the lookup would
    // stop at Ghost, the earlier node.
    content.files["handles/Ghost.asset.json"]["fields"]["_buildPath"] = ScenePath("A");
    content.Handle("X", false);
    content.Graph("Paths", "A", {{"Ghost", {}}, {"X", {}}, {"A", {}}});
    Load();
    LinearResolver resolver(*Asset<WorldGraphObject>("graphs/Paths"));
    // Case may differ, but the path must match to its end: scenes/A.scene is only the start of A's
    // path. X fails though it is in the graph, because it is not in the build.
    struct Case {
        const char* path;
        const char* expected;
    } cases[] = {
        {"scenes/A.scene.json", "A"},
        {"SCENES/a.Scene.JSON", "A"},
        {"scenes/X.scene.json", nullptr},
        {"scenes/A.scene", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases) {
        SceneHandle* found = Handle("X"); // must be overwritten
        EXPECT_EQ(resolver.TryGetHandleFromScenePath(c.path, found), c.expected != nullptr) << c.path;
        EXPECT_EQ(found, c.expected ? Handle(c.expected) : nullptr) << c.path;
    }
}

TEST_F(ResolverContentTest, TwoHandlesWithOneGUIDMakeTheResolverFail) {
    content.Handle("A");
    content.Handle("B");
    content.files["handles/B.asset.json"]["fields"]["_guid"]["_GUID"] = "guid-A";
    content.Graph("Shared", "A", {{"A", {"B"}}, {"B", {}}});
    Load();
    // The constructor itself refuses the graph: with guid-A shared, a lookup could not tell the
    // two handles apart.
    EXPECT_THROW(LinearResolver(*Asset<WorldGraphObject>("graphs/Shared")), SceneManagementError);
}

TEST_F(ResolverContentTest, AConnectionToNoPassageFailsWhenFollowed) {
    content.Handle("A");
    content.Graph("Dangling", "A", {{"A", {"B"}}});
    content.files["graphs/Dangling.asset.json"]["fields"]["_nodes"][0]["_connections"][0]["_to"] = nullptr;
    Load();
    // Building the resolver accepts the missing target; the error comes only when Resolve follows
    // the connection.
    LinearResolver resolver(*Asset<WorldGraphObject>("graphs/Dangling"));
    EXPECT_THROW(resolver.Resolve(Handle("A")), quorvel::Runtime::MissingReferenceError);
}

} // namespace
} // namespace scenetest
