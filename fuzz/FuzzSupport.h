#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A user folder of the process's own ($XDG_DATA_HOME), made at the first call
// and removed at exit, so that no harness reads or writes a player's files.
void useOwnUserFolder();

// A file of the process's own scratch folder holding the bytes; its path.
std::string writeScratchFile(const std::string& name, std::span<const uint8_t> bytes);

// An input that carries several datagrams: each is a u16 little-endian length
// and that many bytes; the last one ends where the input ends.
std::vector<std::span<const uint8_t>> splitDatagrams(std::span<const uint8_t> input);
// The same layout written out, for the seeds.
void appendDatagram(std::vector<uint8_t>& input, std::span<const uint8_t> datagram);
