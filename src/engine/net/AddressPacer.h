#pragma once

#include <array>
#include <cstdint>
#include <limits>

// What a host does in answer to datagrams that anyone may send in another's
// name, from any address and port (a refusal, a line in the log): at most
// once an interval for each IPv4 address, and the table that remembers the
// addresses holds a fixed number of them. While every entry is still within
// its interval, nothing is let through at all, so a flood of forged
// addresses meets as many answers an interval as the table has entries,
// whatever it sends, and each costs the same however many ask.
class AddressPacer {
public:
    static constexpr int ADDRESSES = 64;
    static constexpr double INTERVAL = 1.0;

    // True when the address may be answered now; it is then counted.
    bool take(uint32_t ip, double now);

private:
    struct Entry {
        uint32_t ip = 0;
        double time = -std::numeric_limits<double>::infinity();
    };
    std::array<Entry, ADDRESSES> entries;
};
