// A list filled while the game runs (the live enemies, the open screens): emptied whenever the
// asset is enabled or disabled, so nothing carries over between runs.
#pragma once

#include "foundation/data/CollectionObject.h"

namespace quorvel::Runtime {

template <typename T> class RuntimeCollection : public CollectionObject<T> {
public:
    void OnEnable() override { this->_value = typename CollectionObject<T>::List(); }
    void OnDisable() override { this->_value = typename CollectionObject<T>::List(); }

protected:
    RuntimeCollection() = default;
};

} // namespace quorvel::Runtime
