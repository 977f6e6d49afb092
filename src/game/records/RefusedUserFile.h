#pragma once

#include <string>

// A user file that is there but was refused as a whole (damaged, of another
// version or size). The owner goes on with its defaults, and its next save
// would write over everything the file held: ten players' careers or the
// high scores. So the first save moves the refused file aside under a name
// of its own, never over an earlier kept file, and the player's records can
// still be recovered by hand.
class RefusedUserFile {
public:
    // The owner ("ProfileManager") names the log lines; the file lies in the
    // user folder.
    RefusedUserFile(std::u16string owner, std::u16string fileName);

    // The load found the file but refused it.
    void noteRefused();
    // Before a save: moves a refused file aside, with a log line. False when
    // it could not be moved, so that the save leaves it where it is.
    bool moveAside();

    // The first free name of "Kestrov.pro.refused.1", ".2" and so on.
    static constexpr int MAX_KEPT_COPIES = 999;

private:
    std::u16string owner;
    std::u16string fileName;
    bool bRefused = false;
};
