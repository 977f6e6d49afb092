#pragma once

#include "engine/base/FileStream.h"
#include "engine/object/OxaBase.h"

#include <cstdint>
#include <memory>
#include <string>

class NetRandom;
class Packet;

// Writes a recording of a role's received traffic: a header with the role's
// host id, tick period and generator state, then one record per message (its
// time, its length, its bytes), the first of them the role's full state.
// Together they replay the game exactly.
class NetRecorder : public OxaBase {
public:
    // The header: name (32), version (16), host id (4), tick period (8),
    // generator size (4), generator (2500).
    static constexpr int HEADER_SIZE = 2564;

    // A file that cannot be created records nothing.
    explicit NetRecorder(const std::u16string& fileName);

    void writeHeader(int32_t hostUID, const NetRandom& generator, double tickPeriod);
    void recordPacket(const Packet& packet);

    // Tells one owner's recording from another's on the same role.
    const std::u16string fileName;
    std::unique_ptr<FileStream> file;
};
