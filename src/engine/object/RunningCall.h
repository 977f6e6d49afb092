#pragma once

class RPC;

// The replicated body that runs on this peer now, the innermost when one
// body's calls run others; null outside every body. Lets a check in shared
// code name the body that asked for it.
const RPC* runningCall();
