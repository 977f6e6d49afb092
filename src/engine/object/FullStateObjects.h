#pragma once

class OxaBase;

// The objects that reached a client in a full state (a newcomer's, a
// recording's start) rather than by their creation and construct calls: that
// peer did not see them begin, and what their beginning set running that no
// copy carries, it holds from rest. Only peers that compare their games ask
// (PeerValues).
namespace fullStateObjects {

void add(const OxaBase& object);
bool holds(const OxaBase& object);
// An object that goes leaves the list.
void forget(const OxaBase& object);

}  // namespace fullStateObjects
