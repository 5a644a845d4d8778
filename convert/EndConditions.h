// The fields the one end-condition edit Edit63 stands for, by ComboBox23's position, each in its unit.
#pragma once

#include <span>
#include <string_view>

#include "model/Limits.h"

struct EndCondition {
    std::string_view tag; // of the take-off stage's section
    const Limit& limit;
    int decimals; // as Edit63 shows it
};

inline std::span<const EndCondition> EndConditions() {
    static const EndCondition conditions[] = {
        {"opct", Limits::BOTx::opct, 0}, {"optm", Limits::BOTx::optm, 0}, {"optk", Limits::BOTx::optk, 1},
        {"opcg", Limits::BOTx::opcg, 1}, {"opdi", Limits::BOTx::opdi, 0}, {"opsd", Limits::BOTx::opsd, 0},
    };
    return conditions;
}
