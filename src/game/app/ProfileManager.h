#pragma once

// Stand-in (see StandIn.h) for the ten player profiles and their file
// Kestrov.pro: it keeps no profile and writes nothing yet.
class ProfileManager {
public:
    ProfileManager();

    void save();
};
