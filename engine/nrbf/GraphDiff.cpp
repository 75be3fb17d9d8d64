/*
 * Walks two graphs side by side from their roots, breadth first, and stops at the first mismatch.
 * Values checks one slot and queues the object pairs it reaches; Objects checks the contents of a
 * queued pair and hands its members or elements back to Values. Identity is kept as a one-to-one
 * pairing between the objects of both sides, which ends cycles and catches different sharing. The
 * path text grows with each step, so the result says where the mismatch sits.
 */
#include "engine/nrbf/GraphDiff.h"

#include <deque>
#include <set>
#include <unordered_map>

namespace engine::nrbf {

namespace {

class Comparer {
public:
    Comparer(const Graph& a, const Graph& b) : _a(a), _b(b) {}

    std::optional<std::string> Run() {
        if (auto d = Values(_a.Root(), _b.Root(), "root")) return d;
        while (!_pending.empty()) {
            // The pair is copied out before pop_front destroys it; Objects then appends new pairs
            // to the same queue.
            auto [x, y, path] = _pending.front();
            _pending.pop_front();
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
            return path + ": " + _a.Describe(x) + " vs " + _b.Describe(y);
        }
        if (!x.IsObject()) return std::nullopt;
        if (IsValueType(_a, x) || IsValueType(_b, y)) {
            // Value types have no identity: each place holds its own copy, and a boxed one read
            // back is an ordinary object.
            if (_valuePairs.insert({x.Id(), y.Id()}).second) _pending.push_back({x.Id(), y.Id(), path});
            return std::nullopt;
        }
        // Objects with identity must pair one to one, so both directions are looked up. If a holds
        // object 5 in two slots where b holds 7 and then 9, the first slot pairs 5 with 7 and the
        // second finds 5 already paired with something other than 9.
        const auto fx = _aToB.find(x.Id());
        const auto fy = _bToA.find(y.Id());
        if (fx == _aToB.end() && fy == _bToA.end()) {
            // Paired before the contents are compared, so that a cycle leading back here finds the
            // pair and stops.
            _aToB.emplace(x.Id(), y.Id());
            _bToA.emplace(y.Id(), x.Id());
            _pending.push_back({x.Id(), y.Id(), path});
            return std::nullopt;
        }
        if (fx != _aToB.end() && fx->second == y.Id()) return std::nullopt;
        return path + ": the objects are shared differently";
    }

    std::optional<std::string> Objects(ObjectId x, ObjectId y, const std::string& path) {
        if (_a.KindOf(x) != _b.KindOf(y)) {
            return path + ": " + _a.Describe(Value::Object(x)) + " vs " + _b.Describe(Value::Object(y));
        }
        switch (_a.KindOf(x)) {
        case Graph::ObjectKind::String:
            if (_a.StringAt(x) != _b.StringAt(y)) {
                return path + ": \"" + std::string(_a.StringAt(x)) + "\" vs \"" +
                       std::string(_b.StringAt(y)) + "\"";
            }
            return std::nullopt;
        case Graph::ObjectKind::Instance: {
            const ClassObject& ox = _a.InstanceAt(x);
            const ClassObject& oy = _b.InstanceAt(y);
            const ClassInfo& cx = _a.ClassAt(ox.classId);
            const ClassInfo& cy = _b.ClassAt(oy.classId);
            if (cx.name != cy.name || cx.library != cy.library) {
                return path + ": class " + cx.name + " (" + cx.library + ") vs " + cy.name + " (" +
                       cy.library + ")";
            }
            if (!(cx == cy)) return path + ": class " + cx.name + " has different members or member types";
            // The classes compared equal above, so one index serves both value lists and the
            // member names used in the path.
            for (std::size_t i = 0; i < ox.values.size(); ++i) {
                if (auto d = Values(ox.values[i], oy.values[i], path + "." + cx.members[i].name)) return d;
            }
            return std::nullopt;
        }
        case Graph::ObjectKind::Array: {
            const ArrayObject& ax = _a.ArrayAt(x);
            const ArrayObject& ay = _b.ArrayAt(y);
            // The lengths are compared as well as the element count: 2 by 3 and 3 by 2 both hold 6
            // elements but are different arrays.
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

    const Graph& _a;
    const Graph& _b;
    // Value-type pairs queued so far; a pair met again through another slot is not compared twice.
    std::set<std::pair<ObjectId, ObjectId>> _valuePairs;
    std::unordered_map<ObjectId, ObjectId> _aToB;
    std::unordered_map<ObjectId, ObjectId> _bToA;
    std::deque<Pair> _pending;
};

} // namespace

std::optional<std::string> FindDifference(const Graph& a, const Graph& b) {
    return Comparer(a, b).Run();
}

} // namespace engine::nrbf
