// Walks a sequence of Optional<T> and yields the value of each enabled element, skipping the
// switched-off ones: `for (const T& v : CollectionExt::GetOptionalEnumerator(list))`.
#pragma once

#include "foundation/extensions/Optional.h"

#include <iterator>

namespace quorvel::Extensions {

// Keeps only a pair of iterators, so the sequence must outlive the walk and not invalidate them
// meanwhile.
template <typename It> class OptionalEnumerator {
public:
    using Value = std::remove_cvref_t<decltype(std::declval<It>()->value)>;

    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = Value;
        using difference_type = std::ptrdiff_t;
        using pointer = const Value*;
        using reference = const Value&;

        iterator() = default;
        // Skipping at once puts begin on an enabled element: off, 5, off, 7 yields 5 and then 7.
        iterator(It at, It end) : _at(at), _end(end) { Skip(); }
        const Value& operator*() const { return _at->value; }
        const Value* operator->() const { return &_at->value; }
        iterator& operator++() {
            ++_at;
            Skip();
            return *this;
        }
        iterator operator++(int) {
            iterator old = *this;
            ++*this;
            return old;
        }
        // Comparing positions is enough, because Skip stops exactly at the end when only
        // switched-off elements remain.
        bool operator==(const iterator& o) const { return _at == o._at; }

    private:
        void Skip() {
            // The end test must come first, since the end position cannot be dereferenced.
            while (_at != _end && !_at->enabled)
                ++_at;
        }
        It _at{}, _end{};
    };

    OptionalEnumerator(It begin, It end) : _begin(begin), _end(end) {}
    iterator begin() const { return iterator(_begin, _end); }
    iterator end() const { return iterator(_end, _end); }

private:
    It _begin, _end;
};

} // namespace quorvel::Extensions
