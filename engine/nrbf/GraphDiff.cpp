#include "engine/nrbf/GraphDiff.h"

#include <deque>
#include <set>
#include <unordered_map>

namespace engine::nrbf {

namespace {

class Comparer {
public:
    Comparer(const Graph& a, const Graph& b) : a_(a), b_(b) {}

    std::optional<std::string> Run() {
        if (auto d = Values(a_.Root(), b_.Root(), "root")) return d;
        while (!pending_.empty()) {
            auto [x, y, path] = pending_.front();
            pending_.pop_front();
            if (auto d = Objects(x, y, path)) return d;
        }
        return std::nullopt;
    }

private:
    struct Pair {
        ObjectId a;
        ObjectId b;
        std::string path;
    };

    std::optional<std::string> Values(Value x, Value y, const std::string& path) {
        if (x.GetKind() != y.GetKind() || (x.IsPrimitive() && x != y)) {
            return path + ": " + a_.Describe(x) + " vs " + b_.Describe(y);
        }
        if (!x.IsObject()) return std::nullopt;
        if (IsValueType(a_, x) || IsValueType(b_, y)) {
            // Value types have no identity: each place holds its own copy, and a boxed one read
            // back is an ordinary object.
            if (valuePairs_.insert({x.Id(), y.Id()}).second) pending_.push_back({x.Id(), y.Id(), path});
            return std::nullopt;
        }
        const auto fx = aToB_.find(x.Id());
        const auto fy = bToA_.find(y.Id());
        if (fx == aToB_.end() && fy == bToA_.end()) {
            aToB_.emplace(x.Id(), y.Id());
            bToA_.emplace(y.Id(), x.Id());
            pending_.push_back({x.Id(), y.Id(), path});
            return std::nullopt;
        }
        if (fx != aToB_.end() && fx->second == y.Id()) return std::nullopt;
        return path + ": the objects are shared differently";
    }

    std::optional<std::string> Objects(ObjectId x, ObjectId y, const std::string& path) {
        if (a_.KindOf(x) != b_.KindOf(y)) {
            return path + ": " + a_.Describe(Value::Object(x)) + " vs " + b_.Describe(Value::Object(y));
        }
        switch (a_.KindOf(x)) {
        case Graph::ObjectKind::String:
            if (a_.StringAt(x) != b_.StringAt(y)) {
                return path + ": \"" + std::string(a_.StringAt(x)) + "\" vs \"" +
                       std::string(b_.StringAt(y)) + "\"";
            }
            return std::nullopt;
        case Graph::ObjectKind::Instance: {
            const ClassObject& ox = a_.InstanceAt(x);
            const ClassObject& oy = b_.InstanceAt(y);
            const ClassInfo& cx = a_.ClassAt(ox.classId);
            const ClassInfo& cy = b_.ClassAt(oy.classId);
            if (cx.name != cy.name || cx.library != cy.library) {
                return path + ": class " + cx.name + " (" + cx.library + ") vs " + cy.name + " (" +
                       cy.library + ")";
            }
            if (!(cx == cy)) return path + ": class " + cx.name + " has different members or member types";
            for (std::size_t i = 0; i < ox.values.size(); ++i) {
                if (auto d = Values(ox.values[i], oy.values[i], path + "." + cx.members[i].name)) return d;
            }
            return std::nullopt;
        }
        case Graph::ObjectKind::Array: {
            const ArrayObject& ax = a_.ArrayAt(x);
            const ArrayObject& ay = b_.ArrayAt(y);
            if (ax.shape != ay.shape || !(ax.elementType == ay.elementType) || ax.lengths != ay.lengths ||
                ax.lowerBounds != ay.lowerBounds || ax.elements.size() != ay.elements.size()) {
                return path + ": arrays differ in shape, element type or length (" +
                       ax.elementType.Describe() + "[" + std::to_string(ax.elements.size()) + "] vs " +
                       ay.elementType.Describe() + "[" + std::to_string(ay.elements.size()) + "])";
            }
            for (std::size_t i = 0; i < ax.elements.size(); ++i) {
                if (auto d = Values(ax.elements[i], ay.elements[i], path + "[" + std::to_string(i) + "]"))
                    return d;
            }
            return std::nullopt;
        }
        }
        return std::nullopt;
    }

    static bool IsValueType(const Graph& g, Value v) { return g.IsInstance(v) && g.AsInstance(v).valueType; }

    const Graph& a_;
    const Graph& b_;
    std::set<std::pair<ObjectId, ObjectId>> valuePairs_;
    std::unordered_map<ObjectId, ObjectId> aToB_;
    std::unordered_map<ObjectId, ObjectId> bToA_;
    std::deque<Pair> pending_;
};

} // namespace

std::optional<std::string> FindDifference(const Graph& a, const Graph& b) {
    return Comparer(a, b).Run();
}

} // namespace engine::nrbf
