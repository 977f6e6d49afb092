#pragma once

#include <array>
#include <cstdint>
#include <limits>

// Refusals answer requests that anyone may send in another's name, from any
// address and port: each IPv4 address gets at most one refusal an interval,
// and the table that remembers whom it refused holds a fixed number of
// addresses. While every entry is still within its interval, no refusal goes
// at all, so a flood of forged addresses meets as many refusals an interval
// as the table has entries, whatever it sends.
class RefusalLimiter {
public:
    static constexpr int ADDRESSES = 64;
    static constexpr double INTERVAL = 1.0;

    // True when a refusal may go to the address now; it is then counted.
    bool take(uint32_t ip, double now);

private:
    struct Entry {
        uint32_t ip = 0;
        double time = -std::numeric_limits<double>::infinity();
    };
    std::array<Entry, ADDRESSES> entries;
};
