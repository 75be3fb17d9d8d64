// An asset that content events call, so tests can count what a listener raised.
#pragma once

#include "engine/assets/Asset.h"

#include <string>
#include <vector>

class Counter : public engine::Asset {
public:
    int total = 0;
    std::vector<int> calls;
    void Hit() { Add(1); }
    void Add(int n) {
        total += n;
        calls.push_back(n);
    }
};
